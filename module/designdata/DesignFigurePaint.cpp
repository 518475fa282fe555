#include "module/designdata/DesignFigurePaint.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/grx/I_PVXCtrl.h"
#include "host/vdraw/VdLff.h"
#include "module/designdata/CFigureDesignData.h"
#include "module/figures/CPVXFigure.h"
#include "module/model/CPVXLabelSpacer.h"
#include "module/model/I_PVXModel.h"
#include "platform/gdi/CRecordDC.h"
#include "platform/gdi/FontEngine.h"

namespace {

constexpr int kEdgePixels = 3;
// Text heights between two numbers read apart: the gap the label spacer keeps.
constexpr double kApartGap = CPVXLabelSpacer::kApart;
constexpr double kMaxGrowth = 16.0;    // beyond this a larger picture is no answer
constexpr double kGrowthSlack = 1.03;  // the fit's own margins and rounding of a grown picture
constexpr double kHalfScale = 0.5;     // the second look at the texts, to see them move
constexpr double kCrossTurn = 30.0;    // degrees between two texts' directions: one crosses the other
constexpr double kCrossShare = 0.5;    // of the smaller height's square two crossing texts may share

// Pixel box of a recorded text about its reference point (x, y).
void TextBox(const GdiRecord& r, double& left, double& top, double& right, double& bottom) {
    const SIZE sz = FontEngine::Instance().MeasureText(r.font, r.text);
    const UINT a = r.textAlign;
    const double u0 = (a & TA_CENTER) == TA_CENTER ? -sz.cx / 2.0 : (a & TA_RIGHT) ? -sz.cx : 0.0;
    const double v0 = (a & TA_BASELINE) == TA_BASELINE ? -0.8 * sz.cy : (a & TA_BOTTOM) ? -sz.cy : 0.0;
    const double e = r.font.lfEscapement * 3.14159265358979323846 / 1800.0;
    const double c = std::cos(e), s = std::sin(e);
    left = top = 1e300;
    right = bottom = -1e300;
    for (double u : {u0, u0 + sz.cx})
        for (double v : {v0, v0 + sz.cy}) {
            // Along the baseline u, down the text v; y grows downwards on the screen.
            const double x = r.Arg(0) + u * c + v * s, y = r.Arg(1) - u * s + v * c;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
}

// A text as a reader sees it: its ink's cell (without the blanks a label is padded with) turned
// by its escapement; u runs along the reading direction (ux, uy), v down across it.
struct TurnedText {
    double cx = 0, cy = 0;      // centre
    double ux = 1, uy = 0;      // reading direction on the screen
    double len = 0, h = 0;      // along and across
    double deg = 0;             // reading direction, degrees modulo 180
    double px[4]{}, py[4]{};    // corners in order
};

// The text read as from the picture written: the turned cell whose envelope is the pixel bounds a
// metafile records of it (its length the sum of its advances, its height what the bounds leave),
// trimmed to the ink between its blanks; a level box of the bounds where they do not fit the cell.
TurnedText TurnedTextOf(const GdiRecord& r) {
    FontEngine& fonts = FontEngine::Instance();
    const size_t n = Utf8Decode(r.text).size();
    std::vector<int> adv = r.dx.size() >= n && !r.dx.empty() ? r.dx : fonts.GetAdvances(r.font, r.text);
    adv.resize(n, 0);
    double len = 0.0;
    for (int a : adv) len += a;
    const RECT b = fonts.TextBounds(r.font, r.textAlign, POINT{r.Arg(0), r.Arg(1)}, static_cast<int>(len));
    const double W = b.right - b.left, H = b.bottom - b.top;
    TurnedText t;
    t.deg = std::fmod(std::fmod(r.font.lfEscapement / 10.0, 180.0) + 180.0, 180.0);
    const double e = r.font.lfEscapement / 10.0 * 3.14159265358979323846 / 180.0;
    const double c = std::fabs(std::cos(e)), s = std::fabs(std::sin(e));
    double h = 0.0;
    const bool bCell = len > 0 && !(s < 1e-6 && std::fabs(len - W) > 2) && !(c < 1e-6 && std::fabs(len - H) > 2);
    if (bCell) h = c >= s ? (H - len * s) / c : (W - len * c) / s;
    const double cx = 0.5 * (b.left + b.right), cy = 0.5 * (b.top + b.bottom);
    if (!(h > 0.0)) {
        // The bounds themselves, level.
        t.ux = 1, t.uy = 0, t.len = W, t.h = H;
        const double xs[4] = {double(b.left), double(b.right), double(b.right), double(b.left)};
        const double ys[4] = {double(b.top), double(b.top), double(b.bottom), double(b.bottom)};
        std::copy(xs, xs + 4, t.px), std::copy(ys, ys + 4, t.py);
        t.cx = cx, t.cy = cy;
        return t;
    }
    // Blanks a label is padded with are no ink (ASCII ones: one advance each).
    const std::string blanks = " \t\r\n\v\f";
    const size_t first = r.text.find_first_not_of(blanks), last = r.text.find_last_not_of(blanks);
    double u0 = 0.0, u1 = len;
    if (first != std::string::npos) {
        for (size_t k = 0; k < first && k < n; ++k) u0 += adv[k];
        for (size_t k = 0, trail = r.text.size() - 1 - last; k < trail && k < n; ++k) u1 -= adv[n - 1 - k];
    }
    const double a = r.font.lfEscapement / 10.0 * 3.14159265358979323846 / 180.0;
    // A quarter turn's cosine is not quite 0: snapped, so that texts a whole number of pixels
    // apart are so in their frame too.
    const auto snap = [](double v) { return std::fabs(v) < 2.5e-16 ? 0.0 : v; };
    const double dx = snap(std::cos(a)), dy = -snap(std::sin(a)), nx = dy, ny = -dx;
    t.ux = dx, t.uy = dy, t.len = u1 - u0, t.h = h;
    const double us[4] = {u0 - len / 2, u1 - len / 2, u1 - len / 2, u0 - len / 2}, vs[4] = {-h / 2, -h / 2, h / 2, h / 2};
    for (int k = 0; k < 4; ++k) t.px[k] = cx + us[k] * dx + vs[k] * nx, t.py[k] = cy + us[k] * dy + vs[k] * ny;
    t.cx = 0.25 * (t.px[0] + t.px[1] + t.px[2] + t.px[3]);
    t.cy = 0.25 * (t.py[0] + t.py[1] + t.py[2] + t.py[3]);
    return t;
}

// Area shared by two convex polygons (Sutherland-Hodgman: a clipped by every edge of b).
double SharedArea(std::vector<std::pair<double, double>> a, const std::vector<std::pair<double, double>>& b) {
    const auto cross = [](const std::pair<double, double>& o, const std::pair<double, double>& p,
                          const std::pair<double, double>& q) {
        return (p.first - o.first) * (q.second - o.second) - (p.second - o.second) * (q.first - o.first);
    };
    double orient = 0.0;  // the sign of b's winding
    for (size_t i = 0; i < b.size(); ++i) orient += cross(b[0], b[i], b[(i + 1) % b.size()]);
    for (size_t i = 0; i < b.size() && !a.empty(); ++i) {
        const auto &p = b[i], &q = b[(i + 1) % b.size()];
        std::vector<std::pair<double, double>> out;
        for (size_t k = 0; k < a.size(); ++k) {
            const auto &m = a[k], &n = a[(k + 1) % a.size()];
            const double dm = cross(p, q, m) * orient, dn = cross(p, q, n) * orient;
            if (dm >= 0) out.push_back(m);
            if ((dm >= 0) != (dn >= 0)) {
                const double f = dm / (dm - dn);
                out.emplace_back(m.first + f * (n.first - m.first), m.second + f * (n.second - m.second));
            }
        }
        a.swap(out);
    }
    double area = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        area += a[i].first * a[(i + 1) % a.size()].second - a[(i + 1) % a.size()].first * a[i].second;
    return 0.5 * std::fabs(area);
}

std::vector<std::pair<double, double>> Corners(const TurnedText& t) {
    return {{t.px[0], t.py[0]}, {t.px[1], t.py[1]}, {t.px[2], t.py[2]}, {t.px[3], t.py[3]}};
}

using Polygon2 = std::vector<std::pair<double, double>>;

// Area of the part of the convex polygon box that any of polys covers, overlaps counted once:
// between two neighbouring corners or crossings of the edges every cut across x is a set of
// intervals whose length runs linearly, so each strip adds its middle cut's length times its width.
double CoveredArea(const Polygon2& box, const std::vector<const Polygon2*>& polys) {
    std::vector<const Polygon2*> all = polys;
    all.push_back(&box);
    using Pt = std::pair<double, double>;
    std::vector<std::pair<Pt, Pt>> edges;
    std::vector<double> xs;
    for (const Polygon2* p : all)
        for (size_t i = 0; i < p->size(); ++i) {
            edges.emplace_back((*p)[i], (*p)[(i + 1) % p->size()]);
            xs.push_back((*p)[i].first);
        }
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const Pt &a = edges[i].first, &b = edges[i].second, &c = edges[j].first, &d = edges[j].second;
            const double ex = b.first - a.first, ey = b.second - a.second, fx = d.first - c.first, fy = d.second - c.second;
            const double den = ex * fy - ey * fx;
            if (std::fabs(den) < 1e-12) continue;
            const double t = ((c.first - a.first) * fy - (c.second - a.second) * fx) / den;
            const double u = ((c.first - a.first) * ey - (c.second - a.second) * ex) / den;
            if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0) xs.push_back(a.first + t * ex);
        }
    std::sort(xs.begin(), xs.end());
    // The cut of a polygon at x: its edges' crossings, paired inside and outside in turn.
    const auto cut = [](const Polygon2& p, double x, std::vector<double>& ys) {
        ys.clear();
        for (size_t i = 0; i < p.size(); ++i) {
            const Pt &a = p[i], &b = p[(i + 1) % p.size()];
            if ((a.first < x) != (b.first < x)) ys.push_back(a.second + (x - a.first) / (b.first - a.first) * (b.second - a.second));
        }
        std::sort(ys.begin(), ys.end());
    };
    double area = 0.0;
    std::vector<double> ys;
    std::vector<std::pair<double, double>> spans;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
        const double x = 0.5 * (xs[k] + xs[k + 1]), w = xs[k + 1] - xs[k];
        if (w <= 1e-12) continue;
        cut(box, x, ys);
        if (ys.size() < 2) continue;
        const double lo = ys.front(), hi = ys.back();
        spans.clear();
        for (const Polygon2* p : polys) {
            cut(*p, x, ys);
            for (size_t i = 0; i + 1 < ys.size(); i += 2)
                if (std::min(ys[i + 1], hi) > std::max(ys[i], lo)) spans.emplace_back(std::max(ys[i], lo), std::min(ys[i + 1], hi));
        }
        std::sort(spans.begin(), spans.end());
        double length = 0.0, end = -1e300;
        for (const auto& [a, b] : spans) {
            if (b > end) length += b - std::max(a, end), end = b;
        }
        area += length * w;
    }
    return area;
}

