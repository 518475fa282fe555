/*
 * Answers result queries against a CDataBase for the current selection: a load case or load
 * combination (SEL_LOAD), a mode (SEL_MODE), or nothing. The selection methods fill m_lcom,
 * m_nMode and m_nThlc. Each Query-based getter then evaluates m_lcom for one key in one result
 * table. A linear combination sums its scaled entries, an envelope folds them into a high/low
 * pair, and nested combinations are evaluated recursively and cached per query. Batch getters read
 * the needed cases ahead and keep each case's record set across keys, while other methods read
 * mode, frequency and time-history tables directly or turn strip results into other axes.
 */
#include "host/db/CPostCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {
// Values derived from components (principal values ...) are recomputed after a sum.
template <class T> void AfterSum(T&) {}
// The non-template overload is picked for T_STRP_DL, so only that record type recomputes derived
// values; every other type keeps the summed fields as they are.
void AfterSum(T_STRP_DL& r) { r.UpdateDerived(); }

// Combinations may name combinations. Nesting deeper than this is taken for a cycle (a
// combination that contains itself), which has no value: the query answers "no results"
// rather than a partial sum.
const int kMaxCombDepth = 8;

// A single value (a load case, a linear combination, a mode) fills every slot asked for.
template <class T> void FillSlots(const T& v, T* p0, T* p1, T* p2) {
    // Null slots are skipped, so callers pass nullptr for slots they do not want.
    for (T* p : {p0, p1, p2})
        if (p) *p = v;
}
}  // namespace

// Switching databases drops the selection, since m_lcom and the mode and case keys refer to
// records of the previous database.
void CPostCtrl::SetDataBase(CDataBase* pDB) {
    m_pDB = pDB;
    ClearSelection();
}

// Resets to SEL_NONE, in which Query and QueryMany return 0.
void CPostCtrl::ClearSelection() {
    m_nSel = SEL_NONE;
    m_lcom.Initialize();
    m_bEnvelope = FALSE;
    m_nMode = 0;
    m_nThlc = 0;
}

// Builds a combination record from a type code and key without touching the selection. Types 1 to
// 5 wrap one load case as a linear combination of that case alone with factor 1.0, named after the
// case; types 9 to 12 copy a stored combination, and 12 also requires an envelope. Key 0, an
// unknown type, a missing record or an empty stored combination return 0 and leave rec unchanged.
int CPostCtrl::MakeLoadComb(UINT type, UINT key, T_PLCOM_D& rec) const {
    if (!m_pDB || key == 0) return 0;
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: {
            const T_PSTLD_D* lc = m_pDB->Table<DBT_PSTLD>().Find(key);
            if (!lc) return 0;
            rec.Initialize();
            rec.type = PLCOM_LINEAR;
            memcpy(rec.name, lc->name, sizeof(rec.name));
            rec.AddEntry(lc->type, key, 1.0);
            return 1;
        }
        case 9:
        case 10:
        case 11:
        case 12: {
            const T_PLCOM_D* c = m_pDB->Table<DBT_PLCOM>().Find(key);
            if (!c || c->GetEntryCount() == 0) return 0;
            if (type == 12 && c->type != PLCOM_ENVELOPE) return 0;
            rec = *c;
            return 1;
        }
        default:
            return 0;
    }
}

// An empty record clears the selection and returns 0. The envelope flag is stored in m_bEnvelope,
// but evaluation chooses envelope or linear from rec.type; the third argument is ignored.
int CPostCtrl::SelectLoadComb(const T_PLCOM_D& rec, int envelope, int) {
    if (!m_pDB || rec.GetEntryCount() == 0) {
        ClearSelection();
        return 0;
    }
    m_nSel = SEL_LOAD;
    m_lcom = rec;
    m_bEnvelope = envelope != 0;
    m_nMode = 0;
    m_nThlc = 0;
    return 1;
}

