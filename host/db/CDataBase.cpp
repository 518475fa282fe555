// Opening and saving the post database file, and the lookups derived from its tables.
//
// How a file is reached (DbProjectAccess), waited for while another program writes it
// (DbLockWait), its result tables read when first used (DbPendingFile, DbSideReaders,
// DbReadAhead) and written through a descriptor (DbFileLayer) live in units of their own.
#include "host/db/CDataBase.h"
#include "host/db/CDataBaseTables.h"
#include "host/db/DBText.h"
#include "host/db/DbFileLayer.h"
#include "host/db/DbLockWait.h"
#include "host/db/DbPendingFile.h"
#include "host/db/DbProjectAccess.h"
#include "host/db/FoundationCheck.h"

#include <sqlite3.h>

#include "platform/afx/OutputFiles.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

const char* const CDataBase::m_szFormat = "PVX post database";
const int CDataBase::m_nVersion = 1;

CDataBase::CDataBase() : m_b3D(TRUE), m_bFloor(FALSE) {
    pvxdb::MakeTables<0>(m_tables);
    pvxdb::MakeTables<1>(m_tables);
    pvxdb::MakeTables<2>(m_tables);
}

CDataBase::~CDataBase() { ClosePending(); }

void CDataBase::SetPartReaders(int n) { pvxdb::SideConnections::SetDefaultCount(n); }

int CDataBase::GetPartReads() const { return m_pending ? m_pending->SideReads() : 0; }

void CDataBase::KeepReadErrors() {
    if (m_pending) m_readErrors = m_pending->Errors();
    ClosePending();
}

void CDataBase::ClosePending() {
    for (auto& t : m_tables)
        if (t) t->SetPendingReader(nullptr);
    m_pending.reset();
}

void CDataBase::ReadAhead(int tableId, UINT lc) {
    if (m_pending && tableId >= DBT_MODEL_COUNT && tableId < DBT_COUNT) m_pending->ReadAhead(*m_tables[tableId], lc);
}

void CDataBase::ReadPendingTables() {
    for (auto& t : m_tables)
        if (t) t->ReadIfPending();
}

void CDataBase::LetGoOfFile() {
    ReadPendingTables();
    KeepReadErrors();
}

std::vector<std::string> CDataBase::GetReadErrors() const {
    return m_pending ? m_pending->Errors() : m_readErrors;
}

void CDataBase::Clear() {
    ClosePending();
    m_readErrors.clear();
    for (auto& t : m_tables)
        if (t) t->Clear();
    m_warnings.clear();
    m_b3D = TRUE;
    m_bFloor = FALSE;
}

unsigned long long CDataBase::GetModelVersion() const {
    unsigned long long v = 0;
    for (int id = 0; id < DBT_MODEL_COUNT; ++id) v = std::max(v, m_tables[id]->Version());
    return v;
}

UINT CDataBase::GetMembKeyOfElem(UINT elemKey) {
    auto& t = Table<DBT_PMEMB>();
    if (m_membOfElem.version != t.Version()) {
        m_membOfElem.map.clear();
        const auto& keys = t.Keys();
        const auto& recs = t.Records();
        for (size_t i = 0; i < keys.size(); ++i)
            for (INT_PTR j = 0; j < recs[i].aElem.GetSize(); ++j) m_membOfElem.map.emplace(recs[i].aElem[j], keys[i]);
        m_membOfElem.version = t.Version();
    }
    auto it = m_membOfElem.map.find(elemKey);
    return it == m_membOfElem.map.end() ? 0 : it->second;
}

namespace {
unsigned long long PairKey(UINT a, UINT b) { return (static_cast<unsigned long long>(a) << 32) | b; }

// Row key of the record of table t whose (seKey, r.*member) is (seKey, key); the index is
// rebuilt when the table has changed since it was made.
template <class Index, class Tab, class Rec>
UINT FindSERow(Index& index, const Tab& t, UINT Rec::*member, UINT seKey, UINT key) {
    if (index.version != t.Version()) {
        index.map.clear();
        for (size_t i = 0; i < t.Keys().size(); ++i) {
            const Rec& r = t.Records()[i];
            index.map.emplace(PairKey(r.seKey, r.*member), t.Keys()[i]);
        }
        index.version = t.Version();
    }
    auto it = index.map.find(PairKey(seKey, key));
    return it == index.map.end() ? 0 : it->second;
}
}  // namespace

