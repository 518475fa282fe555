// Dialog data exchange and validation.
#include "platform/ui/DataExchange.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/ui/UiWindow.h"
#include "platform/ui/uiapi.h"

namespace {

// Shows the reason, then fails the exchange. When saving, this puts the focus back on the last
// prepared control.
void Refuse(CDataExchange* pDX, LPCTSTR text) {
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

// After the first failure, every later DDX/DDV call on the same pDX does nothing, so only one
// error is shown.
BOOL Skip(CDataExchange* pDX) { return !pDX || pDX->m_bFailed; }

CString Text(HWND h) {
    CWnd* p = CWnd::FromHandle(h);
    CString s;
    if (p) p->GetWindowText(s);
    return s;
}

void SetText(HWND h, LPCTSTR s) { ui::Send(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s)); }

// Whole text as a signed integer (surrounding blanks allowed).
BOOL ParseLong(const CString& s, long long& out) {
    // Blanks are spaces and tabs only. Empty or all-blank text is refused rather than read as 0:
    // "12 " gives 12, while "12a" fails the trailing check.
    const char* p = s;
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return FALSE;
    errno = 0;
    char* end = nullptr;
    out = strtoll(p, &end, 10);
    // ERANGE means the digits overflow long long, and such input is refused rather than clamped.
    if (end == p || errno == ERANGE) return FALSE;
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0';
}

BOOL ParseDouble(const CString& s, double& out) {
    // Follows the same rules as ParseLong. strtod also takes exponents, so "1e3" reads as 1000.
    const char* p = s;
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return FALSE;
    errno = 0;
    char* end = nullptr;
    out = strtod(p, &end);
    // "nan" and "inf" are no numbers a person types: NaN would pass every range check after.
    if (end == p || errno == ERANGE || !std::isfinite(out)) return FALSE;
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0';
}

// Saving parses the whole text and refuses values outside [lo, hi] before the cast, so "256" into
// a BYTE is refused rather than wrapped. Loading prints the value widened to long long.
template <class T>
void ExchangeInt(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi, LPCTSTR fmt, BOOL bUnsigned) {
    if (Skip(pDX)) return;
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseLong(Text(h), v) || v < lo || v > hi) {
            Refuse(pDX, bUnsigned ? "Please enter a positive integer." : "Please enter an integer.");
            return;
        }
        // The value is within the target type's range by the check above, so the cast keeps it.
        value = static_cast<T>(v);
    } else {
        CString s;
        s.Format(fmt, static_cast<long long>(value));
        SetText(h, s);
    }
}

// Loads with `digits` significant digits in %g form, so 1e20 shows as 1e+20. Saving accepts any
// finite number and leaves ranges to DDV_MinMaxFloat/Double.
template <class T>
void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits) {
    if (Skip(pDX)) return;
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseDouble(Text(h), v)) {
            Refuse(pDX, "Please enter a number.");
            return;
        }
        value = static_cast<T>(v);
    } else {
        CString s;
        s.Format("%.*g", digits, static_cast<double>(value));
        SetText(h, s);
    }
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_bFailed(FALSE), m_hWndLastControl(nullptr),
      m_bEditLastControl(FALSE) {}

// Records the control as the last one, so Fail and DDV_MaxChars act on it. A missing id is
// reported through ui::Error and fails the exchange without a message box.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!h) {
        ui::Error("Data exchange: the dialog has no control with id %d.", nIDC);
        m_bFailed = TRUE;
        return nullptr;
    }
    m_hWndLastControl = h;
    // Cleared here and set again by PrepareEditCtrl, so only edit controls get their text selected
    // on failure.
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND h = PrepareCtrl(nIDC);
    if (h) m_bEditLastControl = TRUE;
    return h;
}

// Focus moves only when saving and while the control still exists. An edit's whole text is
// selected so the user can retype it.
void CDataExchange::Fail() {
    m_bFailed = TRUE;
    if (!m_bSaveAndValidate || !m_hWndLastControl || !::IsWindow(m_hWndLastControl)) return;
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) ui::Send(m_hWndLastControl, EM_SETSEL, 0, -1);
}

