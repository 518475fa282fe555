// The further connections a load's result rows are read on in parts (DbSideReaders.h).
#include "host/db/DbSideReaders.h"
#include "host/db/DbProjectAccess.h"

#include "platform/afx/WorkCrew.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace {
// Minus one means the default of one fewer than WorkThreads(); SetDefaultCount stores any other
// value. It is read only when a SideConnections is built, so a new count reaches files opened
// later, not sides already sized.
std::atomic<int> g_partReaders{-1};  // SideConnections::SetDefaultCount
}  // namespace

namespace pvxdb {

SideConnections::SideConnections(sqlite3* db, std::function<sqlite3*()> openSide) : m_openSide(std::move(openSide)) {
    const bool bWal = InWalMode(db);
    constexpr int kMaxSides = 7;
    // For example, WorkThreads() of 4 gives 3 sides, and 12 gives 11, clamped to 7. In WAL mode or
    // with no openSide, m_sides stays empty and Count() is 0.
    const int nSides = g_partReaders.load() >= 0 ? g_partReaders.load() : WorkThreads() - 1;
    if (m_openSide && !bWal) m_sides.resize(static_cast<size_t>(std::clamp(nSides, 0, kMaxSides)));
}

SideConnections::~SideConnections() { Close(); }

void SideConnections::Close() {
    for (Side& s : m_sides) {
        sqlite3_close_v2(s.db);
        s.db = nullptr;
        // Marking each side failed keeps Begin from reopening it after Close.
        s.bFailed = true;
    }
}

sqlite3* SideConnections::Begin(int i) {
    Side& s = m_sides[static_cast<size_t>(i)];
    // A side opens on its first Begin; a failed open sets bFailed, so it is never tried again.
    if (!s.db && !s.bFailed) s.bFailed = !(s.db = m_openSide());
    std::string ignored;
    if (!s.db || !Exec(s.db, "BEGIN", ignored)) return nullptr;
    // Counts each part begun on a side, whatever its read then yields.
    ++m_nReads;
    return s.db;
}

void SideConnections::End(int i) {
    std::string ignored;
    Exec(m_sides[static_cast<size_t>(i)].db, "COMMIT", ignored);
}

void SideConnections::SetDefaultCount(int n) { g_partReaders.store(n); }

}  // namespace pvxdb
