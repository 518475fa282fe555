/*
 * Runs the post-processing model's lifetime and the state it shares with the result bar. The
 * constructor allocates the model's controls, display record and buffers, counts it, lists it
 * among the live models and makes it current. The destructor undoes each of these steps and hands
 * "current" to the newest model still alive. InitPVXModel puts the model back into its no-result
 * state. HandlePVXBar reads the bar's mode and either takes over the bar's engines
 * (ImportBarEngines) or reinitialises the model's own engines through UpdateEngines. GetPVXType
 * then decides which picking tree (original or deformed) RebuildQTree and RebuildQuadTree build.
 */
#include "module/model/I_PVXModel.h"

#include <algorithm>
#include <new>
#include <vector>

#include "module/designdata/CFigureDesignData.h"
#include "module/bars/CPVXBarContainerBase.h"
#include "module/engines/CBeamDiagram_PVX.h"
#include "module/engines/CDeformEngine.h"
#include "module/engines/CPVXCutLineDetDlg.h"
#include "module/engines/CReactionEngine.h"
#include "module/engines/CStressEngine.h"
#include "module/figures/CPVXFigure.h"
#include "module/force/CForceEngine.h"
#include "module/graphs/CGraphWnd.h"
#include "module/graphs/CPVXMultiGraphView.h"
#include "host/base/I_MainFrameBase.h"
#include "host/base/I_ModelBase.h"
#include "host/db/CDBDoc.h"
#include "host/grx/I_PVXCtrl.h"
#include "module/model/CPVXDrawFuncArray.h"
#include "module/model/PVXDataCtrls.h"
#include "module/model/PVXModes.h"
#include "module/resources/PVXResourceIds.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/uidefs.h"

// The current model: each constructor sets it to the new model, and the destructor moves it to the
// newest survivor when the dying model held it.
I_PVXModel* I_PVXModel::m_pMyself = nullptr;
// Count of models alive; the destruction that brings it to zero also closes the figure and design
// trees and deletes the cutting-line dialog.
int I_PVXModel::nNumOfPVXModel = 0;
// One dialog shared by every model, deleted only by the last model's destructor.
CPVXCutLineDetDlg* I_PVXModel::m_pCutLineDetDlg = nullptr;
CGraphWnd I_PVXModel::m_TFuncWnd;
int I_PVXModel::m_bShowMesh = 0;

namespace {

// Every live model, oldest first: the current model falls back to the newest survivor. A model
// held by a static of the program may die at exit after the list: the list is then gone (null),
// told by a flag that needs no destructor.
bool g_bLiveModelsGone = false;
// Its destructor raises the flag, so every later LiveModels call returns null instead of a
// destroyed vector; the flag is a plain bool, which still reads correctly after the list is gone.
struct LiveModelList {
    std::vector<I_PVXModel*> models;
    ~LiveModelList() { g_bLiveModelsGone = true; }
};
// A function-local static is built on the first call, so a model constructed from another file's
// static initialiser still finds a list.
std::vector<I_PVXModel*>* LiveModels() {
    static LiveModelList s_list;
    return g_bLiveModelsGone ? nullptr : &s_list.models;
}

// Result ids of the bar pages and the display mode each page shows, in page order.
struct ResultPage {
    int nResultId;
    int nDisplayMode;
};
// Lookups take the first matching entry. A result id maps to its page's mode, but the reverse
// lookup in GetBarResultId returns the first page of a mode: kReaction yields kReacPile, never
// kReacReverse, unless the bar's own id decides.
constexpr ResultPage kResultPages[] = {
    {PVXResult::kReacPile, PVXMode::kReaction},
    {PVXResult::kReacContour, PVXMode::kReactionContour},
    {PVXResult::kReacReverse, PVXMode::kReaction},
    {PVXResult::kDeform, PVXMode::kDeformedShape},
    {PVXResult::kSettlement, PVXMode::kSettlement},
    {PVXResult::kModeShape, PVXMode::kModeShape},
    {PVXResult::kDispContour, PVXMode::kDispContour},
    {PVXResult::kNodeDisp, PVXMode::kNodeDisp},
    {PVXResult::kBeamForce, PVXMode::kFrameForceContour},
    {PVXResult::kBeamDiagram, PVXMode::kFrameForceDiagram},
    {PVXResult::kSlabForce, PVXMode::kSlabForce},
    {PVXResult::kSlabForceBeam, PVXMode::kSlabForceBeam},
    {PVXResult::kWallForce, PVXMode::kWallForceContour},
    {PVXResult::kWallDiagram, PVXMode::kWallForceDiagram},
    {PVXResult::kPlateForce, PVXMode::kPlateForce},
    {PVXResult::kPlateStress, PVXMode::kPlateStress},
    {PVXResult::kSlabWall, PVXMode::kSlabWall},
    {PVXResult::kSlabStrip, PVXMode::kSlabStrip},
    {PVXResult::kStoryShear, PVXMode::kStoryShearRatio},
    {PVXResult::kSlabRebar, PVXMode::kSlabRebar},
};

// The bars' editing engine, when it is of the kind the bar display mode needs.
template <class T>
T* BarEngineOfKind() {
    // Null both when the bar has no engine and when its engine is of another kind, because
    // dynamic_cast on a pointer yields null.
    return dynamic_cast<T*>(CPVXBarContainerBase::m_pCurrentEngine);
}

// Empties and deletes every owned item of an array of pointers, then empties the array.
template <class TList, class Empty>
void DeleteOwnedItems(TList* pList, Empty empty) {
    // A null list is ignored. Null items skip the empty step, and deleting them does nothing; the
    // array is emptied last, so it holds no dangling pointers.
    if (!pList) return;
    for (INT_PTR i = 0; i < pList->GetSize(); ++i) {
        auto* p = pList->GetAt(i);
        if (p) empty(*p);
        delete p;
    }
    pList->SetSize(0);
}

}  // namespace

