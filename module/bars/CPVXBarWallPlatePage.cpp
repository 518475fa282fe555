/*
 * Holds what the wall and plate result pages share: the display mode, the load combo, the open
 * sequence and the apply path. OnInitDialog takes the page's values, fills the controls, and only
 * then enables them. Execute records the page's mode in a static shared by all pages and asks the
 * container to execute. RebuildForce and ForceContourDetails rebuild the engines only where a flag
 * asks for it, then set the model's result-present flag through a pointer to one of the engine's
 * data flags. The wall decimal helpers choose moment or force decimals by component.
 */
#include "module/bars/CPVXBarWallPlatePage.h"

#include "module/bars/CPVXBarContainerBase.h"
#include "module/bars/CPVXBarFramePages.h"
#include "module/bars/T_PVX_BAR_INFO.h"
#include "module/contour/CContourDetDlg.h"
#include "module/engines/CDeformEngine.h"
#include "module/force/CForceEngine.h"
#include "module/model/I_PVXModel.h"
#include "platform/ui/CWinApp.h"

IMPLEMENT_DYNAMIC(CPVXBarWallPlatePage, CPVXBarDlgBase)

CPVXBarWallPlatePage::CPVXBarWallPlatePage(UINT nIDTemplate, UINT nIDLoadCombo, int nMode, const char* pszTitle)
    : CPVXBarDlgBase(nIDTemplate, nullptr, nullptr), m_nMode(nMode) {
    m_nIDLoadCombo = nIDLoadCombo;
    m_strTitle = pszTitle;
}

// The order matters: values must exist before Exchange(FALSE) shows them, and UpdateEnabling reads
// the members the exchange has just shown.
BOOL CPVXBarWallPlatePage::OnInitDialog() {
    InitPageDialog(m_nMode);
    TakeInitialValues();
    Exchange(FALSE);
    UpdateEnabling();
    return TRUE;
}

void CPVXBarWallPlatePage::Execute() {
    Exchange(TRUE);
    // m_nCurrentMode is static, so the last page executed sets the mode for every container.
    CPVXBarContainerBase::m_nCurrentMode = m_nMode;
    if (m_pContainer) m_pContainer->OnTmExecute();
}

void CPVXBarWallPlatePage::OnApply() {
    CWinApp* pApp = AfxGetApp();
    if (pApp) pApp->BeginWaitCursor();
    Execute();
    if (pApp) pApp->EndWaitCursor();
}

void CPVXBarWallPlatePage::OnLoadChange() {
    Exchange(TRUE);
    TakeLoadOnApply();
}

// Without bar info, only the contour box is set and the other boxes keep their values.
void CPVXBarWallPlatePage::TakeDisplayBoxes(int bContour) {
    m_bContour = bContour;
    if (!m_pBarInfo) return;
    m_bDeformed = m_pBarInfo->bDeformed;
    m_bValues = m_pBarInfo->bValues;
    m_bLegend = m_pBarInfo->bLegend;
    m_bAnimation = m_pBarInfo->bAnimation;
    m_bUndeformed = m_pBarInfo->bUndeformed;
}

// The deformation engine is rebuilt before the force engine, and each flag is cleared once its
// rebuild is done. With no force engine, the result-present flag becomes 0.
void CPVXBarWallPlatePage::RebuildForce(int CForceEngine::*pDataFlag) {
    if (m_bDeformRebuild && m_pDeformEngine) {
        m_pDeformEngine->InitEngine();
        m_bDeformRebuild = 0;
    }
    if (m_bForceRebuild && m_pForceEngine) {
        m_pForceEngine->InitEngine(nullptr, -1);
        m_bForceRebuild = 0;
    }
    if (I_PVXModel* pModel = GetModel()) pModel->m_bResultPresent = m_pForceEngine ? m_pForceEngine->*pDataFlag : 0;
}

void CPVXBarWallPlatePage::ValuesMoreWithDialog() {
    Exchange(TRUE);
    m_bValues = 1;
    Exchange(FALSE);
    UpdateEnabling();
    OnNumberDetails(0);
}

void CPVXBarWallPlatePage::FollowValuesBox(int& bColmNumber, int& bBeamNumber) {
    Exchange(TRUE);
    bColmNumber = bBeamNumber = m_bValues;
    Exchange(FALSE);
    UpdateEnabling();
}

// Unlike RebuildForce, this leaves m_bForceRebuild set, so the next Apply rebuilds the engine
// again. Without a contour engine it returns once the container has taken its engines back.
void CPVXBarWallPlatePage::ForceContourDetails(int CForceEngine::*pDataFlag) {
    if (m_pContainer) m_pContainer->TakeBackEngines();
    if (!m_pContourEngine) return;
    TurnBoxOn(m_bContour);
    CPVXBarContainerBase::m_nCurrentMode = m_nMode;
    if (m_bForceRebuild && m_pForceEngine) m_pForceEngine->InitEngine(nullptr, -1);
    if (I_PVXModel* pModel = GetModel()) pModel->m_bResultPresent = m_pForceEngine ? m_pForceEngine->*pDataFlag : 0;
    CPVXConDetDlg dlg(nullptr);
    dlg.m_pPage = this;
    dlg.m_pView = m_pView;
    dlg.m_pContourEngine = m_pContourEngine;
    dlg.m_pEngine = m_pForceEngine;
    dlg.DoModal();
}

namespace {
// Moment codes select the model's moment decimals and every other code selects its force decimals.
int I_PVXModel::*WallDecimals(int nComp) {
    return CPVXBarBForc::IsMomentCode(nComp) ? &I_PVXModel::m_nMomentDecimals : &I_PVXModel::m_nForceDecimals;
}
}  // namespace

void CPVXBarWallPlatePage::TakeWallDecimals(int nComp) { TakeModelDecimals(WallDecimals(nComp)); }

void CPVXBarWallPlatePage::StoreWallDecimals(int nComp) { StoreModelDecimals(WallDecimals(nComp)); }
