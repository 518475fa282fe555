// Out-of-line members of the table templates (included by DBTable.h).
#pragma once

#include <algorithm>
#include <iterator>
#include <new>
#include <numeric>
#include <optional>

#include "platform/afx/WorkCrew.h"

namespace pvxdb {

// The rows of T reserved for a range of that many ids: all of them up to a bound (in bytes),
// past which a sparse range could ask for far more than it holds.
template <class T> size_t ReservedRows(uint64_t nIds) {
    constexpr uint64_t kMaxReservedBytes = uint64_t{256} << 20;
    return static_cast<size_t>(nIds <= kMaxReservedBytes / (sizeof(T) + sizeof(UINT)) ? nIds : 0);
}

template <class T> void DBTable<T>::SortByKey(std::vector<uint32_t>& order) const {
    std::sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) { return m_keys[a] < m_keys[b]; });
}

// The scan came in key order; put the rows back in table order. Two rows with one position
// mean the file was not written by us.
template <class T>
int DBTable<T>::RestoreOrder(const std::vector<long long>& seqs, const std::string& file, std::string& err) {
    std::vector<uint32_t> order(seqs.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&seqs](uint32_t a, uint32_t b) { return seqs[a] < seqs[b]; });
    for (size_t i = 1; i < order.size(); ++i)
        if (seqs[order[i]] == seqs[order[i - 1]]) {
            err = file + ": table " + std::string(m_name) + ", column seq, key " + std::to_string(m_keys[order[i]]) +
                  ": position " + std::to_string(seqs[order[i]]) + " is used twice";
            return 0;
        }
    std::vector<UINT> keys(order.size());
    std::vector<T> recs(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        keys[i] = m_keys[order[i]];
        recs[i] = std::move(m_recs[order[i]]);
    }
    m_keys.swap(keys);
    m_recs.swap(recs);
    return 1;
}

