/*
 * Drives the system bar, where a combo picks among the settlement, deformation and mode-shape
 * results. Under the deformations, a three-way type radio (m_nDeformType: 0 shape, 1 contour, 2
 * node query) picks the page. The combo and host requests enter through OnSelchangeSystemCombo and
 * ShowChildDlgByMode, and the radio enters through OnPvxBarDeformType, which maps its index to a
 * result with GetTMDeformMode. Before a page is shown, a Prepare method sets up the deformation
 * engine and hands it to the page. MovePlaceHolderShowControl then shows or hides the type group
 * and moves the page's place holder to fit.
 */
#include "module/bars/CPVXBarContainerSystem.h"

#include "host/grx/I_PVXCtrl.h"
#include "module/bars/BarControlPlace.h"
#include "module/bars/CPVXBarDlgBase.h"
#include "module/engines/CDeformEngine.h"
#include "module/model/I_PVXModel.h"
#include "module/model/PVXModes.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/afxmsg.h"

IMPLEMENT_DYNCREATE(CPVXBarContainerSystem, CPVXBarContainerBase)

BEGIN_MESSAGE_MAP(CPVXBarContainerSystem, CPVXBarContainerBase)
    ON_CBN_SELCHANGE(IDC_BAR_COMBO, OnSelchangeSystemCombo)
    ON_BN_CLICKED(IDC_BAR_TABLE, OnTableButton)
    ON_BN_CLICKED(IDC_TYPE_SHAPE, OnPvxBarDeformType)
    ON_BN_CLICKED(IDC_TYPE_CONTOUR, OnPvxBarDeformType)
    ON_BN_CLICKED(IDC_TYPE_QUERY, OnPvxBarDeformType)
END_MESSAGE_MAP()

namespace {
// Result id and page class name for each of the five pages, returned by GetPageTable.
const CPVXBarContainerBase::PageRow kSystemPages[] = {
    {PVXResult::kSettlement, "CPVXBarSetMnt"},
    {PVXResult::kDeform, "CPVXBarDeform"},
    {PVXResult::kDispContour, "CPVXBarDContr"},
    {PVXResult::kNodeDisp, "CPVXBarSrhdsp"},
    {PVXResult::kModeShape, "CPVXBarMdShp"},
};
// Only three combo items: the contour and node-displacement pages have no item and are reached
// through the type radio under the deformations item.
const CPVXBarContainerBase::ComboRow kSystemCombo[] = {
    {"IDS_TBX_PVX_Deformations", PVXResult::kDeform},
    {"IDS_TBX_PVX_Settlement", PVXResult::kSettlement},
    {"IDS_TBX_PVX_VIBRATION_MODE", PVXResult::kModeShape},
};
// The type radio group is named by its first button, the one DDX_Radio starts its index from.
const CBarControlName kSystemNames[] = {
    {CPVXBarContainerBase::IDC_BAR_COMBO, "page"},
    {CPVXBarContainerSystem::IDC_TYPE_SHAPE, "type"},
};

}  // namespace

// m_nDeformType starts at 0, the shape radio, so the first deformations view is the deformed
// shape.
CPVXBarContainerSystem::CPVXBarContainerSystem() : CPVXBarContainerBase(static_cast<UINT>(IDD)), m_nDeformType(0) {}

CPVXBarContainerSystem::~CPVXBarContainerSystem() = default;

const CPVXBarContainerBase::PageRow* CPVXBarContainerSystem::GetPageTable(int& nCount) const {
    // nCount receives the row count, five here.
    nCount = static_cast<int>(std::size(kSystemPages));
    return kSystemPages;
}

const CPVXBarContainerBase::ComboRow* CPVXBarContainerSystem::GetComboTable(int& nCount) const {
    // nCount receives the row count, three here.
    nCount = static_cast<int>(std::size(kSystemCombo));
    return kSystemCombo;
}

std::vector<CBarControlName> CPVXBarContainerSystem::GetControlNames() const {
    return {std::begin(kSystemNames), std::end(kSystemNames)};
}

void CPVXBarContainerSystem::DoDataExchange(CDataExchange* pDX) {
    CPVXBarContainerBase::DoDataExchange(pDX);
    // DDX_Radio gives the 0-based index in the group starting at IDC_TYPE_SHAPE: 0 shape, 1
    // contour, 2 query, the same indexes GetTMDeformMode and OnPvxBarDeformType switch on.
    DDX_Radio(pDX, IDC_TYPE_SHAPE, m_nDeformType);
}

void CPVXBarContainerSystem::OnInitialUpdate() {
    // Opens on the deformations result; the anchor is only read for its position by
    // MovePlaceHolderShowControl, so it is hidden.
    InitBar(PVXResult::kDeform, TRUE);
    barplace::ShowControl(*this, IDC_ANCHOR, SW_HIDE);
}

