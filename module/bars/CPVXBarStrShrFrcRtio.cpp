/*
 * Dialog page for story shear force or ratio results. It lets the user choose the output and, for
 * the static and settlement load types only, an angle from a fixed list. OnInitDialog loads the
 * settings and FillAngleList shows the combo for the current load type, refilled on every load
 * change. ApplyOptions writes output, angle and display flags to the force engine, rebuilding the
 * deformation engine first and then the force engine when flagged; OnApply goes through Execute to
 * the container.
 */
#include "module/bars/CPVXBarStrShrFrcRtio.h"

#include <cstdlib>

#include "host/db/StoryShearRecords.h"
#include "module/bars/CPVXBarContainerBase.h"
#include "module/bars/T_PVX_BAR_INFO.h"
#include "module/contour/CContourDetDlg.h"
#include "module/engines/CDeformEngine.h"
#include "module/force/CForceEngine.h"
#include "module/model/I_PVXModel.h"
#include "module/model/PVXModes.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/afxmsg.h"

IMPLEMENT_DYNCREATE(CPVXBarStrShrFrcRtio, CPVXBarDlgBase)

BEGIN_MESSAGE_MAP(CPVXBarStrShrFrcRtio, CPVXBarDlgBase)
    ON_BN_CLICKED(CPVXBarDlgBase::IDC_PAGE_APPLY, OnApply)
    ON_BN_CLICKED(CPVXBarDlgBase::IDC_PAGE_CLOSE, OnBarClose)
    ON_BN_CLICKED(CPVXBarDlgBase::IDC_PAGE_ICON, OnIconButton)
    ON_CBN_SELCHANGE(CPVXBarStrShrFrcRtio::IDC_LOAD, OnLoadChange)
    ON_BN_CLICKED(CPVXBarStrShrFrcRtio::IDC_CONTOUR_MORE, OnContourMore)
    ON_BN_CLICKED(CPVXBarStrShrFrcRtio::IDC_LEGEND_MORE, OnLegendDetails)
    ON_BN_CLICKED(CPVXBarStrShrFrcRtio::IDC_VALUES_MORE, OnValuesMore)
END_MESSAGE_MAP()

namespace {
// Values of the model's m_nLoadType that get an angle list.
constexpr UINT kLoadTypeStatic = 1;
constexpr UINT kLoadTypeSettlement = 4;
}  // namespace

// The rebuild flag starts set, so the first apply always builds the engine.
CPVXBarStrShrFrcRtio::CPVXBarStrShrFrcRtio() : CPVXBarDlgBase(IDD, nullptr, nullptr), m_nOutput(0) {
    m_nIDLoadCombo = IDC_LOAD;
    m_dwPageLoadMask = kLoadMask;
    m_strTitle = "Story Shear";
    m_bContour = m_bLegend = m_bValues = 0;
    m_bForceRebuild = 1;
}

void CPVXBarStrShrFrcRtio::DoDataExchange(CDataExchange* pDX) {
    CPVXBarDlgBase::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_OUT_FORCE, m_nOutput);
    DDX_Check(pDX, IDC_CONTOUR, m_bContour);
    DDX_Check(pDX, IDC_LEGEND, m_bLegend);
    DDX_Check(pDX, IDC_VALUES, m_bValues);
}

std::vector<CBarControlName> CPVXBarStrShrFrcRtio::GetControlNames() const {
    return {{IDC_LOAD, "load"},     {IDC_OUT_FORCE, "output"}, {IDC_ANGLE_STATIC, "angle"},
            {IDC_ANGLE_SETTLE, "settlement-angle"}, {IDC_CONTOUR, "contour"}, {IDC_LEGEND, "legend"},
            {IDC_VALUES, "values"}, {IDC_CONTOUR_MORE, "contour-more"}, {IDC_LEGEND_MORE, "legend-more"},
            {IDC_VALUES_MORE, "values-more"}};
}

BOOL CPVXBarStrShrFrcRtio::OnInitDialog() {
    m_LoadSelector.SetSubStaticLoadType(kSubStaticType);
    InitPageDialog(PVXMode::kStoryShearRatio);
    // Contour is forced on and its check disabled below. ApplyOptions always writes bContour as 1.
    m_bContour = 1;
    if (m_pBarInfo) {
        m_bValues = m_pBarInfo->bValues;
        m_bLegend = m_pBarInfo->bLegend;
    }
    if (CForceEngine* e = m_pForceEngine) m_nOutput = e->m_nSSFROutput;
    // Forces and ratios take the force digits, as the other force pages do (a ratio of 0.052
    // written with none would read 0).
    TakeModelDecimals(&I_PVXModel::m_nForceDecimals);
    if (CWnd* p = GetDlgItem(IDC_CONTOUR)) p->EnableWindow(FALSE);
    Exchange(FALSE);
    FillAngleList();
    return TRUE;
}

