#pragma once
// The keys an SDL event stands for, as the PC keyboard would deliver them:
// typed characters from text input (Latin-1 only), Enter, Backspace, Tab and
// Esc as their control characters, Ctrl+letter as the letter's control
// character, cursor and function keys (alone or with Shift, Ctrl or Alt) as
// extended keys with their PC scan codes, Ctrl+C and Ctrl+Break as Break.
// Anything else stands for no key.
#include <SDL.h>

#include <deque>

#include "screen/key.h"

namespace bodeplot {

// Appends the keys of one event, in the order they were typed.
void appendKeys(const SDL_Event& event, std::deque<Key>& keys);

}  // namespace bodeplot
