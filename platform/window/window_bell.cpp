/*
 * Queues a short square wave on an SDL audio device that is opened by the first ring and kept for
 * later ones. A failed opening is remembered in the bell, so later rings return at once.
 */
#include "platform/window/window_bell.h"

#include <algorithm>
#include <vector>

namespace bodeplot {

namespace {

constexpr int beepHertz = 800;
constexpr int beepMs = 150;
constexpr Sint16 beepLevel = 6000;

bool openDevice(WindowBell& bell) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = 22050;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioSpec got{};
    bell.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (bell.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may run at another rate than asked for, and the wave is computed for the rate it
    // got.
    bell.samplesPerSecond = got.freq;
    SDL_PauseAudioDevice(bell.device, 0);
    return true;
}

}  // namespace

void ringBell(WindowBell& bell) {
    if (bell.unavailable) return;
    if (bell.device == 0 && !openDevice(bell)) {
        bell.unavailable = true;
        return;
    }
    const int samples = bell.samplesPerSecond * beepMs / 1000;
    // Beeps asked for faster than they sound would pile up and go on long
    // after the keys that caused them: at most one waits behind the one playing.
    if (SDL_GetQueuedAudioSize(bell.device) > static_cast<Uint32>(samples * sizeof(Sint16))) return;
    std::vector<Sint16> wave(static_cast<std::size_t>(samples));
    // At 22050 samples a second a beep has 3307 samples and a half period 22050 / 1600 = 13, about
    // 848 Hz after rounding down. The minimum of 1 avoids a division by zero at very low rates.
    const int halfPeriod = std::max(1, bell.samplesPerSecond / (2 * beepHertz));
    for (int i = 0; i < samples; ++i) {
        wave[static_cast<std::size_t>(i)] = (i / halfPeriod) % 2 == 0 ? beepLevel : static_cast<Sint16>(-beepLevel);
    }
    SDL_QueueAudio(bell.device, wave.data(), static_cast<Uint32>(wave.size() * sizeof(Sint16)));
}

void closeBell(WindowBell& bell) {
    if (bell.device != 0) {
        SDL_CloseAudioDevice(bell.device);
        // Balances the SDL_InitSubSystem of openDevice.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        bell.device = 0;
    }
}

}  // namespace bodeplot
