#pragma once
// The bell of the window display: a short beep through SDL audio. The audio
// device is opened at the first beep, so a run that never beeps never
// touches the sound system; where there is no device the bell is silent.
#include <SDL.h>

namespace bodeplot {

struct WindowBell {
    SDL_AudioDeviceID device = 0;
    int samplesPerSecond = 0;
    bool unavailable = false;  // opening failed once; not tried again
};

void ringBell(WindowBell& bell);

// Closes the audio device, if one was opened.
void closeBell(WindowBell& bell);

}  // namespace bodeplot