// Returns FALSE when there is no window yet or when any exchange or validation failed. Fields are
// handled in DoDataExchange order.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    if (!m_hWnd) return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

// Unsigned types get lower bound 0, so a negative entry gets the positive-integer message.
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { ExchangeInt(pDX, nIDC, value, 0, 255, "%lld", TRUE); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { ExchangeInt(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, "%lld", FALSE); }
void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeInt(pDX, nIDC, value, INT_MIN, INT_MAX, "%lld", FALSE); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeInt(pDX, nIDC, value, 0, UINT_MAX, "%lld", TRUE); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeInt(pDX, nIDC, value, LONG_MIN, LONG_MAX, "%lld", FALSE); }
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { ExchangeReal(pDX, nIDC, value, FLT_DIG); }
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { ExchangeReal(pDX, nIDC, value, DBL_DIG); }

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    if (Skip(pDX)) return;
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate)
        value = Text(h);
    else
        SetText(h, value);
}

// Saving stores the check state as it is. Loading maps anything outside 0..2 to 0.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    if (Skip(pDX)) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(ui::Send(h, BM_GETCHECK, 0, 0));
    } else {
        int v = (value < 0 || value > 2) ? 0 : value;
        ui::Send(h, BM_SETCHECK, static_cast<WPARAM>(v), 0);
    }
}

