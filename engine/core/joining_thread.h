#pragma once

#include <thread>
#include <utility>

namespace quorlen {

// A thread joined when it goes, as std::jthread is (libc++ 14, WebAssembly's,
// has none); the helpers that use it need no stop token.
class JoiningThread {
public:
    template <typename Work>
    explicit JoiningThread(Work&& work) : thread_(std::forward<Work>(work))
    {
    }
    JoiningThread(JoiningThread&&) noexcept = default;
    JoiningThread& operator=(JoiningThread&&) = delete;
    ~JoiningThread()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

} // namespace quorlen
