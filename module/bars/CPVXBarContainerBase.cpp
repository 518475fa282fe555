/*
 * Hosts a bar's result pages in a form view. A subclass's page table names each page's class and
 * result id, BuildPages creates the pages once in table order, and the combo maps its items to
 * result ids so that a selection shows the matching page. The engines a page edits live in static
 * members shared by every container, and m_pEngineOwner names the container that prepared them;
 * switching results, or destroying the owner, deletes them, and TakeBackEngines rebuilds them for
 * a container that lost them. A Prepare call claims the engines through BeginPrepare, builds or
 * reuses them and hands them to the page; OnTmExecute then pushes the bar settings and fresh
 * copies of those engines into the model and redraws. Page settings are read from the project
 * database the first time a page is shown and written back on close.
 */
#include "module/bars/CPVXBarContainerBase.h"

#include <cstdlib>
#include "platform/afx/CMemFile.h"
#include "platform/afx/CArchive.h"
#include "host/db/CDBDoc.h"
#include "host/db/DBTables.h"

#include "host/base/CMsgDll.h"
#include "host/base/I_MainFrameBase.h"
#include "host/grx/I_PVXCtrl.h"
#include "module/bars/CPVXBarDlgBase.h"
#include "module/contour/CContourEngine.h"
#include "module/engines/CDeformEngine.h"
#include "module/engines/CReactionEngine.h"
#include "module/engines/CStressEngine.h"
#include "module/engines/EngineCallLog.h"
#include "module/figures/CPVXFigure.h"
#include "module/force/CForceEngine.h"
#include "module/model/CPVXView.h"
#include "module/model/I_PVXModel.h"
#include "module/model/PVXModes.h"
#include "module/model/T_PVX_DOPT_D.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/afxmsg.h"

// Display mode the execute step hands to the model, shared by all containers; -1 means none, as
// OnClose resets it.
int CPVXBarContainerBase::m_nCurrentMode = -1;
// Page index set by BeginPrepare, shared by all containers.
int CPVXBarContainerBase::m_nCurChildDlg = -1;
// Result id last shown or prepared; GetResultTableID, LayoutChildDlg and IsCurrentModeSame read
// it.
int CPVXBarContainerBase::m_nCurrentTMMode = -1;
// Container that last showed a prepared page; its destructor clears this when it names itself.
CPVXBarContainerBase* CPVXBarContainerBase::m_pMyself = nullptr;
// Becomes 1 only when the last live container is destroyed; the alive switch below is its
// opposite.
int CPVXBarContainerBase::m_bRemove = 0;
int CPVXBarContainerBase::m_bIsPVXBarAlive = 0;
// Shared editing engines: one deformation engine and one engine of whatever result kind the last
// Prepare call made. The two are deleted together.
CDeformEngine* CPVXBarContainerBase::m_pDeformEngine = nullptr;
CEngineBase* CPVXBarContainerBase::m_pCurrentEngine = nullptr;
// Container whose Prepare call made the shared engines; null when none has claimed them.
CPVXBarContainerBase* CPVXBarContainerBase::m_pEngineOwner = nullptr;

IMPLEMENT_DYNAMIC(CPVXBarContainerBase, CFormViewInBar)

BEGIN_MESSAGE_MAP(CPVXBarContainerBase, CFormViewInBar)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Containers alive now; the alive and removed switches follow it.
int g_nLiveContainers = 0;

// Deformation component of the total translation.
constexpr int kDispTotal = 3;

// One step of the execute protocol in the engine call trace.
void Step(const char* name) {
    if (EngineCallLog::IsEnabled()) EngineCallLog::Note(name);
}

// Result table command of each result id.
struct ResultTable {
    int nResultId;
    UINT nCommand;
};
// Looked up by m_nCurrentTMMode in GetResultTableID, where the first row with a matching id wins.
// Several result ids share one command.
constexpr ResultTable kResultTables[] = {
    {PVXResult::kReacPile, 32884},    {PVXResult::kReacContour, 32884}, {PVXResult::kReacReverse, 32884},
    {PVXResult::kDeform, 32885},      {PVXResult::kDispContour, 32885}, {PVXResult::kNodeDisp, 32885},
    {PVXResult::kModeShape, 33112},   {PVXResult::kBeamForce, 33789},   {PVXResult::kBeamDiagram, 33789},
    {PVXResult::kWallForce, 33773},   {PVXResult::kWallDiagram, 33773}, {PVXResult::kStoryShear, 33012},
    {8201, 34095},                    {8203, 34095},                    {8202, 34096},
    {8204, 34096},
};

// Result ids whose pages get the container's extra layout height.
constexpr int kExtraHeightResults[] = {PVXResult::kDeform, PVXResult::kDispContour, PVXResult::kNodeDisp, 8102, 8104,
                                       8105, 13102, 13103, 13104, 14102, 14104, 14105};

// What the execute step makes for the model, by display mode.
enum class HandOver { kNone, kReaction, kDeform, kDeformForce, kDeformStress };

