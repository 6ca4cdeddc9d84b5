#include "platform/render/pixel_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <sys/mman.h>
#define HOTEL_HUGE_PAGES 1
#endif

namespace hotel {

namespace pixel_memory {
namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;
// Room for the header before every block; a multiple of 16 keeps malloc's alignment.
constexpr std::size_t kHeader = 32;

struct Header {
    std::size_t size;         // what was asked for
    void* mapping;            // null: malloc's
    std::size_t mappedBytes;
};
static_assert(sizeof(Header) <= kHeader);

Header* headerOf(void* block) { return reinterpret_cast<Header*>(static_cast<char*>(block) - kHeader); }

}  // namespace

bool mappedAlone(std::size_t size) {
#ifdef HOTEL_HUGE_PAGES
    return size >= kHuge;
#else
    (void)size;
    return false;
#endif
}

void* allocate(std::size_t size) {
    if (size > SIZE_MAX / 2) return nullptr;
#ifdef HOTEL_HUGE_PAGES
    if (mappedAlone(size)) {
        // The block itself starts on a 2 MB boundary, its header in the small page before it.
        const std::size_t bytes = size + kHuge + kHeader;
        void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED) return nullptr;
        const auto start = (reinterpret_cast<std::uintptr_t>(mapping) + kHeader + kHuge - 1) & ~(kHuge - 1);
        auto* block = reinterpret_cast<void*>(start);
        madvise(block, size & ~(kHuge - 1), MADV_HUGEPAGE);  // a hint: without huge pages, small ones
        *headerOf(block) = {size, mapping, bytes};
        return block;
    }
#endif
    auto* raw = static_cast<char*>(std::malloc(kHeader + size));
    if (!raw) return nullptr;
    void* block = raw + kHeader;
    *headerOf(block) = {size, nullptr, 0};
    return block;
}

void* allocateZeroed(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / 2 / size) return nullptr;
    void* block = allocate(count * size);
    // A fresh mapping is zero already: touching it would only fault its pages in early.
    if (block && !headerOf(block)->mapping) std::memset(block, 0, count * size);
    return block;
}

void release(void* block) {
    if (!block) return;
    Header* h = headerOf(block);
#ifdef HOTEL_HUGE_PAGES
    if (h->mapping) {
        munmap(h->mapping, h->mappedBytes);
        return;
    }
#endif
    std::free(h);
}

void* reallocate(void* block, std::size_t size) {
    if (!block) return allocate(size);
    Header* h = headerOf(block);
    if (!h->mapping && !mappedAlone(size)) {
        if (size > SIZE_MAX / 2) return nullptr;
        auto* raw = static_cast<char*>(std::realloc(h, kHeader + size));
        if (!raw) return nullptr;
        void* moved = raw + kHeader;
        headerOf(moved)->size = size;
        return moved;
    }
    void* moved = allocate(size);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(size, h->size));
    release(block);
    return moved;
}

}  // namespace pixel_memory

bool useHugePagesForSdl() {
#ifdef HOTEL_HUGE_PAGES
    // Blocks SDL took from its own allocator could not be told apart from these.
    if (SDL_GetNumAllocations() != 0) return false;
    return SDL_SetMemoryFunctions(pixel_memory::allocate, pixel_memory::allocateZeroed, pixel_memory::reallocate,
                                  pixel_memory::release) == 0;
#else
    return false;
#endif
}

}  // namespace hotel
