// The host document's figure view: the results module's figure window in a headless frame.
#include "host/app/HostCommand.h"
#include "host/app/HostDocument.h"
#include "host/base/I_MainFrameBase.h"
#include "host/vdraw/CVdView.h"
#include "platform/ui/uiapi.h"

namespace {

// Null unless the frame exists and its first pane is a CVdView.
CVdView* FigureViewOfFrame(CWnd* pFrame) {
    CWnd* pWnd = pFrame ? pFrame->GetDlgItem(AFX_IDW_PANE_FIRST) : nullptr;
    return dynamic_cast<CVdView*>(pWnd);
}

}  // namespace

CView* CHostDocument::GetFigureView() const {
    return ::IsWindow(m_hFigureFrame) ? FigureViewOfFrame(CWnd::FromHandlePermanent(m_hFigureFrame)) : nullptr;
}

CView* CHostDocument::OpenFigureView(LPCTSTR pszTitle) {
    if (CView* pView = GetFigureView()) {
        STATIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(m_hFigureFrame))->MDIActivate();
        return pView;
    }
    // On success, OpenHostChildView stores the new frame's handle in m_hFigureFrame.
    return OpenHostChildView(kFigureViewClassName, RUNTIME_CLASS(CVdView), pszTitle, m_sizeFigure, "figure view",
                             m_hFigureFrame);
}

// The title is ignored. The handle is cleared even if the window was already gone, so
// GetFigureView returns null and the next open makes a new frame.
void CHostDocument::CloseFigureView(LPCTSTR) {
    if (::IsWindow(m_hFigureFrame)) CWnd::FromHandlePermanent(m_hFigureFrame)->DestroyWindow();
    m_hFigureFrame = nullptr;
}
