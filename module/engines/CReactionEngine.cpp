// CReactionEngine: construction, import, values, lookups and the two data builders.
#include "module/engines/CReactionEngine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "host/db/CDBDoc.h"
#include "host/db/CMDBCtrl.h"
#include "host/db/CPostCtrl.h"
#include "host/grx/I_PVXCtrl.h"
#include "module/bars/CPVXBarContainerBase.h"
#include "module/contour/CContourEngine.h"
#include "module/engines/CPlotReactionEng.h"
#include "module/model/CPVXAttrCtrl.h"
#include "module/model/CPVXSElemCtrl.h"
#include "module/model/I_PVXModel.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWaitCursor.h"
#include "module/contour/KeyedExtremes.h"

namespace reactionengine {

// Running extremes of one build with the key of each; named, as the engine's RContrBuild holds one.
struct Extremes {
    // The sentinels make the first Add set both extremes; the keys stay 0 until a value arrives.
    double dMax = -DBL_MAX, dMin = DBL_MAX;
    UINT nMaxKey = 0, nMinKey = 0;
    bool bFound = false;

    void Add(double v, UINT key) {
        bFound = true;
        // The one value is offered as both the high and the low candidate, under the same key.
        contour::TakeExtremes(v, v, key, dMax, nMaxKey, dMin, nMinKey);
    }
};

}  // namespace reactionengine

namespace {

constexpr double kReactionTiny = 1e-15;  // a governing value this close to 0 counts as 1
constexpr int kArrowPixelDivisor = 30; // arrows scale to (client width + height) / 30 pixels
// InitRContrAdjustFactor divides the model's largest extent by the governing value times this.
constexpr double kRContrDivisor = 20.0;

// Returns null when the document or its database control is missing.
CDataBase* PostDB(CDBDoc* pDoc) { return pDoc && pDoc->GetMDBCtrl() ? pDoc->GetMDBCtrl()->GetDBPost() : nullptr; }

// Copies every entry of src into dst, dst emptied first.
template <class V, class A>
void CopyMap(CMap<UINT, UINT, V, A>& dst, const CMap<UINT, UINT, V, A>& src) {
    dst.RemoveAll();
    POSITION pos = src.GetStartPosition();
    while (pos) {
        UINT key;
        V value;
        src.GetNextAssoc(pos, key, value);
        dst.SetAt(key, value);
    }
}

// The signed value of greatest magnitude (the first of equal magnitudes) over a run of values.
struct SignedExtreme {
    double dValue = 0.0;
    bool bSet = false;
    void Add(double v) {
        // The strict comparison keeps the first of equal magnitudes; for example, the run 3, -8, 8
        // gives -8.
        if (!bSet || std::fabs(v) > std::fabs(dValue)) dValue = v;
        bSet = true;
    }
};

}  // namespace

// Splits the four intervals between five values into eight half-segments, each with its start at
// offset 12k and its end at 12k+6. With d = {0, 4, 8, ...}, k=0 runs 0 to 2, k=1 runs 2 to 4, and
// k=2 runs 4 to 6. The record is initialised first, so all other offsets keep their initial
// values.
void MakeBeamPressureRecord(const double d[5], T_STRG_D& rec) {
    rec.Initialize();
    for (int k = 0; k < 8; ++k) {
        double s, e;
        if (k % 2 == 0) {
            s = d[k / 2];
            e = 0.5 * (d[k / 2] + d[k / 2 + 1]);
        } else {
            s = 0.5 * (d[(k - 1) / 2] + d[(k + 1) / 2]);
            e = d[(k + 1) / 2];
        }
        rec.d[12 * k] = s;
        rec.d[12 * k + 6] = e;
    }
}

// ---- construction and import ------------------------------------------------------------------

CReactionEngine::CReactionEngine(I_PVXModelBase* pModel)
    : m_bDataReady(0),
      m_nMode(-1),
      m_bSuppressReac(0),
      m_nComponent(COMP_FZ),
      m_nAxis1(0),
      m_nAxis2(0),
      m_dMaxValue(0.0),
      m_dMinValue(0.0),
      m_dReacAdjustFactor(1.0),
      m_dRContrAdjustFactor(1.0),
      m_dArrowScale(1.0),
      m_nDataKind(KIND_CONTOUR),
      m_nMembKind(MEMB_RAFT),
      m_nMaxNode(0),
      m_nMinNode(0),
      m_mapBeamPress(10),
      m_mapElemExtreme(10),
      m_mapReac(10) {
    m_pModel = pModel;
    // MFC needs the table size set before the first insert.
    m_mapBeamPress.InitHashTable(kMapBuckets);
    m_mapElemExtreme.InitHashTable(kMapBuckets);
    m_mapReac.InitHashTable(kMapBuckets);
}

CReactionEngine::~CReactionEngine() {
    // The engine owns its plot engine.
    delete m_pPlotEngine;
    m_pPlotEngine = nullptr;
}

