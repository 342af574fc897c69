// Names made safe to print: plain ones stay as they are, others show their
// controls and broken bytes quoted as a shell reads them back.
#include "drive/printable_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bodeplot {
namespace {

TEST(PrintableNameTest, PlainNamesStayAndOthersAreQuoted) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"lowpass.dat", "lowpass.dat"},
        {"dir/my data's.dat", "dir/my data's.dat"},  // spaces and quotes are printable
        {"caf\xc3\xa9.dat", "caf\xc3\xa9.dat"},
        {"", ""},
        {"a\nb", "'a'$'\\n''b'"},
        {"\x1b[31mred", "$'\\033''[31mred'"},
        {"x\xff", "'x'$'\\377'"},
        {"it's\r", "'it'\\''s'$'\\r'"},
        {"\xc2\x9b"
         "1A",
         "$'\\302\\233''1A'"},  // a C1 control as UTF-8
        {"\x7f", "$'\\177'"},
        {"\a\x1b[31mINJ\x1b]52;c;SElKQUNL\a\x1b\\z.dat",
         "$'\\a\\033''[31mINJ'$'\\033'']52;c;SElKQUNL'$'\\a\\033''\\z.dat'"},
        // Line and paragraph separators, noncharacters, unassigned and private planes.
        {"a\xe2\x80\xa8"
         "b",
         "'a'$'\\342\\200\\250''b'"},
        {"\xe2\x80\xa9", "$'\\342\\200\\251'"},
        {"x\xef\xbf\xbf", "'x'$'\\357\\277\\277'"},       // U+FFFF
        {"\xef\xb7\x90", "$'\\357\\267\\220'"},           // U+FDD0
        {"\xf4\x8f\xbf\xbd", "$'\\364\\217\\277\\275'"},  // U+10FFFD, plane 16
        {"\xf3\xb0\x80\x80", "$'\\363\\260\\200\\200'"},  // U+F0000, plane 15
        {"\xf1\x80\x80\x80", "$'\\361\\200\\200\\200'"},  // U+40000, plane 4
        // Printable all the same: CJK (planes 2, 3), tags (plane 14), the BMP's private use.
        {"\xf0\xa0\x80\x80\xf0\xb0\x80\x80\xf3\xa0\x80\x81\xee\x80\x80",
         "\xf0\xa0\x80\x80\xf0\xb0\x80\x80\xf3\xa0\x80\x81\xee\x80\x80"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(printableName(name), shown) << testing::PrintToString(name);
}

TEST(PrintableNameTest, NothingThatComesOutIsAControl) {
    std::string every;
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
    for (const char c : printableName(every)) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << int(byte);
    }
}

}  // namespace
}  // namespace bodeplot
