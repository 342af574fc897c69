#include "core/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace bodeplot {
namespace {

// The characters of a text, by the decoder's own steps.
std::vector<std::uint32_t> characters(const std::string& text) {
    std::vector<std::uint32_t> codes;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        const Utf8Character c = decodeUtf8(p, end);
        if (c.code) codes.push_back(*c.code);
        p += c.length;
    }
    return codes;
}

TEST(Utf8Test, CharactersDecodeAndEverythingElseIsSkipped) {
    struct Case {
        const char* text;
        std::vector<std::uint32_t> codes;
    };
    const Case cases[] = {
        {"a\xC3\xA9", {'a', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"\x80"
         "a",
         {'a'}},  // a stray continuation byte
        {"\xC3"
         "a",
         {'a'}},  // broken off
        {"\xC0\xAF"
         "a",
         {'a'}},                   // overlong '/'
        {"\xC1\xBF", {}},          // overlong 0x7F
        {"\xE0\x80\xAF", {}},      // overlong in three bytes
        {"\xF0\x80\x80\xAF", {}},  // ... in four
        {"\xED\xA0\x80"
         "b",
         {'b'}},                       // a surrogate, U+D800
        {"\xED\xBF\xBF", {}},          // U+DFFF
        {"\xED\x9F\xBF", {0xD7FF}},    // just below them
        {"\xF4\x90\x80\x80", {}},      // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", {}},  // no lead byte
        {"a\xE2\x82", {'a'}},          // cut short by the end
    };
    for (const Case& c : cases) EXPECT_EQ(characters(c.text), c.codes) << testing::PrintToString(std::string(c.text));
}

}  // namespace
}  // namespace bodeplot