// ---- construction and destruction ------------------------------------------------------------

I_PVXModel::I_PVXModel()
    : m_pPostCtrl(nullptr),
      m_pAttrCtrl(nullptr),
      m_pGeomCtrl(nullptr),
      m_pDeformEngine(nullptr),
      m_pForceEngine(nullptr),
      m_pReactionEngine(nullptr),
      m_pStressEngine(nullptr),
      m_pPVXCtrl(nullptr),
      m_pView(nullptr),
      m_pDBDoc(nullptr),
      m_pMDBCtrl(nullptr),
      m_pFigure(nullptr),
      m_pDrawFuncArray(nullptr),
      m_pBeamDiagram(nullptr),
      m_bOriginalRegistered(0),
      m_bDeformedRegistered(0),
      m_nObjectIDFirst(0),
      m_nObjectIDLast(0),
      m_nNodeIDFirst(0),
      m_nNodeIDLast(0),
      m_bActivated(0),
      m_bApplyOnOK(0),
      m_bRedrawRequested(0),
      m_bInvalidated(0),
      m_bStillPictureDue(0),
      m_bInitializing(0),
      m_bContour(0),
      m_bModeShape(0),
      m_bModeShapeContour(0),
      m_bRebuildMBR(0),
      m_bAnimation(0),
      m_bGradient(0),
      m_bExternalDevice(0),
      m_bSecondTarget(0),
      m_bFirstRender(0),
      m_bContourAnnot(0),
      m_bFigureMode(0),
      m_bFigurePanel(0),
      m_b2DDiagram(0),
      m_bFaceFill(0),
      m_bResultDrawing(0),
      m_bExportMetafile(0),
      m_bRendering(0),
      m_bAmplitudeOff(0),
      m_bCForcList(0),
      m_bDeformedShape(0),
      m_bExponent(0),
      m_nDispDecimals(3),
      m_nForceDecimals(3),
      m_nMomentDecimals(3),
      m_bDeformedHeld(0),
      m_nDisplayMode(PVXMode::kNone),
      m_nBarDisplayMode(PVXMode::kNone),
      m_bResultDataReady(0),
      m_bLoadSelected(0),
      m_bResultPresent(0),
      m_nLoadType(1),
      m_nLoadStep(0),
      m_nLoadKey(1),
      m_nStorySelect(0),
      m_nTHCaseKey(0),
      m_nCurEigenMode(1),
      m_nMaxKey(1),
      m_nMinKey(1),
      m_pDispOpt(nullptr),
      m_pTHRD(nullptr),
      m_Preference{},
      m_pMultiGraphView(nullptr),
      m_dAnnotSize(0.25),
      m_nAnnotCellWidth(0),
      m_nAnnotCellHeight(0),
      m_tLast(std::chrono::steady_clock::now()),
      m_tStart(m_tLast),
      m_nPenFactor(1),
      m_bTestSwitch1(0),
      m_bTestSwitch2(0) {
    // The graph maps get a hash size of 17 without allocating their tables yet (bAllocNow FALSE).
    m_PLCom.Initialize();
    m_mapLeftGraph.InitHashTable(17, FALSE);
    m_mapRightGraph.InitHashTable(17, FALSE);

    // Allocations use nothrow, so a failed one leaves a null pointer; m_pDispOpt is checked for
    // null wherever it is used in this file.
    m_pDispOpt = new (std::nothrow) T_PVX_DOPT_D;

    // The newest model becomes current; the live list keeps the order of construction that the
    // destructor's fallback relies on.
    m_pMyself = this;
    // During exit teardown the list may already be gone; the model is then counted but not listed.
    if (std::vector<I_PVXModel*>* live = LiveModels()) live->push_back(this);
    ++nNumOfPVXModel;

    m_pPostCtrl = new (std::nothrow) CPVXPostCtrl;
    m_pAttrCtrl = new (std::nothrow) CPVXAttrCtrl;
    // The geometry control is given this model; the destructor deletes all three controls.
    m_pGeomCtrl = new (std::nothrow) CPVXGeomCtrl(this);

    m_pDBDoc = CDBDoc::m_pDBDoc;
    // The document is captured as it stands at construction; GetDBDoc prefers the global one
    // whenever it is set.
    m_pMDBCtrl = m_pDBDoc ? m_pDBDoc->GetMDBCtrl() : nullptr;

    m_pTHRD = new (std::nothrow) T_PVX_THRD_D;

    // Runs once the display record and the controls exist, since it resets that record in place.
    InitPVXModel();

    m_pDrawFuncArray = new (std::nothrow) CPVXDrawFuncArray;
    // The constructor starts the rendering style at 0; later InitPVXModel calls carry whatever
    // value is then stored.
    if (m_pDispOpt) m_pDispOpt->m_nRenderStyle = 0;

    m_pFigure = new (std::nothrow) CPVXFigure;
    m_pMultiGraphView = nullptr;
}