// A mode outside every case and both ranges (bounds included) hands nothing over, and
// Copy2PVXModelEngines then leaves the model's engines as they are.
HandOver HandOverOf(int mode) {
    using namespace PVXMode;
    switch (mode) {
    case kReaction:
    case kReactionContour: return HandOver::kReaction;
    case kDeformedShape:
    case kDispContour:
    case kNodeDisp:
    case kModeShape:
    case kTimeHistory:
    case kSettlement: return HandOver::kDeform;
    case kPlateStress: return HandOver::kDeformStress;
    default:
        if ((mode >= kStoryShearRatio && mode <= kPlateForce) || (mode >= kSlabForce && mode <= kSlabForceBeam))
            return HandOver::kDeformForce;
        return HandOver::kNone;
    }
}

// A fresh engine of the model imported from the editing engine when that is of the same kind.
template <class E>
E* FreshImported(I_PVXModel& m, CEngineBase* pEditing, const char* pszName) {
    // The model gets a new engine of its own; the cast below yields null when the editing engine
    // is absent or of another kind.
    E* p = new E(&m);
    Step(pszName);
    p->ImportEngine(dynamic_cast<E*>(pEditing));
    return p;
}

}  // namespace

// ---- construction ------------------------------------------------------------------------------

CPVXBarContainerBase::CPVXBarContainerBase(UINT nIDTemplate)
    : CFormViewInBar(nIDTemplate),
      m_pView(GetCurPVXView()),
      m_nEngineKind(-1),
      m_nExtraLayoutHeight(0),
      m_bRebuildMBR(0),
      m_nCurPage(-1),
      m_nShownResultId(-1) {
    // Each constructor counts itself in, and the destructor's count then decides the shared alive
    // and removed switches.
    ++g_nLiveContainers;
    m_bRemove = 0;
    m_bIsPVXBarAlive = 1;
}

// A container made from a named template is set up in the same way.
CPVXBarContainerBase::CPVXBarContainerBase(LPCTSTR lpszTemplateName)
    : CFormViewInBar(lpszTemplateName),
      m_pView(GetCurPVXView()),
      m_nEngineKind(-1),
      m_nExtraLayoutHeight(0),
      m_bRebuildMBR(0),
      m_nCurPage(-1),
      m_nShownResultId(-1) {
    ++g_nLiveContainers;
    m_bRemove = 0;
    m_bIsPVXBarAlive = 1;
}

CPVXBarContainerBase::~CPVXBarContainerBase() {
    // The editing engines stay while another container's pages work on them.
    if (m_pEngineOwner == this || m_pEngineOwner == nullptr) {
        DestroyCurrentEngine();
        DestroyDeformEngine();
        m_pEngineOwner = nullptr;
    }
    // The container owns its pages; the null slots BuildPages may leave are deleted as no-ops.
    for (INT_PTR i = 0; i < m_arrChildDlg.GetSize(); ++i) delete m_arrChildDlg[i];
    m_arrChildDlg.RemoveAll();
    RemoveAllChildPages();
    // The guard keeps the count from going below zero. Once it reaches zero, the alive switch
    // drops to 0 and the removed switch rises to 1.
    if (g_nLiveContainers > 0) --g_nLiveContainers;
    m_bIsPVXBarAlive = g_nLiveContainers > 0 ? 1 : 0;
    m_bRemove = g_nLiveContainers > 0 ? 0 : 1;
    // The shared pointer must not outlive the container it names.
    if (m_pMyself == this) m_pMyself = nullptr;
}

// Used whenever the shared engines change hands. It leaves the pointer null, so a second call does
// nothing.
void CPVXBarContainerBase::DestroyCurrentEngine() {
    delete m_pCurrentEngine;  // the engine deletes its colour scale
    m_pCurrentEngine = nullptr;
}

void CPVXBarContainerBase::DestroyDeformEngine() {
    delete m_pDeformEngine;
    m_pDeformEngine = nullptr;
}

CPVXView* CPVXBarContainerBase::GetCurPVXView() { return CPVXFigure::GetCurView(); }

I_PVXModel* CPVXBarContainerBase::GetCurModel() {
    CPVXView* pView = GetCurPVXView();
    return pView ? pView->GetPVXModel() : nullptr;
}

// ---- pages and the combo -----------------------------------------------------------------------

const CPVXBarContainerBase::PageRow* CPVXBarContainerBase::GetPageTable(int& nCount) const {
    // The base has no pages. BuildPages then creates none, PageIndexOf returns -1 for every id,
    // and PrepareForcePage returns 0.
    nCount = 0;
    return nullptr;
}

const CPVXBarContainerBase::ComboRow* CPVXBarContainerBase::GetComboTable(int& nCount) const {
    nCount = 0;
    return nullptr;
}

