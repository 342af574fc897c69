#include "platform/window/window_probe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace bodeplot {
namespace {

bool returnsTrue() { return true; }
bool returnsFalse() { return false; }
bool crashes() {
    raise(SIGSEGV);
    return true;
}
bool hangs() {
    for (;;) pause();
}

TEST(ChildProcessTryTest, TellsWhatBecameOfTheAttempt) {
    EXPECT_EQ(tryInChildProcess(returnsTrue, 5000), "");
    EXPECT_EQ(tryInChildProcess(returnsFalse, 5000), "failed");
    // Under the address sanitizer a fault ends the child with a status instead.
    const std::string crash = tryInChildProcess(crashes, 5000);
    EXPECT_TRUE(crash == "crashed (Segmentation fault)" || crash.rfind("ended with status", 0) == 0) << crash;
    EXPECT_EQ(tryInChildProcess(hangs, 100), "gave no answer within 100 ms");
}

}  // namespace
}  // namespace bodeplot