// The selection is cleared first, so a missing or non-time-history case leaves nothing selected.
// On success the case is selected as a single-case combination, so the ordinary getters work, and
// m_nThlc enables GetDispHistory and GetDispHistoryDt.
int CPostCtrl::SelectThlc(UINT caseKey) {
    ClearSelection();
    const T_PSTLD_D* lc = m_pDB ? m_pDB->Table<DBT_PSTLD>().Find(caseKey) : nullptr;
    if (!lc || lc->type != PLOAD_TIMEHISTORY) return 0;
    m_nSel = SEL_LOAD;
    m_lcom.type = PLCOM_LINEAR;
    memcpy(m_lcom.name, lc->name, sizeof(m_lcom.name));
    m_lcom.AddEntry(lc->type, caseKey, 1.0);
    m_nThlc = caseKey;
    return 1;
}

int CPostCtrl::GetCfmoMemb(UINT memb, T_CFMO_D& rec) const {
    const T_CFMO_D* p = m_pDB ? m_pDB->Table<DBT_CFMO>().Find(memb) : nullptr;
    if (!p) return 0;
    rec = *p;
    return 1;
}

// Reads one step at a node for the selected time-history case. Each step holds 18 values in three
// blocks of six; kinds 0 and 3 take the first block, kind 2 the second and kind 1 the third. For
// step 2 and kind 1 the offset is 18*2 + 6*2 = 48, and the record must hold at least 54 values.
int CPostCtrl::GetDispHistory(int kind, int step, UINT node, T_DISP_D& rec) const {
    if (!m_pDB || !m_nThlc || kind < 0 || kind > 3 || step < 0) return 0;
    const T_DISPHIS_D* h = m_pDB->Table<DBT_DISPHIS>().Find(m_nThlc, node);
    // A record shorter than its step count claims is read only as far as it goes.
    if (!h || step >= h->nStep || 18 * (static_cast<INT_PTR>(step) + 1) > h->aValue.GetSize()) return 0;
    // Stored per step: displacement, velocity, acceleration.
    const int quantity = (kind == 0 || kind == 3) ? 0 : (kind == 2 ? 1 : 2);
    const double* v = h->aValue.GetData() + 18 * step + 6 * quantity;
    rec.DX = v[0]; rec.DY = v[1]; rec.DZ = v[2];
    rec.RX = v[3]; rec.RY = v[4]; rec.RZ = v[5];
    return 1;
}

int CPostCtrl::GetDispHistoryDt(UINT node, double& dt) const {
    const T_DISPHIS_D* h = m_pDB && m_nThlc ? m_pDB->Table<DBT_DISPHIS>().Find(m_nThlc, node) : nullptr;
    if (!h) return 0;
    dt = h->dt;
    return 1;
}

// The mode stays selected even when no frequency record exists for it; the return value only
// reports whether one does, while GetDisp reads mode shapes from DBT_MODE.
int CPostCtrl::SelectMode(int mode, int) {
    ClearSelection();
    if (!m_pDB || mode <= 0) return 0;
    m_nSel = SEL_MODE;
    m_nMode = mode;
    return m_pDB->Table<DBT_FREQ>().Find(static_cast<UINT>(mode)) != nullptr;
}

template <int ID, class T>
int CPostCtrl::EvalEntry(const T_PLCOM_ENTRY& e, UINT key, T& out, int depth, CombMemo<T>& memo,
                          HeldLoads<T>* held) const {
    // A nested combination is evaluated once per query and depth, and its value is then scaled by
    // this entry's factor.
    if (e.kind == PLOAD_COMBINATION) {
        // Packs the combination key above four bits of depth; for example, key 3 at depth 2 gives
        // 50. Depth is part of the key because the same combination can reach the depth limit at
        // one depth and not at another. Depth never exceeds kMaxCombDepth, so it fits in four
        // bits.
        const uint64_t at = (static_cast<uint64_t>(e.key) << 4) | static_cast<uint64_t>(depth);
        auto it = memo.find(at);
        if (it == memo.end()) {
            const T_PLCOM_D* sub = m_pDB->Table<DBT_PLCOM>().Find(e.key);
            // A missing combination, or an envelope (it has no single value to scale), makes the
            // combination invalid, like a cycle.
            T v = out;
            const int rc = depth >= kMaxCombDepth || !sub || sub->type != PLCOM_LINEAR
                               ? -1
                               : EvalLinear<ID>(*sub, key, v, depth + 1, memo, held);
            // Both failures (-1) and empty results (0) are cached, so a repeated reference is not
            // evaluated again.
            it = memo.emplace(at, std::make_pair(rc, v)).first;
        }
        const int rc = it->second.first;
        // A 0 lets the caller skip this entry; a -1 is passed up so the whole query fails.
        if (rc <= 0) return rc;
        // Zeroing the reals and adding the cached value times the factor scales every real field
        // and keeps the others; for example, DX 2.0 with factor -0.5 becomes -1.0.
        T scaled = it->second.second;
        pvxdb::ZeroReals(scaled);
        pvxdb::AddScaled(scaled, it->second.second, e.factor);
        out = scaled;
        return 1;
    }
    const T* r = nullptr;
    // With held loads, each case's record set is fetched once per batch and found by a linear
    // search on the case key. A null set means the case has no records in this table, and it stays
    // cached as null.
    if (held) {
        auto it = std::find_if(held->begin(), held->end(), [&e](const auto& h) { return h.first == e.key; });
        if (it == held->end()) it = held->emplace(held->end(), e.key, m_pDB->Table<ID>().RecordsOf(e.key));
        r = it->second ? it->second->Find(key) : nullptr;
    } else {
        r = m_pDB->Table<ID>().Find(e.key, key);
    }
    if (!r) return 0;
    out = *r;
    pvxdb::ZeroReals(out);
    pvxdb::AddScaled(out, *r, e.factor);
    return 1;
}

