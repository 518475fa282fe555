// The project file CDataBase keeps open for the result tables it has not read yet.
//
// Open checks a result table's columns and leaves its rows in the file; the first lookup reads
// them through this reader: the rows of one load, or the whole table, with the checks of a whole
// read (a damaged table is emptied, read no more, and its message kept for GetReadErrors). Every
// read comes from the state of the file Open read the model from: the read transaction Open
// began is held until this reader closes (a save, or the project closed), so that a drawing never
// combines the rows of two commits (DL of one save and LL of the next). Should SQLite end it (an
// I/O error), a read begins again only while the file is unchanged since, else it is refused.
// One lock serialises the reads of every thread; a table read by another thread meanwhile is not
// read again. From the second load on, a load is read in parts on further connections
// (DbSideReaders.h); a load asked for ahead is read on a helper thread (DbReadAhead.h).
#pragma once

#include "host/db/CDataBase.h"
#include "host/db/DbProjectAccess.h"
#include "host/db/DbReadAhead.h"
#include "host/db/DbSideReaders.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CDataBase::PendingFile : public pvxdb::PendingReader {
public:
    // Takes db (the connection Open read the file on, inside the read transaction Open began)
    // and scratch (the private copy it reads, if any: no other program changes that);
    // openSide opens a further connection to the same file.
    PendingFile(sqlite3* db, std::string path, std::unique_ptr<pvxdb::ScratchCopy> scratch,
                std::function<sqlite3*()> openSide);
    ~PendingFile() override;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Starts reading the rows of load lc of t ahead (LoadReadAhead::Start).
    void ReadAhead(pvxdb::DBTableBase& t, UINT lc);
    void Read(pvxdb::DBTableBase& t) override;
    void ReadLoad(pvxdb::DBTableBase& t, UINT lc) override;
    // Loads asked for together: two or more not read yet are read at once, a connection each.
    void ReadLoads(pvxdb::DBTableBase& t, const std::vector<UINT>& lcs) override;
    std::vector<bool> AnyIdIn(const pvxdb::DBTableBase& t, const std::vector<std::pair<uint64_t, uint64_t>>& ranges,
                              const pvxdb::KeyIndex& keys) override;

    // Parts of loads read on further connections so far, loads read ahead and taken among them.
    int SideReads() const { return m_sides.Reads(); }
    // The messages of the tables refused so far.
    std::vector<std::string> Errors();

private:
    // Whether m_db is in the read transaction of the state Open read; false with err when
    // SQLite ended it and the file has changed since.
    bool InSnapshot(const pvxdb::DBTableBase& t, std::string& err);
    // Reads in the state Open read. A damaged table is emptied and read no more.
    void ReadPart(pvxdb::DBTableBase& t, const UINT* pLoad);
    // After a read of t: one that failed empties the table, which is read no more, and
    // reports err.
    void Finished(pvxdb::DBTableBase& t, int ok, std::string err);
    // The read ahead of load lc of t taken into t (LoadReadAhead::Take), counted as a part read
    // on a further connection.
    bool TakeAhead(pvxdb::DBTableBase& t, UINT lc);

    sqlite3* m_db;
    std::string m_path;
    long long m_version = 0;  // the file's data version on m_db when Open read it
    std::unique_ptr<pvxdb::ScratchCopy> m_scratch;  // the copy m_db reads, if any
    pvxdb::SideConnections m_sides;
    pvxdb::LoadReadAhead m_ahead;
    std::optional<UINT> m_firstLoad;  // the first load read from the file, of any table
    bool m_bSecondLoad = false;        // another load asked for since
    std::mutex m_mutex;
    std::vector<std::string> m_errors;
};
