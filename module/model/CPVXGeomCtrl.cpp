/*
 * Builds element and member geometry for one result model from the document's current post
 * database. Plain elements and members go to the host's CGeomCtrl, which produces the flat shape
 * arrays. This module adds a key per face and, for an element, its member's vertical offset. Super
 * elements are set up on the host and then appended either one model element at a time or as a
 * single wire frame, moved by the deformation engine when it has data. A member's elements can
 * also be produced in chunks on helper threads, handed to the caller's callbacks and taken back in
 * member order.
 */
#include "module/model/CPVXGeomCtrl.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "module/engines/CDeformEngine.h"
#include "host/db/CDBDoc.h"
#include "host/grx/I_PVXCtrl.h"
#include "module/model/CPVXSElemCtrl.h"
#include "module/model/I_PVXModel.h"
#include "platform/afx/WorkCrew.h"

CPVXGeomCtrl::CPVXGeomCtrl(I_PVXModel* pModel)
    : m_pModel(nullptr), m_pDBDoc(nullptr), m_pMDBCtrl(nullptr) {
    // A null model is not stored, so later code that reads m_pModel must test for null.
    if (pModel) m_pModel = pModel;
    ConnectToPostDB();
}

CPVXGeomCtrl::~CPVXGeomCtrl() = default;

// Reads the static document pointer on every call, so calling this again rebinds the tables to
// whichever document and post database are current. m_pMDBCtrl must be set before PostDB() is
// called, because PostDB reads it. When there is no post database, all four tables are bound to
// null.
int CPVXGeomCtrl::ConnectToPostDB() {
    m_pDBDoc = CDBDoc::m_pDBDoc;
    m_pMDBCtrl = m_pDBDoc ? m_pDBDoc->GetMDBCtrl() : nullptr;
    CDataBase* pPost = PostDB();
    m_PNode.ConnectToDB(pPost);
    m_PElem.ConnectToDB(pPost);
    m_PMemb.ConnectToDB(pPost);
    m_PSemap.ConnectToDB(pPost);
    return pPost != nullptr;
}

// Asks the database control on every call instead of keeping a pointer, and gives null when there
// is no document.
CDataBase* CPVXGeomCtrl::PostDB() const { return m_pMDBCtrl ? m_pMDBCtrl->GetDBPost() : nullptr; }

int CPVXGeomCtrl::CalcPlaneLocalVector(UINT elemKey, double axes[3][3]) {
    if (!m_pDBDoc) return 0;
    // Gives 0 when there is no document. Otherwise the host computes the axes from the element's
    // nodes in the post database.
    return m_pDBDoc->GetGeomCtrl()->CalcPlaneLocalVector(PostDB(), elemKey, axes);
}

int CPVXGeomCtrl::CalcPlaneLocalVectorByType(int n, const double pts[][3], double axes[3][3]) {
    CGeomCtrl geom;
    // Each call uses its own temporary geometry controller, so this needs no bound document.
    return geom.CalcPlaneLocalVector(n, pts, axes);
}

int CPVXGeomCtrl::CalcFrameLocalVector(const double pi[3], const double pj[3], double beta, double axes[3][3]) {
    CGeomCtrl geom;
    return geom.CalcFrameLocalVector(pi, pj, beta, axes, 0);
}

BOOL CPVXGeomCtrl::IsVisibleFace(int n, const double pts[][3]) {
    // Retained OpenGL geometry is culled by the renderer itself.
    I_PVXCtrl* pCtrl = m_pModel ? m_pModel->m_pPVXCtrl : nullptr;
    // Both checks must pass. With no model or no control, the face is always tested on the host.
    if (pCtrl && pCtrl->IsGLRenderer() && pCtrl->IsXGRMode()) return TRUE;
    CGeomCtrl geom;
    return geom.IsVisibleFace(n, pts);
}

