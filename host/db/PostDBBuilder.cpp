/*
 * Builds an in-memory CDataBase record by record. Each Add method fills or takes a record and
 * stores it under its key through Add<ID>, or through AddResult<ID> for results keyed by load case
 * or mode and by item. They return that int: 0 marks a record not stored, as AddElem's early
 * return and AddMode's && show. Release hands over the database built so far and leaves a fresh
 * empty one, so building can go on.
 */
#include "host/db/PostDBBuilder.h"

#include <cstring>

int PostDBBuilder::AddNode(UINT key, double x, double y, double z) {
    T_PNODE_D n;
    n.x = x;
    n.y = y;
    n.z = z;
    return Add<DBT_PNODE>(key, n);
}

int PostDBBuilder::AddElem(UINT key, int kind, int type, std::span<const UINT> nodes, UINT matl, UINT sect,
                           double beta) {
    // e.node holds at most PELEM_MAX_NODE entries. A longer list returns 0 before anything is
    // stored.
    if (nodes.size() > PELEM_MAX_NODE) return 0;
    T_PELEM_D e;
    // Initialize runs first, so fields not set below keep what it gives them.
    e.Initialize();
    e.kind = kind;
    e.type = type;
    // Every element added here is active.
    e.bActive = 1;
    e.matl = matl;
    e.sect = sect;
    e.beta = beta;
    // Nodes are copied in order, with nNode advancing once per node.
    for (UINT n : nodes) e.node[e.nNode++] = n;
    return Add<DBT_PELEM>(key, e);
}

int PostDBBuilder::AddMemb(UINT key, int type, std::span<const UINT> nodes, std::span<const UINT> elems, double length,
                           UINT pileKey) {
    T_PMEMB_D m;
    m.type = type;
    m.length = length;
    m.pileKey = pileKey;
    // Each array is sized to its span and then filled in the same order, so member nodes and
    // elements keep the caller's sequence.
    m.aNode.SetSize(static_cast<INT_PTR>(nodes.size()));
    for (size_t i = 0; i < nodes.size(); ++i) m.aNode[static_cast<INT_PTR>(i)] = nodes[i];
    m.aElem.SetSize(static_cast<INT_PTR>(elems.size()));
    for (size_t i = 0; i < elems.size(); ++i) m.aElem[static_cast<INT_PTR>(i)] = elems[i];
    return Add<DBT_PMEMB>(key, m);
}

int PostDBBuilder::AddCutLine(UINT key, int kind, LPCTSTR name, double width, double x1, double y1, double z1,
                             double x2, double y2, double z2) {
    T_CTLN_D rec;
    rec.Initialize();
    rec.kind = kind;
    // CopyText is given the buffer's size, bounding the name to rec.name.
    pvxdb::CopyText(rec.name, sizeof(rec.name), name);
    rec.width = width;
    rec.x1 = x1;
    rec.y1 = y1;
    rec.z1 = z1;
    rec.x2 = x2;
    rec.y2 = y2;
    rec.z2 = z2;
    return Add<DBT_CTLN>(key, rec);
}

int PostDBBuilder::AddLoadCase(UINT key, int type, LPCTSTR name) {
    T_PSTLD_D lc;
    lc.Initialize();
    lc.type = type;
    pvxdb::CopyText(lc.name, sizeof(lc.name), name);
    return Add<DBT_PSTLD>(key, lc);
}

int PostDBBuilder::AddLoadGroup(UINT key, int type, LPCTSTR name) {
    T_LDGP_D g;
    g.Initialize();
    g.type = type;
    pvxdb::CopyText(g.name, sizeof(g.name), name);
    return Add<DBT_LDGP>(key, g);
}

int PostDBBuilder::AddLoadComb(UINT key, int type, LPCTSTR name, std::span<const T_PLCOM_ENTRY> entries) {
    T_PLCOM_D c;
    c.Initialize();
    c.type = type;
    pvxdb::CopyText(c.name, sizeof(c.name), name);
    for (const T_PLCOM_ENTRY& e : entries)
        if (!c.AddEntry(e.kind, e.key, e.factor)) return 0;
    return Add<DBT_PLCOM>(key, c);
}

int PostDBBuilder::AddMode(UINT mode, const T_FREQ_D& freq, const T_MPAM_D& mass) {
    // The frequency and mass records share the mode key. The && skips MPAM when FREQ fails, while
    // a failed MPAM add leaves FREQ stored.
    return Add<DBT_FREQ>(mode, freq) && Add<DBT_MPAM>(mode, mass);
}

