#pragma once
// Which keys the page takes from the browser: only those the run has a use
// for where it stands. Every other key press stays the browser's (reload,
// address bar, history, find, print, developer tools, zoom, Tab and
// Shift+Tab moving the focus), and the run never sees it.
#include "core/key.h"

namespace bodeplot {

// In the plot: the plot's keys (plotTakesKey). On the text screen (the
// prompt, and a report, which takes the same keys): the line editor's
// (lineEditorTakesKey). Shift+Tab, function keys, Alt and Ctrl
// combinations beyond those stay the browser's; so does Ctrl with a letter
// but C (web/page_main.cpp), though the PC makes Ctrl+H, Ctrl+I and Ctrl+M
// the line editor's Backspace, Tab and Enter.
bool runTakesKey(const Key& key, bool plotShown);

}  // namespace bodeplot