// Shows only the combo matching the current load type and hides both for any other type. The shown
// combo is refilled from T_SSFR_D::kAngle in %g form, so a refill always returns the selection to
// the first angle.
void CPVXBarStrShrFrcRtio::FillAngleList() {
    const I_PVXModel* pModel = GetModel();
    const UINT type = pModel ? pModel->m_nLoadType : 0;
    UINT shown = 0;
    if (type == kLoadTypeStatic) shown = IDC_ANGLE_STATIC;
    else if (type == kLoadTypeSettlement) shown = IDC_ANGLE_SETTLE;
    for (UINT id : {IDC_ANGLE_STATIC, IDC_ANGLE_SETTLE}) {
        auto* pList = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(id)));
        if (!pList) continue;
        pList->ShowWindow(id == shown ? SW_SHOW : SW_HIDE);
        if (id != shown) continue;
        pList->ResetContent();
        for (double a : T_SSFR_D::kAngle) {
            CString text;
            text.Format("%g", a);
            pList->AddString(text);
        }
        pList->SetCurSel(0);
    }
}

// Returns the number shown by the selected item. With no combo or no selection it gives 0.0 and an
// index of -1.
double CPVXBarStrShrFrcRtio::ReadAngle(UINT nList, int* pIndex) {
    auto* pList = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(nList)));
    const int sel = pList ? pList->GetCurSel() : -1;
    if (pIndex) *pIndex = sel;
    if (sel < 0) return 0.0;
    CString text;
    pList->GetLBText(sel, text);
    return std::atof(text);
}

void CPVXBarStrShrFrcRtio::OnLoadChange() {
    Exchange(TRUE);
    TakeLoadOnApply();
    FillAngleList();
}

void CPVXBarStrShrFrcRtio::ApplyOptions() {
    Exchange(TRUE);
    I_PVXModel* pModel = GetModel();
    TakeLoadOnApply();
    if (m_pBarInfo) {
        m_pBarInfo->bValues = m_bValues;
        m_pBarInfo->bLegend = m_bLegend;
        m_pBarInfo->bContour = 1;
    }
    StoreModelDecimals(&I_PVXModel::m_nForceDecimals);
    CForceEngine* e = m_pForceEngine;
    if (!e) return;
    const UINT type = pModel ? pModel->m_nLoadType : 0;
    // The angle is compared exactly; any change flags a rebuild. Only the settlement type also
    // stores the combo index.
    if (type == kLoadTypeStatic || type == kLoadTypeSettlement) {
        int index = -1;
        const double a = ReadAngle(type == kLoadTypeStatic ? IDC_ANGLE_STATIC : IDC_ANGLE_SETTLE, &index);
        if (a != e->m_dSSFRAngle) {
            e->m_dSSFRAngle = a;
            m_bForceRebuild = 1;
        }
        if (type == kLoadTypeSettlement) e->m_nSSFRAngleIndex = index;
    }
    // -1, meaning no output radio is checked, leaves the engine's output as it is.
    if (m_nOutput >= 0 && m_nOutput != e->m_nSSFROutput) {
        e->m_nSSFROutput = m_nOutput;
        m_bForceRebuild = 1;
    }
    // The bar's deformation engine first: built later, for the draw, it would give the legend
    // the displacement extremes' keys in place of the members'.
    if (m_bDeformRebuild && m_pDeformEngine) {
        m_pDeformEngine->InitEngine();
        m_bDeformRebuild = 0;
    }
    if (m_bForceRebuild) {
        e->InitEngine(nullptr, -1);
        m_bForceRebuild = 0;
    }
    // Result presence follows whether the engine holds story shear data after this apply.
    if (pModel) pModel->m_bResultPresent = e->m_bSSFRData;
}

void CPVXBarStrShrFrcRtio::Execute() {
    Exchange(TRUE);
    CPVXBarContainerBase::m_nCurrentMode = PVXMode::kStoryShearRatio;
    if (m_pContainer) m_pContainer->OnTmExecute();
}

void CPVXBarStrShrFrcRtio::OnApply() { Execute(); }

// Engines are taken back from the container first. Without a contour engine nothing opens. A
// pending rebuild is run before the modal dialog, so the dialog works on current results.
void CPVXBarStrShrFrcRtio::OnContourMore() {
    if (m_pContainer) m_pContainer->TakeBackEngines();
    if (!m_pContourEngine) return;
    CPVXBarContainerBase::m_nCurrentMode = PVXMode::kStoryShearRatio;
    if (m_bForceRebuild && m_pForceEngine) m_pForceEngine->InitEngine(nullptr, -1);
    if (I_PVXModel* pModel = GetModel()) pModel->m_bResultPresent = m_pForceEngine ? m_pForceEngine->m_bSSFRData : 0;
    CPVXConDetDlg dlg(nullptr);
    dlg.m_pPage = this;
    dlg.m_pView = m_pView;
    dlg.m_pContourEngine = m_pContourEngine;
    dlg.m_pEngine = m_pForceEngine;
    dlg.DoModal();
}

// TurnBoxOn runs before the number-detail dialog opens.
void CPVXBarStrShrFrcRtio::OnValuesMore() {
    TurnBoxOn(m_bValues);
    OnNumberDetails(0);
}
