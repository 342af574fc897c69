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
        {"\xc2\x9b" "1A", "$'\\302\\233''1A'"},  // a C1 control as UTF-8
        {"\x7f", "$'\\177'"},
        {"\a\x1b[31mINJ\x1b]52;c;SElKQUNL\a\x1b\\z.dat",
         "$'\\a\\033''[31mINJ'$'\\033'']52;c;SElKQUNL'$'\\a\\033''\\z.dat'"},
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