// The support markers' fill among the texts: a number on one cannot be read.
constexpr COLORREF kMarkerFill = RGB(255, 255, 128);
constexpr int kMarkerTolerance = 8;  // on each of red, green and blue

// The marker shapes a recording holds, as drawn: polygons, and rectangles (a filled one's
// right and bottom edges one pixel further, as a metafile writes it).
std::vector<Polygon2> MarkerShapes(const CRecordDC& dc) {
    std::vector<Polygon2> out;
    for (const GdiRecord& r : dc.GetRecords()) {
        Polygon2 p;
        if (r.op == "Polygon") {
            for (const POINT& q : r.points) p.emplace_back(q.x, q.y);
        } else if (r.op == "Rectangle" || r.op == "FillRect") {
            const double grow = r.op == "FillRect" ? 1.0 : 0.0;
            const double l = r.rect.left, t = r.rect.top, rt = r.rect.right + grow, b = r.rect.bottom + grow;
            p = {{l, t}, {rt, t}, {rt, b}, {l, b}};
        } else {
            continue;
        }
        double area = 0.0;
        for (size_t i = 0; i < p.size(); ++i)
            area += p[i].first * p[(i + 1) % p.size()].second - p[(i + 1) % p.size()].first * p[i].second;
        if (p.size() >= 3 && area != 0.0) out.push_back(std::move(p));
    }
    return out;
}