UINT CDataBase::GetNodeSERow(UINT seKey, UINT nodeKey) {
    return FindSERow(m_nodeSE, Table<DBT_PNODESE>(), &T_PNODESE_D::nodeKey, seKey, nodeKey);
}

UINT CDataBase::GetElemSERow(UINT seKey, UINT elemKey) {
    return FindSERow(m_elemSE, Table<DBT_PELEMSE>(), &T_PELEMSE_D::elemKey, seKey, elemKey);
}

const std::vector<UINT>& CDataBase::GetElemsEndingAt(UINT nodeKey) {
    static const std::vector<UINT> none;
    auto& t = Table<DBT_PELEM>();
    if (m_endNodeVersion != t.Version()) {
        m_elemsEndingAt.clear();
        for (size_t i = 0; i < t.Keys().size(); ++i) {
            const T_PELEM_D& e = t.Records()[i];
            if (e.nNode > 0 && e.nNode <= PELEM_MAX_NODE) m_elemsEndingAt[e.node[e.nNode - 1]].push_back(t.Keys()[i]);
        }
        m_endNodeVersion = t.Version();
    }
    auto it = m_elemsEndingAt.find(nodeKey);
    return it == m_elemsEndingAt.end() ? none : it->second;
}

void CDataBase::DropRepeatedMemberElems(const std::string& path) {
    const size_t kMaxMemberWarnings = 10;  // then one line for the rest
    auto& t = Table<DBT_PMEMB>();
    std::vector<std::pair<UINT, T_PMEMB_D>> changed;
    std::unordered_map<UINT, int> seen;
    for (size_t i = 0; i < t.Keys().size(); ++i) {
        const T_PMEMB_D& m = t.Records()[i];
        INT_PTR n = m.aElem.GetSize();
        seen.clear();
        bool repeated = false;
        for (INT_PTR j = 0; j < n; ++j)
            if (++seen[m.aElem[j]] > 1) repeated = true;
        if (!repeated) continue;
        T_PMEMB_D fixed = m;
        fixed.aElem.RemoveAll();
        std::string which;
        int nRepeated = 0;
        for (INT_PTR j = 0; j < n; ++j) {
            int& count = seen[m.aElem[j]];
            if (count == 0) continue;  // taken at its first place
            fixed.aElem.Add(m.aElem[j]);
            if (count > 1 && nRepeated++ < 3)
                which += (which.empty() ? "element " : ", element ") + std::to_string(m.aElem[j]) + " " +
                         std::to_string(count) + " times";
            count = 0;
        }
        if (nRepeated > 3) which += " and " + std::to_string(nRepeated - 3) + " more elements more than once";
        if (changed.size() < kMaxMemberWarnings)
            m_warnings.push_back(path + ": table PMEMB, column elems, key " + std::to_string(t.Keys()[i]) + ": lists " +
                                 which + "; each element is kept once, at its first place");
        changed.emplace_back(t.Keys()[i], std::move(fixed));
    }
    if (changed.size() > kMaxMemberWarnings)
        m_warnings.push_back(path + ": table PMEMB, column elems: " + std::to_string(changed.size() - kMaxMemberWarnings) +
                             " more members list an element more than once; each element is kept once");
    for (auto& kv : changed) t.Set(kv.first, kv.second);
}

int CDataBase::Fail(const std::string& msg) {
    m_strError = msg.c_str();
    return 0;
}

