// SQLite's file layer, changed to open names of this process's open descriptors.
//
// Save writes the program's own temporary output file (OutputFiles) through the descriptor that
// made it, by the name /proc/self/fd/N, so that the project is written page by page into that
// very file whatever its name leads to meanwhile. SQLite's own file layer cannot: it turns the
// name into the path the link points at (which another program may have replaced) and opens
// with O_NOFOLLOW (which the link refuses). The layer named by DescriptorVfs keeps such a name
// as it is and opens it by duplicating descriptor N; every other name opens as in SQLite's own layer.
#pragma once

namespace pvxdb {

// The name prefix of a descriptor this process holds open.
inline constexpr char kFdPrefix[] = "/proc/self/fd/";

// The name of that file layer, for sqlite3_open_v2, registered at the first call; null where
// SQLite's own layer cannot be changed so.
const char* DescriptorVfs();

}  // namespace pvxdb