template <int ID, class T>
int CPostCtrl::EvalLinear(const T_PLCOM_D& lcom, UINT key, T& out, int depth, CombMemo<T>& memo,
                           HeldLoads<T>* held) const {
    // Sums the entries that have a value for this key, each already scaled by its factor. Entries
    // without a value are skipped, so a key present in only some cases gets a partial sum, while
    // any -1 stops the loop and is returned.
    int found = 0;
    bool scaled = false;
    int n = lcom.GetEntryCount();
    for (int i = 0; i < n; ++i) {
        T v;
        v.Initialize();
        int rc = EvalEntry<ID>(lcom.entry[i], key, v, depth, memo, held);
        if (rc < 0) return rc;
        if (rc == 0) continue;
        if (lcom.entry[i].factor != 1.0) scaled = true;
        if (!found) {
            out = v;
        } else {
            pvxdb::AddScaled(out, v, 1.0);
        }
        ++found;
    }
    // Derived values are recomputed unless the result is one stored record taken unscaled. For
    // example, with entries A x1.5 and B x1.0 and only A present, found is 1 but scaled is true,
    // so they are recomputed.
    if (found > 1 || scaled) AfterSum(out);
    return found > 0;
}

template <int ID, class T>
int CPostCtrl::EvalEnvelope(const T_PLCOM_D& lcom, UINT key, T& hi, T& lo, int depth, CombMemo<T>& memo,
                             HeldLoads<T>* held) const {
    // Entries are compared rather than added: the first value found sets both hi and lo, and
    // pvxdb::Envelope folds in each later one. Factors still scale each entry before the
    // comparison.
    int found = 0;
    int n = lcom.GetEntryCount();
    for (int i = 0; i < n; ++i) {
        T v;
        v.Initialize();
        int rc = EvalEntry<ID>(lcom.entry[i], key, v, depth, memo, held);
        if (rc < 0) return rc;
        if (rc == 0) continue;
        if (!found) {
            hi = lo = v;
            found = 1;
        } else {
            pvxdb::Envelope(hi, lo, v);
        }
    }
    return found;
}

// Evaluates a given combination without held loads; the selection is neither read nor changed.
template <int ID, class T> int CPostCtrl::QueryComb(const T_PLCOM_D& lcom, UINT key, T* p0, T* p1, T* p2) const {
    return QueryCombHeld<ID>(lcom, key, p0, p1, p2, static_cast<HeldLoads<T>*>(nullptr));
}