// Replaces the contents rather than appending. For example, nFaces 3 and key 57 give {57, 57, 57},
// and a negative nFaces gives an empty array.
void CPVXGeomCtrl::FillFaceKeys(CArray<UINT, UINT>* pFaceKeys, int nFaces, UINT key) {
    if (!pFaceKeys) return;
    pFaceKeys->SetSize(nFaces > 0 ? nFaces : 0);
    for (int i = 0; i < nFaces; ++i) pFaceKeys->SetAt(i, key);
}

int CPVXGeomCtrl::MakeShapeElementKeyed(UINT key, int cullOpt, int wirePlane, int deformed, int& nFaces,
                                        CArray<int, int>* pCounts, CArray<int, int>* pIndex,
                                        CArray<int, int>* pIndex2, CArray<double, double>* pCoords, int bShrink,
                                        double dShrink, CArray<T_DISP_D>* pEndDisp, CArray<UINT, UINT>* pNodeKeys,
                                        int bWireFrame, CArray<T_DISP_D>* pNodeDisp,
                                        CArray<UINT, UINT>* pFaceKeys) {
    // Reset first so that, without a document, the caller sees 0 faces and FillFaceKeys empties
    // pFaceKeys.
    nFaces = 0;
    if (m_pDBDoc)
        m_pDBDoc->GetGeomCtrl()->MakeShapeElement(PostDB(), key, cullOpt, wirePlane, deformed, nFaces, pCounts, pIndex,
                                                  pIndex2, pCoords, bShrink, dShrink, pEndDisp, pNodeKeys, bWireFrame,
                                                  pNodeDisp, 0);
    FillFaceKeys(pFaceKeys, nFaces, key);
    return 1;
}

int CPVXGeomCtrl::MakeElemShape(UINT key, int cullOpt, int wirePlane, int deformed, int& nFaces,
                                CArray<int, int>* pCounts, CArray<int, int>* pIndex, CArray<int, int>* pIndex2,
                                CArray<double, double>* pCoords, int bShrink, double dShrink,
                                CArray<T_DISP_D>* pEndDisp, CArray<UINT, UINT>* pNodeKeys, int bWireFrame,
                                CArray<T_DISP_D>* pNodeDisp, T_PELEM_D& elem, CArray<UINT, UINT>* pFaceKeys,
                                int bSkipSuper, int bHostNodeList) {
    nFaces = 0;
    // The super-element path is taken unless bSkipSuper is set. It clears and refills every output
    // itself.
    if (!bSkipSuper && CPVXSElemCtrl::IsSuperElem(elem))
        return MakeSuperElemShape(key, cullOpt, wirePlane, deformed, nFaces, pCounts, pIndex, pIndex2, pCoords,
                                  bShrink, dShrink, pEndDisp, pNodeKeys, bWireFrame, pNodeDisp, elem, pFaceKeys,
                                  bSkipSuper, bHostNodeList);

    if (m_pDBDoc) {
        CGeomCtrl* pGeom = m_pDBDoc->GetGeomCtrl();
        pGeom->MakeShapeElement(PostDB(), key, cullOpt, wirePlane, deformed, nFaces, pCounts, pIndex, pIndex2, pCoords,
                                bShrink, dShrink, pEndDisp, pNodeKeys, bWireFrame, pNodeDisp, 0);
        // The member's vertical offset applies to all its elements. Read in place: a copy of the
        // member record (with its element list) per element dominated large models.
        CDataBase* pDB = PostDB();
        const T_PMEMB_D* pMemb =
            pDB ? pDB->Table<DBT_PMEMB>().Find(m_PMemb.GetMembKeyByElemKey(key)) : nullptr;
        // The offset is added only when coordinates were requested and the element's member is
        // found in the member table.
        if (pCoords && pMemb) pGeom->makeAddZOffset(pDB, *pMemb, pCoords);
    }
    FillFaceKeys(pFaceKeys, nFaces, key);
    return 1;
}

