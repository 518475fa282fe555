/*
 * Implements the GDI object handles: a mutex-guarded table of live objects, reference counting,
 * the pixel storage of bitmaps and DIB sections, stock objects, and the Create, Delete and
 * GetObject calls. Each Create function allocates an object, sets it up and registers it, and the
 * object pointer itself is the handle. GdiLookup checks a handle against the table through a small
 * per-thread cache. The cache is dropped whenever FreeObject bumps the global count of frees. A
 * DIB section keeps its own pixel memory beside a cairo surface, and SyncIn and SyncOut convert
 * between the two around drawing.
 */
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "platform/afx/AfxDiagnostic.h"
#include "platform/afx/PictureMemory.h"
#include "platform/gdi/CGdiObject.h"

namespace {

// Function-local statics are built on first use, so objects registered from other translation
// units' static initialisers still find a constructed mutex and table.
std::mutex& TableMutex() {
    static std::mutex m;
    return m;
}
std::unordered_set<HGDIOBJ__*>& Table() {
    static std::unordered_set<HGDIOBJ__*> t;
    return t;
}

// Handles are looked up again and again (a DC's pens and brushes are selected a hundred
// thousand times a frame): each thread keeps its latest answers, valid until an object is freed
// (the count of frees moves on and every thread's answers are dropped).
std::atomic<std::uint64_t> g_freed{0};

// Up to 16 handle-to-object answers, direct-mapped by address. freed starts at all ones so the
// first lookup on a thread never matches g_freed, which starts at 0, and clears the slots.
struct LookupCache {
    static constexpr size_t kSlots = 16;
    std::uint64_t freed = ~std::uint64_t{0};
    HGDIOBJ handle[kSlots] = {};
    HGDIOBJ__* obj[kSlots] = {};
};
// One cache per thread, so a hit needs neither the mutex nor any shared write.
thread_local LookupCache t_lookups;

// Erasing and bumping the count under the same lock means no lookup can find this object and then
// cache it after this point. Every thread's cache is emptied before its next lookup.
void FreeObject(HGDIOBJ__* obj) {
    {
        std::lock_guard<std::mutex> lock(TableMutex());
        Table().erase(obj);
        g_freed.fetch_add(1, std::memory_order_release);
    }
    // A wrapper still attached would otherwise keep a handle to freed memory. The delete then runs
    // ~HGDIOBJ__, which disposes of any temporary wrapper.
    if (obj->m_pPermanent) obj->m_pPermanent->m_hObject = nullptr;
    delete obj;
}

// Reads the colour from the RGBQUAD's separate fields into 0x00RRGGBB and ignores the reserved
// byte.
uint32_t FromQuad(const RGBQUAD& q) {
    return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

// Pixel x of a DIB row of bpp bits (1, 4, 8, 16 as 5-5-5, 24, 32) as 0x00RRGGBB; an index
// beyond the colour table is black.
uint32_t DibPixel(const BYTE* row, int x, int bpp, const RGBQUAD* colors, size_t ncolors) {
    // 32- and 24-bit pixels are stored blue, green, red. The 32-bit fourth byte is skipped.
    switch (bpp) {
    case 32: return (uint32_t(row[4 * x + 2]) << 16) | (uint32_t(row[4 * x + 1]) << 8) | row[4 * x];
    case 24: return (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
    // Each 5-bit channel widens to 8 bits by repeating its top bits in the low bits. For example,
    // 31 becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132, so full intensity stays full.
    case 16: {
        const unsigned w = row[2 * x] | (unsigned(row[2 * x + 1]) << 8);
        const unsigned r = (w >> 10) & 31, g = (w >> 5) & 31, b = w & 31;
        return (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
    }
    // At 4 bits an even x takes the high nibble. At 1 bit pixel 0 is the most significant bit of
    // its byte.
    default: {
        size_t idx;
        if (bpp == 8) idx = row[x];
        else if (bpp == 4) idx = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 15;
        else idx = (row[x / 8] >> (7 - (x & 7))) & 1;
        return idx < ncolors ? FromQuad(colors[idx]) : 0;
    }
    }
}

}  // namespace

// The temporary wrapper's handle is cleared before the wrapper is deleted, so it no longer refers
// to the object being destroyed.
HGDIOBJ__::~HGDIOBJ__() {
    if (m_pTemp) {
        m_pTemp->m_hObject = nullptr;  // a temporary wrapper never owns the handle
        delete m_pTemp;
    }
}

void GdiRegisterObject(HGDIOBJ__* obj) {
    std::lock_guard<std::mutex> lock(TableMutex());
    Table().insert(obj);
}

// Returns the object only if h is in the table. A non-zero type must also match, otherwise
// nullptr. The table is consulted only on a cache miss.
HGDIOBJ__* GdiLookup(HGDIOBJ h, int type) {
    if (!h) return nullptr;
    LookupCache& c = t_lookups;
    const std::uint64_t freed = g_freed.load(std::memory_order_acquire);
    // Some object was freed since this thread last filled its cache, so any slot might name a dead
    // pointer. The cache is cleared wholesale.
    if (c.freed != freed) {
        c = LookupCache();
        c.freed = freed;
    }
    // The low four address bits are dropped before taking the slot. For example, handles 0x1000
    // and 0x1010 fall in slots 0 and 1.
    const size_t slot = (reinterpret_cast<std::uintptr_t>(h) >> 4) % LookupCache::kSlots;
    HGDIOBJ__* obj = nullptr;
    if (c.handle[slot] == h) {
        obj = c.obj[slot];
    } else {
        std::lock_guard<std::mutex> lock(TableMutex());
        auto it = Table().find(h);
        if (it == Table().end()) return nullptr;
        obj = *it;
        // Kept only while nothing was freed since the count was read above.
        if (g_freed.load(std::memory_order_relaxed) == freed) {
            c.handle[slot] = h;
            c.obj[slot] = obj;
        }
    }
    // The type is checked after the cache, so a cached handle asked for as the wrong type still
    // gives nullptr.
    if (type && obj->m_nType != type) return nullptr;
    return obj;
}

void GdiAddRef(HGDIOBJ__* obj) {
    obj->m_nRefs.fetch_add(1);
}

void GdiRelease(HGDIOBJ__* obj) {
    // fetch_sub returns the count before the decrement, so 1 means this call released the last
    // reference. Stock objects stay alive even at zero.
    if (obj->m_nRefs.fetch_sub(1) == 1 && !obj->m_bStock) FreeObject(obj);
}

// ---- bitmaps -----------------------------------------------------------------------------

GdiBitmapObject::~GdiBitmapObject() {
    // The surface's picture memory is given back by the surface's own user-data callback.
    // FreePictureMemory here handles only the DIB bits, sized stride times height.
    if (m_pSurface) cairo_surface_destroy(m_pSurface);
    FreePictureMemory(m_pBits, m_nStride * static_cast<size_t>(m_nHeight));
}

// The surface uses cairo's RGB24 layout, one 32-bit value per pixel with red in bits 16 to 23, so
// a row can be addressed as uint32_t. The row start uses cairo's stride, not width * 4.
uint32_t* GdiBitmapObject::Row(int y) const {
    unsigned char* data = cairo_image_surface_get_data(m_pSurface);
    return reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(m_pSurface));
}

COLORREF GdiBitmapObject::GetPixel(int x, int y) const {
    // Out-of-range coordinates give CLR_INVALID instead of reading outside the surface.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return CLR_INVALID;
    // Pending cairo drawing must land in memory before it is read directly.
    cairo_surface_flush(m_pSurface);
    const uint32_t v = Row(y)[x];
    return RGB((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
}

void GdiBitmapObject::SetPixel(int x, int y, COLORREF c) {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
    cairo_surface_flush(m_pSurface);
    Row(y)[x] = (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    // Tells cairo the pixel changed behind its back, so later drawing on the surface sees it.
    cairo_surface_mark_dirty_rectangle(m_pSurface, x, y, 1, 1);
}

// Finds the palette entry with the smallest squared RGB distance. On a tie the lower index wins,
// and an empty palette gives 0. For example, with {black, white} the colour 0x808080 is 49152 from
// black and 48387 from white, so it maps to 1.
BYTE GdiBitmapObject::NearestIndex(uint32_t rgb) {
    auto it = m_nearest.find(rgb);
    if (it != m_nearest.end()) return it->second;
    const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    int best = 0;
    long bestD = -1;
    for (size_t i = 0; i < m_palette.size(); ++i) {
        const RGBQUAD& q = m_palette[i];
        const long d = long(q.rgbRed - r) * (q.rgbRed - r) + long(q.rgbGreen - g) * (q.rgbGreen - g) +
                       long(q.rgbBlue - b) * (q.rgbBlue - b);
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    // The cache is emptied once it exceeds 65536 colours, keeping its memory bounded for images
    // with many distinct colours.
    if (m_nearest.size() > 65536) m_nearest.clear();
    m_nearest[rgb] = static_cast<BYTE>(best);
    return static_cast<BYTE>(best);
}

// Intersects r with the bitmap and returns false when nothing is left. For example, {-5, 2, 10, 8}
// on an 8 x 4 bitmap becomes {0, 2, 8, 4}.
static bool ClipToBitmap(const GdiBitmapObject& bm, const RECT& r, RECT& out) {
    out.left = std::max<LONG>(r.left, 0);
    out.top = std::max<LONG>(r.top, 0);
    out.right = std::min<LONG>(r.right, bm.m_nWidth);
    out.bottom = std::min<LONG>(r.bottom, bm.m_nHeight);
    return out.left < out.right && out.top < out.bottom;
}

// Only DIB sections with memory have anything to bring in. Plain bitmaps keep their pixels on the
// surface alone.
void GdiBitmapObject::SyncIn(const RECT& area) {
    if (!m_bDib || !m_pBits) return;
    RECT r;
    if (!ClipToBitmap(*this, area, r)) return;
    cairo_surface_flush(m_pSurface);
    // A positive biHeight stores rows bottom-up. With height 4, surface row 0 reads DIB row 3.
    const bool bottomUp = m_bih.biHeight > 0;
    const int bpp = m_nBitsPixel;
    for (int y = r.top; y < r.bottom; ++y) {
        const BYTE* src = m_pBits + m_nStride * static_cast<size_t>(bottomUp ? m_nHeight - 1 - y : y);
        uint32_t* dst = Row(y);
        for (int x = r.left; x < r.right; ++x) dst[x] = DibPixel(src, x, bpp, m_palette.data(), m_palette.size());
    }
    cairo_surface_mark_dirty_rectangle(m_pSurface, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Converts the surface back to the DIB's own format, row order and palette after drawing on area.
void GdiBitmapObject::SyncOut(const RECT& area) {
    RECT r;
    if (!ClipToBitmap(*this, area, r)) return;
    // A plain bitmap has no separate memory. Only a monochrome one needs work, snapping each pixel
    // to white when its luma is 128 or more and to black otherwise.
    if (!m_bDib) {
        if (!IsMono()) return;
        cairo_surface_flush(m_pSurface);
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* row = Row(y);
            for (int x = r.left; x < r.right; ++x) row[x] = GdiLuma(row[x]) >= 128 ? 0xffffff : 0;
        }
        cairo_surface_mark_dirty_rectangle(m_pSurface, r.left, r.top, r.right - r.left, r.bottom - r.top);
        return;
    }
    if (!m_pBits) return;
    cairo_surface_flush(m_pSurface);
    const bool bottomUp = m_bih.biHeight > 0;
    const int bpp = m_nBitsPixel;
    for (int y = r.top; y < r.bottom; ++y) {
        BYTE* dst = m_pBits + m_nStride * static_cast<size_t>(bottomUp ? m_nHeight - 1 - y : y);
        const uint32_t* src = Row(y);
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t v = src[x] & 0xffffff;
            const BYTE R = (v >> 16) & 0xff, G = (v >> 8) & 0xff, B = v & 0xff;
            switch (bpp) {
            // At 32 bits the fourth byte is written as 0.
            case 32: dst[4 * x] = B; dst[4 * x + 1] = G; dst[4 * x + 2] = R; dst[4 * x + 3] = 0; break;
            case 24: dst[3 * x] = B; dst[3 * x + 1] = G; dst[3 * x + 2] = R; break;
            case 16: {
                // Keeps the top five bits of each channel in a little-endian 5-5-5 word.
                const unsigned w = (unsigned(R >> 3) << 10) | (unsigned(G >> 3) << 5) | unsigned(B >> 3);
                dst[2 * x] = static_cast<BYTE>(w & 0xff);
                dst[2 * x + 1] = static_cast<BYTE>(w >> 8);
                break;
            }
            case 8: dst[x] = NearestIndex(v); break;
            case 4: {
                const BYTE idx = NearestIndex(v) & 15;
                BYTE& b = dst[x / 2];
                // An odd x writes the low nibble and an even x the high one, keeping the
                // neighbouring pixel in the same byte.
                b = (x & 1) ? static_cast<BYTE>((b & 0xf0) | idx) : static_cast<BYTE>((b & 0x0f) | (idx << 4));
                break;
            }
            default: {
                const BYTE idx = NearestIndex(v) & 1;
                BYTE& b = dst[x / 8];
                const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
                // Bit 7 - x % 8 is set for palette index 1 and cleared for 0.
                b = idx ? (b | bit) : (b & ~bit);
            }
            }
        }
    }
    // The surface keeps the colours the memory can hold, so reading back is exact.
    if (bpp <= 16) SyncIn(r);
}

namespace {

// A bitmap's surface over picture memory, given back when the surface goes.
struct SurfaceMemory {
    // The picture memory block and its byte count, kept together so the release callback can give
    // the exact size back.
    void* p;
    size_t n;
};
// Only the address of this key matters to cairo; it identifies the user data slot.
const cairo_user_data_key_t kSurfaceMemory{};

// A bitmap's sides: 1 to 32767 pixels each.
bool BitmapSidesOk(int width, int height) { return width > 0 && height > 0 && width <= 32767 && height <= 32767; }

// The bytes of a bitmap's surface.
size_t PictureSurfaceBytes(int width, int height) {
    // Uses the same stride cairo will use for the surface, so the size matches what
    // NewPictureSurface allocates.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    return static_cast<size_t>(stride) * static_cast<size_t>(height);
}

// Builds the surface on picture memory and hands that memory's ownership to the surface:
// destroying the surface runs release.
cairo_surface_t* NewPictureSurface(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    const size_t n = PictureSurfaceBytes(width, height);
    auto* memory = new (std::nothrow) SurfaceMemory{AllocPictureMemory(n), n};
    if (!memory || !memory->p) {
        delete memory;
        // When the memory cannot be had, cairo allocates instead. If that fails too, the surface's
        // error status reaches GdiNewBitmap, which reports it.
        return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);  // tells the failure
    }
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(memory->p), CAIRO_FORMAT_RGB24, width, height, stride);
    const auto release = [](void* data) {
        auto* m = static_cast<SurfaceMemory*>(data);
        FreePictureMemory(m->p, m->n);
        delete m;
    };
    // If the surface is in error or the user data cannot be attached, nothing would free the
    // memory, so it is released here before falling back.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &kSurfaceMemory, memory, release) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        release(memory);
        return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    }
    return s;
}

}  // namespace

// Asks for blocks of exactly the size NewPictureSurface will request for such a bitmap, so the
// prepared memory fits it. Invalid sides prepare nothing and return 0.
size_t GdiPrepareBitmaps(int width, int height, size_t count) {
    if (!BitmapSidesOk(width, height)) return 0;
    return PreparePictureMemory(PictureSurfaceBytes(width, height), count);
}

// bitsPixel is only recorded: the surface is RGB24 whatever the bit count.
GdiBitmapObject* GdiNewBitmap(int width, int height, int bitsPixel) {
    if (!BitmapSidesOk(width, height)) {
        AfxDiagnostic("gdi", "cannot create a %d x %d bitmap: each side must be 1 to 32767 pixels", width, height);
        return nullptr;
    }
    cairo_surface_t* s = NewPictureSurface(width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        AfxDiagnostic("gdi", "cannot create a %d x %d bitmap: %s", width, height,
                      cairo_status_to_string(cairo_surface_status(s)));
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto* bm = new GdiBitmapObject;
    bm->m_nWidth = width;
    bm->m_nHeight = height;
    bm->m_nBitsPixel = bitsPixel;
    bm->m_pSurface = s;
    // Registration is what makes the pointer a valid handle. The creator's reference is the
    // initial count of 1.
    GdiRegisterObject(bm);
    return bm;
}

// Reads a DIB's pixel rows into 0x00RRGGBB values, top-down.
bool GdiReadDib(const void* bits, const BITMAPINFO* bmi, std::vector<uint32_t>& out, int& w, int& h) {
    const BITMAPINFOHEADER& hd = bmi->bmiHeader;
    const int bpp = hd.biBitCount;
    if (hd.biCompression != BI_RGB || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
        return false;
    w = hd.biWidth;
    h = hd.biHeight < 0 ? -hd.biHeight : hd.biHeight;
    if (!BitmapSidesOk(w, h)) return false;
    const bool bottomUp = hd.biHeight > 0;
    // Rows are padded to 4 bytes. A 3-pixel 24-bit row is 72 bits, (72 + 31) / 32 * 4 = 12 bytes.
    const size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
    const BYTE* base = static_cast<const BYTE*>(bits);
    // biClrUsed counts only when it is non-zero and no more than 2^bpp. Otherwise a full table of
    // 2^bpp entries is read, and formats above 8 bits use none.
    const int ncolors = bpp <= 8 ? (hd.biClrUsed && hd.biClrUsed <= (1u << bpp) ? int(hd.biClrUsed) : (1 << bpp)) : 0;
    try {
        out.resize(static_cast<size_t>(w) * h);
    } catch (const std::bad_alloc&) {
        AfxDiagnostic("gdi", "out of memory reading a %d x %d DIB", w, h);
        return false;
    }
    for (int y = 0; y < h; ++y) {
        const BYTE* row = base + stride * static_cast<size_t>(bottomUp ? h - 1 - y : y);
        uint32_t* dst = &out[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) dst[x] = DibPixel(row, x, bpp, bmi->bmiColors, static_cast<size_t>(ncolors));
    }
    return true;
}

// ---- stock objects -----------------------------------------------------------------------

namespace {

// Indices not listed give nullptr, so the stock table has holes.
HGDIOBJ__* MakeStock(int index) {
    HGDIOBJ__* obj = nullptr;
    auto brush = [](UINT style, COLORREF c) {
        auto* b = new GdiBrushObject;
        b->lb = LOGBRUSH{style, c, 0};
        return b;
    };
    auto pen = [](UINT style, COLORREF c) {
        auto* p = new GdiPenObject;
        p->lp = LOGPEN{style, POINT{0, 0}, c};
        return p;
    };
    auto font = [](int height, const char* face) {
        auto* f = new GdiFontObject;
        f->lf.lfHeight = height;
        f->lf.lfWeight = FW_NORMAL;
        f->lf.lfCharSet = DEFAULT_CHARSET;
        std::snprintf(f->lf.lfFaceName, LF_FACESIZE, "%s", face);
        return f;
    };
    switch (index) {
    case WHITE_BRUSH: obj = brush(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: obj = brush(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: obj = brush(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: obj = brush(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: obj = brush(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: obj = brush(BS_NULL, 0); break;
    case DC_BRUSH: obj = brush(BS_SOLID, RGB(255, 255, 255)); break;
    case WHITE_PEN: obj = pen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: obj = pen(PS_SOLID, RGB(0, 0, 0)); break;
    case NULL_PEN: obj = pen(PS_NULL, 0); break;
    case DC_PEN: obj = pen(PS_SOLID, RGB(0, 0, 0)); break;
    case SYSTEM_FONT: obj = font(-16, "System"); break;
    case DEVICE_DEFAULT_FONT: obj = font(-16, "System"); break;
    case ANSI_VAR_FONT: obj = font(-13, "MS Sans Serif"); break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: obj = font(-13, "Courier New"); break;
    case DEFAULT_GUI_FONT: obj = font(-12, "SimSun"); break;
    default: return nullptr;
    }
    // Stock objects are registered like any other so lookups accept them. The flag stops them ever
    // being freed.
    obj->m_bStock = true;
    GdiRegisterObject(obj);
    return obj;
}

}  // namespace

// All stock objects are made once, on the first call from any thread, covering indices 0 to
// DC_PEN. Later calls only index the array.
HGDIOBJ GetStockObject(int index) {
    static HGDIOBJ__* stock[DC_PEN + 1] = {};
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i <= DC_PEN; ++i) stock[i] = MakeStock(i);
    });
    if (index < 0 || index > DC_PEN) return nullptr;
    return stock[index];
}

// ---- object calls ------------------------------------------------------------------------

int MulDiv(int a, int b, int c) {
    // A zero divisor and a quotient outside 32 bits both give -1.
    if (c == 0) return -1;
    const long long num = static_cast<long long>(a) * b;
    long long q = num / c;
    const long long rem = num % c;
    // Round half away from zero.
    if (2 * (rem < 0 ? -rem : rem) >= (c < 0 ? -static_cast<long long>(c) : c)) q += ((num < 0) != (c < 0)) ? -1 : 1;
    if (q > INT32_MAX || q < INT32_MIN) return -1;
    return static_cast<int>(q);
}

// Refuses unknown handles, reports stock objects as deleted without freeing them, and gives FALSE
// on a second delete of an object still awaiting release.
BOOL DeleteObject(HGDIOBJ h) {
    HGDIOBJ__* obj = GdiLookup(h);
    if (!obj) return FALSE;
    if (obj->m_bStock) return TRUE;
    if (obj->m_bDeletePending.exchange(true)) return FALSE;  // already deleted, waiting for a DC
    // Read before dropping the creator's reference. A count above 1 means some DC state still
    // selects the object.
    const bool inUse = obj->m_nRefs.load() > 1;
    // Detaching the wrapper first means the free, now or later, leaves the wrapper untouched.
    obj->m_pPermanent = nullptr;
    GdiRelease(obj);
    // Still selected into a DC: refused as the platform does, freed when the DC lets it go.
    return inUse ? FALSE : TRUE;
}

int GetObjectType(HGDIOBJ h) {
    HGDIOBJ__* obj = GdiLookup(h);
    return obj ? obj->m_nType : 0;
}

int GetObject(HGDIOBJ h, int cb, void* buf) {
    HGDIOBJ__* obj = GdiLookup(h);
    if (!obj) return 0;
    // With no buffer the full size is returned as a size query. Otherwise at most cb bytes are
    // copied, and a cb of 0 or less copies nothing and returns 0.
    auto copy = [&](const void* src, int size) {
        if (!buf) return size;
        const int n = std::min(cb, size);
        if (n <= 0) return 0;
        std::memcpy(buf, src, static_cast<size_t>(n));
        return n;
    };
    switch (obj->m_nType) {
    case OBJ_PEN: return copy(&static_cast<GdiPenObject*>(obj)->lp, sizeof(LOGPEN));
    case OBJ_BRUSH: return copy(&static_cast<GdiBrushObject*>(obj)->lb, sizeof(LOGBRUSH));
    case OBJ_FONT: return copy(&static_cast<GdiFontObject*>(obj)->lf, sizeof(LOGFONT));
    // A DIB section reports its own stride, bits and header. A plain bitmap reports no bits and
    // rows padded to two bytes. For example, a 10-pixel monochrome row gives (10 + 15) / 16 * 2 =
    // 2 bytes.
    case OBJ_BITMAP: {
        auto* bm = static_cast<GdiBitmapObject*>(obj);
        DIBSECTION ds{};
        ds.dsBm.bmWidth = bm->m_nWidth;
        ds.dsBm.bmHeight = bm->m_nHeight;
        ds.dsBm.bmPlanes = 1;
        ds.dsBm.bmBitsPixel = static_cast<WORD>(bm->m_nBitsPixel);
        if (bm->m_bDib) {
            ds.dsBm.bmWidthBytes = static_cast<LONG>(bm->m_nStride);
            ds.dsBm.bmBits = bm->m_pBits;
            ds.dsBmih = bm->m_bih;
            ds.dsBmih.biSizeImage = static_cast<DWORD>(bm->m_nStride * bm->m_nHeight);
        } else {
            ds.dsBm.bmWidthBytes = ((bm->m_nWidth * bm->m_nBitsPixel + 15) / 16) * 2;
        }
        // A DIB section fills a DIBSECTION when asked for the size or given room for one.
        // Otherwise only its leading BITMAP is returned.
        if (bm->m_bDib && (!buf || cb >= static_cast<int>(sizeof(DIBSECTION)))) return copy(&ds, sizeof(DIBSECTION));
        return copy(&ds.dsBm, sizeof(BITMAP));
    }
    default: return 0;
    }
}

HPEN CreatePen(int style, int width, COLORREF color) {
    const LOGPEN lp{static_cast<UINT>(style), POINT{width, 0}, color};
    return CreatePenIndirect(&lp);
}

// Styles beyond PS_INSIDEFRAME are refused. A negative width is made positive, and the y of the
// width is always stored as 0.
HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp || (lp->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) return nullptr;
    auto* p = new GdiPenObject;
    p->lp = *lp;
    if (p->lp.lopnWidth.x < 0) p->lp.lopnWidth.x = -p->lp.lopnWidth.x;
    p->lp.lopnWidth.y = 0;
    GdiRegisterObject(p);
    return p;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    const LOGBRUSH lb{BS_SOLID, color, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    const LOGBRUSH lb{BS_HATCHED, color, static_cast<ULONG>(hatch)};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    // Styles above BS_HATCHED, and hatch indices above HS_DIAGCROSS, give no brush.
    if (!lb || lb->lbStyle > BS_HATCHED) return nullptr;
    if (lb->lbStyle == BS_HATCHED && lb->lbHatch > HS_DIAGCROSS) return nullptr;
    auto* b = new GdiBrushObject;
    b->lb = *lb;
    GdiRegisterObject(b);
    return b;
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return nullptr;
    auto* f = new GdiFontObject;
    f->lf = *lf;
    // Forces the face name to end within the array whatever the caller passed.
    f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    GdiRegisterObject(f);
    return f;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
    if (planes != 1) return nullptr;
    // A 1-bit request makes a monochrome bitmap. Every other bit count gets a 32-bit surface.
    GdiBitmapObject* bm = GdiNewBitmap(width, height, bitCount == 1 ? 1 : 32);
    if (!bm) return nullptr;
    if (bits) {
        const BYTE* src = static_cast<const BYTE*>(bits);
        if (bitCount == 1) {
            // Monochrome source rows are padded to 16 bits. A 10-pixel row takes 2 bytes, and a
            // set bit becomes white.
            const size_t stride = ((static_cast<size_t>(width) + 15) / 16) * 2;
            for (int y = 0; y < height; ++y) {
                uint32_t* row = bm->Row(y);
                for (int x = 0; x < width; ++x)
                    row[x] = (src[stride * y + x / 8] >> (7 - (x & 7))) & 1 ? 0xffffff : 0;
            }
        } else if (bitCount == 32) {
            // 32-bit source rows are read as tightly packed width * 4 bytes, with no padding.
            for (int y = 0; y < height; ++y)
                std::memcpy(bm->Row(y), src + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
        }
        // The surface was written directly, so cairo is told the whole surface changed.
        cairo_surface_mark_dirty(bm->m_pSurface);
    }
    return bm;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section, DWORD offset) {
    // Cleared first so every failure path leaves the caller's pointer null.
    if (bits) *bits = nullptr;
    if (!bmi) return nullptr;
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    const int bpp = h.biBitCount;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || usage != DIB_RGB_COLORS ||
        (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) || h.biPlanes != 1 ||
        section != nullptr) {
        AfxDiagnostic("gdi", "CreateDIBSection supports BI_RGB DIBs of 1, 4, 8, 16, 24 or 32 bits with "
                             "DIB_RGB_COLORS and no file section");
        return nullptr;
    }
    const int width = h.biWidth;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // Height goes in as a positive side. The header kept below holds the original sign, which
    // SyncIn and SyncOut read as the row order.
    GdiBitmapObject* bm = GdiNewBitmap(width, height, bpp);
    if (!bm) return nullptr;
    bm->m_bDib = true;
    bm->m_bih = h;
    bm->m_bih.biSize = sizeof(BITMAPINFOHEADER);
    bm->m_nStride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    bm->m_bih.biSizeImage = static_cast<DWORD>(bm->m_nStride * height);
    bm->m_pBits = static_cast<BYTE*>(AllocPictureMemory(bm->m_nStride * height));  // zeroed, as the system's are
    if (!bm->m_pBits) {
        AfxDiagnostic("gdi", "out of memory for a %d x %d DIB section", width, height);
        // The bitmap is registered with only the creator's reference, so DeleteObject frees it at
        // once.
        DeleteObject(bm);
        return nullptr;
    }
    // The table always has 2^bpp entries. Only biClrUsed of them are copied from bmi when that
    // count is valid, and the rest stay black, so any index in the memory has a colour.
    if (bpp <= 8) {
        const size_t n = size_t(1) << bpp;
        const size_t used = h.biClrUsed && h.biClrUsed <= n ? h.biClrUsed : n;
        bm->m_palette.assign(n, RGBQUAD{0, 0, 0, 0});
        for (size_t i = 0; i < used; ++i) bm->m_palette[i] = bmi->bmiColors[i];
    }
    // Zero pixels of 16 bits and more are black, as the new surface already is.
    if (bpp <= 8) bm->SyncIn(bm->Bounds());
    if (bits) *bits = bm->m_pBits;
    return bm;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto* r = new GdiRegionObject;
    r->rgn.SetRect(RECT{left, top, right, bottom});
    GdiRegisterObject(r);
    return r;
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    auto* r = new GdiRegionObject;
    r->rgn.SetEllipse(RECT{left, top, right, bottom});
    GdiRegisterObject(r);
    return r;
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
    if (!pts || count < 2 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
    auto* r = new GdiRegionObject;
    r->rgn.SetPolygon(pts, count, fillMode);
    GdiRegisterObject(r);
    return r;
}

// The result is built in a temporary and then assigned, so dest may also be one of the sources.
// RGN_COPY needs only src1, and src1 stands in for the missing src2.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    auto* d = static_cast<GdiRegionObject*>(GdiLookup(dest, OBJ_REGION));
    auto* a = static_cast<GdiRegionObject*>(GdiLookup(src1, OBJ_REGION));
    auto* b = static_cast<GdiRegionObject*>(GdiLookup(src2, OBJ_REGION));
    if (!d || !a || (mode != RGN_COPY && !b)) return ERROR;
    GdiRegion result;
    const int kind = result.Combine(a->rgn, b ? b->rgn : a->rgn, mode);
    if (kind == ERROR) return ERROR;
    d->rgn = result;
    return kind;
}

BOOL PtInRegion(HRGN h, int x, int y) {
    auto* r = static_cast<GdiRegionObject*>(GdiLookup(h, OBJ_REGION));
    return r ? r->rgn.Contains(x, y) : FALSE;
}

int GetRgnBox(HRGN h, RECT* box) {
    auto* r = static_cast<GdiRegionObject*>(GdiLookup(h, OBJ_REGION));
    if (!r) return ERROR;
    return r->rgn.GetBox(box);
}

BOOL GdiFlush() {
    return TRUE;
}

// Describes a fixed 256-entry palette: 10 fixed colours at 0 to 9, a 6 x 6 x 6 cube at 10 to 225,
// 20 greys at 226 to 245 and 10 fixed colours at 246 to 255. A null entries asks for the count,
// 256.
UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, PALETTEENTRY* entries) {
    static const BYTE low[10][3] = {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                    {0, 0, 128},   {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                    {192, 220, 192}, {166, 202, 240}};
    static const BYTE high[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                     {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                     {0, 255, 255},   {255, 255, 255}};
    if (start >= 256) return 0;
    if (!entries) return 256;
    // The request is clipped to the end of the palette. Start 250 with count 20 fills 6 entries
    // and returns 6.
    const UINT n = std::min<UINT>(count, 256 - start);
    for (UINT k = 0; k < n; ++k) {
        const UINT i = start + k;
        BYTE r, g, b;
        if (i < 10) {
            r = low[i][0]; g = low[i][1]; b = low[i][2];
        } else if (i >= 246) {
            r = high[i - 246][0]; g = high[i - 246][1]; b = high[i - 246][2];
        } else if (i < 226) {
            // Each channel steps by 51 from 0 to 255. Index 104 gives c = 94, so red 2 * 51 = 102,
            // green 3 * 51 = 153 and blue 4 * 51 = 204.
            const UINT c = i - 10;  // 6 x 6 x 6 colour cube
            r = static_cast<BYTE>((c / 36) * 51);
            g = static_cast<BYTE>(((c / 6) % 6) * 51);
            b = static_cast<BYTE>((c % 6) * 51);
        } else {
            // Steps by 12 from 8 at index 226 to 236 at index 245.
            r = g = b = static_cast<BYTE>(8 + (i - 226) * 12);  // grey ramp between the cube's greys
        }
        entries[k] = PALETTEENTRY{r, g, b, 0};
    }
    return n;
}