CPlotReactionEng* CReactionEngine::GetPlotEngine() const { return STATIC_DOWNCAST(CPlotReactionEng, m_pPlotEngine); }

void CReactionEngine::ImportEngine(CReactionEngine* pSrc) {
    // Importing from itself would have CopyMap empty each map before reading it, so that case is
    // ignored.
    if (!pSrc || pSrc == this) return;
    CEngineBase::ImportEngine(pSrc);
    // The colour scale is copied when the source has one; an engine keeps its own otherwise
    // (the bars' editing engine is made with one before it takes the model's engine over).
    if (pSrc->m_pContourEngine) {
        // An existing colour scale is overwritten in place, so a plot engine that took this
        // pointer in Bind still sees the live object.
        if (m_pContourEngine)
            *m_pContourEngine = *pSrc->m_pContourEngine;
        else
            m_pContourEngine = new CContourEngine(*pSrc->m_pContourEngine);
    }
    m_bGradient = pSrc->m_bGradient;
    m_bCuttingLine = pSrc->m_bCuttingLine;
    // The source's model is taken only when this engine has none.
    if (!m_pModel) m_pModel = pSrc->m_pModel;
    m_bDataReady = pSrc->m_bDataReady;
    m_nMode = pSrc->m_nMode;
    m_bSuppressReac = pSrc->m_bSuppressReac;
    m_nComponent = pSrc->m_nComponent;
    m_nAxis1 = pSrc->m_nAxis1;
    m_nAxis2 = pSrc->m_nAxis2;
    m_dMaxValue = pSrc->m_dMaxValue;
    m_dMinValue = pSrc->m_dMinValue;
    m_dReacAdjustFactor = pSrc->m_dReacAdjustFactor;
    m_dArrowScale = pSrc->m_dArrowScale;
    m_nDataKind = pSrc->m_nDataKind;
    m_nMembKind = pSrc->m_nMembKind;
    m_nMaxNode = pSrc->m_nMaxNode;
    m_nMinNode = pSrc->m_nMinNode;
    m_strMaxLoadCase = pSrc->m_strMaxLoadCase;
    m_strMinLoadCase = pSrc->m_strMinLoadCase;
    m_dLegendMax = pSrc->m_dLegendMax;
    m_dLegendMin = pSrc->m_dLegendMin;
    // Copy replaces the whole contents of each array.
    m_arrPickedNode.Copy(pSrc->m_arrPickedNode);
    m_arrNodeKey.Copy(pSrc->m_arrNodeKey);
    m_arrElemCenter.Copy(pSrc->m_arrElemCenter);
    m_arrContrElem.Copy(pSrc->m_arrContrElem);
    // The copy holds exactly the source's records: an entry left from an earlier build of this
    // engine would colour a face with a pressure of another load.
    CopyMap(m_mapBeamPress, pSrc->m_mapBeamPress);
    CopyMap(m_mapElemExtreme, pSrc->m_mapElemExtreme);
    CopyMap(m_mapReac, pSrc->m_mapReac);
}

// ---- values ------------------------------------------------------------------------------------

double CReactionEngine::CalcReacValue(T_REAC_D& r) {
    // The resultant components are not handled here and give 0; the builders use the two-argument
    // form for those.
    switch (m_nComponent) {
    case COMP_FX: return r.FX;
    case COMP_FY: return r.FY;
    case COMP_FZ: return r.FZ;
    case COMP_MX: return r.MX;
    case COMP_MY: return r.MY;
    case COMP_MZ: return r.MZ;
    default: return 0.0;
    }
}

double CReactionEngine::CalcReacValue(int nComp, T_REAC_D& r) {
    switch (nComp) {
    case COMP_FX: return r.FX;
    case COMP_FY: return r.FY;
    case COMP_FZ: return r.FZ;
    // The Euclidean norm; for example, FX 3, FY 4, FZ 0 gives 5.
    case COMP_FXYZ: return std::sqrt(r.FZ * r.FZ + r.FY * r.FY + r.FX * r.FX);
    case COMP_MX: return r.MX;
    case COMP_MY: return r.MY;
    case COMP_MZ: return r.MZ;
    case COMP_MXYZ: return std::sqrt(r.MZ * r.MZ + r.MY * r.MY + r.MX * r.MX);
    default: return 0.0;
    }
}

// The largest absolute component; for example, (-7, 2, 5) gives 7.
double CReactionEngine::CalcMaxReacForce(T_REAC_D& r) {
    return std::max({std::fabs(r.FX), std::fabs(r.FY), std::fabs(r.FZ)});
}

double CReactionEngine::CalcMaxReacMoment(T_REAC_D& r) {
    return std::max({std::fabs(r.MX), std::fabs(r.MY), std::fabs(r.MZ)});
}

