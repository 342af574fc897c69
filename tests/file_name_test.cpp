// The typed file name, completed and checked before anything is opened.
#include "drive/file_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_files.h"

namespace bodeplot {
namespace {

using testkit::failureOf;

// Directory parts below the root of C:, so an untyped path starts at C:\work\dir. They are lower
// case because typed parts come out upper case, which lets an expected name show where each part
// came from.
const std::vector<std::string> workDir = {"work", "dir"};

// The completed name, or the message the run ends with.
std::string outcome(const std::string& typed, const std::optional<std::vector<std::string>>& cwd = workDir) {
    // Stays empty when completeFileName throws. An empty failure text means that nothing was
    // thrown, and only then is the completed name returned.
    std::string completed;
    const std::string failure = failureOf([&] { completed = completedNameText(completeFileName(typed, cwd)); });
    return failure.empty() ? completed : failure;
}

// One row: what the user types, and either the full name or the exact error text expected for it.
struct NameCase {
    std::string typed;
    std::string outcome;
};

TEST(CompleteFileNameTest, CompletionAndChecks) {
    const std::string bad = "Bad file name";
    // The period goes in after the eighth character only if none was typed: abcdefghij becomes
    // ABCDEFGH.IJ, while abcdefghi. already has one behind nine characters and is refused. Some
    // literals are split after a hex escape because the b that follows is itself a hex digit and
    // would join the escape.
    const NameCase cases[] = {
        {"", "Bad file name or number"},
        // Devices.
        {"LPT1:", "Device unavailable"},
        {"lpt1:x", "Device unavailable"},
        {"Com2:", "Device unavailable"},
        {"KYBD:", "Device unavailable"},
        {"SCRN:", "Device unavailable"},
        {"CONS:", "Device unavailable"},
        {"PIPE:", "Device unavailable"},
        {"LPT3:", "Device unavailable"},
        {"LPT4:", bad},
        {"LPT1", "C:\\work\\dir\\LPT1"},
        // Drives: only C: exists; a drive is only refused here when the
        // name is relative to its current directory.
        {"D:X.DAT", "Device unavailable"},
        {"d:", "Device unavailable"},
        {"D:\\Path\\Name.ext", "D:\\PATH\\NAME.EXT"},
        {"c:x.dat", "C:\\work\\dir\\X.DAT"},
        {"C:", "C:\\work\\dir"},
        {"1:x", bad},
        {"C:a:b", bad},
        {"a:b", "Device unavailable"},
        // Separators, upper case, the inserted period.
        {"\\x.dat", "C:\\X.DAT"},
        {"/x.dat", "C:\\X.DAT"},
        {"a/b\\c", "C:\\work\\dir\\A\\B\\C"},
        {"a//b\\", "C:\\work\\dir\\A\\B"},
        {"abcdefghij", "C:\\work\\dir\\ABCDEFGH.IJ"},
        {"abcdefgh.text", "C:\\work\\dir\\ABCDEFGH.TEXT"},
        {"abcdefghij.txt", bad},
        {"abcdefghi.", bad},
        {"a.b.c", bad},
        {".x", "C:\\work\\dir\\.X"},
        {"a.", "C:\\work\\dir\\A."},
        // "." and "..".
        {".", "C:\\work\\dir"},
        {"..", "C:\\work"},
        {".\\x", "C:\\work\\dir\\X"},
        {"x\\..\\y", "C:\\work\\dir\\Y"},
        {"..\\..\\x", "C:\\X"},
        {"..\\..\\..\\x", bad},
        {"\\..\\x", bad},
        {"...", bad},
        {"..x", bad},
        {"a\\...\\b", bad},
        // Characters.
        {"a\"b", bad},
        {"a+b", bad},
        {"a,b", bad},
        {"ab:c", bad},
        {"a;b", bad},
        {"a<b", bad},
        {"a=b", bad},
        {"a>b", bad},
        {"a[b", bad},
        {"a]b", bad},
        {"a|b", bad},
        {"a*b", bad},
        {"*.*", bad},
        {"a?b", bad},
        {"a\tb", bad},
        {"a\x1F"
         "b",
         bad},
        {"a\x7F"
         "b",
         bad},
        {"a\xE9"
         "b",
         bad},
        {"a b-c_d~e!f#g$%&'(){}^@`", "C:\\work\\dir\\A B-C_D~.E!F#G$%&'(){}^@`"},
    };
    // The quotes around the typed name keep the empty name and names with blanks readable in a
    // failure message.
    for (const NameCase& c : cases) EXPECT_EQ(outcome(c.typed), c.outcome) << '"' << c.typed << '"';
}

TEST(CompleteFileNameTest, AtMost129CharactersOnceCompleted) {
    // "C:\work\dir\" is 12 characters, "X." two more.
    EXPECT_EQ(outcome("x." + std::string(115, 'b')).size(), 129u);
    // One character more makes 12 + 2 + 116 = 130, and the name is refused, not cut.
    EXPECT_EQ(outcome("x." + std::string(116, 'b')), "Bad file name");
    // The length is that of the resolved name.
    EXPECT_EQ(outcome("y\\..\\x." + std::string(115, 'b')).size(), 129u);
    // The working directory counts as the host spells it.
    const std::vector<std::string> deep = {std::string(120, 'd')};
    EXPECT_EQ(outcome("abcd", deep).size(), 128u);
    // Eight letters in the same directory would make 132. No period is inserted, as nothing
    // follows the eighth character.
    EXPECT_EQ(outcome("abcdefgh", deep), "Bad file name");
}

// Parts from the working directory keep their case, and may hold characters and lengths that are
// refused in a typed part.
TEST(CompleteFileNameTest, HostDirectoryNamesAreNotChecked) {
    const std::vector<std::string> odd = {"my dir", "a+b;c", "long directory.name.v2"};
    const HostName name = completeFileName("x.dat", odd);
    EXPECT_EQ(completedNameText(name), "C:\\my dir\\a+b;c\\long directory.name.v2\\X.DAT");
    // Three parts from the directory and the typed one. The ASSERT stops the test before an index
    // could run past the end.
    ASSERT_EQ(name.parts.size(), 4u);
    EXPECT_TRUE(name.parts[2].hostOwn);
    EXPECT_FALSE(name.parts[3].hostOwn);
    // The part keeps the spelling as typed beside the completed one.
    EXPECT_EQ(name.parts[3].typed, "x.dat");
    EXPECT_EQ(name.parts[3].completed, "X.DAT");
    // ".." climbs into them, and a part typed there is matched afresh.
    const HostName up = completeFileName("..\\LONG\\x", odd);
    EXPECT_EQ(completedNameText(up), "C:\\my dir\\a+b;c\\LONG\\X");
    // The typed LONG takes the place of the directory part that .. removed, so it no longer counts
    // as the host's own.
    EXPECT_FALSE(up.parts[2].hostOwn);
}

TEST(CompleteFileNameTest, UnknownWorkingDirectory) {
    // A relative name needs the working directory, so it fails without one; the next name starts
    // at the root and does not.
    EXPECT_EQ(outcome("x.dat", std::nullopt), "Path not found");
    EXPECT_EQ(outcome("\\x.dat", std::nullopt), "C:\\X.DAT");
    // The characters are checked first: a bad name is reported as such even when the directory is
    // unknown.
    EXPECT_EQ(outcome("a*b", std::nullopt), "Bad file name");
}

}  // namespace
}  // namespace bodeplot
