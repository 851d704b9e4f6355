// A GoogleTest program whose process ends with exit code 0 before its tests start (as code under
// test that ends the process while it loads would): no test ran, so the run must not pass.
#include <gtest/gtest.h>

#include <cstdlib>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

struct EndsTheProcess
{
    EndsTheProcess()
    {
#ifdef _WIN32
        ExitProcess(0);
#else
        std::_Exit(0);
#endif
    }
} endsTheProcess;

} // namespace

TEST(RunnerChecks, NeverReached)
{
    SUCCEED();
}