int CPVXGeomCtrl::MakeMembShape(UINT key, int cullOpt, int wirePlane, int deformed, int& nFaces,
                                CArray<int, int>* pCounts, CArray<int, int>* pIndex, CArray<int, int>* pIndex2,
                                CArray<double, double>* pCoords, int bShrink, double dShrink,
                                CArray<T_DISP_D>* pEndDisp, CArray<UINT, UINT>* pNodeKeys, int bWireFrame,
                                CArray<T_DISP_D>* pNodeDisp, T_PMEMB_D& memb, CArray<UINT, UINT>* pFaceKeys,
                                int bSkipSuper, int bHostNodeList) {
    nFaces = 0;
    if (!bSkipSuper) {
        T_PELEM_D first;
        // Returns 0 without shaping anything when the member has no elements or its first element
        // is not in the table. Only the first element decides whether the whole member is treated
        // as super.
        if (memb.aElem.GetSize() == 0 || !m_PElem.Get(memb.aElem[0], first)) return 0;
        if (CPVXSElemCtrl::IsSuperElem(first))
            return MakeSuperMembShape(key, cullOpt, wirePlane, deformed, nFaces, pCounts, pIndex, pIndex2, pCoords,
                                      bShrink, dShrink, pEndDisp, pNodeKeys, bWireFrame, pNodeDisp, memb, pFaceKeys,
                                      bSkipSuper, bHostNodeList);
    }
    // With bSkipSuper set, even an empty member reaches the host builder.
    if (m_pDBDoc)
        m_pDBDoc->GetGeomCtrl()->MakeShapePMember(PostDB(), key, cullOpt, wirePlane, deformed, nFaces, pCounts, pIndex,
                                                  pIndex2, pCoords, bShrink, dShrink, pEndDisp, pNodeKeys, bWireFrame,
                                                  pNodeDisp, 0);
    FillFaceKeys(pFaceKeys, nFaces, key);
    return 1;
}

namespace {

// Elements per chunk of a member's elements, and the chunks that make helper threads worth it:
// for shapes, and for boxes, whose elements take so little that a raft of 100,000 plates is
// widened sooner by one thread than by eight.
constexpr size_t kChunk = 1024, kMinChunksShared = 4, kMinBoxChunksShared = 256;

// Gives 0 for a missing element and clamps the count to [0, PELEM_MAX_NODE]. The prefix pass and
// the workers both step through pNodeDisp by this same count, so each chunk's share lines up with
// its elements.
int ElementNodes(CDataBase* pDB, UINT elemKey) {
    const T_PELEM_D* e = pDB->Table<DBT_PELEM>().Find(elemKey);
    return e ? std::clamp(e->nNode, 0, PELEM_MAX_NODE) : 0;
}

}  // namespace

