// Memory for whole pictures (bitmaps, DIB sections, film frames): zeroed, and for a large one
// fresh pages in huge pages where the system allows, so that the first drawing into it takes a
// few page faults instead of one per 4 KB page (each of which costs microseconds).
//
// A thread with time to spare can make large blocks ready ahead (mapped, their pages faulted in,
// still zero) for requests it knows will come: the next requests of that size take them instead
// of fresh pages; those nobody took are given back by ReleasePreparedPictureMemory.
#pragma once

#include <cstddef>

// n zeroed bytes, or null when there is not the memory; give it back with FreePictureMemory
// with the same n.
void* AllocPictureMemory(size_t n);
void FreePictureMemory(void* p, size_t n);

// Makes up to count blocks of n bytes ready for the next AllocPictureMemory(n); how many it made
// (none below the size of a large picture, which is ordinary memory, nor without the memory).
size_t PreparePictureMemory(size_t n, size_t count);
// Unmaps the blocks made ready that no request took; how many.
size_t ReleasePreparedPictureMemory();