// ---- lookups -----------------------------------------------------------------------------------

int CReactionEngine::GetReacData(UINT nNode, T_REAC_D& r) {
    if (m_mapReac.Lookup(nNode, r)) return 1;
    // On a miss r is reset to its initial values, so the caller always gets a defined record.
    r.Initialize();
    return 0;
}

// Fills out with n records in the order of nodes. A node that is not in the map gets an
// initialised record.
void CReactionEngine::GetReacDataOf(const UINT* nodes, size_t n, std::vector<T_REAC_D>& out) {
    T_REAC_D zero;
    zero.Initialize();
    out.assign(n, zero);
    UINT maxKey = 0;
    for (size_t i = 0; i < n; ++i) maxKey = std::max(maxKey, nodes[i]);
    // Sixteen neighbouring keys share a hash and so a chain: for a good share of the map's keys
    // within a compact range, one walk over the map into a table by key beats a chain walk per
    // key. Fewer keys, or keys spread far, are looked up one by one.
    const size_t count = static_cast<size_t>(m_mapReac.GetCount());
    // Example: with n=1000 and 3000 map entries, 4n is not below the count. With maxKey at most
    // 16*1000+4096=20096, the one-walk table path is taken. With 5000 entries, 4000<5000 and each
    // key is looked up alone.
    if (n < 256 || 4 * n < count || maxKey > 16 * n + 4096) {
        for (size_t i = 0; i < n; ++i) GetReacData(nodes[i], out[i]);
        return;
    }
    // The table is indexed by key; -1 marks a key that was not asked for.
    std::vector<int> at(static_cast<size_t>(maxKey) + 1, -1);  // a key's first place in nodes
    for (size_t i = 0; i < n; ++i)
        if (at[nodes[i]] < 0) at[nodes[i]] = static_cast<int>(i);
    UINT key = 0;
    T_REAC_D r;
    for (POSITION pos = m_mapReac.GetStartPosition(); pos;) {
        m_mapReac.GetNextAssoc(pos, key, r);
        // Map keys above maxKey are outside the table and are skipped.
        if (key <= maxKey && at[key] >= 0) out[static_cast<size_t>(at[key])] = r;
    }
    // Later duplicates copy the record from their first occurrence; nodes absent from the map keep
    // the initialised record.
    for (size_t i = 0; i < n; ++i) {
        const int j = at[nodes[i]];
        if (j != static_cast<int>(i)) out[i] = out[static_cast<size_t>(j)];
    }
}

// Caches one value per key in m_keptValues. The cache is rebuilt only when the map's version or
// the component changes, so repeated calls for the same component are table reads.
void CReactionEngine::GetReacValuesOf(int nComp, const UINT* nodes, size_t n, std::vector<double>& out) {
    out.resize(n);
    const auto& map = std::as_const(m_mapReac);
    KeptValues& k = m_keptValues;
    if (!k.bBuilt || k.nVersion != map.GetVersion() || k.nComp != nComp) {
        k.bBuilt = true;
        k.nVersion = map.GetVersion();
        k.nComp = nComp;
        T_REAC_D zero;
        zero.Initialize();
        // The absent value is the component of an initialised record, the same result GetReacData
        // gives on a miss, so both paths agree.
        k.absent = CalcReacValue(nComp, zero);
        k.byKey.clear();
        UINT maxKey = 0;
        for (const auto* a = map.PGetFirstAssoc(); a; a = map.PGetNextAssoc(a)) maxKey = std::max(maxKey, a->key);
        // A table by key pays for keys within a compact range (a node's key indexes it).
        const size_t count = static_cast<size_t>(map.GetCount());
        // Example: 100 entries count as dense when the largest key is at most 5696.
        k.bDense = count > 0 && maxKey <= 16 * count + 4096;
        if (k.bDense) {
            k.byKey.assign(static_cast<size_t>(maxKey) + 1, k.absent);
            for (const auto* a = map.PGetFirstAssoc(); a; a = map.PGetNextAssoc(a)) {
                T_REAC_D r = a->value;
                k.byKey[a->key] = CalcReacValue(nComp, r);
            }
        } else {
            // In the sparse case byKey has been cleared, and its memory is released.
            k.byKey.shrink_to_fit();
        }
    }
    // An empty map also takes this path, with an empty table, so every node gets the absent value.
    if (k.bDense || map.GetCount() == 0) {
        const double* v = k.byKey.data();
        const size_t size = k.byKey.size();
        for (size_t i = 0; i < n; ++i) out[i] = nodes[i] < size ? v[nodes[i]] : k.absent;
        return;
    }
    // The buffer is kept per thread and reused, so each call does not allocate afresh.
    thread_local std::vector<T_REAC_D> recs;
    GetReacDataOf(nodes, n, recs);
    for (size_t i = 0; i < n; ++i) out[i] = CalcReacValue(nComp, recs[i]);
}