// A recording DC of the picture's size: the label spacer keeps labels inside the DC's clip box, so
// a recording of another size would place them otherwise than the picture written.
bool CreatePictureDC(CRecordDC& dc, I_PVXModel& m) {
    if (!dc.Create()) return false;
    const CRect client = m.m_pPVXCtrl->GetClientRect();
    if (client.Width() > 0 && client.Height() > 0) {
        dc.SetDeviceCaps(HORZRES, client.Width());
        dc.SetDeviceCaps(VERTRES, client.Height());
    }
    return true;
}

std::vector<const GdiRecord*> TextRecords(const CRecordDC& dc) {
    std::vector<const GdiRecord*> out;
    for (const char* op : {"TextOut", "ExtTextOut"})
        for (const GdiRecord* r : dc.GetRecords(op)) out.push_back(r);
    return out;
}

// The largest factor k <= 1 of the scale about the centre c that keeps [lo, hi] (a text's extent
// on one axis, its reference at p) inside [a0, a1], taking the text to move with its reference.
double Room(double p, double lo, double hi, double c, double a0, double a1) {
    double k = 1.0;
    if (p < c && lo < a0) k = (c + (lo - p) - a0) / (c - p);
    if (p > c && hi > a1) k = (a1 - c - (hi - p)) / (p - c);
    return k;
}

}  // namespace

