/*
 * Writes the drawing calls of a device context as records of an enhanced metafile through
 * m_writer, turning every logical coordinate into a device one with the DC's state first. Open
 * must succeed before anything is written, and Finish closes the file once and keeps its result
 * for later calls and the destructor. Between them the back end tracks what the file already
 * holds: the player's current position, text alignment and a stack of alignments per SaveDC, and
 * whether the DC's pen, brush and font still have to be selected. Objects are selected lazily,
 * just before a record that uses them. Check keeps the first error only. Bitmaps are read out of
 * their cairo surfaces into bottom-up DIB buffers.
 */
#include "platform/gdi/EmfBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiObjects.h"

namespace {

// The stock index of a selected stock object, or -1.
int StockIndex(HGDIOBJ h, int first, int last) {
    // Compares the handle with each stock object from first to last inclusive, so a stock object
    // is recognised by identity rather than by its logical contents.
    for (int i = first; i <= last; ++i) {
        if (GetStockObject(i) == h) return i;
    }
    // Not a stock object in the range: the caller writes the object's own description instead.
    return -1;
}

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// Reads a w x h part of a bitmap, top-left at (x0, y0) in its pixels, into a bottom-up DIB of
// 24 or 32 bits. A monochrome bitmap takes the destination DC's colours: black pixels become
// the text colour and white ones the background colour, as a blit to a colour DC does. Pixels
// outside the bitmap are black.
std::vector<BYTE> ReadBitmap(GdiBitmapObject* bm, int x0, int y0, int w, int h, int bitCount, COLORREF monoBlack,
                             COLORREF monoWhite) {
    // Bytes per pixel: 3 for 24 bits, 4 for 32.
    const int bpp = bitCount / 8;
    // DIB rows are padded to four bytes: a width of 5 at 24 bits gives 120 bits, (120 + 31) / 32 =
    // 4 words, 16 bytes, one of them padding.
    const int stride = ((bitCount * w + 31) / 32) * 4;
    // Zero-filled, so padding and every pixel outside the bitmap are black, and at 32 bits fully
    // transparent, without further writes.
    std::vector<BYTE> out(static_cast<size_t>(stride) * h, 0);
    // The requested rectangle clipped to the bitmap, in its pixels: x0 = -2, w = 5 on a bitmap 10
    // wide gives columns 0 to 3, the rest of the row staying black.
    RECT area{std::max(x0, 0), std::max(y0, 0), std::min(x0 + w, bm->m_nWidth), std::min(y0 + h, bm->m_nHeight)};
    // Nothing of the bitmap is covered, or it has no surface: the all-black buffer is the result.
    if (area.right <= area.left || area.bottom <= area.top || !bm->m_pSurface) return out;
    if (bm->m_bDib) bm->SyncIn(area);
    // cairo needs a flush before its pixel memory is read directly, so drawing still pending on
    // the surface lands in the rows read below.
    cairo_surface_flush(bm->m_pSurface);
    // Per-pixel alpha lives only in a 32-bit DIB's own memory.
    const bool dibAlpha = bitCount == 32 && bm->m_bDib && bm->m_bih.biBitCount == 32 && bm->m_pBits;
    for (int row = 0; row < h; ++row) {
        // Row 0 of the output is the bottom row of the area: with h = 4 it reads py = y0 + 3.
        const int py = y0 + (h - 1 - row);  // bottom-up
        if (py < area.top || py >= area.bottom) continue;
        const uint32_t* src = bm->Row(py);
        BYTE* d = out.data() + static_cast<size_t>(row) * stride;
        for (int col = 0; col < w; ++col) {
            const int px = x0 + col;
            if (px < area.left || px >= area.right) continue;
            // The low 24 bits of the surface's 32-bit pixel hold red in bits 16 to 23, green in 8
            // to 15 and blue in 0 to 7.
            uint32_t rgb = src[px] & 0xffffff;
            if (bm->IsMono()) {
                // Only pure black in a monochrome bitmap takes the first colour; any other value
                // takes the second.
                const COLORREF c = rgb == 0 ? monoBlack : monoWhite;
                // COLORREF holds red in its low byte, so its channels are repacked into the
                // 0xRRGGBB layout read from the surface.
                rgb = (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
            }
            BYTE* p = d + static_cast<size_t>(col) * bpp;
            // DIB pixels are stored blue, green, red, and then alpha at 32 bits.
            p[0] = static_cast<BYTE>(rgb & 0xff);
            p[1] = static_cast<BYTE>((rgb >> 8) & 0xff);
            p[2] = static_cast<BYTE>((rgb >> 16) & 0xff);
            if (bpp == 4) {
                BYTE a = 0xff;
                if (dibAlpha) {
                    // A positive biHeight stores the DIB bottom-up, so the row is flipped: with 10
                    // rows, py = 0 is stored row 9.
                    const int storedRow = bm->m_bih.biHeight > 0 ? bm->m_nHeight - 1 - py : py;
                    // The alpha byte is the fourth of the 4-byte pixel in the DIB's own bits,
                    // reached with its own stride.
                    a = bm->m_pBits[static_cast<size_t>(storedRow) * bm->m_nStride + static_cast<size_t>(px) * 4 + 3];
                }
                p[3] = a;
            }
        }
    }
    return out;
}

// Expands a 1-, 4-, 8- or 16-bit BI_RGB DIB to 24 bits, keeping its row order.
bool ExpandDib(const BITMAPINFO* bmi, const void* bits, std::vector<BYTE>& out) {
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    const int w = h.biWidth;
    // Top-down DIBs have a negative height; the row count is its magnitude either way.
    const int rows = std::abs(h.biHeight);
    const int bc = h.biBitCount;
    // 24- and 32-bit DIBs need no expansion; every other depth is refused, and the caller reports
    // it.
    if (bc != 1 && bc != 4 && bc != 8 && bc != 16) return false;
    // Same four-byte padding as the output: a 1-bit row 10 pixels wide takes (10 + 31) / 32 = 1
    // word, 4 bytes.
    const int inStride = ((bc * w + 31) / 32) * 4;
    const int outStride = ((24 * w + 31) / 32) * 4;
    // 16-bit pixels carry their colour and use no table; otherwise biClrUsed of 0 means the full
    // table, 256 entries at 8 bits.
    const int colours = bc == 16 ? 0 : (h.biClrUsed ? static_cast<int>(h.biClrUsed) : (1 << bc));
    // Zero-filled so an index outside the table leaves its pixel black.
    out.assign(static_cast<size_t>(outStride) * rows, 0);
    const BYTE* in = static_cast<const BYTE*>(bits);
    for (int y = 0; y < rows; ++y) {
        const BYTE* s = in + static_cast<size_t>(y) * inStride;
        BYTE* d = out.data() + static_cast<size_t>(y) * outStride;
        for (int x = 0; x < w; ++x, d += 3) {
            if (bc == 16) {
                // Little-endian 16 bits, five per channel with blue lowest; bit 15 is ignored.
                const unsigned v = s[2 * x] | (s[2 * x + 1] << 8);  // RGB555
                // Five bits scale to eight: 31 gives 255, 16 gives 16 * 255 / 31 = 131.
                d[0] = static_cast<BYTE>(((v & 0x1f) * 255) / 31);
                d[1] = static_cast<BYTE>((((v >> 5) & 0x1f) * 255) / 31);
                d[2] = static_cast<BYTE>((((v >> 10) & 0x1f) * 255) / 31);
                continue;
            }
            int index = 0;
            if (bc == 8) index = s[x];
            else if (bc == 4) index = (s[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0f;
            else index = (s[x / 8] >> (7 - x % 8)) & 1;
            if (index >= colours) continue;  // outside the colour table: black
            const RGBQUAD& q = bmi->bmiColors[index];
            // RGBQUAD's channels are copied into DIB byte order: blue, green, red.
            d[0] = q.rgbBlue;
            d[1] = q.rgbGreen;
            d[2] = q.rgbRed;
        }
    }
    return true;
}

}  // namespace

EmfBackend::~EmfBackend() {
    // Closes a file still open, so its records are completed even without Finish; the result is
    // not reported then.
    if (m_writer.IsOpen()) Finish();
}

BOOL EmfBackend::Open(const char* path, const EmfDevice& device, int technology, const RECT* frame,
                      const char* description) {
    // Every per-file field is reset first, so whatever an earlier file left behind, including a
    // failed Finish, does not carry over.
    m_technology = technology;
    m_finished = false;
    m_finishResult = FALSE;
    m_filePos = POINT{0, 0};
    // The file starts with the stock objects; whatever the DC holds is written before first use.
    m_penPending = m_brushPending = m_fontPending = true;
    // The alignment the file is taken to start with; ExtTextOut writes a SetTextAlign record only
    // once the DC's alignment differs from it.
    m_fileAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    m_savedAligns.clear();
    m_error.clear();
    // On failure the writer's own message becomes the back end's error.
    if (!m_writer.Open(path, device, frame, description)) {
        m_error = m_writer.LastError();
        return FALSE;
    }
    return TRUE;
}

BOOL EmfBackend::Finish() {
    // Later calls, the destructor's included, return the first result without closing again.
    if (m_finished) return m_finishResult;
    m_finished = true;
    if (!m_writer.IsOpen()) {
        // Keeps an earlier error, such as Open's, rather than replacing it.
        if (m_error.empty()) m_error = "the metafile was never opened";
        return m_finishResult = FALSE;
    }
    // A failing Close records the writer's message through Check.
    m_finishResult = Check(m_writer.Close());
    return m_finishResult;
}

// The DC state plays no part in closing.
void EmfBackend::Close(const DCState& st) { Finish(); }

BOOL EmfBackend::Check(BOOL ok) {
    // Only the first failure's message is kept; later ones leave it, so m_error names what went
    // wrong first.
    if (!ok && m_error.empty()) m_error = m_writer.LastError();
    return ok;
}

RECT EmfBackend::DeviceRect(const DCState& st, int l, int t, int r, int b) const {
    // Each corner is converted on its own and the rectangle is not reordered, so a mapping that
    // flips an axis can give left greater than right.
    return RECT{st.ToDeviceX(l), st.ToDeviceY(t), st.ToDeviceX(r), st.ToDeviceY(b)};
}

std::vector<POINT> EmfBackend::DevicePoints(const DCState& st, const POINT* pts, int n) const {
    // A negative count gives an empty vector and no conversion.
    std::vector<POINT> v(n > 0 ? n : 0);
    for (int i = 0; i < n; ++i) v[i] = st.ToDevice(pts[i]);
    return v;
}

// ---- state -----------------------------------------------------------------------------------

void EmfBackend::SelectCurrent(const DCState& st, DCChange what) {
    // Nothing is written unless the writer is open.
    if (!m_writer.IsOpen()) return;
    switch (what) {
    case DCChange::Pen: {
        // A stock pen is written as a stock selection; any other, or a stock pen outside the
        // range, from its LOGPEN: style, the x of its width and colour.
        const int stock = st.pen->m_bStock ? StockIndex(st.pen.handle(), WHITE_PEN, NULL_PEN) : -1;
        const LOGPEN& lp = st.Pen();
        Check(stock >= 0 ? m_writer.SelectStockObject(stock)
                         : m_writer.SelectPen(lp.lopnStyle, lp.lopnWidth.x, lp.lopnColor));
        break;
    }
    case DCChange::Brush: {
        const int stock = st.brush->m_bStock ? StockIndex(st.brush.handle(), WHITE_BRUSH, NULL_BRUSH) : -1;
        const LOGBRUSH& lb = st.Brush();
        // Stock brushes are found between WHITE_BRUSH and NULL_BRUSH the same way as pens.
        if (stock >= 0) {
            Check(m_writer.SelectStockObject(stock));
        } else {
            // Pattern brushes have no record here; their colour stands in.
            const UINT style = lb.lbStyle == BS_HATCHED || lb.lbStyle == BS_NULL ? lb.lbStyle : BS_SOLID;
            // The hatch style is carried as a LONG; for solid and null brushes its value is passed
            // on as it is.
            Check(m_writer.SelectBrush(style, lb.lbColor, static_cast<LONG>(lb.lbHatch)));
        }
        break;
    }
    case DCChange::Font: {
        int stock = -1;
        if (st.font->m_bStock) {
            // Stock fonts are looked for in two ranges, the second only when the first has no
            // match.
            stock = StockIndex(st.font.handle(), OEM_FIXED_FONT, DEVICE_DEFAULT_FONT);
            if (stock < 0) stock = StockIndex(st.font.handle(), SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT);
        }
        Check(stock >= 0 ? m_writer.SelectStockObject(stock) : m_writer.SelectFont(st.Font()));
        break;
    }
    default:
        break;
    }
}

// Each flag asks for one object, and only one the DC changed since it was last written reaches the
// file. The pending flag is cleared before selecting, so a failed selection is not retried; its
// error stays in m_error.
void EmfBackend::SelectPending(const DCState& st, bool pen, bool brush, bool font) {
    if (pen && m_penPending) {
        m_penPending = false;
        SelectCurrent(st, DCChange::Pen);
    }
    if (brush && m_brushPending) {
        m_brushPending = false;
        SelectCurrent(st, DCChange::Brush);
    }
    if (font && m_fontPending) {
        m_fontPending = false;
        SelectCurrent(st, DCChange::Font);
    }
}

void EmfBackend::OnStateChange(const DCState& st, DCChange what, int arg) {
    if (!m_writer.IsOpen()) return;
    switch (what) {
    // Objects reach the file when something is drawn with them: a pen selected for one line and
    // put back after it costs nothing when the next line selects the same pen again.
    case DCChange::Pen: m_penPending = true; break;
    case DCChange::Brush: m_brushPending = true; break;
    case DCChange::Font: m_fontPending = true; break;
    // Colours, modes and alignment are written at once, as each change arrives.
    case DCChange::TextColor: Check(m_writer.SetTextColor(st.textColor)); break;
    case DCChange::BkColor: Check(m_writer.SetBkColor(st.bkColor)); break;
    case DCChange::BkMode: Check(m_writer.SetBkMode(st.bkMode)); break;
    case DCChange::TextAlign:
        // The file's alignment is recorded only when the record was written, so a failed one is
        // sent again by the next ExtTextOut.
        if (Check(m_writer.SetTextAlign(st.textAlign))) m_fileAlign = st.textAlign;
        break;
    case DCChange::Rop2: Check(m_writer.SetROP2(st.rop2)); break;
    case DCChange::PolyFillMode: Check(m_writer.SetPolyFillMode(st.polyFillMode)); break;
    case DCChange::StretchBltMode: Check(m_writer.SetStretchBltMode(st.stretchBltMode)); break;
    case DCChange::Clip:
        // No clip resets the file's clip with an empty list; an empty clip is one zero-size
        // rectangle, so that nothing is drawn rather than everything.
        if (!st.hasClip) {
            Check(m_writer.ExtSelectClipRects(nullptr, 0, RGN_COPY));
        } else if (st.clip.IsEmpty()) {
            const RECT none{0, 0, 0, 0};
            Check(m_writer.ExtSelectClipRects(&none, 1, RGN_COPY));
        } else {
            const std::vector<RECT>& rects = st.clip.Rects();
            Check(m_writer.ExtSelectClipRects(rects.data(), static_cast<int>(rects.size()), RGN_COPY));
        }
        break;
    case DCChange::SaveDC:
        // The saved state in the file must hold the DC's objects, which a restore brings back.
        SelectPending(st, true, true, true);
        // The alignment in force is pushed only when the SaveDC record succeeds, keeping the stack
        // one entry per saved level in the file.
        if (Check(m_writer.SaveDC() != 0)) m_savedAligns.push_back(m_fileAlign);
        break;
    case DCChange::RestoreDC: {
        const int depth = static_cast<int>(m_savedAligns.size());
        // A negative argument counts back from the newest level: with depth 3, -1 gives 3 and -2
        // gives 2; a positive one is taken as the level itself.
        const int target = arg < 0 ? depth + arg + 1 : arg;
        // Restoring level n drops it and every level above it; a target outside the stack still
        // writes the record but leaves the stack and alignment as they are.
        if (Check(m_writer.RestoreDC(arg)) && target >= 1 && target <= depth) {
            m_fileAlign = m_savedAligns[target - 1];
            m_savedAligns.resize(target - 1);
        }
        // The player restores the position too.
        m_filePos = st.ToDevice(st.curPos);
        // And the objects saved with the state, which are the DC's again; selecting them only
        // writes something should they differ.
        m_penPending = m_brushPending = m_fontPending = true;
        break;
    }
    default:
        // Positions and origins are applied to coordinates as they are drawn; the bitmap and
        // mapping mode do not exist in a metafile.
        break;
    }
}

// ---- lines and shapes ------------------------------------------------------------------------

BOOL EmfBackend::SyncPosition(const DCState& st) {
    // A MoveTo is written only when the DC's position in device units differs from where the
    // file's player stands.
    const POINT dev = st.ToDevice(st.curPos);
    if (SamePoint(dev, m_filePos)) return TRUE;
    if (!Check(m_writer.MoveTo(dev.x, dev.y))) return FALSE;
    m_filePos = dev;
    return TRUE;
}

BOOL EmfBackend::LineTo(const DCState& st, int x, int y) {
    // A line uses the pen alone.
    SelectPending(st, true, false, false);
    if (!SyncPosition(st)) return FALSE;
    const POINT to = st.ToDevice(POINT{x, y});
    if (!Check(m_writer.LineTo(to.x, to.y))) return FALSE;
    // The player ends at the line's end point, so the next connected LineTo needs no MoveTo.
    m_filePos = to;
    return TRUE;
}

BOOL EmfBackend::Polyline(const DCState& st, const POINT* pts, int n) {
    // A polyline neither uses nor moves the current position, so m_filePos stays as it is.
    SelectPending(st, true, false, false);
    const std::vector<POINT> d = DevicePoints(st, pts, n);
    return Check(m_writer.Polyline(d.data(), n));
}

BOOL EmfBackend::Polygon(const DCState& st, const POINT* pts, int n) {
    // Closed shapes are drawn with the pen and filled with the brush, so both are written if
    // pending.
    SelectPending(st, true, true, false);
    const std::vector<POINT> d = DevicePoints(st, pts, n);
    return Check(m_writer.Polygon(d.data(), n));
}

BOOL EmfBackend::PolyPolygon(const DCState& st, const POINT* pts, const int* counts, int polys) {
    SelectPending(st, true, true, false);
    // Missing or empty input is still handed to the writer, as an empty call, so its result and
    // error decide the outcome.
    if (!pts || !counts || polys < 1) return Check(m_writer.PolyPolygon(nullptr, nullptr, 0));
    int total = 0;
    // Negative counts add nothing: counts {4, -1, 3} convert 7 points.
    for (int i = 0; i < polys; ++i) total += std::max(counts[i], 0);
    const std::vector<POINT> d = DevicePoints(st, pts, total);
    return Check(m_writer.PolyPolygon(d.data(), counts, polys));
}

BOOL EmfBackend::Rectangle(const DCState& st, int l, int t, int r, int b) {
    SelectPending(st, true, true, false);
    return Check(m_writer.Rectangle(DeviceRect(st, l, t, r, b)));
}

BOOL EmfBackend::RoundRect(const DCState& st, int l, int t, int r, int b, int ew, int eh) {
    SelectPending(st, true, true, false);
    return Check(m_writer.RoundRect(DeviceRect(st, l, t, r, b), ew, eh));
}

BOOL EmfBackend::Ellipse(const DCState& st, int l, int t, int r, int b) {
    SelectPending(st, true, true, false);
    return Check(m_writer.Ellipse(DeviceRect(st, l, t, r, b)));
}

BOOL EmfBackend::ArcShape(const DCState& st, int kind, const RECT& box, POINT start, POINT end) {
    // Kind 0 is drawn with the pen alone; every other kind also selects the brush.
    SelectPending(st, true, kind != 0, false);
    return Check(m_writer.Arc(kind, DeviceRect(st, box.left, box.top, box.right, box.bottom), st.ToDevice(start),
                              st.ToDevice(end)));
}

// ---- fills -----------------------------------------------------------------------------------

BOOL EmfBackend::FillRect(const DCState& st, const RECT& r, const LOGBRUSH& brush) {
    // The brush travels inside the fill record with the same style mapping as a selected brush, so
    // no pending brush is written.
    const UINT style = brush.lbStyle == BS_HATCHED || brush.lbStyle == BS_NULL ? brush.lbStyle : BS_SOLID;
    return Check(m_writer.FillRect(DeviceRect(st, r.left, r.top, r.right, r.bottom), style, brush.lbColor,
                                   static_cast<LONG>(brush.lbHatch)));
}

BOOL EmfBackend::InvertRect(const DCState& st, const RECT& r) {
    // A destination-only raster operation with no source bitmap inverts the rectangle.
    return Check(m_writer.BitBlt(DeviceRect(st, r.left, r.top, r.right, r.bottom), 0, 0, nullptr, DSTINVERT, st.bkColor));
}

BOOL EmfBackend::FillRgn(const DCState& st, const GdiRegion& rgnLogical, const LOGBRUSH& brush) {
    BOOL ok = TRUE;
    // The call comes before ok in the test, so every rectangle is filled even after a failure; the
    // result is FALSE if any one failed.
    for (const RECT& r : rgnLogical.Rects()) ok = FillRect(st, r, brush) && ok;
    return ok;
}

COLORREF EmfBackend::SetPixel(const DCState& st, int x, int y, COLORREF c) {
    const POINT p = st.ToDevice(POINT{x, y});
    // Returns the requested colour on success, since no pixel is read back.
    return Check(m_writer.SetPixel(p.x, p.y, c)) ? c : CLR_INVALID;
}

// ---- text ------------------------------------------------------------------------------------

BOOL EmfBackend::ExtTextOut(const DCState& st, int x, int y, UINT options, const RECT* rect, const std::string& text,
                            const int* dx) {
    SelectPending(st, false, false, true);
    // Advances below are indexed per code point, not per byte of the UTF-8 text.
    const std::vector<uint32_t> cps = Utf8Decode(text);
    // Advances: the caller's, else the font engine's, which the raster back end draws with.
    std::vector<int> adv;
    if (dx) {
        // The caller's dx is read as one advance per code point.
        adv.assign(dx, dx + cps.size());
    } else {
        adv = FontEngine::Instance().GetAdvances(st.Font(), text);
        // Padded with zeros or cut to one advance per code point, so adv[i] exists for each i
        // below.
        adv.resize(cps.size(), 0);
    }
    std::vector<uint16_t> u16;
    std::vector<int32_t> u16dx;
    u16.reserve(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        uint32_t cp = cps[i];
        // Values that are not Unicode scalar values are replaced by U+FFFD.
        if (cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) cp = 0xfffd;
        if (cp >= 0x10000) {
            // A surrogate pair: the whole advance on the first unit.
            cp -= 0x10000;
            // For U+1F600: 0x1F600 - 0x10000 = 0xF600; 0xF600 >> 10 = 0x3D gives 0xD83D, and
            // 0xF600 & 0x3FF = 0x200 gives 0xDE00.
            u16.push_back(static_cast<uint16_t>(0xd800 + (cp >> 10)));
            u16.push_back(static_cast<uint16_t>(0xdc00 + (cp & 0x3ff)));
            u16dx.push_back(adv[i]);
            u16dx.push_back(0);
        } else {
            u16.push_back(static_cast<uint16_t>(cp));
            u16dx.push_back(adv[i]);
        }
    }

    // Extent on the device, turned by the font's escapement about the reference point.
    int width = 0;
    // The text's extent along its baseline is the sum of every advance.
    for (int a : adv) width += a;
    const POINT ref = st.ToDevice(POINT{x, y});
    const RECT bounds = FontEngine::Instance().TextBounds(st.Font(), st.textAlign, ref, width);
    RECT devRect{};
    if (rect) devRect = DeviceRect(st, rect->left, rect->top, rect->right, rect->bottom);
    // The alignment record is written only when the file's alignment differs from the DC's, and
    // the file's is updated only when it succeeds.
    if (st.textAlign != m_fileAlign) {
        if (!Check(m_writer.SetTextAlign(st.textAlign))) return FALSE;
        m_fileAlign = st.textAlign;
    }
    // With TA_UPDATECP a player writes at its current position and moves it by the text.
    const bool updateCP = (st.textAlign & TA_UPDATECP) != 0;
    if (updateCP && !SyncPosition(st)) return FALSE;
    // INT32_MIN never equals a converted position, so the next SyncPosition always writes a
    // MoveTo.
    if (updateCP) m_filePos = POINT{INT32_MIN, INT32_MIN};  // unknown from here: the next line moves first
    return Check(m_writer.ExtTextOutW(ref.x, ref.y, options, rect ? &devRect : nullptr, u16, u16dx, bounds));
}

// ---- blits -----------------------------------------------------------------------------------

BOOL EmfBackend::StretchBlt(const DCState& st, int x, int y, int cx, int cy, const DCSource& src, int xs, int ys,
                            int cxs, int cys, DWORD rop) {
    SelectPending(st, false, true, false);  // raster operations may use the brush
    const RECT dest = DeviceRect(st, x, y, x + cx, y + cy);
    GdiBitmapObject* bm = src.Bitmap();
    // Without a source bitmap the operation is written as a blit with no source.
    if (!bm) return Check(m_writer.BitBlt(dest, 0, 0, nullptr, rop, st.bkColor));
    if (cxs <= 0 || cys <= 0) {
        // Keeps an earlier error while still reporting this failure.
        m_error = m_error.empty() ? "a blit needs a source rectangle of positive size" : m_error;
        return FALSE;
    }
    // The source origin is converted with the source DC's own state; the size is read in the
    // source's device pixels unchanged.
    const POINT s0 = src.state->ToDevice(POINT{xs, ys});
    // Read at 24 bits; a monochrome source takes this DC's text and background colours.
    const std::vector<BYTE> px = ReadBitmap(bm, s0.x, s0.y, cxs, cys, 24, st.textColor, st.bkColor);
    EmfBitmap eb;
    eb.width = cxs;
    eb.height = cys;
    eb.bitCount = 24;
    eb.bits = px.data();
    // Equal sizes need no stretch and become a plain blit; others stretch the whole buffer read.
    if (cx == cxs && cy == cys) return Check(m_writer.BitBlt(dest, 0, 0, &eb, rop, st.bkColor));
    return Check(m_writer.StretchDIBits(dest, 0, 0, cxs, cys, eb, rop));
}

int EmfBackend::StretchDIBits(const DCState& st, int x, int y, int cx, int cy, int xs, int ys, int cxs, int cys,
                              const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop) {
    SelectPending(st, false, true, false);
    // A missing header, a width of zero or less, or no rows is refused before anything is written.
    if (!bits || !bmi || bmi->bmiHeader.biWidth <= 0 || bmi->bmiHeader.biHeight == 0) {
        if (m_error.empty()) m_error = "StretchDIBits needs bits and a bitmap header with a size";
        return 0;
    }
    if (usage != DIB_RGB_COLORS || bmi->bmiHeader.biCompression != BI_RGB) {
        if (m_error.empty()) m_error = "a metafile takes uncompressed DIBs with RGB colours only";
        return 0;
    }
    EmfBitmap eb;
    eb.width = bmi->bmiHeader.biWidth;
    eb.height = std::abs(bmi->bmiHeader.biHeight);
    eb.topDown = bmi->bmiHeader.biHeight < 0;
    std::vector<BYTE> expanded;
    // 24- and 32-bit bits are passed on from the caller's memory as they are, with topDown telling
    // the writer their row order.
    if (bmi->bmiHeader.biBitCount == 24 || bmi->bmiHeader.biBitCount == 32) {
        eb.bitCount = bmi->bmiHeader.biBitCount;
        eb.bits = static_cast<const BYTE*>(bits);
    } else if (ExpandDib(bmi, bits, expanded)) {
        eb.bitCount = 24;
        eb.bits = expanded.data();
    } else {
        if (m_error.empty()) m_error = "unsupported DIB of " + std::to_string(bmi->bmiHeader.biBitCount) + " bits per pixel";
        return 0;
    }
    const RECT dest = DeviceRect(st, x, y, x + cx, y + cy);
    // Success returns the number of source rows, cys; any failure returns 0.
    return Check(m_writer.StretchDIBits(dest, xs, ys, cxs, cys, eb, rop)) ? cys : 0;
}

BOOL EmfBackend::AlphaBlend(const DCState& st, int x, int y, int cx, int cy, const DCSource& src, int xs, int ys,
                            int cxs, int cys, BLENDFUNCTION blend) {
    GdiBitmapObject* bm = src.Bitmap();
    // Unlike StretchBlt, a missing bitmap or an empty destination is refused rather than written.
    if (!bm || cxs <= 0 || cys <= 0 || cx <= 0 || cy <= 0) {
        if (m_error.empty()) m_error = "AlphaBlend needs a source DC with a bitmap and rectangles of positive size";
        return FALSE;
    }
    // With per-pixel alpha the source is read at 32 bits with its alpha bytes; otherwise at 24,
    // only the constant alpha applying.
    const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    const int bitCount = perPixel ? 32 : 24;
    const POINT s0 = src.state->ToDevice(POINT{xs, ys});
    const std::vector<BYTE> px = ReadBitmap(bm, s0.x, s0.y, cxs, cys, bitCount, st.textColor, st.bkColor);
    EmfBitmap eb;
    eb.width = cxs;
    eb.height = cys;
    eb.bitCount = bitCount;
    eb.bits = px.data();
    return Check(m_writer.AlphaBlend(DeviceRect(st, x, y, x + cx, y + cy), 0, 0, cxs, cys, eb,
                                     blend.SourceConstantAlpha, perPixel ? AC_SRC_ALPHA : 0));
}

BOOL EmfBackend::GradientFill(const DCState& st, const TRIVERTEX* v, ULONG nv, const void* mesh, ULONG nmesh,
                              ULONG mode) {
    // Missing input or an unknown mode is still handed to the writer as an empty call, so the
    // writer reports the failure.
    if (!v || !mesh || nv == 0 || nmesh == 0 || mode > GRADIENT_FILL_TRIANGLE) {
        return Check(m_writer.GradientFill(nullptr, 0, nullptr, 0, mode));
    }
    std::vector<EmfVertex> ev(nv);
    for (ULONG i = 0; i < nv; ++i) {
        // Coordinates are converted to device units; the 16-bit colour and alpha channels are
        // copied unchanged.
        const POINT p = st.ToDevice(POINT{v[i].x, v[i].y});
        ev[i] = EmfVertex{p.x, p.y, v[i].Red, v[i].Green, v[i].Blue, v[i].Alpha};
    }
    // Triangle meshes take three vertex indices per element, rectangles two: two triangles copy 6
    // indices.
    const ULONG per = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    // The caller's ULONG indices are copied into 32-bit values for the writer.
    std::vector<uint32_t> m(static_cast<const ULONG*>(mesh), static_cast<const ULONG*>(mesh) + per * nmesh);
    return Check(m_writer.GradientFill(ev.data(), static_cast<int>(nv), m.data(), static_cast<int>(nmesh), mode));
}