namespace {

std::atomic<CDataBase::PFN_PROGRESS> g_progress{nullptr};

// SQLite calls this every kProgressOps virtual-machine steps of a statement.
constexpr int kProgressOps = 20000;

// Reading: pages fetched from the file so far out of the file's pages (a table is scanned
// once, so each page is fetched about once).
struct ReadProgress {
    sqlite3* db;
    double pages;
    static int Tick(void* p) {
        auto* self = static_cast<ReadProgress*>(p);
        int cur = 0, high = 0;
        if (CDataBase::PFN_PROGRESS h = g_progress.load())
            if (sqlite3_db_status(self->db, SQLITE_DBSTATUS_CACHE_MISS, &cur, &high, 0) == SQLITE_OK)
                h(std::min(1.0, cur / self->pages));
        return 0;
    }
};

// Writing: rows inserted so far out of the rows to write.
struct WriteProgress {
    sqlite3* db;
    double rows;
    static int Tick(void* p) {
        auto* self = static_cast<WriteProgress*>(p);
        if (CDataBase::PFN_PROGRESS h = g_progress.load())
            h(std::min(1.0, static_cast<double>(sqlite3_total_changes64(self->db)) / self->rows));
        return 0;
    }
};

// Pages of the open database; 0 when unknown.
long long PageCount(sqlite3* db) {
    long long n = 0;
    return pvxdb::PragmaInt(db, "page_count", n) ? n : 0;
}

}  // namespace