int IsDesignFigureMode(int nMode) {
    return nMode == 21 || nMode == 23 || nMode == 28 || nMode == 35 || nMode == 36 || nMode == 40 ||
                   (nMode >= 42 && nMode <= 56)
               ? 1
               : 0;
}

int PaintDesignFigure(I_PVXModel& m, CDC* pDC) {
    CFigureDesignData* d = m.m_pDesignData;
    if (!pDC || !d || !m.m_pFigure || !IsDesignFigureMode(m.m_pFigure->m_nFigureMode)) return 0;
    const int mode = m.m_pFigure->m_nFigureMode;
    m.PVXDrawOriginal(pDC, 0);
    if (mode == 23)
        d->DrawBeamSteelDiagram(pDC);
    else if (mode == 35 || mode == 36) {
        // The walk empties the envelope labels; they are placed by the beams it drew.
        d->DrawBBM_SFDiagram(pDC);
        d->FillEnvelopeTextLists();
    }
    d->OutputNumbers(pDC);
    return 1;
}

double FitViewTexts(I_PVXModel& m, const std::function<int(CDC*)>& paint, size_t* pTexts) {
    if (pTexts) *pTexts = 0;
    if (!m.m_pPVXCtrl) return 1.0;
    double total = 1.0;
    // The texts follow their anchors only nearly (their offsets stay in pixels): a second pass
    // takes up what the first left over.
    for (int pass = 0; pass < 3; ++pass) {
        CRecordDC dc;
        if (!CreatePictureDC(dc, m)) break;
        dc.KeepTextsOnly();
        if (!paint(&dc)) break;
        // A few pixels of the edge stay free, as a reader expects of a label.
        CRect area = m.m_pPVXCtrl->GetDrawingArea();
        area.DeflateRect(kEdgePixels, kEdgePixels);
        if (area.Width() <= 0 || area.Height() <= 0) break;
        const double cx = 0.5 * (area.left + area.right), cy = 0.5 * (area.top + area.bottom);
        double k = 1.0;
        const std::vector<const GdiRecord*> texts = TextRecords(dc);
        if (pTexts) *pTexts = texts.size();
        for (const GdiRecord* r : texts) {
            double l, t, rt, b;
            TextBox(*r, l, t, rt, b);
            k = std::min({k, Room(r->Arg(0), l, rt, cx, area.left, area.right),
                          Room(r->Arg(1), t, b, cy, area.top, area.bottom)});
        }
        // A text wider than half the picture cannot be helped by the scale.
        k = std::max(k, 0.5 / total);
        if (k >= 0.999) break;
        m.m_pPVXCtrl->ViewZoom(k);
        total *= k;
    }
    return total;
}

void FitDesignFigureTexts(I_PVXModel& m, PVXHostTextFit& fit, const std::function<void(CDC*)>& render,
                          const std::function<void(CDC*)>& legend) {
    // Painted as the picture is, its labels kept off each other where a part of the model shows.
    FitAndMeasureViewTexts(m, [&m, &render](CDC* pDC) {
        render(pDC);
        return IsDesignFigureMode(m.m_pFigure ? m.m_pFigure->m_nFigureMode : 0);
    }, fit, legend);
}