template <int ID, class T>
int CPostCtrl::QueryCombHeld(const T_PLCOM_D& lcom, UINT key, T* p0, T* p1, T* p2, HeldLoads<T>* held) const {
    if (!m_pDB) return 0;
    // A fresh memo is made per call because the cached values hold only for this one key.
    CombMemo<T> memo;
    if (lcom.type == PLCOM_ENVELOPE) {
        T hi, lo;
        hi.Initialize();
        lo.Initialize();
        if (EvalEnvelope<ID>(lcom, key, hi, lo, 0, memo, held) <= 0) return 0;
        if (p0) *p0 = hi;
        if (p1) *p1 = lo;
        if (p2) pvxdb::AbsMax(*p2, hi, lo);
        return 1;
    }
    T v;
    v.Initialize();
    if (EvalLinear<ID>(lcom, key, v, 0, memo, held) <= 0) return 0;
    FillSlots(v, p0, p1, p2);
    return 1;
}

// Evaluates the selected combination; only SEL_LOAD gives results here, so a mode selection is
// read through GetDisp instead.
template <int ID, class T> int CPostCtrl::Query(UINT key, T* p0, T* p1, T* p2) const {
    if (!m_pDB || m_nSel != SEL_LOAD) return 0;
    return QueryComb<ID>(m_lcom, key, p0, p1, p2);
}

// Collects the distinct load-case keys reachable from lcom, descending into nested combinations.
// combs records each combination visited, so a combination is expanded once even when it is shared
// or part of a cycle. The depth limit matches evaluation, and a missing combination is skipped.
void CPostCtrl::CollectCases(const T_PLCOM_D& lcom, int depth, std::vector<UINT>& cases, std::vector<UINT>& combs) const {
    for (int i = 0; i < lcom.GetEntryCount(); ++i) {
        const T_PLCOM_ENTRY& e = lcom.entry[i];
        if (e.kind != PLOAD_COMBINATION) {
            if (std::find(cases.begin(), cases.end(), e.key) == cases.end()) cases.push_back(e.key);
            continue;
        }
        if (depth >= kMaxCombDepth || std::find(combs.begin(), combs.end(), e.key) != combs.end()) continue;
        combs.push_back(e.key);
        if (const T_PLCOM_D* sub = m_pDB->Table<DBT_PLCOM>().Find(e.key)) CollectCases(*sub, depth + 1, cases, combs);
    }
}

// Evaluates the selection for each key, filling out and found at matching indices, and returns how
// many keys had a result. Only the first slot is filled, so an envelope yields its high values.
// The outputs are sized and initialized before the selection check, so a non-load selection still
// returns full-length arrays with nothing found.
template <int ID, class T>
INT_PTR CPostCtrl::QueryMany(const CArray<UINT, UINT>& keys, std::vector<T>& out, std::vector<char>& found) const {
    const size_t n = static_cast<size_t>(keys.GetSize());
    out.assign(n, T());
    for (T& r : out) r.Initialize();
    found.assign(n, 0);
    if (!m_pDB || m_nSel != SEL_LOAD) return 0;
    // The cases still in the file are read together, before the first key asks for one.
    if (keys.GetSize() >= kReadAheadNodes) {
        std::vector<UINT> cases, combs;
        CollectCases(m_lcom, 0, cases, combs);
        m_pDB->Table<ID>().ReadLoads(cases);
    }
    // held lives for the whole batch, so each case's record set is fetched once and serves all
    // keys.
    HeldLoads<T> held;
    INT_PTR nFound = 0;
    for (size_t i = 0; i < n; ++i)
        if ((found[i] = QueryCombHeld<ID, T>(m_lcom, keys[static_cast<INT_PTR>(i)], &out[i], nullptr, nullptr, &held) != 0))
            ++nFound;
    return nFound;
}

// With a mode selected, each node is read through GetDisp; any other selection goes through
// QueryMany, which returns 0 unless a load is selected.
INT_PTR CPostCtrl::GetDispOf(const CArray<UINT, UINT>& nodes, std::vector<T_DISP_D>& out, std::vector<char>& found) const {
    if (m_nSel != SEL_MODE) return QueryMany<DBT_DISP>(nodes, out, found);
    const size_t n = static_cast<size_t>(nodes.GetSize());
    out.assign(n, T_DISP_D());
    found.assign(n, 0);
    INT_PTR nFound = 0;
    for (size_t i = 0; i < n; ++i) {
        out[i].Initialize();
        if ((found[i] = GetDisp(nodes[static_cast<INT_PTR>(i)], &out[i], nullptr, nullptr) != 0)) ++nFound;
    }
    return nFound;
}