int CDataBase::Open(LPCTSTR pszPath, const LoadsRead& onLoadsRead) {
    Clear();
    m_strError.Empty();
    m_strPath.Empty();
    std::string path = pszPath ? pszPath : "";
    if (path.empty()) return Fail("no project file given");
    std::string err;
    if (!pvxdb::RollBackStoppedSave(path, err)) return Fail(err);
    unsigned long long fileSize = 0;
    if (!pvxdb::CheckFileHead(path, fileSize, err)) return Fail(err);

    bool bReadWrite = false;
    std::unique_ptr<pvxdb::ScratchCopy> scratch;
    const std::string uri = pvxdb::ReadUri(path, bReadWrite, scratch, err);
    if (uri.empty()) return Fail(err);
    pvxdb::Connection c;
    if (!pvxdb::Connect(uri, bReadWrite, fileSize, pvxdb::kBusyTimeoutMs, c.db))
        return Fail(path + ": cannot open the project database: " + pvxdb::DbMessage(c.db));
    // The connection reading; kept by the pending reader once it is made. A read that waited
    // past the lock of a program writing the project says so; what was read is dropped.
    sqlite3* const db = c.db;
    const auto failRead = [&](const std::string& why) {
        const std::string msg = pvxdb::IsBusy(db) ? pvxdb::LockedMessage(path, "nothing was read") : why;
        Clear();
        return Fail(msg);
    };
    if (!pvxdb::Exec(db, "BEGIN", err)) return failRead(path + ": cannot read the project database: " + err);
    // The first read meets a journal left by a stopped save that this user cannot roll back.
    if (!bReadWrite) {
        std::string probe;
        if (!pvxdb::Exec(db, "SELECT count(*) FROM sqlite_schema", probe) &&
            sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK)
            return Fail(pvxdb::JournalAdvice(path));
    }
    ReadProgress progress{db, static_cast<double>(std::max(1LL, PageCount(db)))};
    if (g_progress.load()) sqlite3_progress_handler(db, kProgressOps, &ReadProgress::Tick, &progress);
    // Every table's layout read at once, for the checks below; it goes with this transaction.
    std::optional<pvxdb::SchemaSnapshot> schema(std::in_place, db);

    // Header: format name and version.
    std::string format, version, post3d, floor;
    {
        const int kind = pvxdb::CheckTableKind(db, path, "pvx_header", err);
        if (kind < 0) return Fail(path + ": not a project database (table pvx_header is missing)");
        if (kind == 0) return failRead(err);
        void* st = pvxdb::Prepare(db, "SELECT name, value FROM pvx_header", err);
        if (!st) {
            if (err.find("no such table") != std::string::npos)
                return Fail(path + ": not a project database (table pvx_header is missing)");
            return failRead(path + ": cannot read the project database: " + err);
        }
        sqlite3_stmt* s = static_cast<sqlite3_stmt*>(st);
        // Names and values are TEXT columns, checked as those of the other tables are; a setting
        // given twice would leave it to the row order which one counts.
        std::string problem;
        std::set<std::string> names;
        int rc = SQLITE_DONE;
        while (problem.empty() && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            const std::string where = path + ": table pvx_header, column ";
            if (std::string why = pvxdb::TextValueProblem(s, 0); !why.empty()) {
                problem = where + "name, row " + std::to_string(names.size() + 1) + ": " + why;
                break;
            }
            const std::string n = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const std::string key = "key " + pvxdb::ColumnValueText(s, 0) + ": ";
            if (!names.insert(n).second)
                problem = where + "name, " + key + "the setting is given in more than one row";
            else if (std::string why = pvxdb::TextValueProblem(s, 1); !why.empty())
                problem = where + "value, " + key + why;
            if (!problem.empty()) break;
            const std::string v = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            if (n == "format") format = v;
            else if (n == "version") version = v;
            else if (n == "post3d") post3d = v;
            else if (n == "floor") floor = v;
            // The flags are exactly 0 or 1: "no" or "0 " read as a number would be 1 or 0 by chance.
            if ((n == "post3d" || n == "floor") && v != "0" && v != "1")
                problem = where + "value, " + key + "value " + pvxdb::ColumnValueText(s, 1) + " is none of 0, 1";
        }
        std::string msg = pvxdb::DbMessage(db);
        sqlite3_finalize(s);
        if (!problem.empty()) return failRead(problem);
        if (rc != SQLITE_DONE) return failRead(path + ": cannot read the project database: " + msg);
    }
    if (format != m_szFormat)
        return Fail(path + ": not a project database (format \"" + pvxdb::EscapeText(format.c_str(), 40) + "\", expected \"" +
                    m_szFormat + "\")");
    // The version is a whole number in decimal digits alone.
    char* end = nullptr;
    long ver = strtol(version.c_str(), &end, 10);
    if (version.empty() || *end || !isdigit(static_cast<unsigned char>(version[0])) || ver < 1)
        return Fail(path + ": table pvx_header, column value, key \"version\": value \"" + pvxdb::EscapeText(version.c_str(), 40) +
                    "\" is not a format version (a whole number from 1)");
    if (ver > m_nVersion)
        return Fail(path + ": written by a newer program (format version " + version + "); this program reads version " +
                    std::to_string(m_nVersion));

    // Result tables only have their columns checked and are read when first used, through this
    // connection, kept open for them.
    std::vector<int> pending;
    for (int id = DBT_MODEL_COUNT; id < DBT_COUNT; ++id) {
        const int layout = m_tables[id]->CheckLayout(db, path, err);
        if (!layout) return failRead(err);
        if (layout > 0) pending.push_back(id);
    }
    if (!pending.empty()) {
        // Further readers open what the first one opened (the private copy, if any).
        auto openSide = [uri, bReadWrite, fileSize]() -> sqlite3* {
            pvxdb::Connection side;
            return pvxdb::Connect(uri, bReadWrite, fileSize, 0, side.db) ? std::exchange(side.db, nullptr) : nullptr;
        };
        m_pending = std::make_unique<PendingFile>(db, path, std::move(scratch), openSide);
        c.db = nullptr;
        for (int id : pending) m_tables[id]->SetPendingReader(m_pending.get());
    }
    // Model tables are read now, the loads first: a load's results read ahead from here on are
    // read beside the rest of the model.
    const auto readModel = [&](int id) { return m_tables[id]->Load(db, path, err) != 0; };
    if (!readModel(DBT_PSTLD) || !readModel(DBT_PLCOM)) return failRead(err);
    if (std::string problem = pvxdb::CheckLoadCombinations(*this, path); !problem.empty()) return failRead(problem);
    if (onLoadsRead) onLoadsRead(*this);
    for (int id = 0; id < DBT_MODEL_COUNT; ++id)
        if (id != DBT_PSTLD && id != DBT_PLCOM && !readModel(id)) return failRead(err);
    schema.reset();
    // The result tables are read later in this same transaction (PendingFile): every table a
    // drawing reads comes from this one state of the file.
    if (!m_pending) pvxdb::Exec(db, "COMMIT", err);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    {
        std::string problem = pvxdb::CheckAnalysedModel(*this, path);
        if (problem.empty()) problem = pvxdb::CheckFoundationModel(*this, path);
        if (!problem.empty()) {
            Clear();
            return Fail(problem);
        }
    }
    DropRepeatedMemberElems(path);
    // Edits from here on are what a save into this file writes (SaveTables).
    for (int id = 0; id < DBT_MODEL_COUNT; ++id) m_tables[id]->TrackEdits(true);
    m_b3D = post3d != "0";
    m_bFloor = floor == "1";
    m_strPath = path.c_str();
    return 1;
}