std::unique_ptr<CDataBase> PostDBBuilder::Release() {
    // Moving out and then replacing keeps m_pDB non-null. Two Release calls in a row give the
    // built database and then an empty one.
    auto db = std::move(m_pDB);
    m_pDB = std::make_unique<CDataBase>();
    return db;
}

// The table of each record type is reached here, once, rather than in every unit that includes
// the header: a template a header's inline function names is instantiated in each such unit.
int PostDBBuilder::AddElem(UINT key, const T_PELEM_D& rec) { return Add<DBT_PELEM>(key, rec); }
int PostDBBuilder::AddMemb(UINT key, const T_PMEMB_D& rec) { return Add<DBT_PMEMB>(key, rec); }
int PostDBBuilder::AddMembEnds(UINT membKey, const T_CFMO_D& rec) { return Add<DBT_CFMO>(membKey, rec); }
int PostDBBuilder::AddSect(UINT key, const T_PSECT_D& rec) { return Add<DBT_PSECT>(key, rec); }
int PostDBBuilder::AddMatl(UINT key, const T_PMATL_D& rec) { return Add<DBT_PMATL>(key, rec); }
int PostDBBuilder::AddWall(UINT membKey, const T_PWALL_D& rec) { return Add<DBT_PWALL>(membKey, rec); }
int PostDBBuilder::AddSlab(UINT membKey, const T_PSLAB_D& rec) { return Add<DBT_PSLAB>(membKey, rec); }
int PostDBBuilder::AddSdir(UINT membKey, const T_SDIR_D& rec) { return Add<DBT_SDIR>(membKey, rec); }
int PostDBBuilder::AddSettlementPoint(UINT key, const T_PCDSINK_D& rec) { return Add<DBT_PCDSINK>(key, rec); }
// Results are keyed by load case first, then by node, element or member.
int PostDBBuilder::AddDisp(UINT lc, UINT node, const T_DISP_D& r) { return AddResult<DBT_DISP>(lc, node, r); }
int PostDBBuilder::AddReac(UINT lc, UINT node, const T_REAC_D& r) { return AddResult<DBT_REAC>(lc, node, r); }
int PostDBBuilder::AddStrp(UINT lc, UINT elem, const T_STRP_DL& r) { return AddResult<DBT_STRP>(lc, elem, r); }
int PostDBBuilder::AddMbwg(UINT lc, UINT memb, const T_MBWG_D& r) { return AddResult<DBT_MBWG>(lc, memb, r); }
int PostDBBuilder::AddStrg(UINT lc, UINT memb, const T_STRG_D& r) { return AddResult<DBT_STRG>(lc, memb, r); }
int PostDBBuilder::AddMbcl(UINT lc, UINT memb, const T_MBCL_D& r) { return AddResult<DBT_MBCL>(lc, memb, r); }
int PostDBBuilder::AddMbbr(UINT lc, UINT memb, const T_MBBR_D& r) { return AddResult<DBT_MBBR>(lc, memb, r); }
int PostDBBuilder::AddStrw(UINT lc, UINT memb, const T_STRW_D& r) { return AddResult<DBT_STRW>(lc, memb, r); }
int PostDBBuilder::AddStws(UINT lc, UINT key, const T_STWS_D& r) { return AddResult<DBT_STWS>(lc, key, r); }
// MBWC and MBWB reuse the T_MBCL_D and T_STRG_D records, keyed by a result number rather than a
// member.
int PostDBBuilder::AddMbwc(UINT lc, UINT resultNo, const T_MBCL_D& r) { return AddResult<DBT_MBWC>(lc, resultNo, r); }
int PostDBBuilder::AddMbwb(UINT lc, UINT resultNo, const T_STRG_D& r) { return AddResult<DBT_MBWB>(lc, resultNo, r); }
int PostDBBuilder::AddSsfr(UINT lc, UINT memb, const T_SSFR_D& r) { return AddResult<DBT_SSFR>(lc, memb, r); }
int PostDBBuilder::AddSmnt(UINT lc, UINT memb, const T_SMNT_D& r) { return AddResult<DBT_SMNT>(lc, memb, r); }
// Displacement histories are keyed by load case and node.
int PostDBBuilder::AddDispHistory(UINT lc, UINT node, const T_DISPHIS_D& r) { return AddResult<DBT_DISPHIS>(lc, node, r); }
// Mode shapes take the mode number in the load-case position.
int PostDBBuilder::AddModeShape(UINT mode, UINT node, const T_MODE_D& r) { return AddResult<DBT_MODE>(mode, node, r); }