namespace {

// A recorded text as the crowding measure reads it.
struct CrowdBox {
    double l, t, r, b;          // the turned text's envelope, to find its neighbours
    double vx = 0.0, vy = 0.0;  // how far its centre moves as the scale grows by one
    TurnedText turned;
    int level = 0;              // of the texts reading in one direction
    bool number = false;        // holds a digit: a number a symbol may hide
};

// The texts (without those of blanks alone) and marker shapes one paint recorded.
void RecordedTexts(const CRecordDC& dc, std::vector<CrowdBox>& boxes, std::vector<Polygon2>& symbols) {
    symbols = MarkerShapes(dc);
    for (const GdiRecord* r : TextRecords(dc)) {
        // Blanks alone show nothing to read.
        if (r->text.find_first_not_of(" \t\r\n\v\f") == std::string::npos) continue;
        CrowdBox x;
        x.turned = TurnedTextOf(*r);
        x.number = r->text.find_first_of("0123456789") != std::string::npos;
        x.l = *std::min_element(x.turned.px, x.turned.px + 4), x.r = *std::max_element(x.turned.px, x.turned.px + 4);
        x.t = *std::min_element(x.turned.py, x.turned.py + 4), x.b = *std::max_element(x.turned.py, x.turned.py + 4);
        boxes.push_back(x);
    }
}

// The crowding of the texts of a picture as drawn (boxes[0], symbols[0]) and drawn again at
// kHalfScale (boxes[1], symbols[1]: the same texts in the same order where the scale moves them;
// a copy of the first where nothing moves). largest: the largest marker, pixels.
ViewTextCrowding CrowdingOf(const std::vector<CrowdBox> (&boxes)[2], const std::vector<Polygon2> (&symbols)[2],
                            double largest) {
    ViewTextCrowding out;
    using Box = CrowdBox;
    std::vector<Box> texts;
    const bool bMoves = boxes[0].size() == boxes[1].size();
    for (size_t i = 0; i < boxes[0].size(); ++i) {
        Box x = boxes[0][i];
        if (!(x.r > x.l && x.b > x.t)) continue;
        if (bMoves) {
            const Box& y = boxes[1][i];
            x.vx = 0.5 * (x.l + x.r - y.l - y.r) / (1.0 - kHalfScale);
            x.vy = 0.5 * (x.t + x.b - y.t - y.b) / (1.0 - kHalfScale);
        }
        texts.push_back(x);
    }
    out.nTexts = static_cast<int>(texts.size());
    // Texts reading in one direction: runs of directions no more than 3 degrees apart (179.5 and
    // 0.5 read alike), each levelled by the turn of its first.
    std::vector<double> levels;
    {
        std::vector<Box*> byTurn;
        for (Box& x : texts) byTurn.push_back(&x);
        std::sort(byTurn.begin(), byTurn.end(), [](const Box* a, const Box* b) { return a->turned.deg < b->turned.deg; });
        for (size_t k = 0; k < byTurn.size(); ++k) {
            if (k == 0 || byTurn[k]->turned.deg - byTurn[k - 1]->turned.deg > 3.0) levels.push_back(byTurn[k]->turned.deg);
            byTurn[k]->level = static_cast<int>(levels.size()) - 1;
        }
        if (levels.size() > 1 && byTurn.front()->turned.deg + 180.0 - byTurn.back()->turned.deg <= 3.0) {
            const int last = static_cast<int>(levels.size()) - 1;
            levels[0] = levels[last];
            for (Box* x : byTurn)
                if (x->level == last) x->level = 0;
        }
    }
    // A text's box turned by the level's turn (counter-clockwise about the origin): along x it
    // reads, across x stand its lines.
    const auto levelled = [&levels](const Box& x, double box[4]) {
        const double a = levels[static_cast<size_t>(x.level)] * 3.14159265358979323846 / 180.0;
        const auto snap = [](double v) { return std::fabs(v) < 2.5e-16 ? 0.0 : v; };
        const double c = snap(std::cos(a)), s = snap(std::sin(a));
        box[0] = box[1] = 1e300, box[2] = box[3] = -1e300;
        for (int k = 0; k < 4; ++k) {
            const double u = c * x.turned.px[k] - s * x.turned.py[k], w = s * x.turned.px[k] + c * x.turned.py[k];
            box[0] = std::min(box[0], u), box[1] = std::min(box[1], w), box[2] = std::max(box[2], u), box[3] = std::max(box[3], w);
        }
    };
    // Texts 3 degrees off their level's turn stand taller levelled: their neighbours are sought so
    // much further.
    double slack = 0.0;
    for (const Box& x : texts) slack = std::max(slack, 0.06 * x.turned.len);
    // Two texts crowd only where their boxes share some height: texts are taken by rows of the
    // tallest box's height, each against its own row and the next, along the row by left edge, so
    // a dense picture costs its neighbours and not every pair of its texts.
    double widest = 0.0, tallest = 0.0;
    for (const Box& x : texts) widest = std::max(widest, x.r - x.l), tallest = std::max(tallest, x.b - x.t);
    const auto row = [tallest](const Box& x) { return static_cast<long long>(std::floor(0.5 * (x.t + x.b) / tallest)); };
    std::sort(texts.begin(), texts.end(), [&row](const Box& a, const Box& b) {
        const long long ra = row(a), rb = row(b);
        return ra != rb ? ra < rb : a.l < b.l;
    });
    // A pair crowds when their turned boxes share more than a quarter of the smaller one (crossing
    // texts, more than kCrossShare of the smaller height's square), or when
    // they read in one direction (within 3 degrees) and stand on one line of it (sharing more than
    // half the smaller height across it) less than kApartGap heights apart along it. Its factor is
    // the growth of the scale that sets them apart across or along that line (kApartGap heights
    // between them); texts that move together are never set apart.
    std::vector<double> factors;
    // The distance of two centres at the factor k: d + (k - 1) v; the factor at which it is need.
    const auto grow = [](double d, double v, double need) {
        if (std::fabs(v) < 0.5) return 1e300;
        if (v < 0) v = -v, d = -d;
        return 1.0 + (need - d) / v;
    };
    const auto pair = [&factors, &grow, &levelled, slack](const Box& a, const Box& b) {
        const TurnedText &ta = a.turned, &tb = b.turned;
        const double reach = kApartGap * (std::max(ta.h, tb.h) + slack);
        if (std::max(a.l, b.l) >= std::min(a.r, b.r) + reach || std::max(a.t, b.t) >= std::min(a.b, b.b) + reach) return;
        const double h = std::min(ta.h, tb.h);
        const double shared = SharedArea(Corners(ta), Corners(tb));
        // Texts crossing each other hide each other's glyphs where they share half a glyph's
        // square, however long they are.
        const double turn = std::fabs(ta.deg - tb.deg);
        const bool crossing = std::min(turn, 180.0 - turn) > kCrossTurn && shared > kCrossShare * h * h;
        const bool overlap = crossing || shared > 0.25 * std::min(ta.len * ta.h, tb.len * tb.h);
        bool oneLine = false;
        if (!overlap && a.level == b.level) {
            double p[4], q[4];
            levelled(a, p), levelled(b, q);
            const double least = std::min(p[3] - p[1], q[3] - q[1]);
            oneLine = std::min(p[3], q[3]) - std::max(p[1], q[1]) > 0.5 * least &&
                      std::max(q[0] - p[2], p[0] - q[2]) < kApartGap * least;
        }
        if (!overlap && !oneLine) return;
        // In a's frame: u along its reading direction, w across it.
        const double ux = ta.ux, uy = ta.uy, wx = -uy, wy = ux;
        const double du = (tb.cx - ta.cx) * ux + (tb.cy - ta.cy) * uy, dw = (tb.cx - ta.cx) * wx + (tb.cy - ta.cy) * wy;
        const double needU = 0.5 * (ta.len + tb.len) + kApartGap * h, needW = 0.5 * (ta.h + tb.h);
        const double vu = (b.vx - a.vx) * ux + (b.vy - a.vy) * uy, vw = (b.vx - a.vx) * wx + (b.vy - a.vy) * wy;
        double factor = std::min(grow(du, vu, needU), grow(dw, vw, needW));
        // Texts of different turns may overlap though their centres stand apart across a's line:
        // such a pair is parted only where its centres stand their half diagonals apart.
        if (!(factor > 1.0)) {
            const double ex = tb.cx - ta.cx, ey = tb.cy - ta.cy, d = std::hypot(ex, ey);
            const double vr = d > 0.0 ? ((b.vx - a.vx) * ex + (b.vy - a.vy) * ey) / d : std::hypot(b.vx - a.vx, b.vy - a.vy);
            factor = grow(d, vr, 0.5 * (std::hypot(ta.len, ta.h) + std::hypot(tb.len, tb.h)));
        }
        factors.push_back(factor);
    };
    const double reach = kApartGap * (tallest + slack);
    // Centres of texts within reach stand at most 1.5 tallest heights apart: two rows on.
    for (size_t i = 0, end = 0; i < texts.size(); i = end) {
        const long long r = row(texts[i]);
        while (end < texts.size() && row(texts[end]) == r) ++end;
        size_t next[2], nextEnd[2];
        for (int k = 0; k < 2; ++k) {
            next[k] = nextEnd[k] = k == 0 ? end : nextEnd[0];
            while (nextEnd[k] < texts.size() && row(texts[nextEnd[k]]) == r + 1 + k) ++nextEnd[k];
        }
        for (size_t a = i; a < end; ++a) {
            const Box& x = texts[a];
            for (size_t b = a + 1; b < end && texts[b].l <= x.r + reach; ++b) pair(x, texts[b]);
            for (int k = 0; k < 2; ++k) {
                const auto from = std::lower_bound(texts.begin() + next[k], texts.begin() + nextEnd[k],
                                                   x.l - widest - reach, [](const Box& y, double l) { return y.l < l; });
                for (auto b = from; b != texts.begin() + nextEnd[k] && b->l <= x.r + reach; ++b) pair(x, *b);
            }
        }
    }
    // A number on the markers drawn at a node (a reaction's heads) cannot be read: the markers
    // cover over a twentieth of its box together. They grow with the scale; their centres' moves
    // come from the second look, as the texts' do.
    std::unordered_map<long long, std::vector<size_t>> cells;
    const double cell = std::max(8.0, tallest);
    const auto key = [cell](double x, double y) {
        return static_cast<long long>(std::floor(x / cell)) * 1000003LL + static_cast<long long>(std::floor(y / cell));
    };
    struct Bounds {
        double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    };
    const auto bounds = [](const Polygon2& p) {
        Bounds q;
        for (const auto& [x, y] : p) q.l = std::min(q.l, x), q.r = std::max(q.r, x), q.t = std::min(q.t, y), q.b = std::max(q.b, y);
        return q;
    };
    const std::vector<Polygon2>& marks = symbols[0];
    const bool bMarksMove = marks.size() == symbols[1].size();
    std::vector<Bounds> markBounds(marks.size());
    for (size_t i = 0; i < marks.size(); ++i) {
        const Bounds q = markBounds[i] = bounds(marks[i]);
        if (std::max(q.r - q.l, q.b - q.t) <= largest)
            for (double x = std::floor(q.l / cell) * cell; x <= q.r; x += cell)
                for (double y = std::floor(q.t / cell) * cell; y <= q.b; y += cell) cells[key(x, y)].push_back(i);
    }
    std::vector<size_t> near;
    std::vector<const Polygon2*> under;
    for (const Box& x : texts) {
        if (!x.number) continue;
        near.clear();
        for (double cx = std::floor(x.l / cell) * cell; cx <= x.r; cx += cell)
            for (double cy = std::floor(x.t / cell) * cell; cy <= x.b; cy += cell) {
                const auto it = cells.find(key(cx, cy));
                if (it != cells.end()) near.insert(near.end(), it->second.begin(), it->second.end());
            }
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        const Polygon2 box = Corners(x.turned);
        under.clear();
        double factor = 0.0;  // of the marker that holds the text longest
        for (size_t i : near) {
            if (!(SharedArea(marks[i], box) > 0.0)) continue;
            under.push_back(&marks[i]);
            const Bounds& q = markBounds[i];
            double vx = 0.0, vy = 0.0;
            if (bMarksMove) {
                const Bounds y = bounds(symbols[1][i]);
                vx = 0.5 * (q.l + q.r - y.l - y.r) / (1.0 - kHalfScale);
                vy = 0.5 * (q.t + q.b - y.t - y.b) / (1.0 - kHalfScale);
            }
            const double dx = 0.5 * (q.l + q.r - x.l - x.r), dy = 0.5 * (q.t + q.b - x.t - x.b);
            factor = std::max(factor, std::min(grow(dx, vx - x.vx, 0.5 * (x.r - x.l + q.r - q.l)),
                                               grow(dy, vy - x.vy, 0.5 * (x.b - x.t + q.b - q.t))));
        }
        if (!under.empty() && 20.0 * CoveredArea(box, under) > x.turned.len * x.turned.h)
            ++out.nOnSymbols, factors.push_back(factor);
    }
    out.nCrowded = static_cast<int>(factors.size());
    // Pairs no picture sets apart are told apart; of the others one pair per 50 texts may stay,
    // and the picture grows by the factor of the next pair.
    std::sort(factors.begin(), factors.end(), std::greater<double>());
    const size_t never = std::upper_bound(factors.begin(), factors.end(), kMaxGrowth, std::greater<double>()) -
                         factors.begin();
    out.nNever = static_cast<int>(never);
    const size_t allowed = texts.size() / 50;
    if (factors.size() - never > allowed) out.dScale = std::max(1.0, factors[never + allowed] * kGrowthSlack);
    return out;
}

}  // namespace

