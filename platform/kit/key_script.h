#pragma once
// The keys of a scripted run (the headless display, the page's check),
// written as one string with escapes:
//   \r Enter  \e Esc  \b Backspace  \t Tab  \\ backslash  \xHH the character HH
//   \{NAME} a special key: Left Right Up Down Home End Ins Del PgUp PgDn
//           CtrlLeft CtrlRight CtrlEnd F1..F10, or Break (Ctrl+C / Ctrl+Break)
//   \{Wait} the keys after it are typed only once the program next discards
//           the keys typed ahead (as a report does before its key wait)
// and the gestures on the plot (platform/kit/plot_view.h), at pixel columns
// X of the 640 x 200 screen:
//   \{Drag X1 X2}   a drag with the left button from column X1 to X2
//   \{WheelUp X}    a wheel step in at column X, \{WheelDown X} one out
//   \{PanLeft}      a quarter of the band towards lower frequencies,
//   \{PanRight}     ... towards higher ones
//   \{Whole}        back to the whole file
// Every other character stands for itself.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key.h"

namespace bodeplot {

// A gesture of a script; in the keys it stands as KeyKind::bandChosen,
// its code the gesture's index in KeyScript::gestures.
struct ScriptGesture {
    enum class Kind { drag, wheel, pan, whole };
    Kind kind = Kind::whole;
    int from = 0, to = 0;  // drag: the columns; wheel: the column and the steps (in > 0); pan: the quarters
};

// The most gestures one script holds.
constexpr std::size_t maxScriptGestures = 256;

struct KeyScript {
    std::vector<Key> typedAhead;               // typed before the run starts
    std::vector<std::vector<Key>> afterWaits;  // the keys after each \{Wait}
    std::vector<ScriptGesture> gestures;
};

// The keys, or nothing with `error` saying what is malformed.
std::optional<KeyScript> parseKeyScript(std::string_view script, std::string& error);

// A script played as a display's keyboard: the keys typed ahead in turn,
// and at each discard of the keys typed so far, the keys after the next
// \{Wait}. Once the keys typed are used up, every wait or poll for a key
// ends the run (KeyKind::endOfInput), even with keys still held for a
// discard: only a discard types them.
class KeyReplay {
public:
    explicit KeyReplay(KeyScript script);
    Key next();
    void discard();

private:
    std::vector<Key> keys_;
    std::size_t next_ = 0;
    std::vector<std::vector<Key>> held_;
    std::size_t nextHeld_ = 0;
};

}  // namespace bodeplot