template <class T> int DBResultTable<T>::Save(sqlite3* db, std::string& err) const {
    ReadIfPending();
    const auto& cols = ColumnsOf<T>();
    if (!Exec(db, CreateSql(m_name, "id INTEGER PRIMARY KEY", cols), err)) return 0;
    void* st = Prepare(db, InsertSql(m_name, 1, cols), err);
    if (!st) return 0;
    // Loads in ascending order, each in ascending key order: the ids append to the b-tree.
    std::vector<uint32_t> order;
    for (const auto& [lc, load] : m_loads) {
        order.resize(load->keys.size());
        std::iota(order.begin(), order.end(), 0u);
        if (!std::is_sorted(load->keys.begin(), load->keys.end()))
            std::sort(order.begin(), order.end(),
                      [&keys = load->keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
        for (uint32_t i : order) {
            const long long id = static_cast<long long>(Id(lc, load->keys[i]));
            if (const std::string problem = CheckWrite(load->recs[i], m_name, id, true); !problem.empty()) {
                err = "cannot write " + problem;
                Finalize(st);
                return 0;
            }
            BindInt64(st, 1, id);
            T rec = load->recs[i];
            BindVisitor b(st, 2);
            rec.Fields(b);
            if (!b.Ok() || !StepDone(st)) {
                err = std::string("cannot write table ") + m_name + ": " + DbMessage(db);
                Finalize(st);
                return 0;
            }
            Reset(st);
        }
    }
    Finalize(st);
    return 1;
}

template <class T> int DBResultTable<T>::Load(sqlite3* db, const std::string& file, std::string& err) {
    Clear();
    return LoadPart(db, file, nullptr, err);
}

template <class T>
int DBResultTable<T>::ReadRows(void* st, sqlite3* db, const std::string& file, bool bSkipRead, Loads& added,
                               std::string& err, size_t nReserve) const {
    LoadRecords* cur = nullptr;
    UINT curLoad = 0;
    int rc;
    bool first = true;
    long long last = 0;
    UINT skipLoad = 0;  // lc is never 0 below
    bool bSkip = false;
    while ((rc = StepRow(st)) == 1) {
        // Rows come in id order (see Load of DBTable): a repeated id follows its first row.
        long long id = 0;
        if (!ColumnInteger(st, 0, id)) {
            err = file + ": table " + std::string(m_name) + ", column id, id " + ColumnValueText(st, 0) +
                  ": a result id must be a whole number";
            return 0;
        }
        if (!first && id == last) {
            unsigned long long u = static_cast<unsigned long long>(id);
            err = file + ": table " + std::string(m_name) + ", column id, load " + std::to_string(u >> 32) + ", key " +
                  std::to_string(u & 0xffffffffULL) + ": the result is stored in more than one row";
            return 0;
        }
        first = false;
        last = id;
        const UINT lc = static_cast<UINT>(static_cast<uint64_t>(id) >> 32);
        // Loads and objects are keyed from 1: a row of load 0 or of key 0 belongs to nothing.
        if (lc == 0 || static_cast<UINT>(id) == 0) {
            err = file + ": table " + std::string(m_name) + ", column id, load " + std::to_string(lc) + ", key " +
                  std::to_string(static_cast<UINT>(id)) + ": id " + std::to_string(id) +
                  " names load 0 or key 0; loads and keys run from 1 to 4294967295";
            return 0;
        }
        // A whole read after reads by load keeps the rows read already (asked once a load: rows
        // come in load order).
        if (bSkipRead) {
            if (lc != skipLoad) {
                skipLoad = lc;
                bSkip = m_loadsRead.count(lc) != 0;
            }
            if (bSkip) continue;
        }
        T rec;
        rec.Initialize();
        ReadVisitor r(st, 1, file, m_name, id, true);
        ReadRecord(rec, r, st, 1, true);
        if (!r.Ok()) {
            err = r.Error();
            return 0;
        }
        if (!cur || lc != curLoad) {
            auto& load = added[lc];
            if (!load) {
                load = std::make_shared<LoadRecords>();
                // Room the system will not give leaves the arrays to grow as the rows come.
                try {
                    load->keys.reserve(nReserve);
                    load->recs.reserve(nReserve);
                } catch (const std::bad_alloc&) {
                }
            }
            cur = load.get();
            curLoad = lc;
        }
        cur->keys.push_back(static_cast<UINT>(id));
        cur->recs.push_back(rec);
    }
    if (rc < 0) {
        err = file + ": table " + std::string(m_name) + ": " + DbMessage(db);
        return -1;
    }
    // A sparse range leaves most of what was reserved (here or by MakeRoom) unused: not kept
    // with the table.
    if (cur && cur->keys.capacity() > 2 * cur->keys.size()) {
        cur->keys.shrink_to_fit();
        cur->recs.shrink_to_fit();
    }
    return 1;
}

template <class T>
int DBResultTable<T>::LoadIdEnds(sqlite3* db, const std::string& file, UINT lc, uint64_t ends[2], std::string& err) const {
    for (int k = 0; k < 2; ++k) {
        void* st = Prepare(db, "SELECT id FROM \"" + std::string(m_name) + "\" WHERE id BETWEEN ?1 AND ?2 ORDER BY id" +
                                   (k ? " DESC" : "") + " LIMIT 1", err);
        if (!st) {
            err = file + ": table " + m_name + ": " + err;
            return -1;
        }
        BindInt64(st, 1, static_cast<long long>(Id(lc, 0)));
        BindInt64(st, 2, static_cast<long long>(Id(lc, 0xffffffffu)));
        const int rc = StepRow(st);
        if (rc == 1) ends[k] = static_cast<uint64_t>(ColumnInt64(st, 0));
        Finalize(st);
        if (rc < 0) {
            err = file + ": table " + std::string(m_name) + ": " + DbMessage(db);
            return -1;
        }
        if (rc == 0) return 0;
    }
    return 1;
}

template <class T>
int DBResultTable<T>::RowsToReserve(sqlite3* db, const std::string& file, UINT lc, size_t& nReserve,
                                    std::string& err) const {
    uint64_t ends[2] = {0, 0};
    const int found = LoadIdEnds(db, file, lc, ends, err);
    nReserve = found > 0 ? ReservedRows<T>(ends[1] - ends[0] + 1) : 0;
    return found >= 0;
}

template <class T>
int DBResultTable<T>::ReadRowsInParts(sqlite3* db, const std::string& file, UINT lc, SideReaders& side,
                                      Loads& added, std::string& err) const {
    const auto& cols = ColumnsOf<T>();
    // The load's first and last ids, found through the id's index; the parts split the ids
    // between them evenly, and a part reads only when it has that many ids at least.
    constexpr uint64_t kPartIds = 8192;
    uint64_t ends[2] = {0, 0};
    const int found = LoadIdEnds(db, file, lc, ends, err);
    if (found <= 0) return found == 0;  // none: the load has no rows
    const uint64_t span = ends[1] - ends[0] + 1;
    // As many parts as there are threads to read them: a part more is only a connection more to
    // open (a busy machine gives fewer helpers).
    const int nWanted = static_cast<int>(std::min<uint64_t>(1 + static_cast<uint64_t>(side.Count()), span / kPartIds));
    WorkCrew crew(nWanted - 1);
    const int nParts = std::min(nWanted, crew.Size());
    std::vector<uint64_t> bound(static_cast<size_t>(std::max(nParts, 1)) + 1);
    for (size_t k = 0; k < bound.size(); ++k) bound[k] = ends[0] + span * k / (bound.size() - 1);
    std::vector<Loads> got(bound.size() - 1);
    std::vector<std::string> errs(got.size());
    std::vector<int> result(got.size(), -1);
    // Part k from connection c; -1 when c cannot read it (the part is then read on db).
    auto read = [&](size_t k, sqlite3* c) {
        std::string e;
        void* st = c ? Prepare(c, SelectIdRangeSql(m_name, cols), e) : nullptr;
        if (!st) {
            errs[k] = file + ": table " + m_name + ": " + e;
            return;
        }
        struct Finalized {
            void* st;
            ~Finalized() { Finalize(st); }
        } finalized{st};
        BindInt64(st, 1, static_cast<long long>(bound[k]));
        BindInt64(st, 2, static_cast<long long>(bound[k + 1] - 1));
        result[k] = ReadRows(st, c, file, false, got[k], errs[k], ReservedRows<T>(bound[k + 1] - bound[k]));
    };
    // Parts taken by whichever thread comes first, part k > 0 on side connection k - 1 (what
    // fails there is read again on db below); what part 0 throws reaches the caller.
    std::atomic<size_t> next{0};
    crew.Run([&](int) {
        for (size_t k; (k = next.fetch_add(1)) < got.size();) {
            if (k == 0) {
                read(0, db);
                continue;
            }
            sqlite3* c = side.Begin(static_cast<int>(k) - 1);
            try {
                read(k, c);
            } catch (...) {
                result[k] = -1;
            }
            if (c) side.End(static_cast<int>(k) - 1);
        }
    });
    for (size_t k = 0; k < got.size(); ++k) {
        if (result[k] < 0 && k > 0) {
            got[k].clear();
            errs[k].clear();
            read(k, db);
        }
        // The first part not sound gives the message a read of the whole range would.
        if (result[k] <= 0) {
            err = errs[k].empty() ? file + ": table " + std::string(m_name) + ": cannot be read" : errs[k];
            return 0;
        }
    }
    // One load: its parts joined in id order.
    size_t n = 0;
    for (const Loads& part : got)
        for (const auto& [l, load] : part) n += load->keys.size();
    auto all = std::make_shared<LoadRecords>();
    all->keys.reserve(n);
    all->recs.reserve(n);
    for (Loads& part : got)
        for (auto& [l, load] : part) {
            all->keys.insert(all->keys.end(), load->keys.begin(), load->keys.end());
            all->recs.insert(all->recs.end(), std::make_move_iterator(load->recs.begin()),
                             std::make_move_iterator(load->recs.end()));
            load.reset();
        }
    if (n) added[lc] = std::move(all);
    return 1;
}

template <class T>
int DBResultTable<T>::LoadPart(sqlite3* db, const std::string& file, const UINT* pLoad, std::string& err,
                               SideReaders* pSide) {
    const auto& cols = ColumnsOf<T>();
    // An absent result table reads as empty, as a model table does.
    const int layout = CheckColumns(db, file, m_name, cols, "id", err);
    if (layout < 0) return 1;
    if (!layout) return 0;
    // The loads this call reads, joined to the table only when every row is sound.
    Loads added;
    if (pLoad && m_room && m_roomLoad == *pLoad) added[*pLoad] = std::move(m_room);
    m_room.reset();
    if (pLoad && pSide && pSide->Count() > 0) {
        if (!ReadRowsInParts(db, file, *pLoad, *pSide, added, err)) return 0;
    } else {
        // One load's rows are the ids [lc x 2^32, lc x 2^32 + 2^32 - 1], found through the id's index;
        // they are no more than the ids from its first to its last (room MakeRoom made holds them).
        size_t nReserve = 0;
        if (pLoad && !added.count(*pLoad) && !RowsToReserve(db, file, *pLoad, nReserve, err)) return 0;
        void* st = Prepare(db, pLoad ? SelectIdRangeSql(m_name, cols) : SelectSql(m_name, "id", "id", cols), err);
        if (!st) {
            err = file + ": table " + m_name + ": " + err;
            return 0;
        }
        if (pLoad) {
            BindInt64(st, 1, static_cast<long long>(Id(*pLoad, 0)));
            BindInt64(st, 2, static_cast<long long>(Id(*pLoad, 0xffffffffu)));
        }
        const int ok = ReadRows(st, db, file, !pLoad, added, err, nReserve);
        Finalize(st);
        if (ok <= 0) return 0;
    }
    // Rows come in id order: each load's keys ascend. Room made for a load without rows is let go.
    for (auto& [lc, load] : added) {
        if (load->keys.empty()) continue;
        load->index.Build(load->keys);
        Hold(lc, std::move(load));
    }
    Touch();
    if (pLoad) m_loadsRead.insert(*pLoad);
    return 1;
}

template <class T> void DBResultTable<T>::MakeRoom(sqlite3* db, const std::string& file, UINT lc) {
    size_t n = 0;
    std::string err;
    if (!RowsToReserve(db, file, lc, n, err) || n == 0) return;
    auto room = std::make_shared<LoadRecords>();
    try {
        room->keys.reserve(n);
        room->recs.reserve(n);
    } catch (const std::bad_alloc&) {
        return;
    }
    m_room = std::move(room);
    m_roomLoad = lc;
}

template <class T> bool DBResultTable<T>::TakeLoad(DBTableBase& read, UINT lc) {
    auto* from = dynamic_cast<DBResultTable*>(&read);
    if (!from || from == this || !from->m_loadsRead.count(lc)) return false;
    // As LoadPart's end: the load's records (none when the file has no rows of it), indexed.
    if (auto it = from->m_loads.find(lc); it != from->m_loads.end()) {
        Hold(lc, std::move(it->second));
        from->m_loads.erase(it);
    }
    from->Clear();
    Touch();
    m_loadsRead.insert(lc);
    return true;
}

template <class T>
int DBResultTable<T>::LoadLoads(sqlite3* db, const std::string& file, const std::vector<UINT>& lcs, std::string& err,
                                SideReaders* pSide) {
    if (lcs.size() < 2 || !pSide || pSide->Count() == 0) return DBTableBase::LoadLoads(db, file, lcs, err, pSide);
    const auto& cols = ColumnsOf<T>();
    const int layout = CheckColumns(db, file, m_name, cols, "id", err);
    if (layout < 0) return 1;
    if (!layout) return 0;
    // Load i whole on connection c; -1 when c cannot read it (it is then read on db).
    std::vector<Loads> got(lcs.size());
    std::vector<std::string> errs(lcs.size());
    std::vector<int> result(lcs.size(), -1);
    auto read = [&](size_t i, sqlite3* c) {
        std::string e;
        size_t nReserve = 0;
        void* st = c && RowsToReserve(c, file, lcs[i], nReserve, errs[i]) ? Prepare(c, SelectIdRangeSql(m_name, cols), e)
                                                                          : nullptr;
        if (!st) {
            if (errs[i].empty()) errs[i] = file + ": table " + m_name + ": " + e;
            return;
        }
        struct Finalized {
            void* st;
            ~Finalized() { Finalize(st); }
        } finalized{st};
        BindInt64(st, 1, static_cast<long long>(Id(lcs[i], 0)));
        BindInt64(st, 2, static_cast<long long>(Id(lcs[i], 0xffffffffu)));
        result[i] = ReadRows(st, c, file, false, got[i], errs[i], nReserve);
    };
    // A thread a load, each on a connection of its own: load 0 on db, load i > 0 on side
    // connection i - 1, taken by whichever thread comes first.
    const int nWanted = static_cast<int>(std::min<size_t>(lcs.size(), 1 + static_cast<size_t>(pSide->Count())));
    WorkCrew crew(nWanted - 1);
    const size_t nOwn = static_cast<size_t>(std::min(nWanted, crew.Size()));
    std::atomic<size_t> next{0};
    crew.Run([&](int) {
        for (size_t i; (i = next.fetch_add(1)) < nOwn;) {
            if (i == 0) {
                read(0, db);
                continue;
            }
            sqlite3* c = pSide->Begin(static_cast<int>(i) - 1);
            try {
                read(i, c);
            } catch (...) {
                result[i] = -1;
            }
            if (c) pSide->End(static_cast<int>(i) - 1);
        }
    });
    // The loads no thread had a connection for, and those a side connection could not read.
    for (size_t i = 0; i < lcs.size(); ++i) {
        if (result[i] < 0 && i > 0) {
            got[i].clear();
            errs[i].clear();
            read(i, db);
        }
        // The first load not sound gives the message reading them in turn would.
        if (result[i] <= 0) {
            err = errs[i].empty() ? file + ": table " + std::string(m_name) + ": cannot be read" : errs[i];
            return 0;
        }
    }
    for (size_t i = 0; i < lcs.size(); ++i) {
        for (auto& [lc, load] : got[i]) {
            load->index.Build(load->keys);
            std::shared_ptr<LoadRecords>& held = m_loads[lc];
            m_count += load->keys.size() - (held ? held->keys.size() : 0);
            held = std::move(load);
        }
        m_loadsRead.insert(lcs[i]);
    }
    Touch();
    return 1;
}

template <class T>
int DBTable<T>::Merge(sqlite3* db, EMergeRule rule, std::vector<std::pair<UINT, UINT>>& moved, std::string& err) const {
    if (!m_tracking) return Rewrite(db, err);
    const auto& cols = ColumnsOf<T>();
    if (!Exec(db, CreateIfAbsentSql(m_name, kKeyColumns, cols), err)) return 0;
    const std::string table = std::string("\"") + m_name + "\"";
    std::string sameSql = "SELECT count(*) FROM " + table + " WHERE key = ?1";
    for (size_t i = 0; i < cols.size(); ++i) sameSql += " AND \"" + cols[i].name + "\" IS ?" + std::to_string(i + 2);
    struct Stmts {
        void* same = nullptr;
        void* seq = nullptr;
        void* del = nullptr;
        void* ins = nullptr;
        void* top = nullptr;
        ~Stmts() {
            for (void* st : {same, seq, del, ins, top}) Finalize(st);
        }
    } q;
    if (!(q.same = Prepare(db, sameSql, err)) || !(q.seq = Prepare(db, "SELECT seq FROM " + table + " WHERE key = ?1", err)) ||
        !(q.del = Prepare(db, "DELETE FROM " + table + " WHERE key = ?1", err)) ||
        !(q.ins = Prepare(db, InsertNamedSql(m_name, "key, seq", cols), err)) ||
        !(q.top = Prepare(db, "SELECT coalesce(max(key), 0), coalesce(max(seq), -1) FROM " + table, err)))
        return 0;
    const auto failed = [&](const std::string& what) {
        err = std::string("cannot write table ") + m_name + ": " + what;
        return 0;
    };
    // Whether the file's row of key holds rec exactly.
    const auto rowIs = [&](UINT key, const T& rec) {
        T copy = rec;
        BindInt64(q.same, 1, key);
        BindVisitor b(q.same, 2);
        copy.Fields(b);
        const bool same = b.Ok() && StepRow(q.same) == 1 && ColumnInt64(q.same, 0) == 1;
        Reset(q.same);
        return same;
    };
    // The file's seq of key; none when the file has no such row (any 32-bit seq is a row's).
    const auto fileSeq = [&](UINT key) {
        BindInt64(q.seq, 1, key);
        std::optional<long long> seq;
        if (StepRow(q.seq) == 1) seq = ColumnInt64(q.seq, 0);
        Reset(q.seq);
        return seq;
    };
    const auto top = [&](long long& maxKey, long long& maxSeq) {
        const bool ok = StepRow(q.top) == 1;
        maxKey = ok ? ColumnInt64(q.top, 0) : 0;
        maxSeq = ok ? ColumnInt64(q.top, 1) : -1;
        Reset(q.top);
    };
    const auto remove = [&](UINT key) {
        BindInt64(q.del, 1, key);
        const bool ok = StepDone(q.del) == 1;
        Reset(q.del);
        return ok;
    };
    const auto insert = [&](UINT key, long long seq, const T& rec) {
        T copy = rec;
        BindInt64(q.ins, 1, key);
        BindInt64(q.ins, 2, seq);
        BindVisitor b(q.ins, 3);
        copy.Fields(b);
        const bool ok = b.Ok() && StepDone(q.ins) == 1;
        Reset(q.ins);
        return ok;
    };
    // The position of a new row of key: after the last row, when that fits the opening's 32 bits.
    const auto newSeq = [&](UINT key, long long& seq) {
        long long maxKey;
        top(maxKey, seq);
        ++seq;
        if (SeqProblem(seq).empty()) return true;
        err = "cannot write " + RowProblem(m_name, "seq", key, false,
                                           "a new row's position " + std::to_string(seq) +
                                               " does not fit in 32 bits (the last row is at " + std::to_string(seq - 1) + ")");
        return false;
    };
    UINT ownMax = 0;
    for (UINT k : m_keys) ownMax = std::max(ownMax, k);
    // Edited keys in table order, removed ones after them: added rows keep their order.
    std::vector<UINT> edited;
    edited.reserve(m_orig.size());
    for (UINT k : m_keys)
        if (m_orig.count(k)) edited.push_back(k);
    for (const auto& kv : m_orig)
        if (!Find(kv.first)) edited.push_back(kv.first);
    // Every record to be written passes the opening's checks before the file is touched.
    for (UINT key : edited)
        if (const T* cur = Find(key)) {
            std::string problem = KeyProblem(key);
            problem = problem.empty() ? CheckWrite(*cur, m_name, key, false) : RowProblem(m_name, "key", key, false, problem);
            if (!problem.empty()) {
                err = "cannot write " + problem;
                return 0;
            }
        }
    for (UINT key : edited) {
        const T* orig = m_orig.find(key)->second.get();
        const T* cur = Find(key);
        const std::optional<long long> seq = fileSeq(key);
        const bool untouched = orig ? rowIs(key, *orig) : !seq;
        if (!untouched && rule != kKeysNamed) {
            if (!orig && cur && rule == kKeysAllocated) {
                // Added here and there under one key: this row takes the next key free on
                // both sides.
                long long maxKey, maxSeq;
                top(maxKey, maxSeq);
                const long long next = std::max<long long>(maxKey, ownMax) + 1;
                if (next > 0xffffffffLL) return failed("no key is left for a new row");
                long long at;
                if (!newSeq(static_cast<UINT>(next), at)) return 0;
                if (!insert(static_cast<UINT>(next), at, *cur)) return failed(DbMessage(db));
                moved.emplace_back(key, static_cast<UINT>(next));
                ownMax = static_cast<UINT>(next);
                continue;
            }
            // The same edit made on both sides is no conflict, unless edits add up.
            if (rule == kKeysAllocated && (cur ? seq && rowIs(key, *cur) : !seq)) continue;
            return failed("key " + std::to_string(key) + " was " + (!seq ? "removed" : orig ? "changed" : "added") +
                          " by another program after this one read the file");
        }
        // A row kept stays at its position; a new one goes after the last.
        long long at = seq ? *seq : 0;
        if (cur && !seq && !newSeq(key, at)) return 0;
        if (seq && !remove(key)) return failed(DbMessage(db));
        if (cur && !insert(key, at, *cur)) return failed(DbMessage(db));
    }
    return 1;
}

}  // namespace pvxdb