// Creates a page from its runtime class name. A name that is unknown, or not derived from
// CPVXBarDlgBase, gives null, as does an object that fails the cast, which is deleted. The caller
// owns the returned page.
CPVXBarDlgBase* CPVXBarContainerBase::CreatePage(LPCSTR lpszPageClass) {
    CRuntimeClass* pClass = CRuntimeClass::FromName(lpszPageClass);
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CPVXBarDlgBase))) return nullptr;
    CObject* pObject = pClass->CreateObject();
    auto* pPage = dynamic_cast<CPVXBarDlgBase*>(pObject);
    if (!pPage) {
        delete pObject;
        return nullptr;
    }
    pPage->m_pContainer = this;
    return pPage;
}

void CPVXBarContainerBase::BuildPages() {
    if (m_arrChildDlg.GetSize() > 0) return;  // built once
    int n = 0;
    const PageRow* rows = GetPageTable(n);
    for (int i = 0; i < n; ++i) {
        CPVXBarDlgBase* pPage = CreatePage(rows[i].pszPageClass);
        if (pPage) {
            pPage->m_pContainer = this;
            SetChildPage(rows[i].nResultId, pPage);
        }
        // A page that could not be made still takes a null slot. This keeps index i of
        // m_arrChildDlg equal to the page table's row i, which PageIndexOf, BeginPrepare and
        // ArchivePageSettings rely on.
        m_arrChildDlg.Add(pPage);
    }
    SetPlaceHolder(this, IDC_BAR_PLACE_HOLDER);
}

void CPVXBarContainerBase::DoDataExchange(CDataExchange* pDX) {
    CFormViewInBar::DoDataExchange(pDX);
    // Subclasses the combo only once, and only when the template has one; every combo method below
    // does nothing without its window.
    if (!m_ComboPage.GetSafeHwnd() && GetDlgItem(IDC_BAR_COMBO)) DDX_Control(pDX, IDC_BAR_COMBO, m_ComboPage);
}

// The order matters: the base initial update creates the controls, the pages must exist before the
// combo selects one, and the combo selects nFirstResultId only if its table lists it.
void CPVXBarContainerBase::InitBar(int nFirstResultId, BOOL bTableIcon) {
    CFormViewInBar::OnInitialUpdate();
    if (bTableIcon) SetButtonIcon(IDC_BAR_TABLE, IDI_BAR_TABLE);
    BuildPages();
    FillPageCombo(nFirstResultId);
}

void CPVXBarContainerBase::FillPageCombo(int nFirstResultId) {
    if (!m_ComboPage.GetSafeHwnd()) return;
    m_ComboPage.ResetContent();
    int n = 0;
    const ComboRow* rows = GetComboTable(n);
    for (int i = 0; i < n; ++i) {
        // Each item's data is its result id, which GetComboResult and SelectComboResult read back.
        // An item that fails to be added is skipped.
        const int at = m_ComboPage.AddString(CMsgDll::pfuncLoadStr(rows[i].pszKey, 0));
        if (at >= 0) m_ComboPage.SetItemData(at, static_cast<DWORD_PTR>(rows[i].nResultId));
    }
    SelectComboResult(nFirstResultId);
}

void CPVXBarContainerBase::SelectComboResult(int nResultId) {
    if (!m_ComboPage.GetSafeHwnd()) return;
    // An id with no item leaves the current selection unchanged.
    for (int i = 0; i < m_ComboPage.GetCount(); ++i)
        if (static_cast<int>(m_ComboPage.GetItemData(i)) == nResultId) {
            m_ComboPage.SetCurSel(i);
            return;
        }
}

int CPVXBarContainerBase::GetComboResult() const {
    if (!m_ComboPage.GetSafeHwnd()) return -1;
    const int i = m_ComboPage.GetCurSel();
    // Gives -1 when there is no combo or no selection, and OnSelchangePageCombo ignores it.
    return i < 0 ? -1 : static_cast<int>(m_ComboPage.GetItemData(i));
}

void CPVXBarContainerBase::OnSelchangePageCombo() {
    const int nResultId = GetComboResult();
    if (nResultId >= 0) ShowChildDlgByMode(nResultId);
}

void CPVXBarContainerBase::SetButtonIcon(UINT nIDButton, UINT nIDIcon) {
    if (auto* pButton = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(nIDButton))))
        pButton->SetIcon(AfxGetApp()->LoadIcon(nIDIcon));
}

int CPVXBarContainerBase::PageIndexOf(int nResultId) const {
    int n = 0;
    const PageRow* rows = GetPageTable(n);
    for (int i = 0; i < n; ++i)
        if (rows[i].nResultId == nResultId) return i;
    return -1;
}

// Pairs each page row with the key of the first combo row of the same result id; a page missing
// from the combo gets a null key.
std::vector<CBarResultInfo> CPVXBarContainerBase::GetBarResults() const {
    std::vector<CBarResultInfo> out;
    int nPages = 0, nCombo = 0;
    const PageRow* pages = GetPageTable(nPages);
    const ComboRow* combo = GetComboTable(nCombo);
    for (int i = 0; i < nPages; ++i) {
        const char* pszKey = nullptr;
        for (int j = 0; j < nCombo && !pszKey; ++j)
            if (combo[j].nResultId == pages[i].nResultId) pszKey = combo[j].pszKey;
        out.push_back({pages[i].nResultId, pages[i].pszPageClass, pszKey});
    }
    return out;
}