int CPVXGeomCtrl::ForEachMembElemShape(UINT key, int cullOpt, int wirePlane, int deformed, int bShrink,
                                       double dShrink, CArray<T_DISP_D>* pEndDisp, int bWireFrame,
                                       CArray<T_DISP_D>* pNodeDisp, const ShapeRuns& runs) {
    CDataBase* pDB = PostDB();
    const T_PMEMB_D* m = m_pDBDoc && pDB ? pDB->Table<DBT_PMEMB>().Find(key) : nullptr;
    // With no document or no such member, this returns 1 without calling begin.
    if (!m) return 1;
    // The elements in chunks, each made into arrays of its own (and prepared) by whichever thread
    // takes it first, and taken in order here.
    const size_t nElem = static_cast<size_t>(m->aElem.GetSize());
    // The chunk count is rounded up. For example, 5000 elements give (5000 + 1023) / 1024 = 5
    // chunks, with the last holding 904 elements.
    const size_t nChunks = (nElem + kChunk - 1) / kChunk;
    std::vector<INT_PTR> dispAt(nChunks, 0);  // each chunk's first record in pNodeDisp
    // Computed serially before any thread starts, so each chunk can find its slice of pNodeDisp on
    // its own. For example, if the first 1024 elements have 4 nodes each, chunk 1 starts at record
    // 4096. Without pNodeDisp every offset stays 0.
    if (pNodeDisp)
        for (size_t i = 0, at = 0; i < nElem; ++i) {
            if (i % kChunk == 0) dispAt[i / kChunk] = static_cast<INT_PTR>(at);
            at += static_cast<size_t>(ElementNodes(pDB, m->aElem[static_cast<INT_PTR>(i)]));
        }
    // Called before any chunk is made. nChunks is 0 for a member without elements.
    if (runs.begin) runs.begin(nChunks);
    const auto make = [&](size_t c, const std::atomic<bool>& stop) {
        // Kept by the thread from run to run and member to member: fresh pages cost a fault each.
        thread_local ElementShapes run;
        // The thread_local arrays still hold the previous chunk's shapes, so they must be emptied
        // here.
        run.Clear();
        CArray<T_DISP_D> elemDisp;
        INT_PTR at = dispAt[c];
        // The stop flag is checked before each element, so a stopped walk ends mid-chunk.
        for (size_t i = c * kChunk, end = std::min(nElem, i + kChunk); i < end && !stop.load(); ++i) {
            const UINT elemKey = m->aElem[static_cast<INT_PTR>(i)];
            CArray<T_DISP_D>* pDisp = CGeomCtrl::ElementNodeDisp(pNodeDisp, at, ElementNodes(pDB, elemKey), elemDisp);
            CGeomCtrl::AppendElementShape(pDB, elemKey, bShrink, dShrink, pEndDisp, bWireFrame, pDisp, run);
        }
        // A chunk cut short by stop is never prepared, so take only ever sees complete runs.
        if (!stop.load()) runs.prepare(c, run);
    };
    // The callbacks' result is mapped to 1 or 0.
    return ForChunks(nChunks, kMinChunksShared, make, runs.take) ? 1 : 0;
}

void CPVXGeomCtrl::WidenMembElemBox(UINT key, int bShrink, double dShrink, int bWireFrame, double lo[3],
                                    double hi[3]) {
    CDataBase* pDB = PostDB();
    const T_PMEMB_D* m = m_pDBDoc && pDB ? pDB->Table<DBT_PMEMB>().Find(key) : nullptr;
    // With no document or no such member, [lo, hi] is left as given.
    if (!m) return;
    CGeomCtrl* pGeom = m_pDBDoc->GetGeomCtrl();
    // Each chunk's box, widened from [lo, hi] as given; their union is the member's.
    const size_t nElem = static_cast<size_t>(m->aElem.GetSize());
    struct Box {
        double lo[3], hi[3];
    };
    // Each chunk has its own box, so worker threads never write to shared memory. The boxes are
    // merged only in the take callback below.
    std::vector<Box> boxes((nElem + kChunk - 1) / kChunk);
    const auto make = [&](size_t c, const std::atomic<bool>&) {
        Box& b = boxes[c];
        // Each box starts from the caller's bounds, so the merged union can only widen them.
        std::copy(lo, lo + 3, b.lo);
        std::copy(hi, hi + 3, b.hi);
        for (size_t i = c * kChunk, end = std::min(nElem, i + kChunk); i < end; ++i)
            pGeom->WidenElementBox(pDB, m->aElem[static_cast<INT_PTR>(i)], bShrink, dShrink, nullptr, bWireFrame, b.lo,
                                   b.hi);
    };
    // This take callback always returns true, so every chunk is merged and the result is ignored.
    ForChunks(boxes.size(), kMinBoxChunksShared, make, [&](size_t c) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], boxes[c].lo[a]);
            hi[a] = std::max(hi[a], boxes[c].hi[a]);
        }
        return true;
    });
}

