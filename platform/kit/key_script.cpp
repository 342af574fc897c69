/*
 * Turns a key script into lists of keys and gestures, then plays the keys back. The parser fills
 * typedAhead until the first \{Wait}, and each wait opens a further list in afterWaits. Gestures
 * are stored apart, with a bandChosen key marking their place among the keys. KeyReplay reads one
 * list at a time and moves to the next when the run discards its typed keys.
 */
#include "platform/kit/key_script.h"

#include <array>
#include <charconv>
#include <utility>

namespace bodeplot {

namespace {

struct NamedKey {
    std::string_view name;
    Key key;
};

// F2 to F9 are counted up from scan::f1, which relies on the function keys having consecutive scan
// codes. Names are matched exactly, including case.
constexpr std::array<NamedKey, 24> namedKeys{{
    {"Left", {KeyKind::extended, scan::left}},
    {"Right", {KeyKind::extended, scan::right}},
    {"Up", {KeyKind::extended, scan::up}},
    {"Down", {KeyKind::extended, scan::down}},
    {"Home", {KeyKind::extended, scan::home}},
    {"End", {KeyKind::extended, scan::end}},
    {"Ins", {KeyKind::extended, scan::insert}},
    {"Del", {KeyKind::extended, scan::del}},
    {"PgUp", {KeyKind::extended, scan::pageUp}},
    {"PgDn", {KeyKind::extended, scan::pageDown}},
    {"CtrlLeft", {KeyKind::extended, scan::ctrlLeft}},
    {"CtrlRight", {KeyKind::extended, scan::ctrlRight}},
    {"CtrlEnd", {KeyKind::extended, scan::ctrlEnd}},
    {"F1", {KeyKind::extended, scan::f1}},
    {"F2", {KeyKind::extended, scan::f1 + 1}},
    {"F3", {KeyKind::extended, scan::f1 + 2}},
    {"F4", {KeyKind::extended, scan::f1 + 3}},
    {"F5", {KeyKind::extended, scan::f1 + 4}},
    {"F6", {KeyKind::extended, scan::f1 + 5}},
    {"F7", {KeyKind::extended, scan::f1 + 6}},
    {"F8", {KeyKind::extended, scan::f1 + 7}},
    {"F9", {KeyKind::extended, scan::f1 + 8}},
    {"F10", {KeyKind::extended, scan::f10}},
    {"Break", {KeyKind::breakKey, 0}},
}};

// Gives -1 for a character that is no hexadecimal digit, which the \x escape tests for; 'B' gives
// 11.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A gesture's name and numbers ("Drag 100 200"), or nothing.
std::optional<ScriptGesture> gestureNamed(std::string_view text) {
    // Without a space, find gives npos, so the whole text is the name and there are no numbers, as
    // in "Whole".
    const std::size_t space = text.find(' ');
    const std::string_view name = text.substr(0, space);
    std::vector<int> numbers;
    std::string_view rest = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find(' ');
        const std::string_view word = rest.substr(0, end);
        int value = 0;
        const auto [last, problem] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word must be a number that fits an int: "10x" stops early and is refused, and
        // two spaces in a row give an empty word, refused too.
        if (word.empty() || problem != std::errc{} || last != word.data() + word.size()) return std::nullopt;
        numbers.push_back(value);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    using Kind = ScriptGesture::Kind;
    // Name and count of numbers must both match. "Drag 100" gives nothing, so the parser goes on
    // to look it up as a key name and reports it as unknown.
    if (name == "Drag" && numbers.size() == 2) return ScriptGesture{Kind::drag, numbers[0], numbers[1]};
    if (name == "WheelUp" && numbers.size() == 1) return ScriptGesture{Kind::wheel, numbers[0], 1};
    if (name == "WheelDown" && numbers.size() == 1) return ScriptGesture{Kind::wheel, numbers[0], -1};
    if (name == "PanLeft" && numbers.empty()) return ScriptGesture{Kind::pan, -1, 0};
    if (name == "PanRight" && numbers.empty()) return ScriptGesture{Kind::pan, 1, 0};
    if (name == "Whole" && numbers.empty()) return ScriptGesture{Kind::whole, 0, 0};
    return std::nullopt;
}

}  // namespace

// The first malformed escape ends the parse with nothing, dropping the keys already read; `error`
// is written only then.
std::optional<KeyScript> parseKeyScript(std::string_view script, std::string& error) {
    KeyScript parsed;
    // Where the keys go now: each \{Wait} starts a list of its own (a
    // pointer to the newest only, which growing the lists leaves valid).
    std::vector<Key>* keys = &parsed.typedAhead;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (c != '\\') {
            keys->push_back(characterKey(static_cast<std::uint8_t>(c)));
            continue;
        }
        if (i + 1 >= script.size()) {
            error = "a backslash ends the keys; write \\\\ for a backslash";
            return std::nullopt;
        }
        const char e = script[++i];
        switch (e) {
            case 'r': keys->push_back(characterKey('\r')); break;
            case 'e': keys->push_back(characterKey(27)); break;
            case 'b': keys->push_back(characterKey('\b')); break;
            case 't': keys->push_back(characterKey('\t')); break;
            case '\\': keys->push_back(characterKey('\\')); break;
            case 'x': {
                // A missing digit at the end of the script counts as -1, just like a wrong one.
                // For \x1B the digits are 1 and 11, giving 1 * 16 + 11 = 27, the same key as \e.
                const int high = i + 1 < script.size() ? hexValue(script[i + 1]) : -1;
                const int low = i + 2 < script.size() ? hexValue(script[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    error = "\\x needs two hexadecimal digits";
                    return std::nullopt;
                }
                keys->push_back(characterKey(static_cast<std::uint8_t>(high * 16 + low)));
                // Leaves `i` on the second digit; the loop's own step then moves past it.
                i += 2;
                break;
            }
            case '{': {
                const std::size_t close = script.find('}', i + 1);
                if (close == std::string_view::npos) {
                    error = "\\{ without a closing }";
                    return std::nullopt;
                }
                // In "\{Up}" the brace is at 1 and `close` at 4, so the name is the 2 characters
                // from 2. Moving `i` to the closing brace lets the loop go on after it.
                const std::string_view name = script.substr(i + 1, close - i - 1);
                i = close;
                if (name == "Wait") {
                    keys = &parsed.afterWaits.emplace_back();
                    break;
                }
                if (const std::optional<ScriptGesture> gesture = gestureNamed(name)) {
                    if (parsed.gestures.size() == maxScriptGestures) {
                        error = "more than " + std::to_string(maxScriptGestures) + " gestures";
                        return std::nullopt;
                    }
                    // The key's code is the gesture's index, so it must be taken before the
                    // gesture is added: the first gets 0.
                    keys->push_back(Key{KeyKind::bandChosen, static_cast<std::uint8_t>(parsed.gestures.size())});
                    parsed.gestures.push_back(*gesture);
                    break;
                }
                const NamedKey* found = nullptr;
                for (const NamedKey& k : namedKeys) {
                    if (k.name == name) found = &k;
                }
                if (found == nullptr) {
                    error = "unknown key name \\{" + std::string(name) + "}";
                    return std::nullopt;
                }
                keys->push_back(found->key);
                break;
            }
            default: error = std::string("unknown escape \\") + e; return std::nullopt;
        }
    }
    return parsed;
}

KeyReplay::KeyReplay(KeyScript script) : keys_(std::move(script.typedAhead)), held_(std::move(script.afterWaits)) {}

// At the end of the current list this gives endOfInput on every call, even with lists still held
// back; only discard() brings those in.
Key KeyReplay::next() {
    if (next_ == keys_.size()) return Key{KeyKind::endOfInput, 0};
    return keys_[next_++];
}

// Skips what is left of the current list and starts the next one held, if there is one. With
// "ab\{Wait}c", reading a and then discarding drops b, and the next key is c. With no list left,
// next() gives endOfInput from then on.
void KeyReplay::discard() {
    next_ = keys_.size();
    if (nextHeld_ == held_.size()) return;
    keys_ = std::move(held_[nextHeld_++]);
    next_ = 0;
}

}  // namespace bodeplot