// Unlike GetReacData, r is left untouched on a miss.
int CReactionEngine::GetReacForce(UINT nNode, T_REAC_D& r) { return m_mapReac.Lookup(nNode, r) ? 1 : 0; }

int CReactionEngine::GetReacForce_Beam(UINT nElem, T_STRG_D& r) { return m_mapBeamPress.Lookup(nElem, r) ? 1 : 0; }

int CReactionEngine::GetReacForce_Contr(UINT nElem, double& d) { return m_mapElemExtreme.Lookup(nElem, d) ? 1 : 0; }

int CReactionEngine::GetReac(UINT nNode, T_REAC_D* p0, T_REAC_D* p1, T_REAC_D* p2) {
    // The engine's own document takes precedence over the global one.
    CDBDoc* pDoc = m_pDBDoc ? m_pDBDoc : CDBDoc::m_pDBDoc;
    if (!pDoc || !pDoc->GetPostCtrl()) return 0;
    const int nFound = pDoc->GetPostCtrl()->GetReac(nNode, p0, p1, p2);
    // The query runs even when m_bSuppressReac is set; only the returned count is forced to 0.
    return m_bSuppressReac ? 0 : nFound;
}

int CReactionEngine::IsPossibleRContr(UINT nElem) {
    I_PVXModel* pModel = GetModel();
    if (!pModel || !pModel->GetAttrCtrl()) return 0;
    T_PELEM_D elem;
    elem.Initialize();
    if (!pModel->GetAttrCtrl()->GetElem(nElem, elem)) return 0;
    // A super-element result qualifies before the plate-type test is made.
    if (CClassPElem::IsSuperElemElemResult(elem)) return 1;
    return CClassPElem::IsPlate(elem.type) ? 1 : 0;
}

// Static load cases are listed with tag 1, and combinations follow with tag 9. The call returns 0,
// with the list empty, when the post database or either table is unavailable.
int CReactionEngine::GetLCList(CArray<T_SELECTEDLOAD, T_SELECTEDLOAD&>& list) {
    list.RemoveAll();
    CDataBase* pDB = PostDB(m_pDBDoc ? m_pDBDoc : CDBDoc::m_pDBDoc);
    if (!pDB) return 0;
    CClassPStld cases;
    CClassPLcom combs;
    if (!cases.ConnectToDB(pDB) || !combs.ConnectToDB(pDB)) return 0;
    CArray<UINT, UINT> keys;
    cases.GetKeyList(keys);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        T_PSTLD_D lc;
        if (!cases.Get(keys[i], lc) || lc.type != PLOAD_STATIC) continue;
        T_SELECTEDLOAD s{1, keys[i], 0};
        list.Add(s);
    }
    combs.GetKeyList(keys);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        T_SELECTEDLOAD s{9, keys[i], 0};
        list.Add(s);
    }
    // Trims the list's spare capacity.
    list.FreeExtra();
    return 1;
}

int CReactionEngine::MakeNodeData4Output(CArray<UINT, UINT&>& keys, CArray<C3DPoint, C3DPoint&>& points) {
    keys.RemoveAll();
    points.RemoveAll();
    I_PVXModel* pModel = GetModel();
    CPVXAttrCtrl* pAttr = pModel ? pModel->GetAttrCtrl() : nullptr;
    // Each node with its own position (the element centre list belongs to the element list,
    // not to the nodes).
    for (INT_PTR i = 0; i < m_arrNodeKey.GetSize(); ++i) {
        T_PNODE_D node;
        node.Initialize();
        // Nodes with no attributes are skipped, so keys and points stay parallel but may be
        // shorter than m_arrNodeKey.
        if (!pAttr || !pAttr->GetNode(m_arrNodeKey[i], node)) continue;
        UINT key = m_arrNodeKey[i];
        C3DPoint pt(node.x, node.y, node.z);
        keys.Add(key);
        points.Add(pt);
    }
    return 1;
}

int CReactionEngine::RotatebyLocalCoord(UINT, T_PNODE_D, C3DPoint&) { return 1; }

// ---- scale factors -----------------------------------------------------------------------------

void CReactionEngine::InitReacAdjustFactor() {
    I_PVXModel* pModel = GetModel();
    if (!pModel || !pModel->m_pPVXCtrl) return;
    const CRect rc = pModel->m_pPVXCtrl->GetClientRect();
    // Integer division; for example, an 800 by 600 client area gives 1400/30 = 46 pixels.
    const int nPixels = (rc.Width() + rc.Height()) / kArrowPixelDivisor;
    double m = std::max(std::fabs(m_dMaxValue), std::fabs(m_dMinValue));
    // A near-zero extreme is treated as 1 so the division stays finite.
    if (m < kReactionTiny) m = 1.0;
    // The largest magnitude draws as long as the pixel length in world units. For example, 46
    // pixels at 2.3 world units with a maximum of 115 gives 0.02.
    m_dReacAdjustFactor = std::fabs(pModel->m_pPVXCtrl->GetWorldLength(nPixels)) / m;
}

