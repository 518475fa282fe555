/*
 * Lets the user pick a wall force component, the display boxes and the wall-column and wall-beam
 * number options, and writes them into the force engine. TakeInitialValues copies the engine's
 * wall settings into the members when the dialog opens. DoDataExchange moves them between members
 * and controls, and UpdateEnabling greys the controls that depend on them. ApplyOptions writes
 * them back and sets m_bForceRebuild only when the component changed. RebuildForce then rebuilds
 * the engine and sets the model's result flag from m_bWForcData. Every handler calls
 * Exchange(TRUE) before it reads a member, because the members are only as fresh as the last
 * exchange.
 */
#include "module/bars/CPVXBarWForc.h"

#include "module/force/CForceEngine.h"
#include "module/model/PVXModes.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/afxmsg.h"

// In the map below, the six component radios (IDC_COMP_N to IDC_COMP_N + 5) share one handler, and
// so do both number boxes.
IMPLEMENT_DYNCREATE(CPVXBarWForc, CPVXBarWallPlatePage)

BEGIN_MESSAGE_MAP(CPVXBarWForc, CPVXBarWallPlatePage)
    ON_BN_CLICKED(CPVXBarDlgBase::IDC_PAGE_APPLY, OnApply)
    ON_BN_CLICKED(CPVXBarDlgBase::IDC_PAGE_CLOSE, OnBarClose)
    ON_BN_CLICKED(CPVXBarDlgBase::IDC_PAGE_ICON, OnIconButton)
    ON_BN_CLICKED(CPVXBarDlgBase::IDC_PAGE_LOAD_DIALOG, OnLoadCaseDialog)
    ON_CBN_SELCHANGE(CPVXBarWForc::IDC_LOAD, OnLoadChange)
    ON_CONTROL_RANGE(BN_CLICKED, CPVXBarWForc::IDC_COMP_N, CPVXBarWForc::IDC_COMP_N + 5, OnComponentButton)
    ON_BN_CLICKED(CPVXBarWForc::IDC_CONTOUR, OnContour)
    ON_BN_CLICKED(CPVXBarWForc::IDC_DEFORMED, OnDeformed)
    ON_BN_CLICKED(CPVXBarWForc::IDC_DEFORMED_MORE, OnDeformedMore)
    ON_BN_CLICKED(CPVXBarWForc::IDC_VALUES, OnValuesBox)
    ON_BN_CLICKED(CPVXBarWForc::IDC_COLM_NUMBER, OnValues)
    ON_BN_CLICKED(CPVXBarWForc::IDC_BEAM_NUMBER, OnValues)
    ON_BN_CLICKED(CPVXBarWForc::IDC_VALUES_MORE, OnValuesMore)
    ON_BN_CLICKED(CPVXBarWForc::IDC_ANIMATION_MORE, OnAnimationMore)
    ON_BN_CLICKED(CPVXBarWForc::IDC_CONTOUR_MORE, OnContourMore)
    ON_BN_CLICKED(CPVXBarWForc::IDC_LEGEND_MORE, OnLegendDetails)
END_MESSAGE_MAP()

CPVXBarWForc::CPVXBarWForc()
    : CPVXBarWallPlatePage(IDD, IDC_LOAD, PVXMode::kWallForceContour, "Wall Force"),
      m_nComponent(-1),
      m_nColmPos(0),
      m_nBeamPos(0),
      m_bColmNumber(0),
      m_bBeamNumber(0) {}

// The base exchange comes first, so the shared display boxes and load are in place before the
// page's own radios and boxes.
void CPVXBarWForc::DoDataExchange(CDataExchange* pDX) {
    CPVXBarWallPlatePage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_COMP_N, m_nComponent);
    ExchangeDisplayBoxes(pDX, DisplayBoxIdsOf<CPVXBarWForc>());
    DDX_Radio(pDX, IDC_COLM_TOP, m_nColmPos);
    DDX_Radio(pDX, IDC_BEAM_START, m_nBeamPos);
    DDX_Check(pDX, IDC_COLM_NUMBER, m_bColmNumber);
    DDX_Check(pDX, IDC_BEAM_NUMBER, m_bBeamNumber);
}

// WithMoreButtons appends the five "..." button names to these twelve.
std::vector<CBarControlName> CPVXBarWForc::GetControlNames() const {
    return WithMoreButtons<CPVXBarWForc>({{IDC_LOAD, "load"},           {IDC_COMP_N, "component"},       {IDC_CONTOUR, "contour"},
            {IDC_VALUES, "values"},       {IDC_ANIMATION, "animation"},    {IDC_DEFORMED, "deformed"},
            {IDC_LEGEND, "legend"},       {IDC_UNDEFORMED, "undeformed"}, {IDC_COLM_TOP, "column-position"},
            {IDC_BEAM_START, "beam-position"}, {IDC_COLM_NUMBER, "column-numbers"}, {IDC_BEAM_NUMBER, "beam-numbers"}});
}

