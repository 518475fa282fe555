/*
 * Opens the document's graph view as an MDI child of the main frame, or brings back the one
 * already open. OpenHostChildView looks up a view class by its registered name and checks it
 * against a base class. It then builds a self-deleting CMDIChildWnd whose create context makes
 * that view, and stores the frame's window handle in the caller's member. GetGraphView finds the
 * view again through that stored handle and the frame's first pane, so the handle is the only
 * state kept between calls. Once the window is gone, IsWindow fails and the next OpenGraphView
 * makes a new frame.
 */
#include "host/app/HostDocument.h"

#include "host/app/HostCommand.h"
#include "host/base/CTitleCtrlView.h"
#include "host/base/I_MainFrameBase.h"
#include "platform/ui/uiapi.h"

namespace {

// Null when there is no frame or its first pane is not a CTitleCtrlView.
CTitleCtrlView* ViewOfFrame(CWnd* pFrame) {
    CWnd* pWnd = pFrame ? pFrame->GetDlgItem(AFX_IDW_PANE_FIRST) : nullptr;
    return dynamic_cast<CTitleCtrlView*>(pWnd);
}

}  // namespace

CView* OpenHostChildView(const char* pszClassName, CRuntimeClass* pBase, LPCTSTR pszTitle, CSize size,
                         const char* pszWhat, HWND& hFrame) {
    // An unknown name, or a class not derived from pBase, stops here before any window is made.
    CRuntimeClass* pClass = CRuntimeClass::FromName(pszClassName);
    if (!pClass || !pClass->IsDerivedFrom(pBase)) {
        HostMessage("the %s %s is not registered (is the results module loaded?)", pszWhat, pszClassName);
        return nullptr;
    }
    I_MainFrameBase* pMain = I_MainFrameBase::m_pMyself;
    if (!pMain) {
        HostMessage("there is no main window to open the %s in", pszWhat);
        return nullptr;
    }
    auto* pChild = new CMDIChildWnd;  // deletes itself with its window
    CCreateContext ctx;
    ctx.m_pNewViewClass = pClass;
    ctx.m_pCurrentFrame = pChild;
    // The requested size is the client area: AdjustWindowRectEx grows it to the outer frame, and
    // the offset moves it back to the origin. If the borders took 8 pixels each side and 31 above,
    // 400x300 becomes (-8,-31,408,308) and then (0,0,416,339).
    CRect rc(0, 0, size.cx, size.cy);
    ::AdjustWindowRectEx(&rc, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_MDICHILD);
    rc.OffsetRect(-rc.left, -rc.top);
    if (!pChild->Create(nullptr, pszTitle, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, rc, pMain, &ctx)) {
        HostMessage("the %s's frame could not be made", pszWhat);
        return nullptr;
    }
    CWnd* pPane = pChild->GetDlgItem(AFX_IDW_PANE_FIRST);
    auto* pView = dynamic_cast<CView*>(pPane);
    if (!pView || !pView->IsKindOf(pBase)) {
        // The frame is destroyed so no empty child window stays open.
        pChild->DestroyWindow();
        HostMessage("the %s could not be created in its frame", pszWhat);
        return nullptr;
    }
    // Set only on success, so on any failure the caller's handle keeps its old value.
    hFrame = pChild->GetSafeHwnd();
    pChild->SetActiveView(pView, FALSE);
    pChild->InitialUpdateFrame(nullptr, TRUE);
    pChild->MDIActivate();
    return pView;
}

CTitleCtrlView* CHostDocument::GetGraphView() const {
    // IsWindow guards a stale handle, and FromHandlePermanent finds only a window MFC itself
    // attached.
    return ::IsWindow(m_hGraphFrame) ? ViewOfFrame(CWnd::FromHandlePermanent(m_hGraphFrame)) : nullptr;
}

CTitleCtrlView* CHostDocument::OpenGraphView(LPCTSTR pszCaption) {
    if (CTitleCtrlView* pView = GetGraphView()) {
        auto* pFrame = STATIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(m_hGraphFrame));
        pFrame->MDIActivate();
        pView->SetTitleText(pszCaption);
        return pView;
    }
    // OpenHostChildView stores the new frame's handle in m_hGraphFrame, which GetGraphView later
    // reads.
    auto* pView = dynamic_cast<CTitleCtrlView*>(OpenHostChildView(
        kGraphViewClassName, RUNTIME_CLASS(CTitleCtrlView), pszCaption, m_sizeGraph, "graph view", m_hGraphFrame));
    if (!pView) return nullptr;
    pView->SetTitleText(pszCaption);
    return pView;
}
