/*
 * Lets a plotting engine draw through an engine's model. Bind takes the drawing context, the
 * contour engine and the model from a CEngineBase. It also keeps pointers into the model's display
 * options, so later reads see the current settings. Most queries and drawing calls pass through to
 * the model or its graphics control, and return a fixed fallback when either is missing. A client
 * DC is made on first request, owned here, and released by Reset or the destructor.
 */
#include "module/engines/CPlotEngBase.h"

#include "module/engines/CEngineBase.h"
#include "host/grx/I_PVXCtrl.h"
#include "module/model/I_PVXModel.h"
#include "module/model/T_PVX_DOPT_D.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CView.h"

// m_pClientDC must be null before Reset runs, because Reset deletes it; the qualified call runs
// this class's Reset.
CPlotEngBase::CPlotEngBase() : m_pClientDC(nullptr), m_bClientDCTried(0) { CPlotEngBase::Reset(); }

CPlotEngBase::~CPlotEngBase() { delete m_pClientDC; }

void CPlotEngBase::Reset() {
    m_pDC = nullptr;
    m_pContourEngine = nullptr;
    m_pModel = nullptr;
    m_nDrawState = 0;
    // With a null argument every cached option pointer becomes null.
    BindDisplayOptions(nullptr);
    // Clearing the tried flag along with the DC lets the next GetClientDC after a rebind make a
    // fresh attempt.
    delete m_pClientDC;
    m_pClientDC = nullptr;
    m_bClientDCTried = 0;
}

void CPlotEngBase::Bind(CEngineBase* pEngine, CDC* pDC) {
    // With a null engine or DC the call does nothing, so the earlier binding, if any, stays in
    // force.
    if (!pEngine || !pDC) return;
    m_pDC = pDC;
    m_pContourEngine = pEngine->m_pContourEngine;
    m_pModel = pEngine->GetModel();
    // The option pointers point into the model's display-option object and are only valid while
    // that object lives.
    BindDisplayOptions(m_pModel ? m_pModel->m_pDispOpt : nullptr);
}

void CPlotEngBase::BindDisplayOptions(T_PVX_DOPT_D* pOpt) {
    m_pDispOpt = pOpt;
    // Each pointer is null when pOpt is null, so every reader must check it first.
    m_pColorOpt = pOpt ? &pOpt->m_Color : nullptr;
    m_pDrawStyle = pOpt ? &pOpt->m_nRenderMode : nullptr;
    m_pWireFrame = pOpt ? &pOpt->m_bWireFrame : nullptr;
    m_pUndeformedWireFrame = pOpt ? &pOpt->m_bUndeformedWireFrame : nullptr;
    m_pShading = pOpt ? &pOpt->m_bShading : nullptr;
    m_pLegendOpt = pOpt ? &pOpt->m_Legend : nullptr;
    m_pNumberOpt = pOpt ? &pOpt->m_Number : nullptr;
}

int CPlotEngBase::DrawOriginal(int nFlag) { return m_pModel ? m_pModel->PVXDrawOriginal(m_pDC, nFlag) : 0; }

void CPlotEngBase::GetZSortedList(CArray<int, int>& types, CArray<UINT, UINT>& keys,
                                  CArray<GRE_Atom, GRE_Atom&>& out) {
    if (m_pModel && m_pModel->m_pPVXCtrl)
        m_pModel->m_pPVXCtrl->GetZSortedList(types, keys, out);
    else
        out.RemoveAll();
}

void CPlotEngBase::GetZSortedMembers(CArray<UINT, UINT>& keys, int bDeformed, CArray<GRE_Atom, GRE_Atom&>& out) {
    CArray<int, int> types;
    // The deformed set uses the ID one above the first object ID; for example, first ID 5 asks for
    // type 6.
    types.Add(GetFirstObjectID() + (bDeformed ? 1 : 0));
    GetZSortedList(types, keys, out);
}

