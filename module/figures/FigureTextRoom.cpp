#include "module/figures/FigureTextRoom.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_set>

#include "host/vdraw/CVdrawUtil.h"
#include "host/vdraw/VdGeometry.h"
#include "host/vdraw/VdLff.h"
#include "module/model/PolygonAreas.h"

namespace {

// Two texts clash when their boxes share more than this of the smaller (reading in one
// direction) or of the square their heights make (crossing): as LibreCAD draws them, their
// brackets or ends meet.
constexpr double kMeetShare = 1e-3;
constexpr double kParallelTurn = 3.0;  // degrees between two texts reading in one direction
constexpr double kCoverShare = 1e-6;  // of a text's box, over a symbol or an area: covering it

Polygon2 Corners(const T_POINT2D* p, size_t n) {
    Polygon2 out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.emplace_back(p[i].x, p[i].y);
    return out;
}

}  // namespace

double CFVDTextRoom::SharedArea(const T_POINT2D a[4], const T_POINT2D b[4]) {
    return ::SharedArea(Corners(a, 4), Corners(b, 4));
}

double CFVDTextRoom::AreaInside(const std::vector<T_POINT2D>& a, const T_POINT2D b[4]) {
    return ::SharedArea(Corners(a.data(), a.size()), Corners(b, 4));
}

BOOL CFVDTextRoom::BoxOf(const CVdrawUtil& d, long id, Quad& q, bool dxf) {
    const CvdFigure* f = d.GetFigure(id);
    if (!f || !f->IsText() || f->m_points.empty()) return FALSE;
    // With dxf, as wide as LibreCAD draws it in the text's style, and never narrower than the
    // estimate.
    const std::string text = f->m_text.GetString();
    double w = vd::EstimateTextWidth(text, f->m_height);
    if (dxf) w = std::fmax(w, vd::LffLineAdvance(vd::DxfTextFont(d, f->m_style, text), text) * f->m_height);
    if (!(w > 0.0) || !(f->m_height > 0.0)) return FALSE;
    vd::TextCorners(*f, w, q.c);
    const double k = kInkReach;  // the box grown across, in its own frame: 0-1 the baseline, 0-3 up
    const T_POINT2D up(k * (q.c[3].x - q.c[0].x), k * (q.c[3].y - q.c[0].y));
    for (int i = 0; i < 4; ++i) {
        const double sign = i < 2 ? -1.0 : 1.0;
        q.c[i] = T_POINT2D(q.c[i].x + sign * up.x, q.c[i].y + sign * up.y);
    }
    q.area = w * f->m_height * (1.0 + 2.0 * k);
    q.width = w;
    q.height = f->m_height;
    q.turn = std::fmod(std::fmod(f->m_angle, 180.0) + 180.0, 180.0);
    q.x0 = q.x1 = q.c[0].x;
    q.y0 = q.y1 = q.c[0].y;
    for (const T_POINT2D& p : q.c) {
        q.x0 = std::fmin(q.x0, p.x), q.x1 = std::fmax(q.x1, p.x);
        q.y0 = std::fmin(q.y0, p.y), q.y1 = std::fmax(q.y1, p.y);
    }
    return std::isfinite(q.x0) && std::isfinite(q.x1) && std::isfinite(q.y0) && std::isfinite(q.y1);
}

void CFVDTextRoom::Keep(const Quad& q) {
    // The first box sets the bucket size: a few of its heights, so a query looks at few buckets.
    if (m_dCell <= 0.0) m_dCell = std::fmax(4.0 * std::fmax(q.y1 - q.y0, q.x1 - q.x0), 1e-9);
    const size_t index = m_Boxes.size();
    m_Boxes.push_back(q);
    for (long cx = Cell(q.x0); cx <= Cell(q.x1); ++cx)
        for (long cy = Cell(q.y0); cy <= Cell(q.y1); ++cy) m_Buckets[Key(cx, cy)].push_back(index);
}

long CFVDTextRoom::Cell(double v) const { return static_cast<long>(std::floor(v / m_dCell)); }

