/*
 * Checks that a script of keys is either parsed in full or refused with a message, and that
 * KeyReplay hands the parsed keys out one by one, holding back those that follow a wait.
 */
#include "platform/kit/key_script.h"

#include <gtest/gtest.h>

#include <string>

namespace bodeplot {
namespace {

// A malformed script is refused whole, with what is wrong in it.
TEST(KeyScriptTest, AMalformedScriptSaysWhatIsWrong) {
    // C++ halves each doubled backslash here, so the first script is a, b and one backslash. Key
    // names are case-sensitive: {wait} is refused, though {Wait} parses below.
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"ab\\", "a backslash ends the keys; write \\\\ for a backslash"},
        {"\\x4", "\\x needs two hexadecimal digits"},
        {"\\xg1", "\\x needs two hexadecimal digits"},
        {"a\\{Left", "\\{ without a closing }"},
        {"\\{Left}\\{Sideways}", "unknown key name \\{Sideways}"},
        {"\\{wait}", "unknown key name \\{wait}"},
        {"\\n", "unknown escape \\n"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseKeyScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.message) << c.script;
    }
}

TEST(KeyScriptTest, KeysAfterAWaitComeAtTheNextDiscard) {
    std::string error;
    const std::optional<KeyScript> script = parseKeyScript("a\\x41\\{Wait}\\{PgDn}\\\\", error);
    ASSERT_TRUE(script) << error;
    KeyReplay keys(*script);
    EXPECT_EQ(keys.next().code, 'a');
    EXPECT_EQ(keys.next().code, 'A');
    EXPECT_EQ(keys.next().kind, KeyKind::endOfInput) << "held until a discard";
    // Until this call the replay stands at the wait and reports endOfInput, although PgDn and a
    // backslash still follow.
    keys.discard();
    const Key pageDown = keys.next();
    EXPECT_EQ(pageDown.kind, KeyKind::extended);
    EXPECT_EQ(pageDown.code, scan::pageDown);
    EXPECT_EQ(keys.next().code, '\\');
    EXPECT_EQ(keys.next().kind, KeyKind::endOfInput);
}

}  // namespace
}  // namespace bodeplot