// Teardown runs in the reverse order of construction: links out, key arrays, display record,
// controls, engines, buffers, then the shared counters and the current pointer.
I_PVXModel::~I_PVXModel() {
    // The control must not call back a model that is going away.
    if (m_pPVXCtrl && m_pPVXCtrl->GetI_PVXModel() == this) m_pPVXCtrl->SetI_PVXModel(nullptr);
    m_pPVXCtrl = nullptr;

    // Clears every key and flag array and the range model before anything they refer to is
    // deleted.
    ResetAllNodeElemK();

    // The legend engine outlives the display options; it must not read them any more.
    m_LegendEngine.m_pModel = nullptr;
    delete m_pDispOpt;
    m_pDispOpt = nullptr;

    delete m_pPostCtrl;
    m_pPostCtrl = nullptr;
    delete m_pAttrCtrl;
    m_pAttrCtrl = nullptr;
    delete m_pGeomCtrl;
    m_pGeomCtrl = nullptr;

    // Deletes the four engines and the design data and nulls each pointer, so the beam diagram is
    // deleted with no engine left behind.
    ResetEngines();
    delete m_pBeamDiagram;
    m_pBeamDiagram = nullptr;

    delete m_pTHRD;
    m_pTHRD = nullptr;
    // The functors are cleared before their array is deleted.
    if (m_pDrawFuncArray) m_pDrawFuncArray->ClearFunctors();
    delete m_pDrawFuncArray;
    m_pDrawFuncArray = nullptr;
    delete m_pFigure;
    m_pFigure = nullptr;

    // The graph view keeps a pointer back to this model; it is cleared so the view cannot reach a
    // deleted model.
    if (m_pMultiGraphView) m_pMultiGraphView->SetPointer(nullptr);
    m_pMultiGraphView = nullptr;

    --nNumOfPVXModel;
    FreeGraphMap(m_mapLeftGraph);
    FreeGraphMap(m_mapRightGraph);

    // The <= 0 test also clamps a counter that has gone negative back to zero.
    if (nNumOfPVXModel <= 0) {
        nNumOfPVXModel = 0;
        I_MainFrameBase::CloseFigureTree();
        I_MainFrameBase::CloseDesignTree();
        // The cutting-line dialog serves every result view: only the last model deletes it.
        delete m_pCutLineDetDlg;
        m_pCutLineDetDlg = nullptr;
    }

    // The current model is the newest one still alive.
    std::vector<I_PVXModel*>* live = LiveModels();
    // Erase-remove drops every entry for this model, duplicates included.
    if (live) live->erase(std::remove(live->begin(), live->end(), this), live->end());
    // Models A, B and C are built in that order, so C is current; destroying C makes B current,
    // and destroying A while B is current leaves B current. An empty or vanished list leaves no
    // current model.
    if (m_pMyself == this) m_pMyself = !live || live->empty() ? nullptr : live->back();
    // The animation engine outlives the model as a member object; clearing its pointer keeps it
    // from reading a dying model.
    m_AnimationEngine.m_pModel = nullptr;
}

void I_PVXModel::FreeGraphMap(PVXGraphSeriesMap& map) { FreePVXGraphSeriesMap(map); }