CWnd* CPVXBarContainerBase::GetShownPageWnd() const {
    CPHPageDlg* pPage = GetCurChildPage();
    return pPage && pPage->GetSafeHwnd() && pPage->IsWindowVisible() ? pPage : nullptr;
}

CPVXBarDlgBase* CPVXBarContainerBase::GetCurrentChild() {
    // Null for an index out of range, an empty slot or a page whose window is gone.
    if (m_nCurPage < 0 || m_nCurPage >= m_arrChildDlg.GetSize()) return nullptr;
    CPVXBarDlgBase* pPage = m_arrChildDlg[m_nCurPage];
    if (!pPage || !pPage->GetSafeHwnd() || !::IsWindow(pPage->GetSafeHwnd())) return nullptr;
    return pPage;
}

// ---- showing a result ----------------------------------------------------------------------------

int CPVXBarContainerBase::IsCurrentModeSame(int nResultId) { return m_nCurrentTMMode == nResultId ? 1 : 0; }

// Switching results drops the shared engines, whoever made them, and clears ownership, so the next
// Prepare call builds them afresh. The bar settings are then read again from the model.
void CPVXBarContainerBase::ShowChildDlgByMode(int nResultId) {
    m_nCurrentTMMode = nResultId;
    DestroyCurrentEngine();
    DestroyDeformEngine();
    m_pEngineOwner = nullptr;
    InitDlgBarData(nResultId);
    if (I_PVXModel* pModel = GetCurModel()) pModel->m_nBarDisplayMode = nResultId;
}

// The base prepares nothing and reports 0. TakeBackEngines calls this to rebuild the engines of
// the shown result.
int CPVXBarContainerBase::PreparePage(int) { return 0; }

// Shows a page a Prepare call has readied. It selects the page's combo item, shows the page at its
// own size, names this container in m_pMyself and loads its archived settings on first showing.
void CPVXBarContainerBase::ShowPreparedPage(int nResultId) {
    SelectComboResult(nResultId);
    ShowCurChildDlg(nResultId, CChangePHPage::PH_OWN_SIZE, 0);
    m_pMyself = this;
    RestorePageSettings(nResultId);
}

// ---- the page settings kept with the project ------------------------------------------------------

namespace {

CDataBase* ProjectDB() {
    // Null without an open document, in which case the page set table is handed a null database.
    CDBDoc* pDoc = CDBDoc::m_pDBDoc;
    return pDoc ? pDoc->GetMDBCtrl()->GetDBPost() : nullptr;
}

}  // namespace

void CPVXBarContainerBase::RestorePageSettings(int nResultId) {
    const int nIndex = PageIndexOf(nResultId);
    CPVXBarDlgBase* pPage = nIndex >= 0 && nIndex < m_arrChildDlg.GetSize() ? m_arrChildDlg[nIndex] : nullptr;
    if (!pPage || !pPage->GetSafeHwnd()) return;
    // Once per opening of the bar: a page shown again keeps what was set on it since.
    for (int id : m_restoredPages)
        if (id == nResultId) return;
    m_restoredPages.push_back(nResultId);
    CClassPageSet table;
    table.ConnectToDB(ProjectDB());
    std::vector<BYTE> bytes;
    // With no record stored for the id, or an empty one, the page keeps what it has.
    if (!table.GetArchive(static_cast<UINT>(nResultId), bytes) || bytes.empty()) return;
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    // A short or damaged archive leaves the page as it is.
    pPage->Serialize(ar);
    // TakeArchivedSettings runs only after a complete read, so a partial read is never taken.
    if (ar.IsFailed()) return;
    pPage->TakeArchivedSettings();
}

void CPVXBarContainerBase::ArchivePageSettings() {
    CClassPageSet table;
    // Without a connection nothing is written, and the list of shown pages is kept.
    if (!table.ConnectToDB(ProjectDB())) return;
    int nRows = 0;
    const PageRow* rows = GetPageTable(nRows);
    // Only pages shown since the bar opened are written. Each goes under its page-table row's
    // result id, together with the page title.
    for (int id : m_restoredPages) {
        const int i = PageIndexOf(id);
        CPVXBarDlgBase* pPage = i >= 0 && i < m_arrChildDlg.GetSize() && i < nRows ? m_arrChildDlg[i] : nullptr;
        if (!pPage || !pPage->GetSafeHwnd()) continue;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            pPage->Serialize(ar);
            // Closing the archive flushes it into the memory file before its length is read.
            ar.Close();
        }
        const UINT n = static_cast<UINT>(file.GetLength());
        // Detach hands over the memory file's buffer, which is copied into the vector and released
        // here.
        BYTE* p = file.Detach();
        std::vector<BYTE> bytes(p, p + n);
        std::free(p);
        table.SetArchive(static_cast<UINT>(rows[i].nResultId), pPage->m_strTitle, bytes);
    }
    // Cleared so that the next opening of the bar restores each page again.
    m_restoredPages.clear();
}

