/*
 * Chooses between the image protocols and character symbols, in functions that keep no state and
 * read only their arguments. The environment and chafa's database give a first choice, which
 * pictureModeFromAnswers takes as its fallback and corrects by the terminal's replies. The forced
 * mode is not consulted by the other functions, so its precedence is up to the caller.
 */
#include "platform/terminal/terminal_picture_mode.h"

#include <chafa.h>

#include <string_view>

#include "platform/terminal/terminal_query.h"

namespace bodeplot {

namespace {

const char* environmentValue(char** environment, std::string_view name) {
    if (environment == nullptr) return nullptr;
    for (char** entry = environment; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        // The size test keeps the index in range, and the '=' test stops TERM from matching
        // "TERMINFO=x".
        if (text.size() > name.size() && text.substr(0, name.size()) == name && text[name.size()] == '=') {
            // Points into the entry itself; "TERM=" gives an empty string, not null.
            return *entry + name.size() + 1;
        }
    }
    return nullptr;
}

}  // namespace

bool insideMultiplexer(char** environment) {
    const char* tmux = environmentValue(environment, "TMUX");
    if (tmux != nullptr && *tmux != '\0') return true;
    const char* term = environmentValue(environment, "TERM");
    const std::string_view name = term != nullptr ? term : "";
    // Prefixes, so "tmux-256color" and "screen.linux" count too.
    return name.substr(0, 4) == "tmux" || name.substr(0, 6) == "screen";
}

bool linuxConsole(char** environment) {
    const char* term = environmentValue(environment, "TERM");
    return term != nullptr && std::string_view(term) == "linux";
}

bool mayAskTerminal(char** environment) { return !insideMultiplexer(environment) && !linuxConsole(environment); }

std::optional<PictureMode> forcedPictureMode(char** environment) {
    const char* value = environmentValue(environment, "BODEPLOT_TERMINAL_PICTURE");
    if (value == nullptr) return std::nullopt;
    const std::string_view name(value);
    if (name == "sixel") return PictureMode::sixels;
    if (name == "kitty") return PictureMode::kitty;
    if (name == "iterm") return PictureMode::iterm2;
    if (name == "symbols") return PictureMode::symbols;
    return std::nullopt;
}

PictureMode pictureModeFromAnswers(const TerminalAnswers& answers, PictureMode fromEnvironment) {
    if (answers.kitty) return PictureMode::kitty;
    if (answers.sixels) return PictureMode::sixels;
    // Silence proves nothing, so the environment's choice stands.
    if (!answers.attributesSeen) return fromEnvironment;
    // The terminal did reply, so a kitty or sixel guess is overruled; no query tests for iTerm2,
    // so that guess survives.
    return fromEnvironment == PictureMode::iterm2 ? PictureMode::iterm2 : PictureMode::symbols;
}

PictureMode pictureModeOf(const ChafaTermInfo* info, char** environment) {
    // Comes before the database checks, whose image sequences would otherwise win.
    if (insideMultiplexer(environment)) return PictureMode::symbols;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return PictureMode::kitty;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return PictureMode::iterm2;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return PictureMode::sixels;
    return PictureMode::symbols;
}

}  // namespace bodeplot
