// The project file CDataBase keeps open for the result tables it has not read yet
// (DbPendingFile.h).
#include "host/db/DbPendingFile.h"
#include "host/db/DbLockWait.h"

#include "platform/afx/AfxDiagnostic.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace {

// The connection a load is read ahead on: in WAL mode a save ends while others read, so a
// connection of its own could read a later state than the one held; there the lookup reads.
std::function<sqlite3*()> AheadConnection(sqlite3* db, std::function<sqlite3*()> openSide) {
    return pvxdb::InWalMode(db) ? nullptr : std::move(openSide);
}

}  // namespace

CDataBase::PendingFile::PendingFile(sqlite3* db, std::string path, std::unique_ptr<pvxdb::ScratchCopy> scratch,
                                    std::function<sqlite3*()> openSide)
    : m_db(db), m_path(std::move(path)), m_scratch(std::move(scratch)), m_sides(db, openSide),
      m_ahead(db, m_path, AheadConnection(db, openSide)) {
    pvxdb::PragmaInt(m_db, "data_version", m_version);
}

CDataBase::PendingFile::~PendingFile() {
    m_ahead.Drop();
    m_sides.Close();
    std::string ignored;
    if (!sqlite3_get_autocommit(m_db)) pvxdb::Exec(m_db, "COMMIT", ignored);
    sqlite3_close_v2(m_db);
    m_scratch.reset();
}

bool CDataBase::PendingFile::InSnapshot(const pvxdb::DBTableBase& t, std::string& err) {
    if (!sqlite3_get_autocommit(m_db)) return true;
    long long version = 0;
    if (!pvxdb::Exec(m_db, "BEGIN", err)) {
        err = m_path + ": cannot read the project database: " + err;
        return false;
    }
    if (pvxdb::PragmaInt(m_db, "data_version", version) && version == m_version) return true;
    // Not the state read so far: no later read may begin in it either.
    std::string ignored;
    pvxdb::Exec(m_db, "COMMIT", ignored);
    err = m_path + ": another program changed the project after it was opened; table " + t.Name() +
          " was not read, so that nothing is drawn from two states of the file: run the command again";
    return false;
}

void CDataBase::PendingFile::ReadAhead(pvxdb::DBTableBase& t, UINT lc) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ahead.Start(t, lc);
}

void CDataBase::PendingFile::Read(pvxdb::DBTableBase& t) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!t.IsPending()) return;
    if (m_ahead.IsFor(t)) m_ahead.Drop();
    ReadPart(t, nullptr);
    // The records are complete before other threads stop waiting for them.
    t.SetPendingReader(nullptr);
}

void CDataBase::PendingFile::ReadLoad(pvxdb::DBTableBase& t, UINT lc) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (t.IsPending() && !t.HasLoad(lc) && !TakeAhead(t, lc)) ReadPart(t, &lc);
}

void CDataBase::PendingFile::ReadLoads(pvxdb::DBTableBase& t, const std::vector<UINT>& lcs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!t.IsPending()) return;
    std::vector<UINT> unread;
    for (UINT lc : lcs)
        if (!t.HasLoad(lc) && std::find(unread.begin(), unread.end(), lc) == unread.end() && !TakeAhead(t, lc))
            unread.push_back(lc);
    if (unread.size() == 1) ReadPart(t, &unread[0]);
    if (unread.size() < 2) return;
    if (!m_firstLoad) m_firstLoad = unread[0];
    m_bSecondLoad = true;
    std::string err;
    int ok = InSnapshot(t, err);
    if (ok) ok = t.LoadLoads(m_db, m_path, unread, err, &m_sides);
    Finished(t, ok, err);
}

std::vector<bool> CDataBase::PendingFile::AnyIdIn(const pvxdb::DBTableBase& t,
                                                  const std::vector<std::pair<uint64_t, uint64_t>>& ranges,
                                                  const pvxdb::KeyIndex& keys) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<bool> any(ranges.size(), false);
    std::string err;
    // One statement for every range, in the state the rows are read from.
    if (!InSnapshot(t, err)) return any;
    const std::string sql = std::string("SELECT id FROM \"") + t.Name() + "\" WHERE id BETWEEN ?1 AND ?2";
    if (void* st = pvxdb::Prepare(m_db, sql, err)) {
        for (size_t i = 0; i < ranges.size(); ++i) {
            pvxdb::BindInt64(st, 1, static_cast<long long>(ranges[i].first));
            pvxdb::BindInt64(st, 2, static_cast<long long>(ranges[i].second));
            while (!any[i] && pvxdb::StepRow(st) == 1) {
                const uint64_t id = static_cast<uint64_t>(pvxdb::ColumnInt64(st, 0));
                any[i] = keys.Find(static_cast<UINT>(id & 0xffffffffu)) != pvxdb::KeyIndex::kNone;
            }
            pvxdb::Reset(st);
        }
        pvxdb::Finalize(st);
    }
    return any;
}

void CDataBase::PendingFile::ReadPart(pvxdb::DBTableBase& t, const UINT* pLoad) {
    std::string err;
    int ok = InSnapshot(t, err);
    // Further connections cost more to open than they save on one load: a command that
    // reads one load reads it alone, and they are opened once a second load is asked for.
    if (pLoad && !m_bSecondLoad) {
        if (!m_firstLoad) m_firstLoad = *pLoad;
        m_bSecondLoad = *m_firstLoad != *pLoad;
    }
    if (ok) ok = t.LoadPart(m_db, m_path, pLoad, err, pLoad && m_bSecondLoad ? &m_sides : nullptr);
    Finished(t, ok, err);
}

void CDataBase::PendingFile::Finished(pvxdb::DBTableBase& t, int ok, std::string err) {
    if (ok) return;
    if (pvxdb::IsBusy(m_db)) err = pvxdb::LockedMessage(m_path, std::string("table ") + t.Name() + " was not read");
    t.Clear();
    t.SetPendingReader(nullptr);
    m_errors.push_back(err);
    AfxDiagnostic("database", "%s", err.c_str());
}

bool CDataBase::PendingFile::TakeAhead(pvxdb::DBTableBase& t, UINT lc) {
    if (!m_ahead.Take(t, lc)) return false;
    m_sides.CountRead();
    if (!m_bSecondLoad) {
        if (!m_firstLoad) m_firstLoad = lc;
        m_bSecondLoad = *m_firstLoad != lc;
    }
    return true;
}

std::vector<std::string> CDataBase::PendingFile::Errors() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errors;
}
