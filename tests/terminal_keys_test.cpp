/*
 * Checks how bytes from a terminal and bytes from a plain stream become the program's keys. On the
 * terminal path, bytes pushed into an abstract termkey instance, which needs no real terminal,
 * come out as termkey's keys and go through keyFromTermKey. On the stream path they go one by one
 * through keyFromStreamByte, which keeps its state between bytes. Each helper call builds a
 * decoder of its own, so no case depends on the one before. A last test asks isControlCharacter
 * about termkey's key directly, before any mapping.
 */
#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace bodeplot {
namespace {

// Kind and code must both match: Ctrl+C is a break key on the terminal path but character 3 on the
// stream path.
bool operator==(const Key& a, const Key& b) { return a.kind == b.kind && a.code == b.code; }

// Text for failure messages, with the kind as its number.
std::string describe(const Key& key) {
    return "kind " + std::to_string(static_cast<int>(key.kind)) + " code " + std::to_string(key.code);
}

// The keys termkey decodes from bytes as a terminal of type `term` sends
// them, through the program's mapping; a lone Esc is taken as the timeout
// after it would take it.
std::vector<Key> decode(const char* term, const std::string& bytes) {
    TermKey* tk = termkey_new_abstract(term, TERMKEY_FLAG_CTRLC | TERMKEY_FLAG_CONVERTKP | TERMKEY_FLAG_UTF8);
    // ASSERT_NE returns no value, so it cannot stand in a function that returns one; the null case
    // leaves by the check below, with the failure already recorded.
    EXPECT_NE(tk, nullptr);
    std::vector<Key> keys;
    if (tk == nullptr) return keys;
    termkey_push_bytes(tk, bytes.data(), bytes.size());
    for (;;) {
        TermKeyKey key;
        TermKeyResult result = termkey_getkey(tk, &key);
        // AGAIN means the bytes so far could still begin a longer sequence, as a lone Esc does.
        // Forcing takes them as they are; without it the loop would end and lose the key.
        if (result == TERMKEY_RES_AGAIN) result = termkey_getkey_force(tk, &key);
        if (result != TERMKEY_RES_KEY) break;
        // A key without a mapping is skipped and the loop goes on, so an empty result means that
        // every key was dropped.
        if (const std::optional<Key> mapped = keyFromTermKey(key)) keys.push_back(*mapped);
    }
    termkey_destroy(tk);
    return keys;
}

struct KeyCase {
    // Ends at the first NUL, so a case cannot hold byte 0.
    const char* bytes;
    Key expected;
};

TEST(TerminalKeysTest, EveryKeyTheProgramKnows) {
    const Key breakKey{KeyKind::breakKey, 0};
    // Several encodings of one key stand side by side, such as three for Left and Home. In the
    // sequences with a modifier, the number after the semicolon is 1 plus 2 for Alt and 4 for
    // Ctrl: 3 is Alt, 5 is Ctrl and 7 is both.
    const std::vector<KeyCase> cases = {
        {"a", characterKey('a')},
        {"Q", characterKey('Q')},
        {" ", characterKey(' ')},
        {"\r", characterKey(13)},
        {"\x7f", characterKey(8)},  // most terminals send DEL for Backspace
        {"\x08", characterKey(8)},
        {"\t", characterKey(9)},
        {"\x1b", characterKey(27)},
        {"\x03", breakKey},
        {"\x01", characterKey(1)},
        {"\xc3\xa9", characterKey(0xE9)},  // UTF-8 e acute keeps its Latin-1 code
        {"\x1b[D", extendedKey(scan::left)},
        {"\x1bOD", extendedKey(scan::left)},  // keypad transmit mode
        {"\x1b[C", extendedKey(scan::right)},
        {"\x1b[A", extendedKey(scan::up)},
        {"\x1b[B", extendedKey(scan::down)},
        {"\x1b[H", extendedKey(scan::home)},
        {"\x1b[F", extendedKey(scan::end)},
        {"\x1b[1~", extendedKey(scan::home)},
        {"\x1b[4~", extendedKey(scan::end)},
        {"\x1b[5~", extendedKey(scan::pageUp)},
        {"\x1b[6~", extendedKey(scan::pageDown)},
        {"\x1b[2~", extendedKey(scan::insert)},
        {"\x1b[3~", extendedKey(scan::del)},
        {"\x1b[1;5D", extendedKey(scan::ctrlLeft)},
        {"\x1b[1;5C", extendedKey(scan::ctrlRight)},
        {"\x1b[1;5F", extendedKey(scan::ctrlEnd)},
        {"\x1bOP", extendedKey(scan::f1)},
        {"\x1b[15~", extendedKey(0x3F)},  // F5
        {"\x1b[21~", extendedKey(scan::f10)},
        // The window's codes with Ctrl or Alt, and F11 and F12.
        {"\x1b[1;5A", extendedKey(0x8D)},  // Ctrl+Up
        {"\x1b[3;5~", extendedKey(0x93)},  // Ctrl+Del
        {"\x1b[1;3D", extendedKey(0x9B)},  // Alt+Left
        {"\x1b[1;7P", extendedKey(0x68)},  // Ctrl+Alt+F1: Alt first
        {"\x1b[24~", extendedKey(0x86)},   // F12
    };
    for (const KeyCase& c : cases) {
        const std::vector<Key> keys = decode("xterm", c.bytes);
        // Exactly one key: a sequence broken up into Esc and letters fails here, and keys[0] below
        // is sure to exist.
        ASSERT_EQ(keys.size(), 1u) << "bytes " << testing::PrintToString(std::string(c.bytes));
        EXPECT_TRUE(keys[0] == c.expected) << "bytes " << testing::PrintToString(std::string(c.bytes)) << ": got "
                                           << describe(keys[0]) << ", want " << describe(c.expected);
    }
}

TEST(TerminalKeysTest, KeysThePcHasNotAreDropped) {
    EXPECT_TRUE(decode("xterm", "\xe2\x82\xac").empty());  // the euro sign, beyond code 255
    EXPECT_TRUE(decode("xterm", "\xc2\x85").empty());      // a C1 control character
    EXPECT_TRUE(decode("xterm", "\x1c").empty());          // Ctrl+\ (no letter)
    EXPECT_TRUE(decode("xterm", "\x1b\x03").empty());      // Ctrl+Alt+C
}

TEST(TerminalKeysTest, TypedAheadKeysComeInOrder) {
    // Eleven bytes for six keys: the two escape sequences take three and four, and must end where
    // the next key starts.
    const std::vector<Key> keys = decode("screen", "ab\x1b[D\x1b[3~\rq");
    const std::vector<Key> expected = {characterKey('a'),      characterKey('b'), extendedKey(scan::left),
                                       extendedKey(scan::del), characterKey(13),  characterKey('q')};
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_TRUE(keys[i] == expected[i]) << "key " << i;
}

std::vector<Key> fromStream(const std::string& bytes) {
    // One state for the whole text, since whether a line feed counts depends on the byte before
    // it.
    StreamKeys stream;
    std::vector<Key> keys;
    // Unsigned, so bytes from 128 up do not turn negative.
    for (unsigned char b : bytes) {
        if (const std::optional<Key> key = keyFromStreamByte(stream, b)) keys.push_back(*key);
    }
    return keys;
}

TEST(TerminalKeysTest, StreamLineEnds) {
    struct Case {
        const char* bytes;
        std::vector<Key> expected;
    };
    const Key enter = characterKey(13);
    // CR LF is one Enter, and either alone is one too. In CR CR LF the line feed belongs to the
    // second CR, giving two; in CR LF LF the last stands alone, again two. Esc and Ctrl+C stay
    // plain characters here.
    const std::vector<Case> cases = {
        {"a\r\nb", {characterKey('a'), enter, characterKey('b')}},
        {"a\nb", {characterKey('a'), enter, characterKey('b')}},
        {"a\rb", {characterKey('a'), enter, characterKey('b')}},
        {"\n\n", {enter, enter}},
        {"\r\r\n", {enter, enter}},
        {"\r\n\n", {enter, enter}},
        {"\x1b\x03", {characterKey(27), characterKey(3)}},
    };
    for (const Case& c : cases) {
        const std::vector<Key> keys = fromStream(c.bytes);
        ASSERT_EQ(keys.size(), c.expected.size()) << testing::PrintToString(std::string(c.bytes));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_TRUE(keys[i] == c.expected[i]) << testing::PrintToString(std::string(c.bytes)) << " key " << i;
        }
    }
}