// Called from the constructor and again whenever the model is reset to show no result.
void I_PVXModel::InitPVXModel() {
    // The engines belong to the model: a model put back into its "no result" state deletes them.
    ResetEngines();
    // Both member engines are pointed at this model here, and the destructor clears them again.
    m_AnimationEngine.m_pModel = this;
    m_LegendEngine.m_pModel = this;

    if (m_pDispOpt) {
        // The record's own defaults, then the per-view initial values. The rendering style
        // belongs to the view's test command and survives.
        int nRenderStyle = m_pDispOpt->m_nRenderStyle;
        *m_pDispOpt = T_PVX_DOPT_D();
        T_PVX_DOPT_D& o = *m_pDispOpt;
        o.m_nRenderStyle = nRenderStyle;
        o.m_bWireFrame = 1;
        o.m_bLineCulling = 0;
        o.m_bPlaneCulling = 0;
        o.m_nBarResultOpt = 0;
        o.m_bUndeformedWireFrame = 1;
        o.m_bUndeformedLineCulling = 0;
        o.m_bUndeformedPlaneCulling = 0;
        o.m_bShrink = 0;
        o.m_bShading = 1;
        o.m_bSpecular = 0;
        o.m_Legend.m_nLegendWidth = 20;
        o.m_Legend.m_bShowLegend = 1;
        o.m_Number.m_dNumberFactor = 1.0;
        o.m_Number.m_nNumberAngle = 0;
        o.m_Number.m_nDecimals = 0;
        o.m_Number.m_nNumberOpt1 = 1;
        o.m_Number.m_bFixedNumberAngle = 0;
        o.m_Number.m_bExponent = 0;
        o.m_Number.m_nNumberOpt2 = 0;
        o.m_Number.m_bShowNumbers = 0;
        o.m_Number.m_nReactionNumberOpt = 0;
        o.m_Number.m_bNumberOpaque = 0;
        o.m_nPrintColorMode = 1;
    }

    // Unlike most flags, the mode-shape, apply-on-OK, redraw-requested and first-render flags
    // start at 1; the load key and eigenmode start at 1 and the load type at 1.
    m_bActivated = 0;
    m_bInitializing = 0;
    m_nDisplayMode = PVXMode::kNone;
    m_nBarDisplayMode = PVXMode::kNone;
    m_bLoadSelected = 0;
    m_bResultDataReady = 0;
    m_bResultPresent = 0;
    m_nLoadType = 1;
    m_nLoadStep = 0;
    m_nLoadKey = 1;
    m_bExternalDevice = 0;
    m_bSecondTarget = 0;
    m_bAnimation = 0;
    m_bContour = 0;
    m_bModeShape = 1;
    m_bModeShapeContour = 0;
    m_bRebuildMBR = 0;
    m_bGradient = 0;
    m_bApplyOnOK = 1;
    m_bRedrawRequested = 1;
    m_bInvalidated = 0;
    m_bFirstRender = 1;
    m_bContourAnnot = 0;
    m_dAnnotSize = 0.25;
    m_nPenFactor = 1;
    m_bOriginalRegistered = 0;
    m_bDeformedRegistered = 0;
    m_bTestSwitch1 = 0;
    m_bTestSwitch2 = 0;
    m_bFigureMode = 0;
    m_bFigurePanel = 0;
    m_bCForcList = 0;
    m_bDeformedShape = 0;
    m_bExponent = 0;
    m_bDeformedHeld = 0;
    m_nCurEigenMode = 1;
    m_nMaxKey = 1;
    m_nMinKey = 1;

    // Colours come first, then the display options derived from the record, then the legend
    // colours; the last call restarts the elapsed-time clock.
    InitColor();
    UpdateDisplayOptions();
    m_LegendEngine.InitColor();
    SaveCurrentTime();
}

// A null control leaves the model unlinked; a non-null one is linked both ways.
void I_PVXModel::Link_I_RDXModel(I_PVXCtrl* pCtrl) {
    m_pPVXCtrl = pCtrl;
    if (!pCtrl) return;
    pCtrl->SetI_PVXModel(this);
    // The id ranges are the control's for good; knowing them at once lets the picking tree be
    // rebuilt before the first mode change.
    pCtrl->GetObjectIDRange(m_nObjectIDFirst, m_nObjectIDLast);
    // The id ranges fix the base ids that RE_GetNode_ElemTypeByCDBDocSelection shifts by one for
    // deformed pictures.
    pCtrl->GetNodeIDRange(m_nNodeIDFirst, m_nNodeIDLast);
}

// Falls back to the document captured at construction when the global pointer is null.
CDBDoc* I_PVXModel::GetDBDoc() const { return CDBDoc::m_pDBDoc ? CDBDoc::m_pDBDoc : m_pDBDoc; }

// ---- engines and the bars ----------------------------------------------------------------------

void I_PVXModel::ResetEngines() {
    // Each pointer is nulled after deletion, so repeated calls (from the destructor and from every
    // InitPVXModel) delete nothing twice.
    delete m_pDeformEngine;
    m_pDeformEngine = nullptr;
    delete m_pForceEngine;
    m_pForceEngine = nullptr;
    delete m_pReactionEngine;
    m_pReactionEngine = nullptr;
    delete m_pStressEngine;
    m_pStressEngine = nullptr;
    delete m_pDesignData;
    m_pDesignData = nullptr;
}

// The deformation engine is initialised first because the other three engines initialise from it;
// nMode -1 is passed when the bar already shows the model's mode.
void I_PVXModel::UpdateEngines(int nMode) {
    if (m_pDeformEngine) m_pDeformEngine->InitEngine();
    if (m_pForceEngine) m_pForceEngine->InitEngine(m_pDeformEngine, nMode);
    if (m_pReactionEngine) m_pReactionEngine->InitEngine(m_pDeformEngine, nMode);
    if (m_pStressEngine) m_pStressEngine->InitEngine(m_pDeformEngine, nMode);
    if (m_pDesignData) m_pDesignData->InitFigureDesignData();
}