// Records the result as current in both static and member state and claims the shared engines
// before any engine is built. For an unknown id the index is -1 and the page null, but the state
// is still set. A found page gets its rebuild flags reset, the current view (else the one the
// container was made with) and a pointer to the bar settings.
CPVXBarDlgBase* CPVXBarContainerBase::BeginPrepare(int nResultId) {
    const int nIndex = PageIndexOf(nResultId);
    m_nCurrentTMMode = nResultId;
    m_nCurChildDlg = nIndex;
    m_nCurPage = nIndex;
    m_nShownResultId = nResultId;
    m_pEngineOwner = this;
    CPVXBarDlgBase* pPage = nIndex >= 0 && nIndex < m_arrChildDlg.GetSize() ? m_arrChildDlg[nIndex] : nullptr;
    if (pPage) {
        pPage->ResetRebuildFlags();
        CPVXView* pView = GetCurPVXView();
        pPage->m_pView = pView ? pView : dynamic_cast<CPVXView*>(m_pView);
        pPage->m_pBarInfo = &m_BarInfo;
    }
    return pPage;
}

CDeformEngine* CPVXBarContainerBase::PrepareDeformEngine(BOOL bContour) {
    I_PVXModel* pModel = GetCurModel();
    // Made once and reused until DestroyDeformEngine; here bContour adds a colour scale only to a
    // new engine.
    if (!m_pDeformEngine) {
        m_pDeformEngine = new CDeformEngine(pModel);
        if (bContour) m_pDeformEngine->m_pContourEngine = new CContourEngine();
    }
    // Each call reloads the model's engine, so the page starts from what is displayed.
    if (pModel && pModel->m_pDeformEngine) m_pDeformEngine->ImportEngine(pModel->m_pDeformEngine);
    // A model engine without a colour scale takes the new engine's away on import.
    if (bContour && !m_pDeformEngine->m_pContourEngine) m_pDeformEngine->m_pContourEngine = new CContourEngine();
    return m_pDeformEngine;
}

template <class E>
E* CPVXBarContainerBase::PrepareCurrentEngine(BOOL bAlwaysNew, E* pModelEngine) {
    // The kind is that of the engine itself: another container may have left one of any kind.
    E* pEngine = dynamic_cast<E*>(m_pCurrentEngine);
    // A new engine replaces the shared one when asked, or when the shared one is absent or of
    // another kind; it starts with its own colour scale.
    if (bAlwaysNew || !pEngine) {
        DestroyCurrentEngine();
        pEngine = new E(GetCurModel());
        pEngine->m_pContourEngine = new CContourEngine();
        m_pCurrentEngine = pEngine;
    }
    if (pModelEngine) pEngine->ImportEngine(pModelEngine);
    // As in PrepareDeformEngine, an import may leave the engine without a colour scale, so one is
    // added.
    if (!pEngine->m_pContourEngine) pEngine->m_pContourEngine = new CContourEngine();
    return pEngine;
}

// Instantiated here for the three engine kinds, so that callers elsewhere can link against the
// template.
template CReactionEngine* CPVXBarContainerBase::PrepareCurrentEngine<CReactionEngine>(BOOL, CReactionEngine*);
template CForceEngine* CPVXBarContainerBase::PrepareCurrentEngine<CForceEngine>(BOOL, CForceEngine*);
template CStressEngine* CPVXBarContainerBase::PrepareCurrentEngine<CStressEngine>(BOOL, CStressEngine*);

void CPVXBarContainerBase::HandEnginesToPage(CPVXBarDlgBase* pPage, CEngineBase* pScaleOwner) {
    if (!pPage) return;
    pPage->m_pDeformEngine = m_pDeformEngine;
    // Each typed pointer is the current engine only when it is of that kind, so at most one of the
    // three is set.
    pPage->m_pReactionEngine = dynamic_cast<CReactionEngine*>(m_pCurrentEngine);
    pPage->m_pForceEngine = dynamic_cast<CForceEngine*>(m_pCurrentEngine);
    pPage->m_pStressEngine = dynamic_cast<CStressEngine*>(m_pCurrentEngine);
    // The page takes pScaleOwner's colour scale, or null when there is no owner.
    pPage->m_pContourEngine = pScaleOwner ? pScaleOwner->m_pContourEngine : nullptr;
}

int CPVXBarContainerBase::PrepareForcePage(int nResultId, BOOL bDeform) {
    // An id without a page row returns 0 before any shared state changes; a prepared force page
    // returns 1.
    if (PageIndexOf(nResultId) < 0) return 0;
    CPVXBarDlgBase* pPage = BeginPrepare(nResultId);
    I_PVXModel* pModel = GetCurModel();
    // With deformation, the deformation engine gets a colour scale and shows the total translation
    // component.
    if (bDeform) PrepareDeformEngine(TRUE)->m_nComponent = kDispTotal;
    // The force engine is reused unless a different kind is shared, and it imports the model's
    // force engine when there is one.
    CForceEngine* pForce = PrepareCurrentEngine<CForceEngine>(FALSE, pModel ? pModel->m_pForceEngine : nullptr);
    m_nEngineKind = ENGINE_FORCE;
    m_BarInfo.bContour = 1;
    HandEnginesToPage(pPage, pForce);
    return 1;
}