// The suspend key is found by the byte the terminal sends for it, and
// nothing else matches: not the plain letter, another control character or
// the same with Alt.
TEST(TerminalKeysTest, ControlCharacters) {
    struct Case {
        const char* bytes;
        unsigned char byte;
        bool expected;
    };
    // A control byte is its letter's code less 64: Z is 90, so Ctrl+Z is 26, and the backslash,
    // 92, gives 28. The same key is also tried against another byte, 3, and must not match.
    const std::vector<Case> cases = {
        {"\x1a", 26, true}, {"z", 26, false},        {"Z", 26, false},   {"\x03", 26, false},
        {"\x1a", 3, false}, {"\x1b\x1a", 26, false}, {"\x1c", 28, true}, {"\x03", 3, true},
    };
    for (const Case& c : cases) {
        TermKey* tk = termkey_new_abstract("xterm", TERMKEY_FLAG_CTRLC);
        ASSERT_NE(tk, nullptr);
        termkey_push_bytes(tk, c.bytes, std::strlen(c.bytes));
        TermKeyKey key;
        TermKeyResult result = termkey_getkey(tk, &key);
        if (result == TERMKEY_RES_AGAIN) result = termkey_getkey_force(tk, &key);
        // The key is filled in only with this result, so the check below relies on it.
        ASSERT_EQ(result, TERMKEY_RES_KEY) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(isControlCharacter(key, c.byte), c.expected)
            << testing::PrintToString(std::string(c.bytes)) << " as " << int(c.byte);
        termkey_destroy(tk);
    }
}

}  // namespace
}  // namespace bodeplot
