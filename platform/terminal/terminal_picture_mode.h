#pragma once
// Which way the terminal takes pictures: the environment's word
// (BODEPLOT_TERMINAL_PICTURE), chafa's terminal database, and what the
// terminal answered when asked.
#include <optional>

struct ChafaTermInfo;

namespace bodeplot {

struct TerminalAnswers;

enum class PictureMode { symbols, sixels, kitty, iterm2 };

// BODEPLOT_TERMINAL_PICTURE in the environment: sixel, kitty, iterm or
// symbols forces that way of drawing; unset or any other value, nothing.
std::optional<PictureMode> forcedPictureMode(char** environment);

// Inside tmux or screen (TMUX set, or TERM tmux... or screen...).
bool insideMultiplexer(char** environment);

// The Linux console (TERM linux): its fonts hold ASCII, Latin-1, the box
// drawing characters and few blocks.
bool linuxConsole(char** environment);

// Whether the terminal may be asked what pictures it takes: not inside tmux
// or screen (which draw symbols), nor on the Linux console, which takes
// no pictures and would print kitty's query as text.
bool mayAskTerminal(char** environment);

// The way to draw from what the terminal answered: kitty images where it
// took kitty's graphics query, sixels where its attributes have 4. A
// terminal that answered with neither gets iTerm2 images where the
// environment says iTerm2, symbols otherwise. `fromEnvironment` is what
// pictureModeOf said.
PictureMode pictureModeFromAnswers(const TerminalAnswers& answers, PictureMode fromEnvironment);

// The best way to draw a picture in the terminal the environment (a list of
// "NAME=value" strings ending in a null pointer) describes, found with
// chafa's terminal database (`info`, detected for that environment). Inside
// tmux, always symbols: images do not pass through it reliably.
PictureMode pictureModeOf(const ChafaTermInfo* info, char** environment);

}  // namespace bodeplot
