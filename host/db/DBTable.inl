// Out-of-line members of the table templates (included by DBTable.h): what is left of them
// once the work that does not depend on the record type is done in DBTable.cpp.
#pragma once

#include <new>

namespace pvxdb {

template <class T> int DBResultTable<T>::Save(sqlite3* db, std::string& err) const {
    ReadIfPending();
    std::vector<LoadView> loads;
    loads.reserve(m_loads.size());
    for (const auto& [lc, load] : m_loads) loads.push_back({lc, &load->keys, load->recs.data()});
    return WriteResultTable(db, m_name, RecordKindOf<T>(), loads, err);
}

template <class T> int DBResultTable<T>::Load(sqlite3* db, const std::string& file, std::string& err) {
    Clear();
    return LoadPart(db, file, nullptr, err);
}

template <class T>
int DBResultTable<T>::LoadPart(sqlite3* db, const std::string& file, const UINT* pLoad, std::string& err,
                               SideReaders* pSide) {
    // An absent result table reads as empty, as a model table does.
    const int layout = CheckColumns(db, file, m_name, ColumnsOf<T>(), "id", err);
    if (layout < 0) return 1;
    if (!layout) return 0;
    // The loads this call reads, joined to the table only when every row is sound.
    ReadLoadsOf added;
    if (pLoad && m_room && m_roomLoad == *pLoad) added[*pLoad] = std::move(m_room);
    m_room.reset();
    if (!ReadResultRows(db, file, m_name, RecordKindOf<T>(), pLoad, pSide, pLoad ? nullptr : &m_loadsRead, added, err))
        return 0;
    // Rows come in id order: each load's keys ascend. Room made for a load without rows is let go.
    HoldAll(added);
    Touch();
    if (pLoad) m_loadsRead.insert(*pLoad);
    return 1;
}

template <class T> void DBResultTable<T>::MakeRoom(sqlite3* db, const std::string& file, UINT lc) {
    size_t n = 0;
    std::string err;
    if (!RowsToReserve(db, file, m_name, RecordKindOf<T>(), lc, n, err) || n == 0) return;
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
    const int layout = CheckColumns(db, file, m_name, ColumnsOf<T>(), "id", err);
    if (layout < 0) return 1;
    if (!layout) return 0;
    std::vector<ReadLoadsOf> got;
    if (!ReadResultLoads(db, file, m_name, RecordKindOf<T>(), lcs, *pSide, got, err)) return 0;
    for (size_t i = 0; i < lcs.size(); ++i) {
        for (auto& [lc, load] : got[i]) {
            load->index.Build(load->keys);
            Hold(lc, std::static_pointer_cast<LoadRecords>(std::move(load)));
        }
        m_loadsRead.insert(lcs[i]);
    }
    Touch();
    return 1;
}

}  // namespace pvxdb