// Returns 1 when the picking tree must be rebuilt (deformation, force and stress) and 0 otherwise
// (reactions, mode shapes, no engine kind).
int I_PVXModel::ImportBarEngines() {
    // Read before the mode-shape return, although only the engine-kind branches use it.
    CDeformEngine* pBarDeform = CPVXBarContainerBase::m_pDeformEngine;
    // Mode shapes are taken over with the deformation engine and need no picking-tree rebuild.
    if (m_nBarDisplayMode == PVXMode::kModeShape) return 0;
    // For each engine kind, a bar engine of that kind is initialised against the bar's deformation
    // engine and imported into the model's engine; without one, the model's own engine is
    // initialised against the model's deformation engine.
    switch (PVXMode::EngineOf(m_nBarDisplayMode)) {
    case PVXMode::Engine::kReaction:
        if (CReactionEngine* pBar = BarEngineOfKind<CReactionEngine>()) {
            pBar->InitEngine(pBarDeform, -1);
            if (m_pReactionEngine) m_pReactionEngine->ImportEngine(pBar);
        } else if (m_pReactionEngine) {
            m_pReactionEngine->InitEngine(m_pDeformEngine, -1);
        }
        return 0;  // reactions need no picking-tree rebuild
    case PVXMode::Engine::kDeform:
        // The deformation was already imported by HandlePVXBar; only the rebuild is signalled.
        return 1;
    case PVXMode::Engine::kForce:
        if (CForceEngine* pBar = BarEngineOfKind<CForceEngine>()) {
            pBar->InitEngine(pBarDeform, -1);
            if (m_pForceEngine) m_pForceEngine->ImportEngine(pBar);
        } else if (m_pForceEngine) {
            m_pForceEngine->InitEngine(m_pDeformEngine, -1);
        }
        return 1;
    case PVXMode::Engine::kStress:
        if (CStressEngine* pBar = BarEngineOfKind<CStressEngine>()) {
            pBar->InitEngine(pBarDeform, -1);
            if (m_pStressEngine) m_pStressEngine->ImportEngine(pBar);
        } else if (m_pStressEngine) {
            m_pStressEngine->InitEngine(m_pDeformEngine, -1);
        }
        return 1;
    case PVXMode::Engine::kNone:
        return 0;
    }
    return 0;
}

// Two paths: when the bar is alive, not being removed, on this view and showing this model's mode,
// the bar's engines are taken over; otherwise the model's engines are reinitialised.
void I_PVXModel::HandlePVXBar(int bKeepDeformed) {
    m_nBarDisplayMode = CPVXBarContainerBase::m_nCurrentMode;
    CPVXBarContainerBase* pBar = CPVXBarContainerBase::m_pMyself;
    if (CPVXBarContainerBase::m_bIsPVXBarAlive && !CPVXBarContainerBase::m_bRemove && pBar &&
        pBar->m_pView == m_pView && m_nBarDisplayMode == m_nDisplayMode) {
        m_bLoadSelected = 1;
        // With the load marked as selected, SelectLoad sets m_bResultDataReady only when the host
        // accepts the selection.
        SelectLoad();
        if (CDeformEngine* pBarDeform = CPVXBarContainerBase::m_pDeformEngine) {
            pBarDeform->InitEngine();
            if (m_pDeformEngine) m_pDeformEngine->ImportEngine(pBarDeform);
        } else if (m_pDeformEngine) {
            m_pDeformEngine->InitEngine();
        }
        // The import's result decides whether the picking tree is rebuilt; it is rebuilt only when
        // the bar asks (m_bRebuildMBR) and a deformation engine exists.
        if (!ImportBarEngines()) return;
        if (m_pDeformEngine && pBar->m_bRebuildMBR) {
            if (m_pPVXCtrl) m_pPVXCtrl->UpdateAllWcsVcsMBR();
            RebuildQTree();
        }
        return;
    }

    if (m_nBarDisplayMode != m_nDisplayMode) {
        CDeformEngine* pDeform = m_pDeformEngine;
        // While the engines update for the model's own mode, bKeepDeformed forces the deformation
        // engine to keep its deformed state, and the saved value is put back afterwards.
        int nSaved = pDeform ? pDeform->m_bKeepDeformed : 0;
        if (bKeepDeformed && pDeform) pDeform->m_bKeepDeformed = 1;
        UpdateEngines(m_nDisplayMode);
        // The update may not replace the engine, but stay safe if it did.
        if (bKeepDeformed && pDeform && pDeform == m_pDeformEngine) pDeform->m_bKeepDeformed = nSaved;
    } else {
        // Same mode but no usable bar: the engines are refreshed in place, and the model's own
        // m_bRebuildMBR decides the rebuild.
        UpdateEngines(-1);
        if (m_bRebuildMBR) {
            if (m_pPVXCtrl) m_pPVXCtrl->UpdateAllWcsVcsMBR();
            RebuildQTree();
        }
    }
}

// The ready flag is cleared first, so any early return or failed selection leaves no result data
// ready.
void I_PVXModel::SelectLoad() {
    m_bResultDataReady = 0;
    if (!m_bLoadSelected) return;
    CDBDoc* pDoc = GetDBDoc();
    if (!pDoc) return;
    CPostCtrl* pPost = pDoc->GetPostCtrl();
    // A mode shape counts when it is shown through the bar, through the model's mode, or through
    // either figure mode-shape mode.
    if (IsModeShapeShown() || m_nBarDisplayMode == PVXMode::kFigModeShape || m_nDisplayMode == PVXMode::kFigModeShape) {
        // Mode shapes: the load key is the mode number. A mode the host does not have is not
        // a selection.
        if (pPost->SelectMode(static_cast<int>(m_nLoadKey), 0)) m_bResultDataReady = 1;
        return;
    }
    // Builds the load combination into m_PLCom from the load type and key; a non-zero load step
    // selects it with 1 instead of 0.
    if (!pPost->MakeLoadComb(m_nLoadType, m_nLoadKey, m_PLCom)) return;
    if (pPost->SelectLoadComb(m_PLCom, m_nLoadStep != 0 ? 1 : 0, 0)) m_bResultDataReady = 1;
}