// nIDC is the group's first button. The group runs through the following siblings up to the next
// WS_GROUP control, counting only those that report DLGC_RADIOBUTTON. Saving yields the index of
// the first checked button or -1; loading checks the button whose index equals value and clears
// the others.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    if (Skip(pDX)) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    UiWindow* first = ui::Find(h);
    UiWindow* parent = first ? ui::Find(first->hParent) : nullptr;
    // Without a parent record nothing is exchanged, and value is left untouched even when saving.
    if (!parent) return;
    if (pDX->m_bSaveAndValidate) value = -1;
    const auto& kids = parent->children;
    auto it = std::find(kids.begin(), kids.end(), h);
    int index = 0;
    for (; it != kids.end(); ++it) {
        UiWindow* c = ui::Find(*it);
        if (!c) continue;
        // The first button itself may carry WS_GROUP, so the stop applies only to later siblings.
        if (it != std::find(kids.begin(), kids.end(), h) && (c->style & WS_GROUP)) break;
        if (!(ui::Send(*it, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (pDX->m_bSaveAndValidate) {
            if (ui::Send(*it, BM_GETCHECK, 0, 0) == BST_CHECKED && value < 0) value = index;
        } else {
            ui::Send(*it, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    if (Skip(pDX)) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(ui::Send(h, CB_GETCURSEL, 0, 0));
    else
        ui::Send(h, CB_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(index)), 0);
}

static void ExchangeCBString(CDataExchange* pDX, int nIDC, CString& value, BOOL bExact) {
    if (Skip(pDX)) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    UiWindow* w = ui::Find(h);
    // The low two style bits give the combo box kind. A drop list is read from its selected item;
    // other kinds are read from their text.
    BOOL dropList = w && (w->style & 3) == CBS_DROPDOWNLIST;
    if (pDX->m_bSaveAndValidate) {
        if (dropList) {
            int i = static_cast<int>(ui::Send(h, CB_GETCURSEL, 0, 0));
            // No selection, or an index past the items, gives an empty string.
            value = (i >= 0 && w && i < static_cast<int>(w->items.size())) ? w->items[static_cast<size_t>(i)].text.c_str() : "";
        } else {
            value = Text(h);
        }
        return;
    }
    // The search starts at the first item. CB_FINDSTRING matches a prefix; CB_FINDSTRINGEXACT
    // matches the whole text.
    LRESULT i = ui::Send(h, bExact ? CB_FINDSTRINGEXACT : CB_FINDSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
    if (i >= 0) {
        ui::Send(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        // After a prefix match the text is put back, so "ab" stays "ab" rather than the matched
        // "abc".
        if (!dropList && !bExact) SetText(h, value);
    } else if (!dropList) {
        SetText(h, value);
    } else {
        // A drop list can only show items, so the selection is cleared.
        ui::Send(h, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) { ExchangeCBString(pDX, nIDC, value, FALSE); }
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) { ExchangeCBString(pDX, nIDC, value, TRUE); }

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    if (Skip(pDX)) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(ui::Send(h, LB_GETCURSEL, 0, 0));
    else
        ui::Send(h, LB_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(index)), 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    if (Skip(pDX)) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    UiWindow* w = ui::Find(h);
    if (pDX->m_bSaveAndValidate) {
        int i = static_cast<int>(ui::Send(h, LB_GETCURSEL, 0, 0));
        // No selection, or an index past the items, gives an empty string.
        value = (w && i >= 0 && i < static_cast<int>(w->items.size())) ? w->items[static_cast<size_t>(i)].text.c_str() : "";
    } else {
        // A miss returns LB_ERR (-1), which as LB_SETCURSEL's index clears the selection.
        LRESULT i = ui::Send(h, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
        ui::Send(h, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
    if (Skip(pDX)) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    // Loading passes TRUE as the redraw flag, so the thumb is drawn at the new position.
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(ui::Send(h, TBM_GETPOS, 0, 0));
    else
        ui::Send(h, TBM_SETPOS, TRUE, value);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // A control that is already attached is left alone, so a repeated UpdateData does not subclass
    // it twice.
    if (Skip(pDX) || rControl.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h) return;
    // A failed subclass fails the exchange without a message box.
    if (!rControl.SubclassWindow(h)) pDX->m_bFailed = TRUE;
}

// Must follow the DDX_Text for the same edit. Saving checks the length already read into value;
// loading caps the typed length of that last prepared control.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (Skip(pDX)) return;
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            CString s;
            s.Format("Enter no more than %d characters.", nChars);
            Refuse(pDX, s);
        }
    } else if (pDX->m_hWndLastControl && pDX->m_bEditLastControl) {
        ui::Send(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}

// Acts only when saving, and should follow the matching DDX so a failure focuses that control.
// Values are widened to long long, so UINT bounds up to 4294967295 compare without sign wrap.
static void RangeInt(CDataExchange* pDX, long long v, long long lo, long long hi) {
    if (Skip(pDX) || !pDX->m_bSaveAndValidate) return;
    if (v < lo || v > hi) {
        CString s;
        s.Format("Please enter an integer between %lld and %lld.", lo, hi);
        Refuse(pDX, s);
    }
}

static void RangeReal(CDataExchange* pDX, double v, double lo, double hi, int digits) {
    if (Skip(pDX) || !pDX->m_bSaveAndValidate) return;
    // Written as a negated range test so that a NaN value fails too.
    if (!(v >= lo && v <= hi)) {
        CString a, b, s;
        // Bounds are printed with the type's digits. 0.1f widened to double prints as 0.1 with
        // FLT_DIG (6), but as 0.100000001490116 with DBL_DIG.
        a.Format("%.*g", digits, lo);
        b.Format("%.*g", digits, hi);
        s.Format("Please enter a number between %s and %s.", static_cast<LPCTSTR>(a), static_cast<LPCTSTR>(b));
        Refuse(pDX, s);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) { RangeInt(pDX, value, minVal, maxVal); }
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) { RangeInt(pDX, value, minVal, maxVal); }
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) { RangeInt(pDX, value, minVal, maxVal); }
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) { RangeInt(pDX, value, minVal, maxVal); }
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) {
    RangeReal(pDX, value, minVal, maxVal, FLT_DIG);
}
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
    RangeReal(pDX, value, minVal, maxVal, DBL_DIG);
}
