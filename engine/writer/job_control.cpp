#include "engine/writer/job_control.h"

#include <cerrno>
#include <new>
#include <system_error>

namespace quorlen {

namespace {

// The text of an exception, or none when even that cannot be copied.
std::string textOf(const char* what) noexcept
{
    try {
        return what;
    } catch (...) {
        return {};
    }
}

} // namespace

JobFailure currentFailure() noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return {ENOMEM, {}};
    } catch (const std::system_error& e) {
        const std::error_category& category = e.code().category();
        if ((category == std::generic_category() || category == std::system_category()) && e.code().value() != 0)
            return {e.code().value(), {}};
        return {EIO, textOf(e.what())};
    } catch (const std::exception& e) {
        return {EIO, textOf(e.what())};
    } catch (...) {
        return {EIO, textOf("unknown failure")};
    }
}

bool JobControl::awaitTurn(std::uint64_t turn)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return turn_ == turn || failure_.error != 0 || ended_; });
    return failure_.error == 0 && !ended_;
}

void JobControl::endWriting()
{
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

void JobControl::passTurn()
{
    {
        const std::lock_guard lock(mutex_);
        ++turn_;
    }
    changed_.notify_all();
}

void JobControl::fail(JobFailure failure) noexcept
{
    {
        const std::lock_guard lock(mutex_);
        if (failure_.error != 0)
            return;
        failure_ = std::move(failure);
        if (failure_.error == 0)
            failure_.error = EIO;
        failed_.store(true, std::memory_order_relaxed);
    }
    changed_.notify_all();
}

} // namespace quorlen