namespace {

// The super-element builders append to the outputs, so these are emptied once before any append.
void ClearOutputs(int& nFaces, CArray<int, int>* pCounts, CArray<int, int>* pIndex, CArray<int, int>* pIndex2,
                  CArray<double, double>* pCoords, CArray<UINT, UINT>* pNodeKeys, CArray<UINT, UINT>* pFaceKeys) {
    nFaces = 0;
    if (pCounts) pCounts->RemoveAll();
    if (pIndex) pIndex->RemoveAll();
    if (pIndex2) pIndex2->RemoveAll();
    if (pCoords) pCoords->RemoveAll();
    if (pNodeKeys) pNodeKeys->RemoveAll();
    if (pFaceKeys) pFaceKeys->RemoveAll();
}

// One drawing displacement per node from the deformation engine.
void EngineDispForNodes(const CDeformEngine& engine, const CArray<UINT, UINT>& nodes, CArray<T_DISP_D>& disp) {
    disp.SetSize(nodes.GetSize());
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        // Each record is initialized before the engine writes to it, so a record starts from a
        // known state.
        disp[i].Initialize();
        engine.MakeDispD4Drawing(nodes[i], disp[i]);
    }
}

// Appends one host shape to the caller's arrays. Vertex offsets into the coordinates are moved
// past the coordinates already there, so the joined arrays stay consistent.
void AppendShape(int nPart, const CArray<int, int>& counts, const CArray<int, int>& index,
                 const CArray<int, int>& index2, const CArray<double, double>& coords,
                 const CArray<UINT, UINT>& nodeKeys, UINT faceKey, int& nFaces, CArray<int, int>* pCounts,
                 CArray<int, int>* pIndex, CArray<int, int>* pIndex2, CArray<double, double>* pCoords,
                 CArray<UINT, UINT>* pNodeKeys, CArray<UINT, UINT>* pFaceKeys) {
    // Taken before the coordinates are appended, so the new indices point past the existing
    // doubles. For example, with 12 doubles already present, indices 0 and 3 become 12 and 15. The
    // second index list is appended unshifted.
    const int base = pCoords ? static_cast<int>(pCoords->GetSize()) : 0;
    // A super element appends the shapes of all its parts: keep the appends amortised linear.
    if (pCounts) GrowInProportion(*pCounts, counts.GetSize());
    if (pIndex) GrowInProportion(*pIndex, index.GetSize());
    if (pIndex2) GrowInProportion(*pIndex2, index2.GetSize());
    if (pCoords) GrowInProportion(*pCoords, coords.GetSize());
    if (pNodeKeys) GrowInProportion(*pNodeKeys, nodeKeys.GetSize());
    if (pFaceKeys) GrowInProportion(*pFaceKeys, nPart);
    if (pCounts) pCounts->Append(counts);
    if (pIndex)
        for (INT_PTR i = 0; i < index.GetSize(); ++i) pIndex->Add(index[i] + base);
    if (pIndex2) pIndex2->Append(index2);
    if (pCoords) pCoords->Append(coords);
    if (pNodeKeys) pNodeKeys->Append(nodeKeys);
    if (pFaceKeys)
        for (int i = 0; i < nPart; ++i) pFaceKeys->Add(faceKey);
    nFaces += nPart;
}

}  // namespace