void CPVXBarContainerBase::TakeBackEngines() {
    // Does nothing when this container already owns the engines or shows no result. Otherwise the
    // shared engines, made by another container or already deleted, are replaced with this page's
    // through PreparePage.
    if (m_pEngineOwner == this || m_nShownResultId < 0) return;
    DestroyCurrentEngine();
    DestroyDeformEngine();
    m_pEngineOwner = nullptr;
    PreparePage(m_nShownResultId);
}

// ---- settings block ----------------------------------------------------------------------------

void CPVXBarContainerBase::InitDlgBarData(int) {
    // The bar settings start from the model's, then the figure mode and panel flags are cleared
    // and the figure dialog closed.
    if (I_PVXModel* pModel = GetCurModel()) {
        m_BarInfo.ReadFromModel(*pModel);
        pModel->m_bFigureMode = 0;
        pModel->m_bFigurePanel = 0;
    }
    // The load-type mask is always reset to the class's fixed mask, whatever the model held.
    m_BarInfo.dwLoadTypeMask = T_PVX_BAR_INFO::kLoadTypeMask;
    I_MainFrameBase::CloseFigureDlg();
}

void CPVXBarContainerBase::Copy2PVXModelBarInfo() {
    if (I_PVXModel* pModel = GetCurModel()) m_BarInfo.WriteToModel(*pModel);
}

void CPVXBarContainerBase::Copy2PVXModelEngines(int nDisplayMode) {
    I_PVXModel* pModel = GetCurModel();
    if (!pModel) return;
    I_PVXModel& m = *pModel;
    // A mode that hands nothing over returns before ResetEngines, so the model keeps its engines.
    const HandOver h = HandOverOf(nDisplayMode);
    if (h == HandOver::kNone) return;
    Step("I_PVXModel::ResetEngines");
    // For example, the plate-stress mode resets the model's engines and then sets fresh
    // deformation and stress engines; the other engine pointers stay as ResetEngines leaves them.
    m.ResetEngines();
    switch (h) {
    case HandOver::kReaction:
        m.m_pReactionEngine = FreshImported<CReactionEngine>(m, m_pCurrentEngine, "CReactionEngine::ImportEngine");
        break;
    case HandOver::kDeform:
        m.m_pDeformEngine = FreshImported<CDeformEngine>(m, m_pDeformEngine, "CDeformEngine::ImportEngine");
        break;
    case HandOver::kDeformForce:
        m.m_pDeformEngine = FreshImported<CDeformEngine>(m, m_pDeformEngine, "CDeformEngine::ImportEngine");
        m.m_pForceEngine = FreshImported<CForceEngine>(m, m_pCurrentEngine, "CForceEngine::ImportEngine");
        break;
    case HandOver::kDeformStress:
        m.m_pDeformEngine = FreshImported<CDeformEngine>(m, m_pDeformEngine, "CDeformEngine::ImportEngine");
        m.m_pStressEngine = FreshImported<CStressEngine>(m, m_pCurrentEngine, "CStressEngine::ImportEngine");
        break;
    case HandOver::kNone:
        break;
    }
}

// ---- result table, fonts and layout --------------------------------------------------------------

UINT CPVXBarContainerBase::GetResultTableID() {
    // Looks up m_nCurrentTMMode, not m_nCurrentMode. A result of 0 means there is no table, and
    // OnPvxShowtable then sends nothing.
    for (const ResultTable& r : kResultTables)
        if (r.nResultId == m_nCurrentTMMode) return r.nCommand;
    return 0;
}