void CPostCtrl::ReadDispFor(const std::vector<T_PLCOM_D>& loads) const {
    if (!m_pDB) return;
    std::vector<UINT> cases, combs;
    // combs is shared across all the given combinations, so a combination nested in several of
    // them is expanded once, and all cases are read in one call.
    for (const T_PLCOM_D& l : loads) CollectCases(l, 0, cases, combs);
    m_pDB->Table<DBT_DISP>().ReadLoads(cases);
}

void CPostCtrl::ReadReacFor(const std::vector<T_PLCOM_D>& loads) const {
    if (!m_pDB) return;
    std::vector<UINT> cases, combs;
    for (const T_PLCOM_D& l : loads) CollectCases(l, 0, cases, combs);
    m_pDB->Table<DBT_REAC>().ReadLoads(cases);
}

INT_PTR CPostCtrl::GetReacOf(const CArray<UINT, UINT>& nodes, std::vector<T_REAC_D>& out, std::vector<char>& found) const {
    return QueryMany<DBT_REAC>(nodes, out, found);
}

// With a mode selected, the mode shape at the node fills every requested slot.
int CPostCtrl::GetDisp(UINT node, T_DISP_D* p0, T_DISP_D* p1, T_DISP_D* p2) const {
    if (m_nSel == SEL_MODE) {
        T_DISP_D d;
        if (!GetEiMode(node, m_nMode, d)) return 0;
        FillSlots(d, p0, p1, p2);
        return 1;
    }
    return Query<DBT_DISP>(node, p0, p1, p2);
}
// Gives direct access to the displacement record set only when the selection is a non-envelope
// combination of one direct case with factor 1.0, where each stored record is already the answer;
// any other selection returns nullptr.
std::shared_ptr<const pvxdb::KeyedRecords<T_DISP_D>> CPostCtrl::GetDispLoad() const {
    if (!m_pDB || m_nSel != SEL_LOAD || m_lcom.type == PLCOM_ENVELOPE || m_lcom.GetEntryCount() != 1) return nullptr;
    const T_PLCOM_ENTRY& e = m_lcom.entry[0];
    if (e.kind == PLOAD_COMBINATION || e.factor != 1.0) return nullptr;
    return m_pDB->Table<DBT_DISP>().RecordsOf(e.key);
}
int CPostCtrl::GetReac(UINT node, T_REAC_D* p0, T_REAC_D* p1, T_REAC_D* p2) const {
    return Query<DBT_REAC>(node, p0, p1, p2);
}
int CPostCtrl::GetStrp_L(UINT elem, T_STRP_DL* p0, T_STRP_DL* p1, T_STRP_DL* p2, int) const {
    return Query<DBT_STRP>(elem, p0, p1, p2);
}
int CPostCtrl::GetMbgd(UINT memb, T_STRG_D* p0, T_STRG_D* p1, T_STRG_D* p2, int) const {
    return Query<DBT_STRG>(memb, p0, p1, p2);
}
int CPostCtrl::GetStwt(UINT memb, T_MBWG_D* p0, T_MBWG_D* p1, T_MBWG_D* p2, int) const {
    return Query<DBT_MBWG>(memb, p0, p1, p2);
}
int CPostCtrl::GetMbcl(UINT memb, T_MBCL_D* p0, T_MBCL_D* p1, T_MBCL_D* p2, int) const {
    return Query<DBT_MBCL>(memb, p0, p1, p2);
}
int CPostCtrl::GetMbbr(UINT memb, T_MBBR_D* p0, T_MBBR_D* p1, T_MBBR_D* p2, int) const {
    return Query<DBT_MBBR>(memb, p0, p1, p2);
}
int CPostCtrl::GetStrw(UINT memb, T_STRW_D* p0, T_STRW_D* p1, T_STRW_D* p2, int) const {
    return Query<DBT_STRW>(memb, p0, p1, p2);
}
int CPostCtrl::GetStws(UINT key, T_STWS_D* p0, T_STWS_D* p1, T_STWS_D* p2) const {
    return Query<DBT_STWS>(key, p0, p1, p2);
}

