#pragma once
// What the terminal TERM names can do, by its terminfo entry.
namespace bodeplot {

// Whether the terminal can move its cursor to a row and column: false for
// TERM "dumb" and for an entry without cursor addressing (cup); true
// where TERM is unset (a VT100 is taken) or names no entry this system
// has, as the terminal's own answers then decide.
bool addressesCursor(const char* term);

}  // namespace bodeplot