int CPVXGeomCtrl::AppendSuperFaces(UINT elemKey, int cullOpt, int bDeformed, int& nFaces, CArray<int, int>* pCounts,
                                   CArray<int, int>* pIndex, CArray<int, int>* pIndex2,
                                   CArray<double, double>* pCoords, CArray<T_DISP_D>* pEndDisp,
                                   CArray<UINT, UINT>* pNodeKeys, int bWireFrame, CArray<T_DISP_D>* pNodeDisp,
                                   CArray<UINT, UINT>* pFaceKeys, int bHostNodeList) {
    if (!m_pDBDoc) return 0;
    CGeomCtrl* pGeom = m_pDBDoc->GetGeomCtrl();
    CPVXSElemCtrl se(PostDB());
    CArray<int, int> counts, index, index2;
    CArray<double, double> coords;
    CArray<UINT, UINT> nodeKeys;
    int nPart = 0;

    // The engine is used only once its data is ready. Otherwise pEngine stays null.
    const CDeformEngine* pEngine = m_pModel && m_pModel->m_pDeformEngine && m_pModel->m_pDeformEngine->m_bDataReady
                                       ? m_pModel->m_pDeformEngine
                                       : nullptr;
    // Solid faces are built when culling is off or wire frame is off, but never when the host node
    // list is requested.
    if ((cullOpt == 0 || bWireFrame == 0) && !bHostNodeList) {
        // Solid faces, one model element of the super element at a time; on the deformed shape
        // each with the drawing displacements of its own nodes.
        CArray<UINT, UINT> modelKeys;
        se.GetModelElemKeys(elemKey, modelKeys);
        CArray<T_DISP_D> elemDisp;
        for (INT_PTR i = 0; i < modelKeys.GetSize(); ++i) {
            nPart = 0;
            CArray<T_DISP_D>* pDisp = pNodeDisp;
            T_PELEM_D modelElem;
            // Engine displacements are computed only when the shape is deformed, the engine has
            // data, and the model element is found. Otherwise the caller's pNodeDisp is passed on
            // unchanged.
            if (bDeformed && pEngine && m_PElem.Get(modelKeys[i], modelElem)) {
                CArray<UINT, UINT> nodes;
                for (int k = 0; k < modelElem.nNode && k < PELEM_MAX_NODE; ++k) nodes.Add(modelElem.node[k]);
                EngineDispForNodes(*pEngine, nodes, elemDisp);
                pDisp = &elemDisp;
            }
            // The scratch arrays are reused on every iteration and filled as outputs by the host
            // call.
            pGeom->GetSuperElementShape(modelKeys[i], nPart, &counts, &index, &index2, &coords, pDisp, &nodeKeys, 0);
            // Faces here are keyed by the model element, not by the super element.
            AppendShape(nPart, counts, index, index2, coords, nodeKeys, modelKeys[i], nFaces, pCounts, pIndex, pIndex2,
                        pCoords, pNodeKeys, pFaceKeys);
        }
        return 1;
    }

    // Wire frame of the whole super element; on the deformed shape every node of its list is
    // moved by the deformation engine's drawing displacement (or, while the engine has no data,
    // by the caller's displacements when there is one per listed node).
    const int nStyle = bHostNodeList ? 0 : (m_pModel && m_pModel->m_pDispOpt ? m_pModel->m_pDispOpt->m_nRenderStyle : 0);
    const CArray<UINT, UINT>* pList = nullptr;
    CArray<UINT, UINT> nodeList;
    CArray<T_DISP_D> engineDisp;
    const CArray<T_DISP_D>* pDisp = nullptr;
    // A node list is gathered only when some displacement is wanted and the model has an engine
    // object, even if its data is not ready.
    if ((bDeformed || pNodeDisp || pEndDisp) && m_pModel && m_pModel->m_pDeformEngine) {
        if (bHostNodeList)
            pGeom->GetSuperElementWireFramePNodeList(nodeList);
        else
            se.GetSuperElemNodeList(elemKey, nodeList);
        if (pEngine) {
            EngineDispForNodes(*pEngine, nodeList, engineDisp);
            pDisp = &engineDisp;
        } else if (pNodeDisp && pNodeDisp->GetSize() == nodeList.GetSize()) {
            pDisp = pNodeDisp;
        }
        // The list is passed only together with displacements. Without them the host draws the
        // wire frame unmoved.
        if (pDisp) pList = &nodeList;
    }
    pGeom->GetSuperElementWireFrameShape(nPart, &counts, &index, &index2, &coords, pList, pDisp, &nodeKeys, nStyle);
    // All wire-frame faces share the super element's key.
    AppendShape(nPart, counts, index, index2, coords, nodeKeys, elemKey, nFaces, pCounts, pIndex, pIndex2, pCoords,
                pNodeKeys, pFaceKeys);
    return 1;
}

