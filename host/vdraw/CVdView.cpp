/*
 * Hosts a drawing and an optional load-case list in one form view, laying out both children
 * itself. Menu commands open modal dialogs that edit layer colours or one text style's height. On
 * OK, the results are written back into the view's CVdrawUtil and the drawing control is
 * repainted. The string table and dialog templates are registered once, from the view's
 * constructor, before any window is created from them.
 */
#include "host/vdraw/CVdView.h"

#include <algorithm>
#include <vector>

#include "host/base/CMsgDll.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CColorWell.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/afxmsg.h"
#include "platform/ui/uiapi.h"

namespace {

// Looked up by this key in OnContourSet through CMsgDll::pfuncLoadStr.
const CMsgDll::StringEntry kVdTexts[] = {
    {"IDS_VDRAW_No_Contour", "当前图形没有等值线参数。"},
};

UiDlgTemplate Dialog(UINT id, CSize size, const char* caption, std::vector<UiDlgItem> items) {
    UiDlgTemplate t;
    t.nID = id;
    t.size = size;
    t.caption = caption;
    t.items = std::move(items);
    return t;
}

// The view's and the dialogs' templates and texts, registered once.
void RegisterVdResources() {
    // Every CVdView constructor calls this, so the flag keeps registration to the first call in
    // the process.
    static bool done = false;
    if (done) return;
    done = true;
    CMsgDll::RegisterStringTable(kVdTexts, static_cast<int>(sizeof kVdTexts / sizeof kVdTexts[0]));
    // The view's children are made and laid out by the view itself, not by its template.
    UiDlgTemplate view = Dialog(IDD_VDVIEW, CSize(10, 10), "", {});
    view.style = WS_CHILD;
    RegisterDialogTemplate(view);

    RegisterDialogTemplate(Dialog(IDD_VD_LAYERS, CSize(200, 150), "图层",
                                  {MakeDlgItem(IDC_VD_LAYER_LIST, UiCtl::ListBox, "", CRect(7, 7, 130, 140),
                                        WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY),
                                   MakeDlgItem(IDC_VD_LAYER_COLOUR, UiCtl::Static, "", CRect(140, 7, 193, 27)),
                                   MakeDlgItem(IDOK, UiCtl::DefButton, "确定", CRect(140, 105, 193, 119)),
                                   MakeDlgItem(IDCANCEL, UiCtl::Button, "取消", CRect(140, 125, 193, 139))}));
    RegisterDialogTemplate(Dialog(IDD_VD_TEXTSTYLE, CSize(200, 80), "文字样式",
                                  {MakeDlgItem(IDC_VD_STYLE_LIST, UiCtl::Combo, "", CRect(7, 7, 130, 80)),
                                   MakeDlgItem(IDC_VD_STYLE_HEIGHT, UiCtl::Edit, "", CRect(7, 27, 130, 40)),
                                   MakeDlgItem(IDOK, UiCtl::DefButton, "确定", CRect(140, 7, 193, 21)),
                                   MakeDlgItem(IDCANCEL, UiCtl::Button, "取消", CRect(140, 27, 193, 41))}));
}

// Layer colours: pick a layer in the list, then its colour in the well. The colours picked are
// kept per layer until OK.
class CVdLayerDlg : public CDialog {
public:
    CVdLayerDlg(const CVdrawUtil& drawing, CWnd* pParent) : CDialog(IDD_VD_LAYERS, pParent), m_drawing(drawing) {}

    // The same layer may appear several times; OnSelChange shows the last pick and OnLayerSet
    // applies them in order, so the last pick wins.
    std::vector<std::pair<int, COLORREF>> m_changes;  // layer id, new colour, in pick order

protected:
    // Each row reads "id caption" and carries the layer id as item data. With no layers,
    // SetCurSel(0) selects nothing and OnSelChange returns at once.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_well.Attach(IDC_VD_LAYER_COLOUR, this, 0);
        CListBox* list = List();
        for (const VdLayer* layer : m_drawing.GetLayers()) {
            CString row;
            row.Format("%d %s", layer->id, static_cast<LPCTSTR>(layer->caption));
            const int i = list->AddString(row);
            list->SetItemData(i, static_cast<DWORD_PTR>(layer->id));
        }
        list->SetCurSel(0);
        OnSelChange();
        return TRUE;
    }
    void OnSelChange() {
        const int sel = List()->GetCurSel();
        if (sel < 0) return;
        const int id = static_cast<int>(List()->GetItemData(sel));
        // A layer id the drawing no longer finds shows as colour 0.
        COLORREF colour = m_drawing.GetLayer(id) ? m_drawing.GetLayer(id)->colour : 0;
        // No break: with picks of red then blue for layer 3, the well shows blue.
        for (const auto& c : m_changes)
            if (c.first == id) colour = c.second;
        m_well.SetColor(colour);
    }
    // lParam carries the picked colour; a pick made with no row selected is dropped.
    LRESULT OnWellChanged(WPARAM, LPARAM lParam) {
        const int sel = List()->GetCurSel();
        if (sel >= 0) m_changes.emplace_back(static_cast<int>(List()->GetItemData(sel)), static_cast<COLORREF>(lParam));
        return 0;
    }
    CListBox* List() { return STATIC_DOWNCAST(CListBox, GetDlgItem(IDC_VD_LAYER_LIST)); }
    DECLARE_MESSAGE_MAP()

private:
    const CVdrawUtil& m_drawing;
    CColorWell m_well;
};