ViewTextCrowding MeasureViewTextCrowding(I_PVXModel& m, const std::function<int(CDC*)>& paint,
                                         const std::function<void(CDC*)>& legend) {
    if (!m.m_pPVXCtrl) return ViewTextCrowding{};
    // The texts as drawn, and again at half the scale: from the two the move of every centre
    // with the scale, whatever offset in pixels its writer gave it.
    std::vector<CrowdBox> boxes[2];
    std::vector<Polygon2> symbols[2];
    for (int pass = 0; pass < 2; ++pass) {
        GViewCamera& cam = m.m_pPVXCtrl->GetCamera();
        const GViewCamera kept = cam;
        if (pass == 1) cam.Zoom(kHalfScale);
        CRecordDC dc;
        const int created = CreatePictureDC(dc, m);
        if (created) dc.KeepTextsAndFills(kMarkerFill, kMarkerTolerance);
        const int painted = created && paint(&dc);
        if (painted && legend) legend(&dc);
        cam = kept;
        if (!painted) return ViewTextCrowding{};
        RecordedTexts(dc, boxes[pass], symbols[pass]);
    }
    // A marker grows with the picture: any up to a tenth of the picture's shorter side is one.
    const CRect client = m.m_pPVXCtrl->GetClientRect();
    return CrowdingOf(boxes, symbols, 0.1 * std::min(client.Width(), client.Height()));
}

