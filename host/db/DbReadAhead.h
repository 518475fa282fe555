// One load's result rows read ahead on a helper thread while the caller goes on.
//
// A command that knows which load it will draw asks for it while the model is still read
// (CDataBase::ReadAhead). The rows are read on a connection of their own into a table of their
// own; the first lookup of that load takes them (Take) when they read whole and sound and the
// file has not changed since the read began (SQLite's data version on the reading connection),
// else it reads them itself as it would have without. Whoever comes first reads: the helper, or
// the lookup that wants the rows before the helper has begun (a state that goes from idle to
// reading or to dropped once). One load at a time; the owner (CDataBase's pending file) makes
// every call under its lock.
#pragma once

#include "platform/afx/afx.h"

#include <functional>
#include <memory>
#include <string>

struct sqlite3;

namespace pvxdb {

class DBTableBase;

class LoadReadAhead {
public:
    // db: the reading connection, path: the project's name for messages; openConnection opens a
    // further connection to the file (null when none can be), or is empty for none at all.
    LoadReadAhead(sqlite3* db, std::string path, std::function<sqlite3*()> openConnection);
    ~LoadReadAhead();
    LoadReadAhead(const LoadReadAhead&) = delete;
    LoadReadAhead& operator=(const LoadReadAhead&) = delete;

    // Starts reading the rows of load lc of t on a helper thread. Nothing happens when a read
    // ahead is under way already, the load is read, or no helper thread, further connection or
    // file state can be had; a read that fails there leaves the rows to the lookup, which reads
    // them itself.
    void Start(DBTableBase& t, UINT lc);
    // The read ahead of load lc of t taken into t when it read sound and the file has not
    // changed since it began: true when t now holds the load as a read of it would have read it.
    // A read ahead of another load of t is left for its own lookup.
    bool Take(DBTableBase& t, UINT lc);
    // Whether the read ahead under way is one of t's.
    bool IsFor(const DBTableBase& t) const;
    // Waits for a read ahead begun and frees its rows.
    void Drop();

private:
    struct Ahead;
    void StartAhead(DBTableBase& t, UINT lc);
    // The rows of a's load on a connection of this thread's own, in one read transaction.
    bool ReadRows(Ahead& a);

    sqlite3* m_db;
    std::string m_path;
    std::function<sqlite3*()> m_open;
    std::unique_ptr<Ahead> m_ahead;  // a load read ahead, until taken or dropped
};

}  // namespace pvxdb