// The bar's mode wins whenever it is not kNone; the bar's result id counts as well when it maps to
// a mode-shape page.
int I_PVXModel::IsModeShapeShown() const {
    const int mode = CPVXBarContainerBase::m_nCurrentMode != PVXMode::kNone ? CPVXBarContainerBase::m_nCurrentMode
                                                                            : m_nDisplayMode;
    return mode == PVXMode::kModeShape || GetDisplayModeOfResultId(GetBarResultId()) == PVXMode::kModeShape ? 1 : 0;
}

// A linear scan of the page table; an id that is not listed gives kNone.
int I_PVXModel::GetDisplayModeOfResultId(int nResultId) {
    for (const ResultPage& p : kResultPages)
        if (p.nResultId == nResultId) return p.nDisplayMode;
    return PVXMode::kNone;
}

int I_PVXModel::GetBarResultId() const {
    int nMode = m_nBarDisplayMode;
    // A result id written straight into the field by a bar page is already what is asked.
    if (nMode >= PVX_BAR_MODE_FIRST) return GetDisplayModeOfResultId(nMode) >= 0 ? nMode : PVXResult::kNone;
    if (nMode < 0) return PVXResult::kNone;
    // The bar's own id is preferred when it shows this mode, which tells kReacReverse apart from
    // kReacPile; otherwise the first page of the mode is used.
    int nBarId = CPVXBarContainerBase::m_nCurrentTMMode;
    if (nBarId >= 0 && GetDisplayModeOfResultId(nBarId) == nMode) return nBarId;
    for (const ResultPage& p : kResultPages)
        if (p.nDisplayMode == nMode) return p.nResultId;
    return PVXResult::kNone;
}

// ---- small services ------------------------------------------------------------------------

int I_PVXModel::IsActiveNode(UINT nKey) const { return m_pPVXCtrl ? m_pPVXCtrl->IsActiveNode(nKey) : 0; }

int I_PVXModel::IsActiveElem(UINT nKey) const { return m_pPVXCtrl ? m_pPVXCtrl->IsActiveElem(nKey) : 0; }

// Returns 0 for an undeformed picture, 1 for a deformed one, and -1 for a deformed one while the
// bar result option is above 0.
int I_PVXModel::GetPVXType() const {
    bool bDeformed = false;
    switch (PVXMode::ShapeOf(m_nDisplayMode)) {
    case PVXMode::Shape::kDeform:
        bDeformed = m_pDeformEngine && m_pDeformEngine->GetDeformedCntr();
        break;
    case PVXMode::Shape::kModeShape:
        // A mode shape is drawn deformed unless it is a mode-shape contour whose engine has no
        // deformed contour.
        bDeformed = m_pDeformEngine && (!m_bModeShapeContour || m_pDeformEngine->GetDeformedCntr());
        break;
    case PVXMode::Shape::kForce:
        bDeformed = m_pForceEngine && m_pForceEngine->GetDeformedCntr();
        break;
    case PVXMode::Shape::kNone:
        break;
    }
    if (!bDeformed) return 0;
    return (m_pDispOpt && m_pDispOpt->m_nBarResultOpt > 0) ? -1 : 1;
}

// Deformed pictures (type 1 or -1) use the ids one above the first of each range: with
// m_nNodeIDFirst 10 the node type is 11. It always returns 1.
int I_PVXModel::RE_GetNode_ElemTypeByCDBDocSelection(int& nNodeType, int& nObjType) {
    const int nType = GetPVXType();
    const int nShift = (nType == 1 || nType == -1) ? 1 : 0;
    nNodeType = m_nNodeIDFirst + nShift;
    nObjType = m_nObjectIDFirst + nShift;
    return 1;
}

void I_PVXModel::RebuildQTree() {
    int nNodeType = 0, nObjType = 0;
    RE_GetNode_ElemTypeByCDBDocSelection(nNodeType, nObjType);
    if (!m_pPVXCtrl) return;
    m_pPVXCtrl->QTreeClearAll();
    // The deformed tree is built only when the shift was applied and a deformation engine exists;
    // otherwise the original tree is built.
    if (m_pDeformEngine && nObjType == m_nObjectIDFirst + 1)
        InitDeformedQTree();
    else
        InitOriginalQTree(1);
}

// Type -1 builds both trees, type 1 only the deformed one (when a deformation engine exists), and
// type 0 only the original one.
void I_PVXModel::RebuildQuadTree() {
    const int nType = GetPVXType();
    if (!m_pPVXCtrl) return;
    m_pPVXCtrl->QTreeClearAll();
    if (nType == 1) {
        if (m_pDeformEngine) InitDeformedQTree();
    } else if (nType == -1) {
        if (m_pDeformEngine) InitDeformedQTree();
        InitOriginalQTree(1);
    } else {
        InitOriginalQTree(1);
    }
}

// The picture not shown is reset before the control drops its selection: the original one for a
// deformed picture, the deformed one otherwise.
void I_PVXModel::UnselectAllObjectForModeChange() {
    const int nType = GetPVXType();
    if ((nType == 1 || nType == -1) && m_pDeformEngine) {
        ResetOriginal();
        InitOriginalNoInitQTree(0);
    } else {
        ResetDeformed(0);
        InitDeformed(0);
    }
    if (m_pPVXCtrl) m_pPVXCtrl->UnselectAllObject();
}