void CDataBase::SetProgressHandler(PFN_PROGRESS pfnHandler) { g_progress.store(pfnHandler); }

int CDataBase::Save(LPCTSTR pszPath) {
    m_strError.Empty();
    // Every record goes into the new file, and the file read from may be the one replaced.
    LetGoOfFile();
    std::string path = pszPath ? pszPath : "";
    if (path.empty()) return Fail("no project file given");
    // A file its maker made beforehand (the program's temporary file) is written through the
    // descriptor that made it: SQLite writes the file that descriptor holds (/proc/self/fd/N
    // leads to that very file, whatever its name leads to meanwhile), page by page, so that no
    // image of the whole project is held in memory. Without /proc the database is made in
    // memory and its image written there.
    const bool bAdopted = IsAdoptedOutputFile(path.c_str());
    struct OwnFd {
        int fd = -1;
        ~OwnFd() {
            if (fd >= 0) close(fd);
        }
    } out;
    std::string tmp = path + ".tmp" + std::to_string(getpid());
    if (bAdopted) {
        out.fd = OpenOutputFile(path.c_str());
        if (out.fd < 0) return Fail(path + ": cannot write the project file: " + strerror(errno));
        tmp = pvxdb::kFdPrefix + std::to_string(out.fd);
        if (access(tmp.c_str(), W_OK) != 0 || !pvxdb::DescriptorVfs()) tmp = ":memory:";
    }
    const bool bImage = tmp == ":memory:";
    if (!bAdopted) unlink(tmp.c_str());
    std::string err;
    {
        pvxdb::Connection c;
        if (sqlite3_open_v2(tmp.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            bAdopted && !bImage ? pvxdb::DescriptorVfs() : nullptr) != SQLITE_OK) {
            std::string msg = pvxdb::DbMessage(c.db);
            unlink(tmp.c_str());
            return Fail(path + ": cannot write the project file: " + msg);
        }
        double rows = 1.0;
        for (auto& t : m_tables) rows += static_cast<double>(t->Count());
        WriteProgress progress{c.db, rows};
        if (g_progress.load()) sqlite3_progress_handler(c.db, kProgressOps, &WriteProgress::Tick, &progress);
        // The rename below makes the save atomic; the temporary file needs no journal.
        bool ok = pvxdb::Exec(c.db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", err) &&
                  pvxdb::Exec(c.db, "CREATE TABLE pvx_header (name TEXT PRIMARY KEY, value TEXT NOT NULL)", err);
        if (ok) {
            std::string sql = std::string("INSERT INTO pvx_header VALUES ('format','") + m_szFormat + "'),('version','" +
                              std::to_string(m_nVersion) + "'),('post3d','" + (m_b3D ? "1" : "0") + "'),('floor','" +
                              (m_bFloor ? "1" : "0") + "')";
            ok = pvxdb::Exec(c.db, sql, err);
        }
        for (auto& t : m_tables) {
            if (!ok) break;
            ok = t->Save(c.db, err) != 0;
        }
        if (ok) ok = pvxdb::Exec(c.db, "COMMIT", err);
        if (ok && bImage) {
            sqlite3_int64 n = 0;
            unsigned char* image = sqlite3_serialize(c.db, "main", &n, 0);
            const int nErr = image ? WriteOutputFile(path.c_str(), image, static_cast<size_t>(n)) : ENOMEM;
            sqlite3_free(image);
            ok = nErr == 0;
            if (!ok) err = strerror(nErr);
        }
        if (!ok) {
            sqlite3_close_v2(c.db);
            c.db = nullptr;
            if (!bAdopted) unlink(tmp.c_str());
            return Fail(path + ": cannot write the project file: " + err);
        }
    }
    if (bAdopted) return Saved(path);
    int fd = open(tmp.c_str(), O_RDONLY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    if (rename(tmp.c_str(), path.c_str()) != 0) {
        std::string msg = strerror(errno);
        unlink(tmp.c_str());
        return Fail(path + ": cannot replace the project file: " + msg);
    }
    return Saved(path);
}

int CDataBase::Saved(const std::string& path) {
    m_strPath = path.c_str();
    // The new file holds every record: later edits are saved against it.
    for (int id = 0; id < DBT_MODEL_COUNT; ++id) m_tables[id]->TrackEdits(true);
    return 1;
}

int CDataBase::SaveTables(LPCTSTR pszPath, const std::vector<int>& tableIds) {
    m_strError.Empty();
    // The file read from is about to change under the read-only connection: read what is left.
    LetGoOfFile();
    std::string path = pszPath ? pszPath : "";
    if (path.empty()) return Fail("no project file given");
    std::string err;
    unsigned long long fileSize = 0;
    if (!pvxdb::CheckFileHead(path, fileSize, err)) return Fail(err);
    pvxdb::Connection c;
    if (sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return Fail(path + ": cannot open the project file for writing: " + pvxdb::DbMessage(c.db));
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(c.db, pvxdb::kBusyTimeoutMs);
    // The write lock first, so that everything the save reads of the file is read under it.
    if (!pvxdb::Exec(c.db, "BEGIN IMMEDIATE", err)) {
        if (pvxdb::IsBusy(c.db))
            return Fail(path + ": another program kept the project locked for " + std::to_string(pvxdb::kBusyTimeoutMs / 1000) +
                        " s; nothing was saved: save again when it is done");
        return Fail(path + ": cannot write the project file: " + err);
    }
    auto rollback = [&](const std::string& msg) {
        std::string ignored;
        pvxdb::Exec(c.db, "ROLLBACK", ignored);
        return Fail(msg);
    };
    std::string format, version;
    if (void* st = pvxdb::Prepare(c.db, "SELECT name, value FROM pvx_header", err)) {
        while (pvxdb::StepRow(st) == 1) {
            sqlite3_stmt* q = static_cast<sqlite3_stmt*>(st);
            const char* n = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
            if (n && v && !strcmp(n, "format")) format = v;
            if (n && v && !strcmp(n, "version")) version = v;
        }
        pvxdb::Finalize(st);
    }
    if (format != m_szFormat) return rollback(path + ": not a project database (table pvx_header names no project format)");
    if (std::atol(version.c_str()) > m_nVersion)
        return rollback(path + ": written by a newer program (format version " + version + ")");
    // Into the file the tables were read from, only the edits go: rows another program added or
    // changed since stay. Another file gets the tables whole.
    const bool bSameFile = !m_strPath.IsEmpty() && path == m_strPath.GetString();
    std::vector<std::vector<std::pair<UINT, UINT>>> moved(tableIds.size());
    for (size_t i = 0; i < tableIds.size(); ++i) {
        pvxdb::DBTableBase* t = GetTable(tableIds[i]);
        if (!t) return rollback(path + ": no such table to write");
        // The foundation tables are changed by moving texts, each move adding to the offset read.
        const int id = tableIds[i];
        const auto rule = id == DBT_PAGESET                                            ? pvxdb::DBTableBase::kKeysNamed
                          : id == DBT_MEMB || id == DBT_GBPA || id == DBT_FVDTEXT ? pvxdb::DBTableBase::kEditsRelative
                                                                                  : pvxdb::DBTableBase::kKeysAllocated;
        if (!(bSameFile ? t->Merge(c.db, rule, moved[i], err) : t->Rewrite(c.db, err)))
            return rollback(path + ": " + err + "; nothing was saved");
    }
    // Lines are told apart by their names: two programs may have added one name each.
    if (std::find(tableIds.begin(), tableIds.end(), DBT_CTLN) != tableIds.end()) {
        if (void* st = pvxdb::Prepare(c.db, "SELECT name FROM CTLN GROUP BY kind, name HAVING count(*) > 1 LIMIT 1", err)) {
            std::string twice;
            if (pvxdb::StepRow(st) == 1) twice = pvxdb::ColumnValueText(st, 0);
            pvxdb::Finalize(st);
            if (!twice.empty())
                return rollback(path + ": table CTLN: another program added a line named " + twice +
                                " after this one read the file; nothing was saved");
        }
    }
    if (!pvxdb::Exec(c.db, "COMMIT", err)) return rollback(path + ": cannot write the project file: " + err + "; nothing was saved");
    for (size_t i = 0; i < tableIds.size(); ++i) GetTable(tableIds[i])->Merged(moved[i]);
    return 1;
}
