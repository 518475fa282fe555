// The further connections a load's result rows are read on in parts, beside the reading one.
//
// From the second load a command asks for, the rows of a load are read in parts on several
// threads at once, each part on a connection of its own (opened at its first use, then kept;
// one that cannot be opened is not tried again). They see the file as the reading connection
// does because that one holds its read lock while they read, so no save can end meanwhile, and
// they wait for no lock: a part they cannot read is read on the reading connection. In WAL mode
// a save ends while others read, so there the reading connection reads alone (no further ones).
#pragma once

#include "host/db/DBTable.h"

#include <atomic>
#include <functional>
#include <vector>

namespace pvxdb {

class SideConnections : public SideReaders {
public:
    // db: the reading connection, whose journal mode decides; openSide opens a further
    // connection (null when none can be), or is empty for none at all.
    SideConnections(sqlite3* db, std::function<sqlite3*()> openSide);
    ~SideConnections() override;
    SideConnections(const SideConnections&) = delete;
    SideConnections& operator=(const SideConnections&) = delete;

    int Count() const override { return static_cast<int>(m_sides.size()); }
    sqlite3* Begin(int i) override;
    void End(int i) override;
    // Closes every further connection (before the reading one closes).
    void Close();

    // Parts read on the further connections so far, with the loads read ahead and taken
    // (counted by CountRead).
    int Reads() const { return m_nReads.load(); }
    void CountRead() { ++m_nReads; }

    // The further connections of files opened from now on (-1: one fewer than WorkThreads(),
    // at most 7).
    static void SetDefaultCount(int n);

private:
    struct Side {
        sqlite3* db = nullptr;
        bool bFailed = false;  // not opened, and not tried again
    };
    std::function<sqlite3*()> m_openSide;
    std::vector<Side> m_sides;
    std::atomic<int> m_nReads{0};
};

}  // namespace pvxdb
