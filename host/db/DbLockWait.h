// Waiting for another program's lock on a project file.
//
// SQLite locks the file while a program writes it. Every connection of ours waits up to
// kBusyTimeoutMs for such a lock; a read or save that waited in vain says so in words a user can
// act on (LockedMessage) instead of SQLite's "database is locked". A read that must not wait
// (a read ahead, which leaves the waiting to the lookup) turns the wait off while it runs (NoWait).
#pragma once

#include <string>

struct sqlite3;

namespace pvxdb {

// How long a connection waits for another program's lock before it gives up, in ms.
constexpr int kBusyTimeoutMs = 10000;

// Whether the last call on db failed because another connection held its lock past the wait.
bool IsBusy(sqlite3* db);

// What to tell when another program kept the project locked past the wait: it is writing it.
std::string LockedMessage(const std::string& path, const std::string& what);

// Sets db's busy timeout to nothing while it lives, then back to kBusyTimeoutMs.
struct NoWait {
    sqlite3* db;
    explicit NoWait(sqlite3* d);
    ~NoWait();
    NoWait(const NoWait&) = delete;
    NoWait& operator=(const NoWait&) = delete;
};

}  // namespace pvxdb
