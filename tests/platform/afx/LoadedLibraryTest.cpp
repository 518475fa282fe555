// Which failures of dlopen are told as a want of memory.
#include "platform/afx/LoadedLibrary.h"

#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include <string>

TEST(LoadedLibrary, FailuresForWantOfMemoryAreToldSo) {
    const std::string lib = std::string(PVX_TEST_TMPDIR) + "/libqsn_pvx.so";
    const struct {
        std::string text;
        std::string name;
        bool memory;
    } rows[] = {
        // The loader's words when the address space cannot take a segment (measured under
        // prlimit --as): no errno, no word of memory.
        {lib + ": failed to map segment from shared object", lib, true},
        {"libLLVM-15.so.1: failed to map segment from shared object", "libOSMesa.so.8", true},
        {"libz3.so.4: cannot map zero-fill pages: Cannot allocate memory", "libOSMesa.so.8", true},
        {lib + ": cannot open shared object file: No such file or directory", lib, false},
        {lib + ": undefined symbol: _ZN3Foo3BarEv", lib, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(loadedlib::FailedForMemory(r.text, r.name.c_str()), r.memory);
    }
    // A folder on a file system that runs no programs refuses the mapping too, not for memory.
    struct statvfs fs {};
    if (statvfs("/proc", &fs) == 0 && (fs.f_flag & ST_NOEXEC)) {
        EXPECT_FALSE(loadedlib::FailedForMemory("/proc/lib.so: failed to map segment from shared object", "/proc/lib.so"));
    }
}