void CFVDTextRoom::Collect(const CVdrawUtil& d, int layer) {
    for (long id : d.GetFigureIds()) {
        const CvdFigure* f = d.GetFigure(id);
        Quad q;
        if (f && (layer < 0 || f->GetLayer() == layer) && BoxOf(d, id, q, m_bDxfWidths)) Keep(q);
    }
}

void CFVDTextRoom::Add(const CVdrawUtil& d, const CArray<long>& ids) {
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        Quad q;
        if (BoxOf(d, ids[i], q, m_bDxfWidths)) Keep(q);
    }
}

void CFVDTextRoom::KeepOffSymbols(const CVdrawUtil& d, std::initializer_list<int> layers) {
    constexpr int kCircleSides = 32;
    for (long id : d.GetFigureIds()) {
        const CvdFigure* f = d.GetFigure(id);
        if (!f || f->m_points.empty() || std::find(layers.begin(), layers.end(), f->GetLayer()) == layers.end()) continue;
        Symbol s;
        if (f->GetKind() == VdKindCircle) {
            // The polygon about the circle, so that a text touching the circle covers it.
            const double r = f->m_radius / std::cos(vd::kPi / kCircleSides);
            for (int i = 0; i < kCircleSides; ++i) {
                const double a = 2.0 * vd::kPi * i / kCircleSides;
                s.outline.emplace_back(f->m_points[0].x + r * std::cos(a), f->m_points[0].y + r * std::sin(a));
            }
        } else if ((f->GetKind() == VdKindPolyLine && f->m_closed) || f->GetKind() == VdKindRect) {
            s.outline.assign(f->m_points.begin(), f->m_points.end());
        }
        if (s.outline.size() < 3) continue;
        s.x0 = s.x1 = s.outline[0].x;
        s.y0 = s.y1 = s.outline[0].y;
        for (const T_POINT2D& p : s.outline) {
            s.x0 = std::fmin(s.x0, p.x), s.x1 = std::fmax(s.x1, p.x);
            s.y0 = std::fmin(s.y0, p.y), s.y1 = std::fmax(s.y1, p.y);
        }
        if (!(std::isfinite(s.x0) && std::isfinite(s.x1) && std::isfinite(s.y0) && std::isfinite(s.y1))) continue;
        if (m_dCell <= 0.0) m_dCell = std::fmax(4.0 * std::fmax(s.y1 - s.y0, s.x1 - s.x0), 1e-9);
        for (long cx = Cell(s.x0); cx <= Cell(s.x1); ++cx)
            for (long cy = Cell(s.y0); cy <= Cell(s.y1); ++cy) m_SymbolBuckets[Key(cx, cy)].push_back(m_Symbols.size());
        m_Symbols.push_back(std::move(s));
    }
}

void CFVDTextRoom::KeepOffLines(const CVdrawUtil& d, std::initializer_list<int> layers, double reach) {
    for (long id : d.GetFigureIds()) {
        const CvdFigure* f = d.GetFigure(id);
        if (!f || std::find(layers.begin(), layers.end(), f->GetLayer()) == layers.end()) continue;
        if (f->GetKind() != VdKindLine && !(f->GetKind() == VdKindPolyLine && !f->m_closed)) continue;
        for (size_t i = 1; i < f->m_points.size(); ++i) m_Lines.push_back({f->m_points[i - 1], f->m_points[i], reach});
    }
}

void CFVDTextRoom::KeepOffOutline(const std::vector<T_POINT2D>& outline, double reach) {
    for (size_t i = 0; outline.size() > 1 && i < outline.size(); ++i)
        m_Lines.push_back({outline[i], outline[(i + 1) % outline.size()], reach});
}

