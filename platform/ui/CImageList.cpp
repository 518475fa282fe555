// Image lists and the bitmap resources they are made from.
#include "platform/ui/CImageList.h"

#include <map>

#include "platform/ui/UiWindow.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {
// A registered bitmap, or the maker of one not made yet.
struct ImageListBitmap {
    // Holds the registered bitmap, or the one pfnMake returned on first use.
    HBITMAP hBitmap = nullptr;
    // Called while hBitmap is still null, so a maker that returned null is tried again by the next
    // Create.
    HBITMAP (*pfnMake)() = nullptr;
};
// Made on first use and never freed, so registration works however early a module registers, and
// the map is not destroyed at exit.
std::map<UINT, ImageListBitmap>& Bitmaps() {
    static auto* m = new std::map<UINT, ImageListBitmap>;
    return *m;
}
// Each successful Create adds 4 and casts the counter to HIMAGELIST. Handles are distinct nonzero
// values with no image data behind them.
uintptr_t g_nextList = 0x20000;

// Counts the cx-wide images in the bitmap, rounded down but at least 1: a 40-pixel bitmap with cx
// 16 gives 2. A missing bitmap or cx ≤ 0 gives 0.
int ImagesIn(CBitmap* pbm, int cx) {
    if (!pbm || !pbm->GetSafeHandle() || cx <= 0) return 0;
    BITMAP bm{};
    if (!pbm->GetBitmap(&bm)) return 0;
    return std::max(1, static_cast<int>(bm.bmWidth) / cx);
}
}  // namespace

BOOL RegisterImageListBitmap(UINT nIDBitmap, HBITMAP hBitmap) {
    if (!hBitmap) return FALSE;
    // Registering an id again replaces the earlier entry, whether bitmap or maker.
    Bitmaps()[nIDBitmap] = {hBitmap, nullptr};
    return TRUE;
}

BOOL RegisterImageListBitmap(UINT nIDBitmap, HBITMAP (*pfnMake)()) {
    if (!pfnMake) return FALSE;
    Bitmaps()[nIDBitmap] = {nullptr, pfnMake};
    return TRUE;
}

BOOL UnregisterImageListBitmap(UINT nIDBitmap) { return Bitmaps().erase(nIDBitmap) > 0; }

CImageList::CImageList() : m_hImageList(nullptr), m_cx(0), m_cy(0), m_nCount(0), m_nGrow(0), m_nFlags(0) {}
CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    // A list already created must be deleted first. nInitial is ignored because no storage is
    // kept, only size, flags and count.
    if (m_hImageList || cx <= 0 || cy <= 0) return FALSE;
    m_cx = cx;
    m_cy = cy;
    m_nFlags = nFlags;
    m_nGrow = nGrow;
    m_nCount = 0;
    (void)nInitial;
    g_nextList += 4;
    m_hImageList = reinterpret_cast<HIMAGELIST>(g_nextList);
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    auto it = Bitmaps().find(nBitmapID);
    if (it == Bitmaps().end()) {
        ui::Error("Image list: bitmap resource %u is not registered.", nBitmapID);
        return FALSE;
    }
    ImageListBitmap& r = it->second;
    // The maker's bitmap is stored in the entry, so later lists from this id reuse it.
    if (!r.hBitmap && r.pfnMake) r.hBitmap = r.pfnMake();
    if (!r.hBitmap) {
        ui::Error("Image list: bitmap resource %u could not be made.", nBitmapID);
        return FALSE;
    }
    CBitmap* pbm = CBitmap::FromHandle(r.hBitmap);
    BITMAP bm{};
    if (!pbm || !pbm->GetBitmap(&bm) || cx <= 0) return FALSE;
    // Image height comes from the bitmap, and the whole bitmap becomes the first images, so
    // success means Add returned 0.
    if (!Create(cx, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 0, nGrow)) return FALSE;
    return Add(pbm, crMask) >= 0;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    // Only the handle and count are dropped; size, flags and growth stay until the next Create.
    m_hImageList = nullptr;
    m_nCount = 0;
    return TRUE;
}

// Returns the index of the first added image; the mask is ignored. A 48-pixel bitmap with cx 16
// added to a list of 2 returns 2 and leaves the count at 5.
int CImageList::Add(CBitmap* pbmImage, CBitmap*) {
    int n = ImagesIn(pbmImage, m_cx);
    if (!m_hImageList || n == 0) return -1;
    int first = m_nCount;
    m_nCount += n;
    return first;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF) { return Add(pbmImage, static_cast<CBitmap*>(nullptr)); }

int CImageList::Add(HICON hIcon) {
    if (!m_hImageList || !hIcon) return -1;
    return m_nCount++;
}

BOOL CImageList::Remove(int nImage) {
    if (!m_hImageList) return FALSE;
    if (nImage == -1) {
        m_nCount = 0;
        return TRUE;
    }
    if (nImage < 0 || nImage >= m_nCount) return FALSE;
    // Only the count shrinks, since no image content is kept.
    --m_nCount;
    return TRUE;
}

// Gives 0 before Create or after DeleteImageList.
int CImageList::GetImageCount() const { return m_hImageList ? m_nCount : 0; }

BOOL CImageList::SetImageCount(UINT uNewCount) {
    if (!m_hImageList) return FALSE;
    // Sets the count directly; the new entries have no images behind them.
    m_nCount = static_cast<int>(uNewCount);
    return TRUE;
}

BOOL CImageList::GetIconSize(int& cx, int& cy) const {
    if (!m_hImageList) return FALSE;
    cx = m_cx;
    cy = m_cy;
    return TRUE;
}