void CReactionEngine::InitRContrAdjustFactor(double v) {
    I_PVXModel* pModel = GetModel();
    double dExtent = 0.0;
    C3DPoint lo, hi;
    if (pModel && pModel->GetRangeModel(&lo, &hi, 1))
        dExtent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    if (v > -kReactionTiny && v < kReactionTiny) v = 1.0;
    // Example: extent 40 and v=-5 give 40/(5*20) = 0.4.
    m_dRContrAdjustFactor = dExtent / (std::fabs(v) * kRContrDivisor);
}

// ---- drawing entries ---------------------------------------------------------------------------

int CReactionEngine::BeginPlotEng(CDC* pDC) {
    // Any earlier plot engine is replaced by one bound to this engine and the given DC.
    delete m_pPlotEngine;
    m_pPlotEngine = new CPlotReactionEng(this, pDC);
    return 1;
}

int CReactionEngine::EndPlotEng() {
    if (!m_pPlotEngine) return 0;
    delete m_pPlotEngine;
    m_pPlotEngine = nullptr;
    return 1;
}

int CReactionEngine::DrawReactionValueNew() {
    I_PVXModel* pModel = GetModel();
    if (!m_pPlotEngine || !pModel) return -1;
    // Returns -1 unless BeginPlotEng has run and a model is present.
    return m_pPlotEngine->Draw(pModel->m_nDisplayMode);
}

void CReactionEngine::OutputNumbersNew() {
    I_PVXModel* pModel = GetModel();
    if (m_pPlotEngine && pModel) m_pPlotEngine->OutputNumbers(pModel->m_nDisplayMode);
}

// ---- builders ----------------------------------------------------------------------------------

int CReactionEngine::InitEngine(CDeformEngine*, int nMode) {
    // Cleared first, so a data kind that matches neither builder returns 0. A mode of -1 takes the
    // bar container's current mode.
    m_bDataReady = 0;
    m_nMode = nMode == -1 ? CPVXBarContainerBase::m_nCurrentMode : nMode;
    I_PVXModel* pModel = GetModel();
    if (!pModel) return 0;
    pModel->SelectLoad();
    if (m_nDataKind == KIND_CONTOUR)
        MakeRContrDataList();
    else if (m_nDataKind == KIND_REACTION || m_nDataKind == KIND_REVERSED)
        MakeReacDataList();
    return m_bDataReady;
}

// Only the built arrays and maps are cleared; the extremes and legend values are reset by the
// builders.
void CReactionEngine::ClearBuiltData() {
    m_arrNodeKey.RemoveAll();
    m_arrElemCenter.RemoveAll();
    m_arrContrElem.RemoveAll();
    m_mapBeamPress.RemoveAll();
    m_mapElemExtreme.RemoveAll();
    m_mapReac.RemoveAll();
}

int CReactionEngine::LoadSlot() const {
    const I_PVXModel* pModel = GetModel();
    const int nStep = pModel ? pModel->m_nLoadStep : 0;
    // Load step 2 maps to slot 1, step 3 to slot 2, and anything else to slot 0. The slot decides
    // which of the three result pointers receives the record.
    return nStep == 2 ? 1 : nStep == 3 ? 2 : 0;
}

