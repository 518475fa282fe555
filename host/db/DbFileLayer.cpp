// SQLite's file layer, changed to open names of this process's open descriptors (DbFileLayer.h).
#include "host/db/DbFileLayer.h"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

namespace {

// Set once by DescriptorVfs, before any open passes through OpenOfFd.
sqlite3_vfs* g_pSystemVfs = nullptr;
sqlite3_syscall_ptr g_pSystemOpen = nullptr;

// The descriptor a /proc/self/fd/N name gives, or -1.
int DescriptorOfName(const char* name) {
    using pvxdb::kFdPrefix;
    // sizeof minus one leaves out the prefix's terminating NUL.
    if (std::strncmp(name, kFdPrefix, sizeof kFdPrefix - 1) != 0) return -1;
    char* end = nullptr;
    const long fd = std::strtol(name + sizeof kFdPrefix - 1, &end, 10);
    // Trailing characters after the digits, or a value beyond INT_MAX, give -1.
    return end && *end == 0 && fd >= 0 && fd <= INT_MAX ? static_cast<int>(fd) : -1;
}

int OpenOfFd(const char* name, int flags, int mode) {
    const int fd = DescriptorOfName(name);
    // SQLite later closes the duplicate it is given, so descriptor N stays open; flags and mode do
    // not apply to it.
    if (fd >= 0) return fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return reinterpret_cast<int (*)(const char*, int, int)>(g_pSystemOpen)(name, flags, mode);
}

int FullPathnameOfFd(sqlite3_vfs*, const char* name, int n, char* out) {
    if (DescriptorOfName(name) < 0) return g_pSystemVfs->xFullPathname(g_pSystemVfs, name, n, out);
    // The name must fit in out together with its NUL.
    if (static_cast<int>(std::strlen(name)) >= n) return SQLITE_CANTOPEN;
    std::strcpy(out, name);
    return SQLITE_OK;
}

}  // namespace

namespace pvxdb {

const char* DescriptorVfs() {
    // The lambda runs once, on the first call; later calls return the same name or null.
    static const char* const name = [] {
        static sqlite3_vfs vfs{};
        g_pSystemVfs = sqlite3_vfs_find(nullptr);
        if (!g_pSystemVfs || g_pSystemVfs->iVersion < 3 || !g_pSystemVfs->xSetSystemCall) return static_cast<const char*>(nullptr);
        g_pSystemOpen = g_pSystemVfs->xGetSystemCall(g_pSystemVfs, "open");
        // The replacement open is installed in the system layer itself, so every name passes
        // through OpenOfFd, which hands names that are not descriptors on to the saved open.
        if (!g_pSystemOpen || g_pSystemVfs->xSetSystemCall(g_pSystemVfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(OpenOfFd)) != SQLITE_OK)
            return static_cast<const char*>(nullptr);
        // The copy keeps every entry of the system layer except the ones changed below.
        vfs = *g_pSystemVfs;  // its own data (the file layer's lock styles) kept
        vfs.zName = "pvx-descriptor";
        vfs.pNext = nullptr;
        vfs.xFullPathname = FullPathnameOfFd;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfs.zName : nullptr;
    }();
    return name;
}

}  // namespace pvxdb