// A tab change runs the combo handler so the page for the combo's current result is shown again.
void CPVXBarContainerSystem::OnChangeBarTab() { OnSelchangeSystemCombo(); }

void CPVXBarContainerSystem::OnSelchangeSystemCombo() {
    const int nResultId = GetComboResult();
    // A negative result is treated as no selection and nothing changes.
    if (nResultId < 0) return;
    // Reads the radio first so m_nDeformType matches the screen; the window check covers calls
    // made before the dialog exists.
    if (GetSafeHwnd()) UpdateData(TRUE);
    // Deformations with a non-shape radio go through the radio handler, so e.g. m_nDeformType 1
    // shows the contour page instead of the shape page.
    if (nResultId == PVXResult::kDeform && m_nDeformType != 0)
        OnPvxBarDeformType();
    else
        ShowChildDlgByMode(nResultId);
}

void CPVXBarContainerSystem::ShowChildDlgByMode(int nResultId) {
    if (IsCurrentModeSame(nResultId)) return;
    // A result with no page in this bar goes to the base class alone, with no layout, table-button
    // or engine work.
    if (PageIndexOf(nResultId) < 0) {
        CPVXBarContainerBase::ShowChildDlgByMode(nResultId);
        return;
    }
    if (nResultId == PVXResult::kDispContour || nResultId == PVXResult::kNodeDisp) {
        // Asked for by the host (a view activated again shows its bar's result): the type radio
        // is set as a person would set it.
        m_nDeformType = nResultId == PVXResult::kDispContour ? 1 : 2;
        if (GetSafeHwnd()) UpdateData(FALSE);
        OnPvxBarDeformType();
        return;
    }
    CPVXBarContainerBase::ShowChildDlgByMode(nResultId);
    MovePlaceHolderShowControl(nResultId);
    // The table button is off for the settlement and on for the deformations and mode shapes.
    if (CWnd* p = GetDlgItem(IDC_BAR_TABLE)) {
        if (nResultId == PVXResult::kSettlement) p->EnableWindow(FALSE);
        if (nResultId == PVXResult::kDeform || nResultId == PVXResult::kModeShape) p->EnableWindow(TRUE);
    }
    // PreparePage returns 0 only for a result outside its switch; the page is then not shown.
    if (!PreparePage(nResultId)) return;
    ShowPreparedPage(nResultId);
}

// Dispatches to the per-result Prepare method; each of those returns 1 after handing the page its
// engine.
int CPVXBarContainerSystem::PreparePage(int nResultId) {
    switch (nResultId) {
    case PVXResult::kSettlement: return PrepareSettlement();
    case PVXResult::kDeform: return PrepareDeform();
    case PVXResult::kDispContour: return PrepareDContr();
    case PVXResult::kNodeDisp: return PrepareSrhdsp();
    case PVXResult::kModeShape: return PrepareModeShape();
    default: return 0;
    }
}

// Settlement: engine prepared with TRUE, as for contour and mode shapes, and the bar info's
// nCarried40 set to 1.
int CPVXBarContainerSystem::PrepareSettlement() {
    CPVXBarDlgBase* pPage = BeginPrepare(PVXResult::kSettlement);
    CDeformEngine* pDeform = PrepareDeformEngine(TRUE);
    m_nEngineKind = ENGINE_DEFORM;
    m_BarInfo.nCarried40 = 1;
    HandEnginesToPage(pPage, pDeform);
    return 1;
}

int CPVXBarContainerSystem::PrepareDeform() {
    CPVXBarDlgBase* pPage = BeginPrepare(PVXResult::kDeform);
    // Deformed shape: engine prepared with FALSE and its m_bDeformed set so the deformed shape is
    // drawn.
    CDeformEngine* pDeform = PrepareDeformEngine(FALSE);
    m_nEngineKind = ENGINE_DEFORM;
    pDeform->m_bDeformed = 1;
    HandEnginesToPage(pPage, pDeform);
    return 1;
}

int CPVXBarContainerSystem::PrepareDContr() {
    CPVXBarDlgBase* pPage = BeginPrepare(PVXResult::kDispContour);
    // The deformation pages edit no current engine.
    DestroyCurrentEngine();
    CDeformEngine* pDeform = PrepareDeformEngine(TRUE);
    m_nEngineKind = ENGINE_DEFORM;
    // bContour on in the shared bar info for the contour page.
    m_BarInfo.bContour = 1;
    HandEnginesToPage(pPage, pDeform);
    return 1;
}