void CReactionEngine::MakeReacDataList() {
    // Counts the supports that are skipped because their value is zero.
    m_nZeroSupports = 0;
    m_dLegendMax = -DBL_MAX;
    m_dLegendMin = DBL_MAX;
    I_PVXModel* pModel = GetModel();
    auto nothingFound = [&] {
        // Defined extremes for the legend and the numbers, also when the load has no results.
        m_dMaxValue = m_dMinValue = 0.0;
        m_dLegendMax = m_dLegendMin = 0.0;
        m_nMaxNode = m_nMinNode = 0;
        if (pModel) pModel->m_nMaxKey = pModel->m_nMinKey = 0;
        m_bDataReady = 0;
    };
    if (!pModel || !pModel->m_bResultDataReady) {
        ClearBuiltData();
        nothingFound();
        return;
    }
    CWaitCursor wait;
    m_dMaxValue = DBL_MAX;
    m_dMinValue = 0.0;
    m_nMaxNode = m_nMinNode = 0;
    if (m_nComponent != COMP_FXYZ && m_nComponent != COMP_MXYZ) {
        // For a single component both axes come from the component modulo 4; a resultant leaves
        // the axes unchanged.
        const int nAxis = m_nComponent % 4;
        m_nAxis1 = m_nAxis2 = nAxis;
    }
    ClearBuiltData();

    CDataBase* pDB = PostDB(m_pDBDoc ? m_pDBDoc : pModel->GetDBDoc());
    CClassPRtnd supports;
    if (!pDB || !supports.ConnectToDB(pDB)) return;
    CMap<UINT, UINT, UINT, UINT> supportSet;
    supportSet.InitHashTable(kMapBuckets);
    // The set holds the support nodes of the type given by m_nDataKind.
    supports.GetPNodeKeyMapByType(supportSet, m_nDataKind);

    const int nSlot = LoadSlot();
    const bool bResultant = m_nComponent == COMP_FXYZ || m_nComponent == COMP_MXYZ;
    reactionengine::Extremes run;
    auto widenLegend = [&](double v) {
        if (v > m_dLegendMax) m_dLegendMax = v;
        if (v < m_dLegendMin) m_dLegendMin = v;
    };
    for (INT_PTR i = 0; i < pModel->m_arrAllNodeKey.GetSize(); ++i) {
        const UINT nNode = pModel->m_arrAllNodeKey[i];
        UINT dummy;
        // A shown part takes the supports at its own level only.
        if (!supportSet.Lookup(nNode, dummy) || !pModel->IsNumberedSupport(nNode)) continue;
        T_REAC_D r;
        r.Initialize();
        // Only the pointer for the current slot is non-null, so r receives that slot's reaction.
        if (!GetReac(nNode, nSlot == 0 ? &r : nullptr, nSlot == 1 ? &r : nullptr, nSlot == 2 ? &r : nullptr)) continue;
        if (bResultant) {
            // For a resultant, the extremes use the norm while the legend widens by each
            // component. For example, FX 3, FY -4, FZ 0 adds 5 to the extremes and widens the
            // legend to -4..3.
            const double c[3] = {m_nComponent == COMP_FXYZ ? r.FX : r.MX, m_nComponent == COMP_FXYZ ? r.FY : r.MY,
                                 m_nComponent == COMP_FXYZ ? r.FZ : r.MZ};
            if (c[0] == 0.0 && c[1] == 0.0 && c[2] == 0.0) {
                ++m_nZeroSupports;
                continue;
            }
            run.Add(CalcReacValue(m_nComponent, r), nNode);
            for (double v : c) widenLegend(v);
        } else {
            const double v = CalcReacValue(r);
            if (v == 0.0) {
                ++m_nZeroSupports;
                continue;
            }
            run.Add(v, nNode);
            widenLegend(v);
        }
        // m_arrNodeKey and m_mapReac always hold the same set: the supports with a non-zero value.
        m_arrNodeKey.Add(nNode);
        m_mapReac.SetAt(nNode, r);
    }

    if (!run.bFound) {
        nothingFound();
        return;
    }
    m_dMaxValue = run.dMax;
    m_dMinValue = run.dMin;
    m_nMaxNode = run.nMaxKey;
    m_nMinNode = run.nMinKey;
    // The model holds the same extreme keys for its own use.
    pModel->m_nMaxKey = m_nMaxNode;
    pModel->m_nMinKey = m_nMinNode;
    // StartScale must precede the rank data, and FinishPecentRankMapData must follow it. Each node
    // adds its component value with weight 1.
    StartScale(m_dMinValue, m_dMaxValue);
    for (INT_PTR i = 0; i < m_arrNodeKey.GetSize(); ++i) {
        T_REAC_D r;
        GetReacData(m_arrNodeKey[i], r);
        m_pContourEngine->AddPecentRankMapData(CalcReacValue(m_nComponent, r), 1.0);
    }
    m_pContourEngine->FinishPecentRankMapData();
    m_bDataReady = 1;
}

// Appends to m_arrContrElem and m_arrElemCenter together, so index i of each refers to the same
// element. The centre is the mean of the nodes found. It stays at its initial value when the
// element or all its nodes are missing.
void CReactionEngine::AddContrElem(UINT nElem, double dExtreme) {
    I_PVXModel* pModel = GetModel();
    T_PNODE_D centre;
    centre.Initialize();
    T_PELEM_D elem;
    elem.Initialize();
    if (pModel && pModel->GetAttrCtrl() && pModel->GetAttrCtrl()->GetElem(nElem, elem)) {
        int n = 0;
        for (int k = 0; k < std::min(elem.nNode, static_cast<int>(PELEM_MAX_NODE)); ++k) {
            T_PNODE_D node;
            node.Initialize();
            if (!pModel->GetAttrCtrl()->GetNode(elem.node[k], node)) continue;
            centre.x += node.x;
            centre.y += node.y;
            centre.z += node.z;
            ++n;
        }
        if (n > 0) {
            centre.x /= n;
            centre.y /= n;
            centre.z /= n;
        }
    }
    m_arrContrElem.Add(nElem);
    m_mapElemExtreme.SetAt(nElem, dExtreme);
    m_arrElemCenter.Add(centre);
}