namespace {
// The length of segment ab inside the box q (corners 0-1 along its baseline, 0-3 up it).
double SegmentInBox(const T_POINT2D& a, const T_POINT2D& b, const T_POINT2D q[4]) {
    const T_POINT2D eu(q[1].x - q[0].x, q[1].y - q[0].y), ev(q[3].x - q[0].x, q[3].y - q[0].y);
    const double uu = eu.x * eu.x + eu.y * eu.y, vv = ev.x * ev.x + ev.y * ev.y;
    if (!(uu > 0.0) || !(vv > 0.0)) return 0.0;
    // In the box's own frame, where it is the unit square: clip the segment to it.
    const auto local = [&](const T_POINT2D& p, double& u, double& v) {
        u = ((p.x - q[0].x) * eu.x + (p.y - q[0].y) * eu.y) / uu;
        v = ((p.x - q[0].x) * ev.x + (p.y - q[0].y) * ev.y) / vv;
    };
    double u0, v0, u1, v1;
    local(a, u0, v0);
    local(b, u1, v1);
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-(u1 - u0), u1 - u0, -(v1 - v0), v1 - v0}, r[4] = {u0, 1.0 - u0, v0, 1.0 - v0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (r[k] < 0.0) return 0.0;
        } else if (const double t = r[k] / p[k]; p[k] < 0.0) {
            t0 = std::fmax(t0, t);
        } else {
            t1 = std::fmin(t1, t);
        }
    }
    return t1 - t0 > 1e-9 ? (t1 - t0) * std::hypot(b.x - a.x, b.y - a.y) : 0.0;
}
}  // namespace

double CFVDTextRoom::LinesThrough(const CVdrawUtil& d, const CArray<long>& ids) const {
    double n = 0.0;
    if (m_Lines.empty()) return n;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        Quad q;
        if (!BoxOf(d, ids[i], q, m_bDxfWidths)) continue;
        for (const Line& l : m_Lines) {
            const double m = std::fmax(0.0, l.reach) * q.height;
            if (std::fmax(l.a.x, l.b.x) <= q.x0 - m || std::fmin(l.a.x, l.b.x) >= q.x1 + m ||
                std::fmax(l.a.y, l.b.y) <= q.y0 - m || std::fmin(l.a.y, l.b.y) >= q.y1 + m)
                continue;
            // The text's box reaching l.reach of its height beyond its glyphs on every side (the
            // box kept reaches kInkReach across only).
            const double su = l.reach * q.height / q.width, sv = (l.reach - kInkReach) / (1.0 + 2.0 * kInkReach);
            const T_POINT2D u(su * (q.c[1].x - q.c[0].x), su * (q.c[1].y - q.c[0].y));
            const T_POINT2D v(sv * (q.c[3].x - q.c[0].x), sv * (q.c[3].y - q.c[0].y));
            const double iu[4] = {-1, 1, 1, -1}, iv[4] = {-1, -1, 1, 1};
            T_POINT2D r[4];
            for (int c = 0; c < 4; ++c) r[c] = T_POINT2D(q.c[c].x + iu[c] * u.x + iv[c] * v.x, q.c[c].y + iu[c] * u.y + iv[c] * v.y);
            n += SegmentInBox(l.a, l.b, r);
        }
    }
    return n;
}

BOOL CFVDTextRoom::CoversSymbol(const CVdrawUtil& d, const CArray<long>& ids) const {
    if (m_Symbols.empty()) return FALSE;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        Quad q;
        if (!BoxOf(d, ids[i], q, m_bDxfWidths)) continue;
        for (long cx = Cell(q.x0); cx <= Cell(q.x1); ++cx)
            for (long cy = Cell(q.y0); cy <= Cell(q.y1); ++cy) {
                const auto it = m_SymbolBuckets.find(Key(cx, cy));
                if (it == m_SymbolBuckets.end()) continue;
                for (size_t k : it->second) {
                    const Symbol& s = m_Symbols[k];
                    if (s.x1 <= q.x0 || s.x0 >= q.x1 || s.y1 <= q.y0 || s.y0 >= q.y1) continue;
                    if (AreaInside(s.outline, q.c) > kCoverShare * q.area) return TRUE;
                }
            }
    }
    return FALSE;
}

BOOL CFVDTextRoom::Covers(const CVdrawUtil& d, const CArray<long>& ids, const std::vector<T_POINT2D>& polygon) {
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        Quad q;
        if (BoxOf(d, ids[i], q, false) && AreaInside(polygon, q.c) > kCoverShare * q.area) return TRUE;
    }
    return FALSE;
}

bool CFVDTextRoom::Parallel(const Quad& q, const Quad& o) {
    const double d = std::fabs(q.turn - o.turn);
    return std::fmin(d, 180.0 - d) <= kParallelTurn;
}