int CPVXGeomCtrl::MakeSuperElemShape(UINT key, int cullOpt, int wirePlane, int deformed, int& nFaces,
                                     CArray<int, int>* pCounts, CArray<int, int>* pIndex, CArray<int, int>* pIndex2,
                                     CArray<double, double>* pCoords, int bShrink, double dShrink,
                                     CArray<T_DISP_D>* pEndDisp, CArray<UINT, UINT>* pNodeKeys, int bWireFrame,
                                     CArray<T_DISP_D>* pNodeDisp, T_PELEM_D& elem, CArray<UINT, UINT>* pFaceKeys,
                                     int bSkipSuper, int bHostNodeList) {
    // Cleared even when there is no document, so the caller gets empty outputs and a return value
    // of 1.
    ClearOutputs(nFaces, pCounts, pIndex, pIndex2, pCoords, pNodeKeys, pFaceKeys);
    if (!m_pDBDoc) return 1;
    // The host's super-element state must be set before AppendSuperFaces reads it back.
    m_pDBDoc->GetGeomCtrl()->SetSuperElementShapeDirect(PostDB(), key, cullOpt, bShrink, dShrink);
    AppendSuperFaces(key, cullOpt, deformed, nFaces, pCounts, pIndex, pIndex2, pCoords, pEndDisp, pNodeKeys, bWireFrame,
                     pNodeDisp, pFaceKeys, bHostNodeList);
    return 1;
}

int CPVXGeomCtrl::MakeSuperMembShape(UINT key, int cullOpt, int wirePlane, int deformed, int& nFaces,
                                     CArray<int, int>* pCounts, CArray<int, int>* pIndex, CArray<int, int>* pIndex2,
                                     CArray<double, double>* pCoords, int bShrink, double dShrink,
                                     CArray<T_DISP_D>* pEndDisp, CArray<UINT, UINT>* pNodeKeys, int bWireFrame,
                                     CArray<T_DISP_D>* pNodeDisp, T_PMEMB_D& memb, CArray<UINT, UINT>* pFaceKeys,
                                     int bSkipSuper, int bHostNodeList) {
    ClearOutputs(nFaces, pCounts, pIndex, pIndex2, pCoords, pNodeKeys, pFaceKeys);
    T_PELEM_D first;
    first.Initialize();
    // Returns 0 only when the member has elements and its first one is missing. An empty member
    // keeps the initialized record and takes the plain path below.
    if (memb.aElem.GetSize() > 0 && !m_PElem.Get(memb.aElem[0], first)) return 0;

    // The member is shaped as super only when its first element is a super element and has an
    // entry in the super-element map.
    const bool super = memb.aElem.GetSize() > 0 && CPVXSElemCtrl::IsSuperElem(first) && m_PSemap.Exist(memb.aElem[0]);
    if (!super || !m_pDBDoc) {
        if (m_pDBDoc)
            m_pDBDoc->GetGeomCtrl()->MakeShapePMember(PostDB(), key, cullOpt, wirePlane, deformed, nFaces, pCounts,
                                                      pIndex, pIndex2, pCoords, bShrink, dShrink, pEndDisp, pNodeKeys,
                                                      bWireFrame, pNodeDisp, 0);
        FillFaceKeys(pFaceKeys, nFaces, key);
        return 1;
    }
    CGeomCtrl* pGeom = m_pDBDoc->GetGeomCtrl();
    // Set once for the member. Then each element is set up and appended in turn, so the outputs
    // accumulate across elements after the single clear above.
    pGeom->SetSuperPMemberShape(PostDB(), key, cullOpt, bShrink, dShrink);
    for (INT_PTR i = 0; i < memb.aElem.GetSize(); ++i) {
        // Each element of the member is shaped as its own super element.
        pGeom->SetSuperElementShapeDirect(PostDB(), memb.aElem[i], cullOpt, bShrink, dShrink);
        AppendSuperFaces(memb.aElem[i], cullOpt, deformed, nFaces, pCounts, pIndex, pIndex2, pCoords, pEndDisp, pNodeKeys,
                         bWireFrame, pNodeDisp, pFaceKeys, bHostNodeList);
    }
    return 1;
}