// Pressures of one build: the running extremes and, per raft node, the sum and count of the
// values its elements give it.
struct CReactionEngine::RContrBuild {
    reactionengine::Extremes run;
    // Keyed by node; the pair holds the sum of the raw pressures and how many elements gave one.
    std::unordered_map<UINT, std::pair<double, int>> nodeSum;
};

void CReactionEngine::AddBeamPressure(UINT nMembKey, const T_PMEMB_D& memb,
                                      const CMap<UINT, UINT, UINT, UINT>& springs, RContrBuild& build) {
    CDBDoc* pDoc = m_pDBDoc ? m_pDBDoc : CDBDoc::m_pDBDoc;
    CPostCtrl* pPost = pDoc ? pDoc->GetPostCtrl() : nullptr;
    if (!pPost) return;
    const int nSlot = LoadSlot();
    for (INT_PTR i = 0; i < memb.aElem.GetSize(); ++i) {
        const UINT nElem = memb.aElem[i];
        UINT dummy;
        // Only elements in the spring set that have results in the current slot are recorded.
        if (!springs.Lookup(nElem, dummy)) continue;
        T_STWS_D s;
        s.Initialize();
        if (!pPost->GetStws(nElem, nSlot == 0 ? &s : nullptr, nSlot == 1 ? &s : nullptr, nSlot == 2 ? &s : nullptr))
            continue;
        T_STRG_D rec;
        MakeBeamPressureRecord(s.d, rec);
        // Both ends of every segment count: a segment running from -8 to -4 has its minimum
        // at -8, and the element's extreme keeps the sign of its largest magnitude.
        SignedExtreme ext;
        for (int k = 0; k < 8; ++k)
            for (int e = 0; e < 2; ++e) {
                const double v = rec.d[12 * k + 6 * e];
                // Extremes are keyed by the member, not the element, so the extreme keys of a
                // contour build are member keys.
                build.run.Add(v, nMembKey);
                ext.Add(v);
            }
        m_mapBeamPress.SetAt(nElem, rec);
        AddContrElem(nElem, ext.dValue);
    }
}

void CReactionEngine::AddRaftPressure(UINT nMembKey, const T_PMEMB_D& memb,
                                      const CMap<UINT, UINT, UINT, UINT>& springs, RContrBuild& build) {
    I_PVXModel* pModel = GetModel();
    CDBDoc* pDoc = m_pDBDoc ? m_pDBDoc : CDBDoc::m_pDBDoc;
    CPostCtrl* pPost = pDoc ? pDoc->GetPostCtrl() : nullptr;
    if (!pPost || !pModel || !pModel->GetAttrCtrl()) return;
    // Each member element expands into its model element keys through this control.
    CPVXSElemCtrl se(PostDB(pDoc));
    const int nSlot = LoadSlot();
    for (INT_PTR i = 0; i < memb.aElem.GetSize(); ++i) {
        CArray<UINT, UINT> parts;
        se.GetModelElemKeys(memb.aElem[i], parts);
        for (INT_PTR p = 0; p < parts.GetSize(); ++p) {
            const UINT nElem = parts[p];
            UINT dummy;
            if (!springs.Lookup(nElem, dummy)) continue;
            T_STWS_D s;
            s.Initialize();
            if (!pPost->GetStws(nElem, nSlot == 0 ? &s : nullptr, nSlot == 1 ? &s : nullptr,
                                nSlot == 2 ? &s : nullptr))
                continue;
            T_PELEM_D elem;
            elem.Initialize();
            if (!pModel->GetAttrCtrl()->GetElem(nElem, elem)) continue;
            // The node count is clamped to the element's count, the largest element size and the
            // length of s.d.
            const int nNode = std::min({elem.nNode, static_cast<int>(PELEM_MAX_NODE),
                                        static_cast<int>(sizeof(s.d) / sizeof(s.d[0]))});
            SignedExtreme ext;
            for (int j = 0; j < nNode; ++j) {
                T_REAC_D r;
                r.Initialize();
                r.FZ = s.d[j];
                // The pressure goes in as FZ and is read through m_nComponent, so only COMP_FZ
                // reads it; the node sums use the raw pressure.
                const double v = CalcReacValue(r);
                build.run.Add(v, nMembKey);
                ext.Add(v);
                // A node shared by several elements takes the mean of what they give it.
                auto it = build.nodeSum.find(elem.node[j]);
                if (it == build.nodeSum.end()) {
                    build.nodeSum.emplace(elem.node[j], std::make_pair(s.d[j], 1));
                    // A node is listed the first time it is met, so each raft node appears once,
                    // in the order met.
                    m_arrNodeKey.Add(elem.node[j]);
                } else {
                    it->second.first += s.d[j];
                    ++it->second.second;
                }
            }
            AddContrElem(nElem, ext.dValue);
        }
    }
}