int CPlotEngBase::GetFirstObjectID() const { return m_pModel ? m_pModel->m_nObjectIDFirst : 0; }

int CPlotEngBase::WatchEscKeyPress() { return m_pModel ? m_pModel->WatchEscKeyPress() : 0; }

int CPlotEngBase::IsObjectInClientWindow(int nType, UINT nKey) {
    return m_pModel && m_pModel->m_pPVXCtrl ? m_pModel->m_pPVXCtrl->IsObjectInClientWindow(nType, nKey) : 0;
}

int CPlotEngBase::IsActiveElem(UINT nKey) {
    return m_pModel && m_pModel->m_pPVXCtrl ? m_pModel->m_pPVXCtrl->IsActiveElem(nKey) : 0;
}

// Without a model the pen width falls back to 1 and the bar mode to -1; the flags fall back to 0.
int CPlotEngBase::GetPenWidth() const { return m_pModel ? m_pModel->m_nPenFactor : 1; }
int CPlotEngBase::IsDrawOnClientWindow() const { return m_pModel ? m_pModel->m_bExternalDevice : 0; }
int CPlotEngBase::IsClientDCSuppressed() const { return m_pModel ? m_pModel->m_bSecondTarget : 0; }
int CPlotEngBase::GetBarMode() const { return m_pModel ? m_pModel->m_nBarDisplayMode : -1; }
int CPlotEngBase::GetDisplayOptionA() const { return m_pDispOpt ? m_pDispOpt->m_bPlaneCulling : 0; }
int CPlotEngBase::GetDisplayOptionB() const { return m_pDispOpt ? m_pDispOpt->m_nBarResultOpt : 0; }
int CPlotEngBase::IsResultDisplayOn() const { return m_pModel ? m_pModel->m_bContour : 0; }

void CPlotEngBase::DrawMinMaxOutputValue(CDC* pDC, C3DPoint p, const char* fmt, int nKind, double dValue) {
    if (!m_pNumberOpt) return;
    DrawMinMaxLabel(m_pModel, pDC, p, fmt, nKind, dValue, m_pNumberOpt->m_crNumber[0]);
}

CDC* CPlotEngBase::GetClientDC() {
    // The attempt is made once per binding, even when it fails; Reset clears the flag.
    if (!m_bClientDCTried) {
        m_bClientDCTried = 1;
        I_PVXModel* m = m_pModel;
        // A client DC is made only when drawing to the on-screen view: no external device, no
        // second target, no animation, and a view with a window.
        if (m && !m->m_bExternalDevice && !m->m_bSecondTarget && !m->m_bAnimation && m->m_pView &&
            m->m_pView->GetSafeHwnd()) {
            m_pClientDC = new CClientDC(m->m_pView);
            // A DC without a handle is dropped, so callers only ever get a usable DC or null.
            if (!m_pClientDC->GetSafeHdc()) {
                delete m_pClientDC;
                m_pClientDC = nullptr;
            }
        }
    }
    return m_pClientDC;
}

void CPlotEngBase::DrawPolygon3DFill(CDC* pDC, CList<C3DPoint>& points, CArray<int, int>& flags, DWORD color) {
    if (!m_pModel) return;
    // The client DC passed along may be null when none could be made.
    m_pModel->DrawPolygon3DFill(pDC, points, flags, color, STATIC_DOWNCAST(CClientDC, GetClientDC()), 0);
}

void CPlotEngBase::DrawPolygonEdge(CDC* pDC, CList<C3DPoint>& points, CArray<int, int>& flags, int nOpt) {
    if (m_pModel) m_pModel->DrawPolygonEdge(pDC, &points, &flags, nOpt);
}

int CPlotEngBase::IsVisibleFace(CList<C3DPoint>* pPoints, int n) {
    return m_pModel && pPoints ? m_pModel->IsVisibleFace(pPoints, n) : 0;
}
