// A GoogleTest program whose own main answers 0 although a test failed: the runner must go by
// what GoogleTest reports, not by the exit code alone.
#include <gtest/gtest.h>

TEST(RunnerChecks, Fails)
{
    ADD_FAILURE() << "a failed test";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    static_cast<void>(failed);
    return 0;
}