// Resets the dialog's static settings whether or not a dialog exists.
void I_PVXModel::ResetCutLineDlg() {
    CPVXCutLineDetDlg::m_arrSelCutLine.RemoveAll();
    CPVXCutLineDetDlg::m_arrSelCutLine.FreeExtra();
    CPVXCutLineDetDlg::m_bGraph = 0;
    CPVXCutLineDetDlg::m_nGraphXAxis = 0;
    CPVXCutLineDetDlg::m_nGraphMode = 0;
    CPVXCutLineDetDlg::m_dScaleFactor = 1.0;
    CPVXCutLineDetDlg::m_bOutputValues = 1;
    CPVXCutLineDetDlg::m_bOnlyMinMax = 1;
}

void I_PVXModel::THRDInit() {
    if (m_pTHRD) m_pTHRD->Reset();
}

// Only the work array also gives back its memory; the others are emptied but keep their capacity.
void I_PVXModel::ResetAllNodeElemK() {
    InvalidateRangeModel();
    m_arrAllMembKey.RemoveAll();
    m_arrActiveMembKey.RemoveAll();
    m_arrInactiveMembKey.RemoveAll();
    m_arrAllNodeKey.RemoveAll();
    m_arrActiveNodeKey.RemoveAll();
    m_arrInactiveNodeKey.RemoveAll();
    m_arrFlagMembKey.RemoveAll();
    m_arrFlagNodeKey.RemoveAll();
    m_arrNoFlagMembKey.RemoveAll();
    m_arrNoFlagNodeKey.RemoveAll();
    m_setFlagNode.clear();
    m_setFlagMemb.clear();
    m_setFlagSupport.clear();
    m_bPartShown = false;
    m_arrElemKey.RemoveAll();
    m_arrActiveElemKey.RemoveAll();
    m_arrZSortMembKey.RemoveAll();
    m_arrZSortElemKey.RemoveAll();
    m_arrNodeFlag.RemoveAll();
    m_arrMembFlag.RemoveAll();
    m_arrElemFlag.RemoveAll();
    m_arrWorkKey.RemoveAll();
    m_arrWorkKey.FreeExtra();
}

// A legend margin is set only while the legend is shown and results are ready. Its width is the
// legend width in characters times the title character width, e.g. 20 × 8 = 160 pixels. Any
// placement other than 0 or 1 resets the margins.
void I_PVXModel::ResetLegendRect() {
    if (!m_pPVXCtrl) return;
    if (m_pDispOpt && m_pDispOpt->m_Legend.m_bShowLegend && m_bResultDataReady) {
        const int nWidth = m_pDispOpt->m_Legend.m_nLegendWidth * m_LegendEngine.m_nTitleCharWidth;
        // The panel side is the control's margin side: 0 left, 1 right.
        if (m_LegendEngine.m_nPanelPlacement == 0) {
            m_pPVXCtrl->SetClientWindowMargin(nWidth, 0, 0, 0, 0, 0);
            return;
        }
        if (m_LegendEngine.m_nPanelPlacement == 1) {
            m_pPVXCtrl->SetClientWindowMargin(0, 0, nWidth, 0, 0, 0);
            return;
        }
    }
    m_pPVXCtrl->ResetClientWindowMargin();
}

// Zooms to fit only when the legend change resized the drawing area.
void I_PVXModel::ResetLegendRectAndFit() {
    if (!m_pPVXCtrl) return;
    const CRect before = m_pPVXCtrl->GetDrawingArea();
    ResetLegendRect();
    if (m_pPVXCtrl->GetDrawingArea() != before) m_pPVXCtrl->ViewZoomAll(0);
}

// A fixed number angle overrides the angle asked for; escapement and orientation are set alike in
// LOGFONT tenths of a degree, so 900 writes numbers turned 90 degrees.
void I_PVXModel::SetNumberFontOrientation(int nAngle) {
    if (!m_pDispOpt) return;
    T_PVX_DOPT_NUMBER_D& n = m_pDispOpt->m_Number;
    const int a = n.m_bFixedNumberAngle ? n.m_nNumberAngle : nAngle;
    n.m_lfNumber.lfEscapement = a;
    n.m_lfNumber.lfOrientation = a;
}

void I_PVXModel::SetNumberFontNodeOrientation(int nAngle) {
    if (!m_pDispOpt) return;
    T_PVX_DOPT_NUMBER_D& n = m_pDispOpt->m_Number;
    const int a = n.m_bFixedNumberAngle ? n.m_nNumberAngle : nAngle;
    n.m_lfNodeNumber.lfEscapement = a;
    n.m_lfNodeNumber.lfOrientation = a;
}

// Drawing to an external device maps to window coordinates, otherwise to the memory DC's; with no
// control or point the result is (0, 0).
CPoint I_PVXModel::Get3DPtTo2DPt(C3DPoint* pPt) const {
    if (!m_pPVXCtrl || !pPt) return CPoint(0, 0);
    return m_bExternalDevice ? m_pPVXCtrl->GetWorldToWindowP2D(*pPt) : m_pPVXCtrl->GetWorldToMemDCP2D(*pPt);
}

int I_PVXModel::WatchEscKeyPress() { return m_pPVXCtrl ? m_pPVXCtrl->WatchEscKeyPress() : 0; }

