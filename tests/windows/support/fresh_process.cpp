#include "fresh_process.h"

#include "child_process.h"

#include <string>

namespace {

// Context creation and a multisample search under Wine take a second or two; a loaded machine
// may take many times that.
constexpr DWORD CHILD_TIME_LIMIT_MS = 180000;

// "Suite.Name" becomes "Suite.DISABLED_InFreshProcess_Name"; a parameterised
// "Prefix/Suite.Name/3" becomes "Prefix/Suite.DISABLED_InFreshProcess_Name/3".
std::string twinName(const ::testing::TestInfo& test) {
    return std::string(test.test_suite_name()) + ".DISABLED_InFreshProcess_" + test.name();
}

} // namespace

void runCurrentTestInFreshProcess() {
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string twin = twinName(test);
    const ChildOutcome child = runThisProgramTest(twin, CHILD_TIME_LIMIT_MS);
    ASSERT_TRUE(child.started) << "could not start a child for " << twin;
    EXPECT_TRUE(child.finished) << twin << " did not finish; its output:\n" << child.output;
    // A filter that matches nothing also exits with 0, so the child must report the test itself.
    const bool passed = child.output.find("[       OK ] " + twin) != std::string::npos;
    EXPECT_TRUE(passed && child.exitCode == 0)
        << twin << " failed in its own process (exit code " << child.exitCode << "):\n"
        << child.output;
}