int CPVXBarContainerSystem::PrepareSrhdsp() {
    I_PVXModel* pModel = GetCurModel();
    // Zooms to all, then drops the current and deformation engines and gives the model its own
    // CDeformEngine; that model engine is the one ReportNode adds picked nodes to and OnNodePicked
    // draws from.
    if (pModel && pModel->m_pPVXCtrl) pModel->m_pPVXCtrl->ViewZoomAll(0);
    CPVXBarDlgBase* pPage = BeginPrepare(PVXResult::kNodeDisp);
    DestroyCurrentEngine();
    DestroyDeformEngine();
    // Created only when absent; an existing model engine is kept.
    if (pModel && !pModel->m_pDeformEngine) pModel->m_pDeformEngine = new CDeformEngine(pModel);
    CDeformEngine* pDeform = PrepareDeformEngine(FALSE);
    m_nEngineKind = ENGINE_DEFORM;
    HandEnginesToPage(pPage, pDeform);
    return 1;
}

int CPVXBarContainerSystem::PrepareModeShape() {
    // Mode shapes drop the current engine and prepare the deformation engine with TRUE.
    CPVXBarDlgBase* pPage = BeginPrepare(PVXResult::kModeShape);
    DestroyCurrentEngine();
    CDeformEngine* pDeform = PrepareDeformEngine(TRUE);
    m_nEngineKind = ENGINE_DEFORM;
    HandEnginesToPage(pPage, pDeform);
    return 1;
}

int CPVXBarContainerSystem::GetTMDeformMode() {
    // Radio to result: 0 deform, 1 contour, 2 node displacement; any other index keeps the current
    // mode.
    switch (m_nDeformType) {
    case 0: return PVXResult::kDeform;
    case 1: return PVXResult::kDispContour;
    case 2: return PVXResult::kNodeDisp;
    default: return m_nCurrentTMMode;
    }
}

void CPVXBarContainerSystem::OnPvxBarDeformType() {
    if (GetSafeHwnd()) UpdateData(TRUE);
    // The mode before the switch decides below whether the bar comes from a page without the type
    // group.
    const int nBefore = m_nCurrentTMMode;
    const int nResultId = GetTMDeformMode();
    // E.g. clicking the contour radio reads m_nDeformType 1, shows the contour page and runs
    // PrepareDContr.
    CPVXBarContainerBase::ShowChildDlgByMode(nResultId);
    switch (m_nDeformType) {
    case 0: PrepareDeform(); break;
    case 1: PrepareDContr(); break;
    case 2: PrepareSrhdsp(); break;
    default: break;
    }
    if (nBefore != PVXResult::kDeform && nBefore != PVXResult::kDispContour && nBefore != PVXResult::kNodeDisp) {
        // Coming from the settlement: the type group comes back.
        MovePlaceHolderShowControl(m_nCurrentTMMode);
        // The combo is set to the deformations so it agrees with the page the radio chose.
        SelectComboResult(PVXResult::kDeform);
    }
    ShowCurChildDlg(m_nCurrentTMMode, CChangePHPage::PH_OWN_SIZE, 0);
    m_pMyself = this;
    // The type radio's pages keep their settings with the project as the combo's pages do.
    RestorePageSettings(m_nCurrentTMMode);
}

void CPVXBarContainerSystem::MovePlaceHolderShowControl(int nResultId) {
    // Needs the window, because controls are moved and shown or hidden.
    if (!GetSafeHwnd()) return;
    CRect rcGroup;
    // The group's top and rectangle are read before any hiding; the rectangle's height gives the
    // extra room when the group shows.
    const int nGroupTop = barplace::ControlTop(*this, IDC_TYPE_GROUP, &rcGroup);
    // The type group belongs to the deformations; the settlement and the mode shapes have none.
    const bool bNoType = nResultId == PVXResult::kSettlement || nResultId == PVXResult::kModeShape;
    const int nShow = bNoType ? SW_HIDE : SW_SHOW;
    for (UINT id : {static_cast<UINT>(IDC_TYPE_GROUP), static_cast<UINT>(IDC_TYPE_SHAPE),
                    static_cast<UINT>(IDC_TYPE_CONTOUR), static_cast<UINT>(IDC_TYPE_QUERY)})
        barplace::ShowControl(*this, id, nShow);
    if (bNoType) {
        // Without the type group the page moves up into the group's place and no extra height is
        // added.
        barplace::MoveTop(*this, IDC_BAR_PLACE_HOLDER, nGroupTop);
        m_nExtraLayoutHeight = 0;
    } else {
        barplace::MoveTop(*this, IDC_BAR_PLACE_HOLDER, barplace::ControlTop(*this, IDC_ANCHOR));
        // With the group the page sits at the anchor and the layout grows by the group height plus
        // 5; e.g. a group 60 high gives 65.
        m_nExtraLayoutHeight = rcGroup.Height() + 5;
    }
}