int CPostCtrl::GetMbwc(UINT resultNo, T_MBCL_D* p0, T_MBCL_D* p1, T_MBCL_D* p2, int) const {
    return Query<DBT_MBWC>(resultNo, p0, p1, p2);
}
// Reads one stored record by load case and member, independent of the selection.
int CPostCtrl::GetSsfr(UINT loadCase, UINT memb, T_SSFR_D& rec) const {
    if (!m_pDB) return 0;
    const T_SSFR_D* p = m_pDB->Table<DBT_SSFR>().Find(loadCase, memb);
    if (!p) return 0;
    rec = *p;
    return 1;
}

int CPostCtrl::GetMbwg(UINT resultNo, T_STRG_D* p0, T_STRG_D* p1, T_STRG_D* p2, int) const {
    return Query<DBT_MBWB>(resultNo, p0, p1, p2);
}
int CPostCtrl::GetStripForce(UINT stripKey, T_CLDF_D* p0, T_CLDF_D* p1, T_CLDF_D* p2) const {
    return Query<DBT_STRIPF>(stripKey, p0, p1, p2);
}
int CPostCtrl::GetRibForce(UINT ribNo, T_CLDF_D* p0, T_CLDF_D* p1, T_CLDF_D* p2) const {
    return Query<DBT_RIBF>(ribNo, p0, p1, p2);
}