BOOL CFVDTextRoom::RunsTogether(const Quad& q, const Quad& o, double gap) {
    // On the sheet's lines, as a reader scans them: the extents share more than half the smaller
    // text's height across, and less than the gap lies between them along. Two upright texts
    // (their baselines nearer the vertical) are read along the vertical instead: side by side,
    // they are stacked lines.
    const double h = std::fmin(std::fmin(q.x1 - q.x0, q.y1 - q.y0), std::fmin(o.x1 - o.x0, o.y1 - o.y0));
    // Along one axis (a: the extents along it) and across the other (c).
    const auto runs = [&](double qa0, double qa1, double oa0, double oa1, double qc0, double qc1, double oc0,
                          double oc1) {
        return std::fmin(qc1, oc1) - std::fmax(qc0, oc0) > 0.5 * h && std::fmax(oa0 - qa1, qa0 - oa1) < gap * h;
    };
    const auto upright = [](const Quad& b) { return std::fabs(b.c[1].y - b.c[0].y) > std::fabs(b.c[1].x - b.c[0].x); };
    if (upright(q) && upright(o)) return runs(q.y0, q.y1, o.y0, o.y1, q.x0, q.x1, o.x0, o.x1);
    return runs(q.x0, q.x1, o.x0, o.x1, q.y0, q.y1, o.y0, o.y1);
}

int CFVDTextRoom::Count(const Quad& q, double gap, int nStop) const {
    if (m_Boxes.empty()) return 0;
    // A text's neighbours on its line may stand up to the gap beyond its extent.
    const double g = gap * std::fmin(q.x1 - q.x0, q.y1 - q.y0);
    std::unordered_set<size_t> hits;
    for (long cx = Cell(q.x0 - g); cx <= Cell(q.x1 + g); ++cx)
        for (long cy = Cell(q.y0 - g); cy <= Cell(q.y1 + g); ++cy) {
            const auto it = m_Buckets.find(Key(cx, cy));
            if (it == m_Buckets.end()) continue;
            for (size_t k : it->second) {
                if (Look()) return nStop;
                const Quad& o = m_Boxes[k];
                if (o.x1 < q.x0 - g || o.x0 > q.x1 + g || o.y1 < q.y0 - g || o.y0 > q.y1 + g) continue;
                if (Meet()) return nStop;
                const bool parallel = Parallel(q, o);
                const double share = parallel ? kMeetShare * std::fmin(q.area, o.area) : kMeetShare * q.height * o.height;
                if (SharedArea(q.c, o.c) > share || (g > 0.0 && RunsTogether(q, o, gap))) {
                    hits.insert(k);  // a box in several buckets counts once
                    if (static_cast<int>(hits.size()) >= nStop) return nStop;
                }
            }
        }
    return static_cast<int>(hits.size());
}

int CFVDTextRoom::Count(const CVdrawUtil& d, const CArray<long>& ids, double gap, int nStop) const {
    int n = 0;
    for (INT_PTR i = 0; i < ids.GetSize() && n < nStop; ++i) {
        Quad q;
        if (BoxOf(d, ids[i], q, m_bDxfWidths)) n += Count(q, gap, nStop - n);
    }
    return n;
}

double CFVDTextRoom::Shared(const CVdrawUtil& d, const CArray<long>& ids) const {
    double shared = 0.0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        Quad q;
        if (!BoxOf(d, ids[i], q, m_bDxfWidths) || m_Boxes.empty()) continue;
        std::unordered_set<size_t> seen;  // a box in several buckets counts once
        for (long cx = Cell(q.x0); cx <= Cell(q.x1); ++cx)
            for (long cy = Cell(q.y0); cy <= Cell(q.y1); ++cy) {
                const auto it = m_Buckets.find(Key(cx, cy));
                if (it == m_Buckets.end()) continue;
                for (size_t k : it->second) {
                    if (Look()) return HUGE_VAL;
                    const Quad& o = m_Boxes[k];
                    if (o.x1 <= q.x0 || o.x0 >= q.x1 || o.y1 <= q.y0 || o.y0 >= q.y1) continue;
                    if (!seen.insert(k).second) continue;
                    if (Meet()) return HUGE_VAL;
                    shared += SharedArea(q.c, o.c);
                }
            }
    }
    return shared;
}

