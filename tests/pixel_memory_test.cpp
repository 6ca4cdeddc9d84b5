// SDL's allocator for big pixel blocks: bytes survive every reallocation across the 2 MB line, zeroed
// blocks read zero, big blocks start on a 2 MB boundary, and sizes that cannot be met are refused.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/render/pixel_memory.h"

namespace hotel::test {
namespace {

// Two tests run pixel blocks through their whole life: allocate, fill, resize or release, then
// read back. The first walks a table of size pairs and compares a pattern written before the
// resize with what is there after it. The second dirties a block, gives it back and asks for a
// zeroed one of the same size, then tries the refusals and the null cases. Each block that was
// handed out is released in the test, also after a refused resize.
constexpr std::size_t kMb = std::size_t{1} << 20;

TEST(PixelMemory, BlocksKeepTheirBytesThroughEveryReallocation) {
    struct Case {
        const char* name;
        std::size_t from, to;
    };
    for (const Case& c : {Case{"small to small", 100, 5000}, Case{"small to big", 1000, 3 * kMb},
                          Case{"big to small", 3 * kMb, 1000}, Case{"big to bigger", 2 * kMb, 5 * kMb},
                          Case{"big to less big", 5 * kMb, 2 * kMb}}) {
        SCOPED_TRACE(c.name);
        auto* p = static_cast<unsigned char*>(pixel_memory::allocate(c.from));
        ASSERT_NE(p, nullptr);
        // Since i * 7 alone repeats every 256 bytes, i / 4096 shifts the pattern by one per 4096
        // bytes: byte 0 holds 0 and byte 4096 holds 1, so bytes copied from a wrong page are
        // noticed.
        for (std::size_t i = 0; i < c.from; ++i) p[i] = static_cast<unsigned char>(i * 7 + i / 4096);
        p = static_cast<unsigned char*>(pixel_memory::reallocate(p, c.to));
        ASSERT_NE(p, nullptr);
        for (std::size_t i = 0; i < std::min(c.from, c.to); ++i)
            ASSERT_EQ(p[i], static_cast<unsigned char>(i * 7 + i / 4096)) << "byte " << i;
        // Writing the whole new size shows that a grown block really has c.to usable bytes, not
        // just the old ones.
        std::memset(p, 1, c.to);
        pixel_memory::release(p);
    }
}

TEST(PixelMemory, ZeroedBigAndRefusedBlocks) {
    for (std::size_t size : {std::size_t{64}, 4 * kMb + 12}) {
        auto* p = static_cast<unsigned char*>(pixel_memory::allocate(size));
        // The freed block is full of 0xAB, so a zeroed block that reused it without clearing would
        // fail below.
        std::memset(p, 0xAB, size);
        pixel_memory::release(p);
        auto* z = static_cast<unsigned char*>(pixel_memory::allocateZeroed(size / 4, 4));
        ASSERT_NE(z, nullptr);
        for (std::size_t i = 0; i < size / 4 * 4; ++i) ASSERT_EQ(z[i], 0) << "byte " << i << " of " << size;
        if (pixel_memory::mappedAlone(size)) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(z) % (2 * kMb), 0u) << "starts on a huge page";
        }
        pixel_memory::release(z);
    }
    EXPECT_EQ(pixel_memory::allocate(SIZE_MAX), nullptr);
    // The count times 16 is about twice SIZE_MAX, so the product itself overflows and has to be
    // refused.
    EXPECT_EQ(pixel_memory::allocateZeroed(SIZE_MAX / 8, 16), nullptr);
    void* small = pixel_memory::allocate(16);
    EXPECT_EQ(pixel_memory::reallocate(small, SIZE_MAX), nullptr) << "and the block is kept";
    // A refused reallocate leaves the old block with the caller, who still has to release it.
    pixel_memory::release(small);
    pixel_memory::release(nullptr);
    void* fromNothing = pixel_memory::reallocate(nullptr, 10);
    EXPECT_NE(fromNothing, nullptr);
    pixel_memory::release(fromNothing);
}

}  // namespace
}  // namespace hotel::test