BEGIN_MESSAGE_MAP(CVdLayerDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_VD_LAYER_LIST, OnSelChange)
    ON_MESSAGE(WM_COLORWELL_CHANGED, OnWellChanged)
END_MESSAGE_MAP()

// Text-style height: pick a style, type its height (drawing units, above 0).
class CVdTextStyleDlg : public CDialog {
public:
    // m_nStyle indexes this copy of the names, so OnTextStyleSet must read dlg.m_names, not a
    // fresh list.
    CVdTextStyleDlg(const CVdrawUtil& drawing, CWnd* pParent)
        : CDialog(IDD_VD_TEXTSTYLE, pParent), m_names(drawing.GetTextStyleNames()), m_drawing(drawing) {}

    int m_nStyle = 0;        // index into m_names
    double m_dHeight = 1.0;  // its new height
    std::vector<CString> m_names;

protected:
    // The combo is filled before the base OnInitDialog, because that call runs DoDataExchange and
    // DDX_CBIndex can only select an item that exists. With no styles, the index is -1 and the
    // height is 1.0.
    BOOL OnInitDialog() override {
        CComboBox* combo = STATIC_DOWNCAST(CComboBox, GetDlgItem(IDC_VD_STYLE_LIST));
        for (const CString& name : m_names) combo->AddString(name);
        m_nStyle = m_names.empty() ? -1 : 0;
        m_dHeight = StyleHeight(m_nStyle);
        return CDialog::OnInitDialog();  // fills the controls
    }
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_CBIndex(pDX, IDC_VD_STYLE_LIST, m_nStyle);
        DDX_Text(pDX, IDC_VD_STYLE_HEIGHT, m_dHeight);
        // On OK, a height outside 1e-6..1e6 fails validation and the dialog stays open.
        DDV_MinMaxDouble(pDX, m_dHeight, 1e-6, 1e6);
    }
    // Writes the chosen style's height into the edit as %g (2.5 shows as "2.5"). DDX reads the
    // edit back into m_dHeight on OK.
    void OnSelChange() {
        m_nStyle = STATIC_DOWNCAST(CComboBox, GetDlgItem(IDC_VD_STYLE_LIST))->GetCurSel();
        m_dHeight = StyleHeight(m_nStyle);
        CString text;
        text.Format("%g", m_dHeight);
        SetDlgItemText(IDC_VD_STYLE_HEIGHT, text);
    }
    // Falls back to 1.0 for an index out of range or a style the drawing cannot find.
    double StyleHeight(int index) const {
        sEVETextStyle style;
        if (index >= 0 && index < static_cast<int>(m_names.size()) && m_drawing.GetTextStyle(m_names[index], style))
            return style.dHeight;
        return 1.0;
    }
    DECLARE_MESSAGE_MAP()

private:
    const CVdrawUtil& m_drawing;
};

BEGIN_MESSAGE_MAP(CVdTextStyleDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_VD_STYLE_LIST, OnSelChange)
END_MESSAGE_MAP()

}  // namespace

BEGIN_MESSAGE_MAP(CVdDrawCtrl, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CVdDrawCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // With no drawing attached, the paint DC still validates the region but nothing is drawn.
    if (m_pDrawing) m_pDrawing->Render(&dc, rc);
}

IMPLEMENT_DYNCREATE(CVdView, CFormView)

BEGIN_MESSAGE_MAP(CVdView, CFormView)
    ON_WM_SIZE()
    ON_COMMAND(ID_VD_LAYER_SET, OnLayerSet)
    ON_COMMAND(ID_VD_TEXTSTYLE_SET, OnTextStyleSet)
    ON_COMMAND(ID_VD_CONTOUR_SET, OnContourSet)
    ON_LBN_DBLCLK(IDC_VDVIEW_LOADCASE, OnDblclkLoadCase)
END_MESSAGE_MAP()

CVdView::CVdView() : CFormView(IDD_VDVIEW) {
    // Must run before Create, which builds the view from the IDD_VDVIEW template.
    RegisterVdResources();
    // Both are members of the view, so the pointer stays valid for the control's whole life.
    m_DrawCtrl.m_pDrawing = &m_VdrawUtil;
}

CVdView::~CVdView() = default;

BOOL CVdView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                     CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    if (!CFormView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext)) return FALSE;
    const CRect none(0, 0, 0, 0);
    // Both children start with an empty rectangle. The list has no WS_VISIBLE; OnSize shows it
    // only when m_bHasLoadCase is set.
    if (!m_ListLoadCase.Create(WS_CHILD | WS_VSCROLL | WS_BORDER | LBS_NOTIFY, none, this, IDC_VDVIEW_LOADCASE) ||
        !m_DrawCtrl.Create(nullptr, "", WS_CHILD | WS_VISIBLE, none, this, IDC_VDVIEW_DRAWCTRL))
        return FALSE;
    CRect rc;
    GetClientRect(&rc);
    // The WM_SIZE sent during CFormView::Create came before the children existed, so the layout is
    // redone here by hand.
    OnSize(0, rc.Width(), rc.Height());
    return TRUE;
}

