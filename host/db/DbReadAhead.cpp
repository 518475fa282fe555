// One load's result rows read ahead on a helper thread (DbReadAhead.h).
#include "host/db/DbReadAhead.h"
#include "host/db/DBTable.h"
#include "host/db/DbLockWait.h"
#include "host/db/DbProjectAccess.h"

#include "platform/afx/WorkCrew.h"

#include <sqlite3.h>

#include <atomic>
#include <new>
#include <utility>

namespace {

enum { kAheadIdle, kAheadReading, kAheadDropped };

// SQLite's count of the changes committed to the file by other connections, as db sees it.
bool DataVersion(sqlite3* db, long long& version) { return pvxdb::PragmaInt(db, "data_version", version); }

}  // namespace

namespace pvxdb {

// A load's rows read ahead on a helper thread into a table of their own.
struct LoadReadAhead::Ahead {
    DBTableBase* table = nullptr;  // the table they are for
    UINT lc = 0;
    std::unique_ptr<DBTableBase> rows;
    long long version = 0;  // the file's data version on m_db before the read began
    std::unique_ptr<WorkCrew> crew;
    WorkCrew::Job job;
    std::atomic<int> state{kAheadIdle};
    bool ok = false;  // read whole and sound (set by the thread that read)
};

LoadReadAhead::LoadReadAhead(sqlite3* db, std::string path, std::function<sqlite3*()> openConnection)
    : m_db(db), m_path(std::move(path)), m_open(std::move(openConnection)) {}

LoadReadAhead::~LoadReadAhead() { Drop(); }

bool LoadReadAhead::IsFor(const DBTableBase& t) const { return m_ahead && m_ahead->table == &t; }

void LoadReadAhead::Start(DBTableBase& t, UINT lc) {
    if (m_ahead || !m_open || !sqlite3_threadsafe() || !t.IsPending() || t.HasLoad(lc)) return;
    try {
        StartAhead(t, lc);
    } catch (const std::bad_alloc&) {
    }
}

void LoadReadAhead::StartAhead(DBTableBase& t, UINT lc) {
    // A program writing the project is not waited for here: the lookup that reads the rows waits.
    NoWait noWait(m_db);
    auto a = std::make_unique<Ahead>();
    a->table = &t;
    a->lc = lc;
    a->rows = t.MakeEmpty();
    if (!a->rows || !DataVersion(m_db, a->version)) return;
    a->crew = std::make_unique<WorkCrew>(1);
    if (a->crew->Helpers() == 0) return;
    // The records' memory taken here, from this thread's heap (pvxhost's is on huge pages),
    // with what the project's reading has freed: a helper's own would all be fresh small
    // pages, each a fault. Begun while the model is read, its read transaction serves.
    std::string ignored;
    const bool own = sqlite3_get_autocommit(m_db) != 0;  // no read transaction open here
    if (!own || Exec(m_db, "BEGIN", ignored)) {
        a->rows->MakeRoom(m_db, m_path, lc);
        if (own) Exec(m_db, "COMMIT", ignored);
    }
    Ahead* p = a.get();
    a->job = [this, p](int) {
        // The first to come reads: the helper, or the caller wanting the rows before it came.
        int idle = kAheadIdle;
        if (!p->state.compare_exchange_strong(idle, kAheadReading)) return;
        try {
            p->ok = ReadRows(*p);
        } catch (...) {
            p->ok = false;
        }
    };
    a->crew->Start(a->job);
    m_ahead = std::move(a);
}

bool LoadReadAhead::ReadRows(Ahead& a) {
    struct Closed {
        sqlite3* db;
        ~Closed() { sqlite3_close_v2(db); }
    } c{m_open()};
    std::string err;
    // The rows are scanned once: a small page cache spares this thread's fresh memory.
    if (!c.db || !Exec(c.db, "PRAGMA cache_size = -128", err) || !Exec(c.db, "BEGIN", err))
        return false;
    const int ok = a.rows->LoadPart(c.db, m_path, &a.lc, err, nullptr);
    Exec(c.db, "COMMIT", err);
    return ok != 0;
}

bool LoadReadAhead::Take(DBTableBase& t, UINT lc) {
    if (!m_ahead || m_ahead->table != &t || m_ahead->lc != lc) return false;
    m_ahead->crew->Finish(m_ahead->job);
    long long version = 0;
    bool same = false;
    {
        NoWait noWait(m_db);  // a file being written is not waited for: the read that follows waits once
        same = DataVersion(m_db, version) && version == m_ahead->version;
    }
    const bool taken = m_ahead->state.load() == kAheadReading && m_ahead->ok && same &&
                       t.TakeLoad(*m_ahead->rows, lc);
    m_ahead.reset();
    return taken;
}

void LoadReadAhead::Drop() {
    if (!m_ahead) return;
    int idle = kAheadIdle;
    m_ahead->state.compare_exchange_strong(idle, kAheadDropped);
    m_ahead->crew->Finish(m_ahead->job);
    m_ahead.reset();
}

}  // namespace pvxdb