void CPVXBarContainerBase::OnPvxShowtable() {
    const UINT nID = GetResultTableID();
    if (nID == 0) return;
    // The command goes to the main window synchronously, as if chosen from its menu.
    if (CWnd* pMain = AfxGetMainWnd()) pMain->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

// Every mode except node displacement draws a legend.
BOOL CPVXBarContainerBase::IsDrawingLegendMode(int nDisplayMode) { return nDisplayMode != PVXMode::kNodeDisp; }

double CPVXBarContainerBase::GetFontRatio() {
    CPVXView* pView = GetCurPVXView();
    if (!pView || !pView->GetSafeHwnd()) return 1.0;
    CDC* pDC = pView->GetDC();
    if (!pDC) return 1.0;
    const int nWidth = pDC->GetDeviceCaps(HORZRES);
    pView->ReleaseDC(pDC);
    // Screens at least 1024 pixels wide keep 1.0, and narrower ones scale by width / 1400. For
    // example, 800 gives 0.571, and InitLegendFont then truncates 18 × 0.571 to 10 and 12 × 0.571
    // to 6.
    return nWidth >= 1024 ? 1.0 : nWidth / 1400.0;
}

void CPVXBarContainerBase::InitLegendFont() {
    I_PVXModel* pModel = GetCurModel();
    if (!pModel) return;
    const double r = GetFontRatio();
    Step("CLegendEngine::InitFont");
    pModel->m_LegendEngine.InitFont(static_cast<int>(18 * r), static_cast<int>(12 * r));
}

void CPVXBarContainerBase::LayoutChildDlg(CRect& groupRect, CRect& closeRect) {
    // The scroll height runs from 45 above the group box's top to 7 below the close button. For
    // example, a group top of 60 and a close bottom of 400 give 400 + 7 − 15 = 392. Results in
    // kExtraHeightResults add m_nExtraLayoutHeight once, and the width is fixed at 226.
    int nHeight = closeRect.bottom + 7 - (groupRect.top - 45);
    if (m_nExtraLayoutHeight > 0)
        for (int id : kExtraHeightResults)
            if (id == m_nCurrentTMMode) {
                nHeight += m_nExtraLayoutHeight;
                break;
            }
    SetScrollSizes(MM_TEXT, CSize(226, nHeight));
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// ---- activation and closing ----------------------------------------------------------------------

void CPVXBarContainerBase::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    // Activating a container writes the shared display mode into the model's bar display mode.
    if (bActivate)
        if (I_PVXModel* pModel = GetCurModel()) pModel->m_nBarDisplayMode = m_nCurrentMode;
    CFormViewInBar::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CPVXBarContainerBase::OnClose() {
    // Settings are archived before the modes are reset; ArchivePageSettings skips any page whose
    // window is gone.
    ArchivePageSettings();
    m_nCurrentMode = -1;
    m_nCurrentTMMode = -1;
    m_nShownResultId = -1;
}

void CPVXBarContainerBase::OnDestroy() {
    // OnClose runs on every destruction of the window, after the base's own handling.
    CFormViewInBar::OnDestroy();
    OnClose();
}

// ---- the execute step ----------------------------------------------------------------------------

// The deformed geometry rebuilt with its picking tree when the display is on the deformed shape.
static void RebuildDeformedWhenShown(I_PVXModel& m) {
    int nNodeType = 0, nObjType = 0;
    m.RE_GetNode_ElemTypeByCDBDocSelection(nNodeType, nObjType);
    // Rebuilds only when the selection's node type is one past the model's first node id; deformed
    // geometry that is held is left as it is.
    if (nNodeType == m.m_nNodeIDFirst + 1 && !m.m_bDeformedHeld) {
        Step("I_PVXModel::InitDeformed");
        m.InitDeformed(1);
    }
}

void CPVXBarContainerBase::UpdateZoomAllView() {
    I_PVXModel* pModel = GetCurModel();
    if (!pModel) return;
    RebuildDeformedWhenShown(*pModel);
    if (pModel->m_pPVXCtrl) pModel->m_pPVXCtrl->ViewZoomAll(0);
}

void CPVXBarContainerBase::UpdateAllWcsVcsMBR() {
    I_PVXModel* pModel = GetCurModel();
    if (!pModel || !pModel->m_pPVXCtrl) return;
    // Mode shapes update the rectangles at once, skipping the frame title and the wireframe guard.
    if (m_nCurrentMode == PVXMode::kModeShape) {
        pModel->m_pPVXCtrl->UpdateAllWcsVcsMBR();
        return;
    }
    if (CPVXView* pView = GetCurPVXView()) pView->RestoreFrameTitle();
    // Without a deformed display, the title is restored but the rectangles are left as they are.
    if (!m_BarInfo.bDeformed) return;
    // The view-state word is the module's; the update must not change it.
    const int nKept = pModel->m_pDispOpt ? pModel->m_pDispOpt->m_bWireFrame : 0;
    pModel->m_pPVXCtrl->UpdateAllWcsVcsMBR();
    if (pModel->m_pDispOpt) pModel->m_pDispOpt->m_bWireFrame = nKept;
}

void CPVXBarContainerBase::OnTmExecute() {
    CPVXView* pView = GetCurPVXView();
    I_PVXModel* pModel = pView ? pView->GetPVXModel() : nullptr;
    if (!pModel) return;
    I_PVXModel& m = *pModel;
    I_PVXCtrl* pCtrl = m.m_pPVXCtrl;
    T_PVX_DOPT_D* pOpt = m.m_pDispOpt;
    // The page must work on engines that exist.
    TakeBackEngines();
    // The drawing area the view shows now, before the steps below move the legend margin.
    const CRect areaBefore = pCtrl ? pCtrl->GetDrawingArea() : CRect();

    // 1. Selection, figure flags and the figure panel.
    Step("I_PVXCtrl::UnselectAllObject");
    if (pCtrl) pCtrl->UnselectAllObject();
    m.m_bFigureMode = 0;
    m.m_bFigurePanel = 0;
    Step("I_MainFrameBase::CloseFigureDlg");
    I_MainFrameBase::CloseFigureDlg();
    // 2, 3. Legend fonts; the view shows a result from now on; animation mode left.
    InitLegendFont();
    m.m_bInitializing = 0;
    Step("CAnimationEngine::ExitAnimationMode");
    m.m_AnimationEngine.ExitAnimationMode();
    // 4. The legend switch of the display drawn so far.
    const int bLegendBefore = pOpt && IsDrawingLegendMode(m.m_nDisplayMode) ? pOpt->m_Legend.m_bShowLegend : 0;
    // 5. The page's options into the editing engines.
    if (CPVXBarDlgBase* pPage =
            m_nCurPage >= 0 && m_nCurPage < m_arrChildDlg.GetSize() ? m_arrChildDlg[m_nCurPage] : nullptr) {
        Step("I_PVXCtrl::OffKrigContour");
        if (pCtrl) pCtrl->OffKrigContour();
        m.m_bAmplitudeOff = 0;
        Step("CPVXBarDlgBase::ApplyOptions");
        pPage->ApplyOptions();
        // Only the GL renderer in XGR mode is told to rebuild its geometry.
        if (pCtrl && pCtrl->IsGLRenderer() && pCtrl->IsXGRMode()) {
            Step("I_PVXCtrl::XGR_SetRebuildGeom");
            pCtrl->XGR_SetRebuildGeom(1);
        }
    }
    // 6. Settings and engines to the model (the tree-menu test always lets this run).
    if (m.IsTreemenuMenu()) return;
    Step("Copy2PVXModelBarInfo");
    Copy2PVXModelBarInfo();
    // Uses the shared m_nCurrentMode; a mode that HandOverOf maps to nothing leaves the model's
    // engines untouched.
    Copy2PVXModelEngines(m_nCurrentMode);
    Step("I_PVXModel::ActiveModelViewFrame");
    I_PVXModel::ActiveModelViewFrame();
    // 7. The display mode; no legend where the mode draws none.
    m.m_nDisplayMode = m_nCurrentMode;
    const BOOL bLegendMode = IsDrawingLegendMode(m_nCurrentMode);
    // For example, switching to node displacement turns the legend off here, so if it was on
    // before, step 8 zooms.
    if (pOpt && !bLegendMode) pOpt->m_Legend.m_bShowLegend = 0;
    Step("I_PVXModel::ResetLegendRect");
    m.ResetLegendRect();
    // 8. A legend that comes or goes changes the drawing area: zoom to the whole model. The
    // panel also comes with the first result under a legend switch that was already on (a view
    // without a result keeps no legend margin), so a changed area zooms as well.
    const bool bAreaChanged = pCtrl && pCtrl->GetDrawingArea() != areaBefore;
    if (pOpt && (bLegendBefore != pOpt->m_Legend.m_bShowLegend || bAreaChanged)) {
        RebuildDeformedWhenShown(m);
        Step("I_PVXCtrl::ViewZoomAll");
        if (pCtrl) pCtrl->ViewZoomAll(0);
    }
    // 9. The page's legend box, in a mode that draws a legend.
    const int bLegend = bLegendMode ? m_BarInfo.bLegend : 0;
    if (pOpt) pOpt->m_Legend.m_bShowLegend = bLegend;
    Step("I_PVXCtrl::SetShowVPointIcon");
    if (pCtrl) pCtrl->SetShowVPointIcon(!bLegend);
    // 10. The deformed geometry of the new engines.
    if (!m.m_bDeformedHeld) {
        Step("I_PVXModel::ResetDeformed");
        m.ResetDeformed(0);
        Step("I_PVXModel::InitDeformed");
        m.InitDeformed(0);
    }
    // 11. Frame title (not for mode shapes) and the control's rectangles.
    if (m_nCurrentMode != PVXMode::kModeShape) {
        Step("CPVXView::RestoreFrameTitle");
        pView->RestoreFrameTitle();
    }
    Step("I_PVXCtrl::UpdateAllWcsVcsMBR");
    if (pCtrl) pCtrl->UpdateAllWcsVcsMBR();
    // 12. Redraw; an animation is drawn as a still picture and its mode entered again. The still
    // picture waits for the view's paint: a recording started before then draws its first frame
    // over the view, and a picture nobody saw is not drawn.
    if (m.m_bAnimation) {
        // Animation mode is entered again only when the view's state word is zero. Either way the
        // image is invalidated and a still picture is flagged for the next paint.
        if (!pView->m_nViewState) {
            Step("CAnimationEngine::EnterAnimationMode");
            m.m_AnimationEngine.EnterAnimationMode();
        }
        Step("CView::Invalidate");
        m.m_bStillPictureDue = 1;
        if (pCtrl) pCtrl->InvalidateImage();
        pView->Invalidate(FALSE);
    } else {
        // Without animation, the model renders at once with a redraw flagged.
        m.m_bRedrawRequested = 1;
        Step("I_PVXModel::PVXRender");
        m.PVXRender();
    }
    Step("I_PVXModel::RebuildQTree");
    // The picking tree is rebuilt last, after the deformed geometry and the redraw.
    m.RebuildQTree();
}
