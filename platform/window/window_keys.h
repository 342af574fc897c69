#pragma once
// The keys an SDL event stands for, in the PC keyboard's terms
// (platform/kit/pc_keyboard.h): typed characters from text input, and the
// named keys and Ctrl+letter chords from key presses, the keypad's digits
// and point as cursor keys while Num Lock is off.
#include <SDL.h>

#include <deque>

#include "platform/kit/pc_keyboard.h"

namespace bodeplot {

// Appends the keys of one event, in the order they were typed.
void appendKeys(const SDL_Event& event, std::deque<Key>& keys);

// The PC's named key for a key press, with Num Lock applied to the keypad.
std::optional<PcKey> pcKeyOf(const SDL_Keysym& keysym);
PcModifiers pcModifiersOf(const SDL_Keysym& keysym);

}  // namespace bodeplot
