// How many allocations of the C heap the system has refused in this run: pvxhost's own malloc,
// calloc and realloc pass every call to glibc's and count the refusals, whichever library asked
// (fontconfig, cairo, the module, operator new). Work that waits after a refusal met a shortage
// of memory; work that waits without one is slow, or waits on something else. Builds with a
// sanitizer's allocator count nothing (it answers those calls itself).
#pragma once

long long AllocationFailures();
