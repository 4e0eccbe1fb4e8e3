#pragma once
// Tests of what the program keeps for the life of its process (the entry points, the extension
// strings, the version, the swap-interval lookup) and of whatever depends on it. Each such test
// runs in a child process started for it alone, so it meets that state as the demo meets it at
// start-up, whichever runner starts the test program and whatever ran before in it.
//
//   TEST_IN_FRESH_PROCESS(Fixture, Name) { body }
//   TEST_P_IN_FRESH_PROCESS(Fixture, Name) { body }
//
// define Fixture.Name, which runs this same program on the test
// Fixture.DISABLED_InFreshProcess_Name holding the body, and fails with the child's output unless
// the child passed it. The runner does not list these twins (see vantorel_add_gtest). Both tests
// run the fixture's SetUp and TearDown; in the parent they must therefore be harmless.

#include <gtest/gtest.h>

// Runs the current test's twin in a child process of this program and fails the
// current test unless the child ran it and it passed.
void runCurrentTestInFreshProcess();

#define TEST_IN_FRESH_PROCESS(fixture, name)                                                       \
    TEST_F(fixture, name) {                                                                        \
        runCurrentTestInFreshProcess();                                                            \
    }                                                                                              \
    TEST_F(fixture, DISABLED_InFreshProcess_##name)

#define TEST_P_IN_FRESH_PROCESS(fixture, name)                                                     \
    TEST_P(fixture, name) {                                                                        \
        runCurrentTestInFreshProcess();                                                            \
    }                                                                                              \
    TEST_P(fixture, DISABLED_InFreshProcess_##name)