void CPVXBarWForc::TakeInitialValues() {
    TakeDisplayBoxes(1);
    if (CForceEngine* e = m_pForceEngine) {
        // A component outside 0..5 becomes -1, so no radio is checked instead of an index past the
        // group; for example, an engine value of 7 gives -1.
        m_nComponent = e->m_nWForcComp >= 0 && e->m_nWForcComp <= 5 ? e->m_nWForcComp : -1;
        m_nColmPos = e->m_nWColmNumPos;
        m_nBeamPos = e->m_nWBeamNumPos;
        m_bColmNumber = e->m_bWColmNumber;
        m_bBeamNumber = e->m_bWBeamNumber;
        // Decimals are taken by the engine's component, so moment components read the model's
        // moment decimals and the others its force decimals.
        TakeWallDecimals(e->m_nWForcComp);
    }
    // This keeps the same rule as OnDeformed and ApplyOptions: with the deformed box on at open,
    // the values box starts cleared.
    if (m_bDeformed) m_bValues = 0;
}

void CPVXBarWForc::UpdateEnabling() {
    // The contour box is never enabled because ApplyOptions forces m_bContour to 1 whatever it
    // shows.
    EnableControl(IDC_CONTOUR, FALSE);
    EnableControl(IDC_VALUES, !m_bDeformed);
    EnableControl(IDC_VALUES_MORE, !m_bDeformed);
    EnableControl(IDC_COLM_NUMBER, m_bValues);
    EnableControl(IDC_BEAM_NUMBER, m_bValues);
    // The four column radios have consecutive ids from IDC_COLM_TOP; the beam radios do not, so
    // they are listed by name.
    for (UINT id = IDC_COLM_TOP; id < IDC_COLM_TOP + 4; ++id) EnableControl(id, m_bValues && m_bColmNumber);
    for (UINT id : {IDC_BEAM_START, IDC_BEAM_END, IDC_BEAM_MAX, IDC_BEAM_ALL}) EnableControl(id, m_bValues && m_bBeamNumber);
}

void CPVXBarWForc::ApplyOptions() {
    Exchange(TRUE);
    TakeLoadOnApply();
    CForceEngine* e = m_pForceEngine;
    if (!e) return;
    // Only a valid component that differs from the engine's sets the rebuild flag; re-applying the
    // same one does not rebuild.
    if (m_nComponent >= 0 && m_nComponent <= 5 && e->m_nWForcComp != m_nComponent) {
        e->m_nWForcComp = m_nComponent;
        m_bForceRebuild = 1;
    }
    m_bContour = 1;
    // Values are cleared before StoreDisplayBoxes so the stored boxes never hold deformed and
    // values together.
    if (m_bDeformed) m_bValues = 0;
    StoreDisplayBoxes();
    e->m_bDeformed = m_bDeformed;
    // A position of -1 (no radio checked) leaves the engine's previous position.
    if (m_nColmPos >= 0) e->m_nWColmNumPos = m_nColmPos;
    if (m_nBeamPos >= 0) e->m_nWBeamNumPos = m_nBeamPos;
    e->m_bWColmNumber = m_bColmNumber;
    e->m_bWBeamNumber = m_bBeamNumber;
    // This runs after the component update, so the decimals go to the kind (moment or force) of
    // the component now in the engine.
    StoreWallDecimals(e->m_nWForcComp);
    // The rebuild runs last, so it sees every setting written above.
    RebuildForce(&CForceEngine::m_bWForcData);
}

// The engine is not rebuilt here; the flag defers the rebuild to ApplyOptions, or to the contour
// details dialog.
void CPVXBarWForc::OnComponent() {
    Exchange(TRUE);
    if (m_pForceEngine && m_nComponent >= 0 && m_nComponent <= 5 && m_pForceEngine->m_nWForcComp != m_nComponent) {
        m_pForceEngine->m_nWForcComp = m_nComponent;
        m_bForceRebuild = 1;
    }
}

// The clicked id is ignored because OnComponent reads the checked radio through the exchange.
void CPVXBarWForc::OnComponentButton(UINT) { OnComponent(); }

void CPVXBarWForc::OnContour() { OnContourBox(); }

// The exchange back to the controls shows the cleared values box before UpdateEnabling greys it.
void CPVXBarWForc::OnDeformed() {
    Exchange(TRUE);
    if (m_bDeformed) m_bValues = 0;
    Exchange(FALSE);
    UpdateEnabling();
}

// Unlike OnDeformed, this clears values whatever the deformed box holds, then opens the
// deformation details.
void CPVXBarWForc::OnDeformedMore() {
    Exchange(TRUE);
    m_bValues = 0;
    Exchange(FALSE);
    UpdateEnabling();
    OnDeformDetails();
}

void CPVXBarWForc::OnValues() {
    Exchange(TRUE);
    UpdateEnabling();
}

// Both number boxes take the values box state, so checking values turns on both families and
// clearing it turns off both.
void CPVXBarWForc::OnValuesBox() { FollowValuesBox(m_bColmNumber, m_bBeamNumber); }

void CPVXBarWForc::OnValuesMore() { ValuesMoreWithDialog(); }

void CPVXBarWForc::OnAnimationMore() { OnAnimationDetails(); }

// The wall data flag decides the model's result-present flag before the dialog opens.
void CPVXBarWForc::OnContourMore() { ForceContourDetails(&CForceEngine::m_bWForcData); }
