#include "engine/writer/job_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <new>
#include <stdexcept>
#include <system_error>

namespace quorlen {
namespace {

JobFailure failureOf(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (...) {
        return currentFailure();
    }
}

TEST(JobControlTest, AnExceptionBecomesAnErrnoAndItsText)
{
    struct Case {
        std::exception_ptr exception;
        int error;
        std::string message;
    };
    const Case cases[]{
        {std::make_exception_ptr(std::bad_alloc()), ENOMEM, ""},
        {std::make_exception_ptr(std::system_error(EFBIG, std::generic_category())), EFBIG, ""},
        {std::make_exception_ptr(std::system_error(EFBIG, std::system_category())), EFBIG, ""},
        {std::make_exception_ptr(std::system_error(std::make_error_code(std::future_errc::broken_promise))), EIO,
         std::future_error(std::future_errc::broken_promise).what()},
        {std::make_exception_ptr(std::runtime_error("the hook broke")), EIO, "the hook broke"},
        {std::make_exception_ptr(42), EIO, "unknown failure"},
    };
    for (const Case& c : cases) {
        const JobFailure failure = failureOf(c.exception);
        EXPECT_EQ(failure.error, c.error) << c.message;
        EXPECT_EQ(failure.message.empty(), c.message.empty()) << c.message;
    }
}

TEST(JobControlTest, AStopEndsTakingAndTheWriterEndsEveryTurnAfterIt)
{
    std::atomic<int> stop{0};
    JobControl control(stop);
    EXPECT_TRUE(control.mayTakeBlock());
    EXPECT_FALSE(control.stopPending());
    // A job waiting for a later turn when the stop comes.
    auto later = std::async(std::launch::async, [&] { return control.awaitTurn(1); });
    stop = 2;
    EXPECT_FALSE(control.mayTakeBlock());
    EXPECT_TRUE(control.stopPending());
    EXPECT_TRUE(control.awaitTurn(0)) << "the job whose turn it is writes up to a line end";
    control.endWriting();
    ASSERT_EQ(later.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(later.get()) << "no block is written after the stop";
    EXPECT_FALSE(control.awaitTurn(2));
    EXPECT_EQ(control.failure().error, 0) << "a stop is not a failure";
}

TEST(JobControlTest, TheFirstFailureWinsAndWakesEveryWaitingJob)
{
    const std::atomic<int> stop{0};
    JobControl control(stop);
    // Jobs waiting for turns that will never come.
    auto later = std::async(std::launch::async, [&] { return control.awaitTurn(5); });
    auto later2 = std::async(std::launch::async, [&] { return control.awaitTurn(9); });
    control.fail({ENOSPC, {}});
    control.fail({ENOMEM, {}});
    ASSERT_EQ(later.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    ASSERT_EQ(later2.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(later.get());
    EXPECT_FALSE(later2.get());
    EXPECT_FALSE(control.awaitTurn(0)) << "no block is written after a failure";
    EXPECT_FALSE(control.mayTakeBlock());
    EXPECT_EQ(control.failure().error, ENOSPC);
}

} // namespace
} // namespace quorlen