// Returns -1 when the engine is missing or the mode is not of its kind, otherwise the number of
// keys or entries the mode shows.
long I_PVXModel::CountShownValues(int mode) const {
    const I_PVXModel& m = *this;
    if (const CDeformEngine* d = m.m_pDeformEngine; d && PVXMode::EngineOf(mode) == PVXMode::Engine::kDeform)
        return mode == PVXMode::kSettlement ? d->m_arrSettleKey.GetSize() : d->m_arrNodeKey.GetSize();
    if (const CStressEngine* st = m.m_pStressEngine; st && mode == PVXMode::kPlateStress) return st->m_mapPStrs.GetCount();
    const CForceEngine* f = m.m_pForceEngine;
    if (!f || PVXMode::EngineOf(mode) != PVXMode::Engine::kForce) return -1;
    switch (mode) {
    case PVXMode::kStoryShearRatio: return f->m_mapSSFR.GetCount();
    case PVXMode::kFrameForceContour:
    case PVXMode::kFrameForceDiagram:
        return f->m_arrMembKey.GetSize() + f->m_arrColmKey.GetSize() + f->m_arrTrussKey.GetSize();
    case PVXMode::kWallForceContour:
    case PVXMode::kWallForceDiagram: return f->m_arrWColmKey.GetSize() + f->m_arrWBeamKey.GetSize();
    case PVXMode::kPlateForce: return f->m_mapPForc.GetCount();
    case PVXMode::kSlabForce: return f->m_arrElemKey.GetSize();
    // Rebar counts the element design entries when its unit is 1 and gives -1 otherwise; crack
    // width counts them when its unit is 1 and gives 0 otherwise.
    case PVXMode::kSlabRebar:
    case PVXMode::kSlabCrack:
        // Per element the element design values; per member no crack widths are kept.
        return (mode == PVXMode::kSlabRebar ? f->m_nSRbarUnit : f->m_nSCracUnit) == 1
                   ? static_cast<long>(f->m_mapSDgnElem.size())
                   : mode == PVXMode::kSlabCrack ? 0 : -1;
    case PVXMode::kSlabWall: return f->m_arrSWall.GetSize();
    case PVXMode::kSlabStrip: return f->m_arrCLForc.GetSize();
    case PVXMode::kSlabForceBeam: return f->m_nSForcUnit == 0 ? f->m_arrElemKey.GetSize() : f->m_arrCLForc.GetSize();
    default: return -1;
    }
}

int I_PVXModel::IsModeOnlyWireFrame(int nMode) { return PVXMode::IsDiagramDisplay(nMode) ? 1 : 0; }

int I_PVXModel::IsModeOnlyWireFrame() const { return IsModeOnlyWireFrame(m_nDisplayMode); }

// Sets the start and the last reading together, so GetElapsedTime measures from this call.
void I_PVXModel::SaveCurrentTime() {
    m_tStart = std::chrono::steady_clock::now();
    m_tLast = m_tStart;
}

// Seconds since SaveCurrentTime as a fraction; each call also stores its own reading in m_tLast.
double I_PVXModel::GetElapsedTime() {
    m_tLast = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(m_tLast - m_tStart).count();
}

// Any of the four lists may be null; each item is emptied and deleted and each list is emptied,
// and only the last list also gives back its spare capacity.
void I_PVXModel::FreeMemoryPolyList(PolyListArray* pPolyLists, IndexArrayList* pIndexArrays, KeyArrayList* pKeyArrays,
                                    KeyArrayList* pMoreArrays) {
    DeleteOwnedItems(pPolyLists, [](PVXPolyList& p) { p.RemoveAll(); });
    DeleteOwnedItems(pIndexArrays, [](CArray<int>& p) { p.SetSize(0); });
    DeleteOwnedItems(pKeyArrays, [](CArray<UINT>& p) { p.SetSize(0); });
    DeleteOwnedItems(pMoreArrays, [](CArray<UINT>& p) { p.SetSize(0); });
    if (pMoreArrays) pMoreArrays->FreeExtra();
}

// Activates the host model's frame through the MDI client only when it is not the active child
// already.
void I_PVXModel::ActiveModelViewFrame() {
    I_ModelBase* pHostModel = I_ModelBase::GetCurMySelfST();
    if (!pHostModel) return;
    CView* pView = pHostModel->GetView();
    if (!pView) return;
    CFrameWnd* pFrame = pView->GetParentFrame();
    CMDIFrameWnd* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!pFrame || !pMain) return;
    if (static_cast<CFrameWnd*>(pMain->MDIGetActive()) == pFrame) return;
    if (pMain->m_hWndMDIClient)
        ::SendMessage(pMain->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pFrame->GetSafeHwnd()), 0);
}

// ---- drawing entry -----------------------------------------------------------------------------

// The render path chooses between the retained-geometry and the memory-image drawing.
void I_PVXModel::PVXRender() { RenderImpl(); }

// ---- exported stubs ----------------------------------------------------------------------------

void I_PVXModel::GetElemColor(T_PELEM_D&, DWORD*) {}
// These entry points do nothing: the void ones have no effect and the others return 0.
void I_PVXModel::GetSubPolyList(UINT, PolyListArray&) {}
int I_PVXModel::MakeModeGraphData() { return 0; }
int I_PVXModel::PVXDrawElement(CDC*, UINT) { return 0; }
int I_PVXModel::IsTreemenuMenu() { return 0; }
int I_PVXModel::UpdateBuffer() { return 0; }