ViewTextCrowding MeasurePictureTextCrowding(const std::function<int(CDC*)>& paint, int width, int height) {
    std::vector<CrowdBox> boxes[2];
    std::vector<Polygon2> symbols[2];
    CRecordDC dc;
    if (width <= 0 || height <= 0 || !dc.Create()) return ViewTextCrowding{};
    dc.SetDeviceCaps(HORZRES, width);
    dc.SetDeviceCaps(VERTRES, height);
    dc.KeepTextsAndFills(kMarkerFill, kMarkerTolerance);
    if (!paint(&dc)) return ViewTextCrowding{};
    RecordedTexts(dc, boxes[0], symbols[0]);
    // Nothing moves with a scale here: every crowded pair stays so.
    boxes[1] = boxes[0];
    symbols[1] = symbols[0];
    return CrowdingOf(boxes, symbols, 0.1 * std::min(width, height));
}

ViewTextCrowding MeasureDxfTextCrowding(const std::vector<vd::DxfTextBox>& texts) {
    std::vector<CrowdBox> boxes[2];
    for (const vd::DxfTextBox& d : texts) {
        // Read as on the screen: y down, the reading direction turned counter-clockwise as seen.
        CrowdBox x;
        TurnedText& t = x.turned;
        const double a = d.deg * 3.14159265358979323846 / 180.0;
        t.ux = std::cos(a), t.uy = -std::sin(a);
        t.len = d.length, t.h = d.height;
        t.deg = std::fmod(std::fmod(d.deg, 180.0) + 180.0, 180.0);
        for (int k = 0; k < 4; ++k) t.px[k] = d.x[k], t.py[k] = -d.y[k];
        t.cx = 0.25 * (t.px[0] + t.px[1] + t.px[2] + t.px[3]);
        t.cy = 0.25 * (t.py[0] + t.py[1] + t.py[2] + t.py[3]);
        x.number = d.text.find_first_of("0123456789") != std::string::npos;
        x.l = *std::min_element(t.px, t.px + 4), x.r = *std::max_element(t.px, t.px + 4);
        x.t = *std::min_element(t.py, t.py + 4), x.b = *std::max_element(t.py, t.py + 4);
        boxes[0].push_back(x);
    }
    boxes[1] = boxes[0];
    const std::vector<Polygon2> symbols[2]{};
    return CrowdingOf(boxes, symbols, 0.0);
}

void FitAndMeasureViewTexts(I_PVXModel& m, const std::function<int(CDC*)>& paint, PVXHostTextFit& fit,
                            const std::function<void(CDC*)>& legend) {
    fit = PVXHostTextFit{1.0, 0, 0, 0, 0, 0, 0};
    if (!m.m_pPVXCtrl) return;
    size_t texts = 0;
    fit.dZoom = FitViewTexts(m, paint, &texts);
    if (texts < 2) return;  // nothing to crowd: the view is not painted again
    const ViewTextCrowding c = MeasureViewTextCrowding(m, paint, legend);
    fit.nTexts = c.nTexts;
    fit.nCrowded = c.nCrowded;
    fit.nNever = c.nNever;
    fit.nOnSymbols = c.nOnSymbols;
    if (c.dScale > 1.0) {
        // The drawing area grows by the factor; the legend's margin stays as it is.
        const CRect area = m.m_pPVXCtrl->GetDrawingArea(), client = m.m_pPVXCtrl->GetClientRect();
        fit.nApartWidth = static_cast<long>(std::ceil(c.dScale * area.Width())) + client.Width() - area.Width();
        fit.nApartHeight = static_cast<long>(std::ceil(c.dScale * area.Height())) + client.Height() - area.Height();
    }
}
