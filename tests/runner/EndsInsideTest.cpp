// A GoogleTest program whose process ends in the middle of a test, after the test has recorded a
// failure, with exit code 0 (as code under test that calls ExitProcess or exit would). The test
// runner must report it as failed.
#include <gtest/gtest.h>

#include <cstdlib>
#ifdef _WIN32
#include <windows.h>
#endif

TEST(RunnerChecks, ProcessEndsInsideATest)
{
    ADD_FAILURE() << "recorded before the process ends";
#ifdef _WIN32
    ExitProcess(0);
#else
    std::exit(0);
#endif
}

TEST(RunnerChecks, NeverReached)
{
    SUCCEED();
}
