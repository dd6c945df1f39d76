/*
 * Checks three services. The performance counter advances at least 20 ms of its own ticks across a
 * 20 ms sleep. A message box with no display writes both its text and caption to standard error.
 * Exiting the process ends it with the given status after earlier stderr output is written.
 */
#include "os/Clock.h"
#include "os/MessageBox.h"
#include "os/Process.h"

#include "scoped_no_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace
{

TEST(Clock, CounterIsMonotonicAndCountsAtItsFrequency)
{
    std::int64_t frequency = os::QueryPerformanceFrequency();
    ASSERT_GT(frequency, 0);
    std::int64_t before = os::QueryPerformanceCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::int64_t after = os::QueryPerformanceCounter();
    // A lower bound only: the sleep may last longer, never shorter.
    EXPECT_GE(double(after - before) / double(frequency), 0.020);
}

TEST(MessageBox, WithoutADisplayPrintsToStandardErrorAndReturns)
{
    ScopedNoDisplay noDisplay;
    testing::internal::CaptureStderr();
    os::ShowMessageBox(nullptr, "failed to open music", "Error", os::MessageIcon::Error);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("failed to open music"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Error"), std::string::npos) << printed;
}

TEST(ProcessDeathTest, ExitEndsAtOnceWithTheStatusAndFlushesOutput)
{
    // EXPECT_EXIT runs the block in a child process, so the exit ends only the child, and the
    // pattern is matched against the child's stderr.
    EXPECT_EXIT(
        {
            std::fputs("last words", stderr);
            os::ExitProcess(3);
        },
        testing::ExitedWithCode(3), "last words");
}

} // namespace
