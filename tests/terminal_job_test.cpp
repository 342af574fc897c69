#include "platform/terminal/terminal_job.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bodeplot {
namespace {

// What processGroupOrphaned() says in a child after `arrange` put it in its
// place: 1 orphaned, 0 not, -1 when the child could not be made.
template <class Arrange>
int orphanedInChild(Arrange arrange) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (!arrange()) _exit(3);
        _exit(processGroupOrphaned() ? 1 : 0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
    return WEXITSTATUS(status);
}

TEST(TerminalJobTest, AGroupOfItsOwnUnderAParentInTheSameSessionIsNotOrphaned) {
    // As a shell starts a job: a new group, the shell its parent.
    EXPECT_EQ(orphanedInChild([] { return setpgid(0, 0) == 0; }), 0);
}

TEST(TerminalJobTest, ASessionOfItsOwnIsOrphaned) {
    // Its parent is in another session: nothing there can continue it.
    EXPECT_EQ(orphanedInChild([] { return setsid() >= 0; }), 1);
}

// After `arrange`, the asking goes on in a child of this process: one more
// generation in the same group. The child's status becomes this one's.
template <class Arrange>
bool thenInAChild(Arrange arrange) {
    if (!arrange()) return false;
    const pid_t grandchild = fork();
    if (grandchild < 0) return false;
    if (grandchild == 0) return true;
    int status = 0;
    waitpid(grandchild, &status, 0);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
}

TEST(TerminalJobTest, TheAncestorsInTheSameGroupAreLookedThrough) {
    // A new group whose leader starts the process that asks: its parent is
    // in the same group, the grandparent outside it.
    EXPECT_EQ(orphanedInChild([] { return thenInAChild([] { return setpgid(0, 0) == 0; }); }), 0);
    EXPECT_EQ(orphanedInChild([] { return thenInAChild([] { return setsid() >= 0; }); }), 1);
}

}  // namespace
}  // namespace bodeplot