int CReactionEngine::MakeRContrDataList() {
    I_PVXModel* pModel = GetModel();
    CWaitCursor wait;
    m_dLegendMax = -DBL_MAX;
    m_dLegendMin = DBL_MAX;
    auto nothingFound = [&] {
        m_dMaxValue = m_dMinValue = 0.0;
        m_dLegendMax = m_dLegendMin = 0.0;
        m_nMaxNode = m_nMinNode = 0;
        if (pModel) pModel->m_nMaxKey = pModel->m_nMinKey = 0;
        m_bDataReady = 0;
        return 0;
    };
    // Cleared before any early return, so a failed build leaves no data from an earlier one.
    ClearBuiltData();
    if (!pModel || !pModel->m_bResultDataReady) return nothingFound();

    CDataBase* pDB = PostDB(m_pDBDoc ? m_pDBDoc : pModel->GetDBDoc());
    CClassPElem elems;
    CClassPEspr springTable;
    if (!pDB || !elems.ConnectToDB(pDB) || !springTable.ConnectToDB(pDB)) return nothingFound();
    CArray<T_PESPR_D, T_PESPR_D&> springList;
    springTable.GetList(springList);
    CMap<UINT, UINT, UINT, UINT> springs;
    springs.InitHashTable(kMapBuckets);
    // The map serves as a set of spring element keys.
    for (INT_PTR i = 0; i < springList.GetSize(); ++i) springs.SetAt(springList[i].elem, springList[i].elem);
    if (springs.IsEmpty()) return nothingFound();

    RContrBuild build;
    // The raft kind selects type 301 and the raft path; every other kind selects type 201 and the
    // beam path.
    const int nWantedType = m_nMembKind == MEMB_RAFT ? 301 : 201;
    for (INT_PTR i = 0; i < pModel->m_arrAllMembKey.GetSize(); ++i) {
        const UINT nMemb = pModel->m_arrAllMembKey[i];
        T_PMEMB_D memb;
        if (!pModel->GetAttrCtrl() || !pModel->GetAttrCtrl()->GetMemb(nMemb, memb)) continue;
        if (memb.type != nWantedType || !pModel->IsNumberedMemb(nMemb)) continue;
        if (nWantedType == 201)
            AddBeamPressure(nMemb, memb, springs, build);
        else
            AddRaftPressure(nMemb, memb, springs, build);
    }

    // Raft nodes: the pressure as FZ, the mean over the elements that share the node.
    for (INT_PTR i = 0; i < m_arrNodeKey.GetSize(); ++i) {
        // Every listed node came from nodeSum with a count of at least 1, so the division is
        // defined. The beam path lists no nodes, so this loop then does nothing.
        const auto& sum = build.nodeSum[m_arrNodeKey[i]];
        T_REAC_D r;
        r.Initialize();
        r.FZ = sum.first / sum.second;
        m_mapReac.SetAt(m_arrNodeKey[i], r);
    }

    if (!build.run.bFound) {
        // Nothing found also drops the node records that were just stored.
        ClearBuiltData();
        return nothingFound();
    }
    m_dMaxValue = build.run.dMax;
    m_dMinValue = build.run.dMin;
    m_nMaxNode = build.run.nMaxKey;
    m_nMinNode = build.run.nMinKey;
    m_dLegendMax = m_dMaxValue;
    m_dLegendMin = m_dMinValue;
    pModel->m_nMaxKey = m_nMaxNode;
    pModel->m_nMinKey = m_nMinNode;
    // The governing value is the extreme of larger magnitude, with ties going to the maximum; for
    // example, max 6 and min -9 give -9.
    InitRContrAdjustFactor(std::fabs(m_dMaxValue) >= std::fabs(m_dMinValue) ? m_dMaxValue : m_dMinValue);
    StartScale(m_dMinValue, m_dMaxValue);
    if (m_nMembKind == MEMB_RAFT) {
        for (INT_PTR i = 0; i < m_arrNodeKey.GetSize(); ++i) {
            T_REAC_D r;
            GetReacData(m_arrNodeKey[i], r);
            m_pContourEngine->AddPecentRankMapData(CalcReacValue(m_nComponent, r), 1.0);
        }
    } else {
        for (INT_PTR i = 0; i < m_arrContrElem.GetSize(); ++i) {
            T_STRG_D rec;
            if (!m_mapBeamPress.Lookup(m_arrContrElem[i], rec)) continue;
            // Each beam element gives nine samples: the eight segment starts and the end of the
            // last segment. Each has weight 1/9, so an element weighs 1 in total, as a raft node
            // does.
            for (int k = 0; k < 8; ++k) m_pContourEngine->AddPecentRankMapData(rec.d[12 * k], 1.0 / 9.0);
            m_pContourEngine->AddPecentRankMapData(rec.d[12 * 7 + 6], 1.0 / 9.0);
        }
    }
    m_pContourEngine->FinishPecentRankMapData();
    m_bDataReady = 1;
    return 1;
}