namespace {
// R[i][j] = target_i . own_j, the turn from the element's axes into the target axes; false when
// an axis row is not a unit vector.
bool AxesTurn(const double own[3][3], const double target[3][3], double R[3][3]) {
    constexpr double kUnitTol = 1e-6;  // an axis row this far from length 1 is refused
    for (int r = 0; r < 3; ++r) {
        const double l2 = own[r][0] * own[r][0] + own[r][1] * own[r][1] + own[r][2] * own[r][2];
        const double t2 = target[r][0] * target[r][0] + target[r][1] * target[r][1] + target[r][2] * target[r][2];
        // Written as !(<= tol) so that a NaN length is refused as well.
        if (!(std::fabs(l2 - 1.0) <= kUnitTol) || !(std::fabs(t2 - 1.0) <= kUnitTol)) return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) R[i][j] = target[i][0] * own[j][0] + target[i][1] * own[j][1] + target[i][2] * own[j][2];
    return true;
}

// T' = R T R^T of a symmetric tensor given in the element's axes.
void TurnTensor(const double R[3][3], const double T[3][3], double out[3][3]) {
    double RT[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) RT[i][j] = R[i][0] * T[0][j] + R[i][1] * T[1][j] + R[i][2] * T[2][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = RT[i][0] * R[j][0] + RT[i][1] * R[j][1] + RT[i][2] * R[j][2];
}

// The in-plane tensor (xx, yy, xy at b[0], b[1], b[2]) of a block turned in place.
void TurnPlane(const double R[3][3], double* b) {
    // The plane tensor is embedded with a zero third row and column; after the turn only xx, yy
    // and xy are kept, so anything the turn moves out of the plane is dropped.
    const double T[3][3] = {{b[0], b[2], 0.0}, {b[2], b[1], 0.0}, {0.0, 0.0, 0.0}};
    double out[3][3];
    TurnTensor(R, T, out);
    b[0] = out[0][0];
    b[1] = out[1][1];
    b[2] = out[0][1];
}
}  // namespace

// For each block, the in-plane tensors at offsets 14 and 20 are turned, and b[26] and b[27] are
// turned as the xz and yz entries of a tensor with no in-plane part. Invalid axes return 0 and
// leave rec unchanged; otherwise the derived values are rebuilt.
int CPostCtrl::ConvertStrpForce_UCS(const double own[3][3], const double target[3][3], T_STRP_DL& rec) const {
    double R[3][3];
    if (!AxesTurn(own, target, R)) return 0;
    for (auto& b : rec.blk) {
        TurnPlane(R, b + 14);
        TurnPlane(R, b + 20);
        const double V[3][3] = {{0.0, 0.0, b[26]}, {0.0, 0.0, b[27]}, {b[26], b[27], 0.0}};
        double out[3][3];
        TurnTensor(R, V, out);
        b[26] = out[0][2];
        b[27] = out[1][2];
    }
    rec.UpdateDerived();
    return 1;
}

// Works like the force conversion, for the in-plane tensors at offsets 0 and 7 of each block.
int CPostCtrl::ConvertStrpStress_UCS(const double own[3][3], const double target[3][3], T_STRP_DL& rec) const {
    double R[3][3];
    if (!AxesTurn(own, target, R)) return 0;
    for (auto& b : rec.blk) {
        TurnPlane(R, b + 0);
        TurnPlane(R, b + 7);
    }
    rec.UpdateDerived();
    return 1;
}

// For an envelope, aNeg comes from the low record and every other field from the high record; for
// a linear combination both slots hold the same value.
int CPostCtrl::GetSmnt(UINT memb, T_SMNT_D& rec) const {
    T_SMNT_D hi, lo;
    if (!Query<DBT_SMNT, T_SMNT_D>(memb, &hi, &lo, nullptr)) return 0;
    if (m_lcom.type == PLCOM_ENVELOPE) hi.aNeg = lo.aNeg;
    rec = hi;
    return 1;
}

// Finds the number-th linear combination, counting from 1 in the table's key order and skipping
// envelopes; kinds 10 and 11 are treated alike. For example, with keys 5 (envelope), 7 and 9
// (linear), number 2 gives 9. A return of 0 means none was found.
UINT CPostCtrl::GetLoadCombKeyByNumber(UINT kind, UINT number) const {
    if (!m_pDB || (kind != 10 && kind != 11) || number == 0) return 0;
    const auto& table = m_pDB->Table<DBT_PLCOM>();
    UINT n = 0;
    for (UINT key : table.Keys()) {
        const T_PLCOM_D* c = table.Find(key);
        if (c && c->type == PLCOM_LINEAR && ++n == number) return key;
    }
    return 0;
}

// Only the first slot is filled, so an envelope combination yields its high values.
int CPostCtrl::GetDisp_ByLcomb(UINT node, const T_PLCOM_D& lcom, T_DISP_D& rec) const {
    return QueryComb<DBT_DISP, T_DISP_D>(lcom, node, &rec, nullptr, nullptr);
}
int CPostCtrl::GetStrp_L_ByLcomb(UINT elem, T_STRP_DL* p0, T_STRP_DL* p1, T_STRP_DL* p2, const T_PLCOM_D& lcom,
                                 int) const {
    return QueryComb<DBT_STRP>(lcom, elem, p0, p1, p2);
}

int CPostCtrl::GetSwdf_ByLcomb(UINT wall, const T_PLCOM_D& lcom, T_SWDF_D* p0, T_SWDF_D* p1, T_SWDF_D* p2) const {
    return QueryComb<DBT_SWDF>(lcom, wall, p0, p1, p2);
}

int CPostCtrl::GetModeCount() const { return m_pDB ? static_cast<int>(m_pDB->Table<DBT_FREQ>().Count()) : 0; }

// Modes are numbered from 1; the six mode-shape components at the node are copied into a
// displacement record.
int CPostCtrl::GetEiMode(UINT node, int mode, T_DISP_D& rec) const {
    if (!m_pDB || mode <= 0) return 0;
    const T_MODE_D* m = m_pDB->Table<DBT_MODE>().Find(static_cast<UINT>(mode), node);
    if (!m) return 0;
    rec.DX = m->DX; rec.DY = m->DY; rec.DZ = m->DZ;
    rec.RX = m->RX; rec.RY = m->RY; rec.RZ = m->RZ;
    return 1;
}

int CPostCtrl::GetEiFreq(int mode, T_FREQ_D& rec) const {
    const T_FREQ_D* f = (m_pDB && mode > 0) ? m_pDB->Table<DBT_FREQ>().Find(static_cast<UINT>(mode)) : nullptr;
    if (!f) return 0;
    rec = *f;
    return 1;
}

int CPostCtrl::GetEiMpam(int mode, T_MPAM_D& rec) const {
    const T_MPAM_D* m = (m_pDB && mode > 0) ? m_pDB->Table<DBT_MPAM>().Find(static_cast<UINT>(mode)) : nullptr;
    if (!m) return 0;
    rec = *m;
    return 1;
}

int CPostCtrl::GetEiDmse(int mode, double& ratio) const {
    T_FREQ_D f;
    if (!GetEiFreq(mode, f)) return 0;
    // The damping value is read from the mode's frequency record.
    ratio = f.damping;
    return 1;
}