void CVdView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    CRect rc;
    GetClientRect(&rc);
    // Lays the children out again once the document is attached, since m_bHasLoadCase or the size
    // may differ by then.
    OnSize(0, rc.Width(), rc.Height());
}

BOOL CVdView::PreTranslateMessage(MSG* pMsg) { return CFormView::PreTranslateMessage(pMsg); }

void CVdView::PostNcDestroy() { CFormView::PostNcDestroy(); }

void CVdView::ZoomAll() {
    m_VdrawUtil.ZoomAll();
    RepaintDrawing();
}

void CVdView::OnSize(UINT nType, int cx, int cy) {
    CFormView::OnSize(nType, cx, cy);
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    // The list takes at most half the width, so a narrow view still shows the drawing.
    const int listWidth = m_bHasLoadCase ? std::min(kListWidth, cx / 2) : 0;
    // WM_SIZE can arrive before the children are created, so each move checks for a window first.
    if (m_ListLoadCase.m_hWnd) {
        m_ListLoadCase.MoveWindow(0, 0, listWidth, cy);
        m_ListLoadCase.ShowWindow(m_bHasLoadCase ? SW_SHOW : SW_HIDE);
    }
    if (m_DrawCtrl.m_hWnd) m_DrawCtrl.MoveWindow(listWidth, 0, cx - listWidth, cy);
}

// Gives an empty rectangle until the control exists; otherwise the control's rectangle in the
// view's client coordinates.
CRect CVdView::GetDrawCtrlRect() const {
    CRect rc(0, 0, 0, 0);
    if (!m_DrawCtrl.m_hWnd) return rc;
    m_DrawCtrl.GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc;
}

// Gives an empty title when no document is attached.
CString CVdView::GetWindowTitleName() { return GetDocument() ? GetDocument()->GetTitle() : CString(); }

int CVdView::RefreshLoadCaseList() { return 0; }

int CVdView::DblclkListLoadcase(UINT) { return 0; }

int CVdView::ReFreshCurSel() { return 0; }

void CVdView::AfterTextMove(CvdFigure*, double, double) {}

BOOL CVdView::_MoveTextWithCtrl(long id, double dx, double dy) {
    CvdFigure* text = m_VdrawUtil.GetFigure(id);
    // Only texts the figure marked movable follow the mouse.
    if (!text || !text->IsText() || !text->m_movable) return FALSE;
    m_VdrawUtil.MoveFigure(id, dx, dy);
    RepaintDrawing();
    // Called after the move and repaint, with the same deltas that were applied.
    AfterTextMove(text, dx, dy);
    return TRUE;
}

void CVdView::AfterFormatTextstyle() {}

void CVdView::_OnContourSet() {}

int CVdView::_CanFigureContour() { return 0; }

void CVdView::OnLayerSet() {
    CVdLayerDlg dlg(m_VdrawUtil, this);
    // Cancel, or OK with no picks, leaves the drawing untouched and unrepainted.
    if (dlg.DoModal() != IDOK || dlg.m_changes.empty()) return;
    for (const auto& c : dlg.m_changes) m_VdrawUtil.SetLayerColor(c.first, c.second);
    RepaintDrawing();
}

void CVdView::OnTextStyleSet() {
    CVdTextStyleDlg dlg(m_VdrawUtil, this);
    // Rejects the -1 index left when the drawing had no styles.
    if (dlg.DoModal() != IDOK || dlg.m_nStyle < 0 || dlg.m_nStyle >= static_cast<int>(dlg.m_names.size())) return;
    const CString& name = dlg.m_names[dlg.m_nStyle];
    sEVETextStyle style;
    // Only the height is changed; every other field comes from the current style and is stored
    // back under the same name.
    if (!m_VdrawUtil.GetTextStyle(name, style)) return;
    style.dHeight = dlg.m_dHeight;
    m_VdrawUtil.AddTextStyle(name, style, 1);
    AfterFormatTextstyle();
    RepaintDrawing();
}

void CVdView::OnContourSet() {
    if (_CanFigureContour())
        _OnContourSet();
    else
        AfxMessageBox(CMsgDll::pfuncLoadStr("IDS_VDRAW_No_Contour", 0), MB_OK | MB_ICONINFORMATION);
}

void CVdView::OnDblclkLoadCase() {
    const int sel = m_ListLoadCase.GetCurSel();
    if (sel >= 0) DblclkListLoadcase(static_cast<UINT>(m_ListLoadCase.GetItemData(sel)));
}

void CVdView::RepaintDrawing() {
    // Passing FALSE skips erasing the background; CVdDrawCtrl::OnPaint redraws on the next
    // WM_PAINT.
    if (m_DrawCtrl.m_hWnd) m_DrawCtrl.Invalidate(FALSE);
}
