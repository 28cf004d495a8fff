// The output file when its buffer cannot be allocated. A program of its own:
// it replaces the global array allocation to make that one allocation fail.

#include "engine/writer/output_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <unistd.h>

namespace {

bool failBufferAllocation = false;

std::size_t openDescriptors()
{
    const auto fds = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
}

} // namespace

void* operator new[](std::size_t size)
{
    if (failBufferAllocation && size >= quorlen::OutputFile::kBufferSize)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

TEST(OutputFile, AFailedBufferAllocationLeavesNoDescriptorOpen)
{
    const auto path = std::filesystem::temp_directory_path() / ("quorlen-alloc-" + std::to_string(::getpid()));
    const std::size_t before = openDescriptors();
    failBufferAllocation = true;
    EXPECT_THROW(quorlen::OutputFile{path.string()}, std::bad_alloc);
    failBufferAllocation = false;
    EXPECT_EQ(openDescriptors(), before);
    std::filesystem::remove(path);
}
