#pragma once
// The display in the user's terminal.
//
// The text screen is drawn at the top left of the alternate screen, light
// grey on black, with the cursor where the console's cursor is; a later
// present() writes only the cells that changed. At start the terminal is
// asked what pictures it takes (terminal_query.h), for a tenth of
// a second at most. The graphics screen is drawn when the run next waits,
// once for each change: as an image where the terminal takes sixel, kitty
// or iTerm2 images (terminal_image.h), otherwise (always inside tmux) as
// symbols laid out by layoutSymbols (terminal_picture.h), printed
// characters as text. BODEPLOT_TERMINAL_PICTURE=sixel|kitty|iterm|symbols
// forces the choice. A terminal of 12 to 24 rows shows as many rows of the
// text screen as it has, those that hold the cursor (textViewTop in
// terminal_text.h). One smaller than 80 x 12 shows the text screen as an
// image where it takes images (the window's pixels, light grey, by the
// plot's fit; drawn when the run next waits, as the graphics screen is),
// otherwise a notice until it is made large enough; a resize redraws at
// once. A sixel terminal is asked its largest image again after a resize
// and after a continue.
//
// Keys come through libtermkey, Ctrl+C as the break key, read by
// platform/terminal/terminal_input.h. Waiting for a key blocks in poll(): an
// idle program uses no processor time. The wait tells of a resize and of
// mouse reports, and the display draws again or moves the readout.
//
// The terminal is given back on every way out: returnToStartMode, the
// destructor (an exception), and SIGTERM, SIGHUP, SIGINT, SIGQUIT or a crash
// signal, after which the signal ends the process as it would have.
//
// Job control: a stop (SIGTSTP from the shell, or the terminal's suspend key,
// Ctrl+Z, read as a key here and turned into a stop of the process group)
// gives the terminal back the same way; when continued, the program takes
// it again and draws the screen in full, at the size it has then. A process
// group no shell can continue ignores the stop. With TERM unset the keys
// are read as a VT100 sends them.
//
// A terminal that hangs up, or output that cannot be written, ends the run:
// failure() then says why.
//
// Standard input not a terminal: the console counts as redirected, and keys
// are the bytes of standard input (a line feed, or a carriage return and a
// line feed, is Enter); its end ends the run. Standard output not a
// terminal: nothing is drawn, and at the end the text screen is written to
// it as plain text.
#include <memory>
#include <string>

#include "core/display.h"

namespace bodeplot {

// Takes over the terminal (or, when standard input is not a terminal, reads
// lines and keys from it). Nothing, with `whyNot` set, when it cannot.
std::unique_ptr<Display> openTerminalDisplay(std::string& whyNot);

}  // namespace bodeplot
