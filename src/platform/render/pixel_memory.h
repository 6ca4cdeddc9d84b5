// SDL's big blocks (window surfaces, pictures of 2 MB and more) start on a 2 MB boundary and ask the
// kernel for transparent huge pages, so that a fresh full-screen picture costs one page fault instead of
// 512 (about 1.2 ms of a start here). Smaller blocks are malloc's, as before.
#pragma once

#include <cstddef>

namespace hotel {

// SDL's allocator from now on: call before SDL allocates anything (at the top of main). False, and SDL
// keeps its own, when SDL has allocated already or refused, and where there are no huge pages to ask for.
bool useHugePagesForSdl();

// The allocator itself, for its tests.
namespace pixel_memory {
void* allocate(std::size_t size);
void* allocateZeroed(std::size_t count, std::size_t size);
void* reallocate(void* block, std::size_t size);
void release(void* block);
// Whether a block of this many bytes is mapped on its own (and may get huge pages).
bool mappedAlone(std::size_t size);
}  // namespace pixel_memory

}  // namespace hotel
