// Waiting for another program's lock on a project file (DbLockWait.h).
#include "host/db/DbLockWait.h"

#include <sqlite3.h>

namespace pvxdb {

bool IsBusy(sqlite3* db) { return db && (sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY; }

std::string LockedMessage(const std::string& path, const std::string& what) {
    return path + ": another program is writing the project and kept it locked for " +
           std::to_string(kBusyTimeoutMs / 1000) + " s; " + what + ": try again when it is done";
}

NoWait::NoWait(sqlite3* d) : db(d) { sqlite3_busy_timeout(db, 0); }
NoWait::~NoWait() { sqlite3_busy_timeout(db, kBusyTimeoutMs); }

}  // namespace pvxdb