BOOL CFVDTextRoom::Clashes(const CVdrawUtil& d, const CArray<long>& ids, bool bLine) const {
    return Count(d, ids, bLine ? m_dLineGap : 0.0, 1) > 0;
}

BOOL CFVDTextRoom::Place(CVdrawUtil& d, const CArray<long>& ids, const std::vector<T_POINT2D>& offsets,
                         const std::function<bool(const CVdrawUtil&, const CArray<long>&)>& refuse) {
    constexpr long long kMany = 1 << 20;
    // Within the look budget: once it is spent, every place left counts as crowded and the
    // least bad found so far is taken.
    m_nLooked = m_nMet = 0;
    m_nBudget = kLookBudget;
    m_nMeetBudget = kMeetBudget;
    struct Unbudget {
        long long &look, &meet;
        ~Unbudget() { look = meet = std::numeric_limits<long long>::max(); }
    } unbudget{m_nBudget, m_nMeetBudget};
    // Where no offset clears them, the one (or where they were) that keeps their boxes apart and
    // runs into the fewest texts a reader takes for one with them, then the fewest on its line.
    const bool bLine = m_dLineGap > 0.0;
    const double read = std::fmin(kReadGap, m_dLineGap);
    const auto cost = [&](long long stop) {
        const long long near = Count(d, ids, read, static_cast<int>(stop / kMany + 1));
        return near * kMany + Count(d, ids, m_dLineGap, static_cast<int>(kMany - 1));
    };
    const auto refused = [&] { return (refuse && refuse(d, ids)) || CoversSymbol(d, ids) || LinesThrough(d, ids) > 0.0; };
    // Where no allowed place keeps their boxes apart: the allowed one (where they were drawn
    // first) whose boxes share the least with other texts.
    const bool startRefused = refused();
    BOOL clear = !startRefused && !Clashes(d, ids);
    int best = -2, spare = -2;
    double spareShared = HUGE_VAL;
    long long fewest = kMany * kMany;
    if (!clear && !startRefused) spare = -1, spareShared = Shared(d, ids);
    if (!clear && bLine && !startRefused && !Clashes(d, ids, false)) best = -1, fewest = cost(fewest);
    T_POINT2D moved(0.0, 0.0);
    auto moveTo = [&](const T_POINT2D& p) {
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) d.MoveFigure(ids[i], p.x - moved.x, p.y - moved.y);
        moved = p;
    };
    // Where even so their boxes would meet another text's: of the refused places that keep their
    // boxes apart, since two texts over each other read as neither, one over no symbol first,
    // then one refuse allows, then the one the least of the lines runs through (a line along a
    // text reads worse than one across it), the first such
    // (where they were drawn before all: a text no place clears stays on its station).
    int apart = -2;
    // Over a symbol, refused by refuse, the length of lines through it: the least.
    std::tuple<bool, bool, double> apartLines(true, true, HUGE_VAL);
    const auto tryApart = [&](int k) {
        if (Clashes(d, ids, false)) return;
        const std::tuple<bool, bool, double> n(CoversSymbol(d, ids), refuse && refuse(d, ids), LinesThrough(d, ids));
        if (n < apartLines) apart = k, apartLines = n;
    };
    if (startRefused) tryApart(-1);
    for (size_t k = 0; !clear && k < offsets.size() && !Spent(); ++k) {
        moveTo(offsets[k]);
        if (refused()) {
            tryApart(static_cast<int>(k));
            continue;
        }
        clear = !Clashes(d, ids);
        if (!clear && bLine && !Clashes(d, ids, false)) {
            const long long n = cost(fewest);
            if (n < fewest) best = static_cast<int>(k), fewest = n;
        }
        if (!clear && best == -2) {
            const double n = Shared(d, ids);
            if (n < spareShared) spare = static_cast<int>(k), spareShared = n;
        }
    }
    if (!clear)
        moveTo(best >= 0 ? offsets[best]
               : best == -2 && apart >= -1 ? (apart >= 0 ? offsets[apart] : T_POINT2D(0.0, 0.0))
               : best == -2 && spare >= 0 ? offsets[spare]
                                          : T_POINT2D(0.0, 0.0));
    Add(d, ids);
    return clear;
}
