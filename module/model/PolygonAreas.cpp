#include "module/model/PolygonAreas.h"

#include <algorithm>
#include <cmath>

namespace {

using Pt = std::pair<double, double>;

// Below this the cross product of two edges' directions (pixels squared) calls them parallel:
// their crossing, if any, is a corner already listed or lies far outside the picture.
constexpr double kParallelCross = 1e-12;
// Strips narrower than this (pixels) add no area worth a cut: corners met twice.
constexpr double kNarrowestStrip = 1e-12;

// The z of (p - o) x (q - o): positive where q lies to the left of o->p in a y-up frame.
double Cross(const Pt& o, const Pt& p, const Pt& q) {
    return (p.first - o.first) * (q.second - o.second) - (p.second - o.second) * (q.first - o.first);
}

// The cut of a polygon at x: its edges' crossings, paired inside and outside in turn.
void CutAt(const Polygon2& p, double x, std::vector<double>& ys) {
    ys.clear();
    for (size_t i = 0; i < p.size(); ++i) {
        const Pt &a = p[i], &b = p[(i + 1) % p.size()];
        if ((a.first < x) != (b.first < x)) ys.push_back(a.second + (x - a.first) / (b.first - a.first) * (b.second - a.second));
    }
    std::sort(ys.begin(), ys.end());
}

}  // namespace

double TwiceSignedArea(const Polygon2& p) {
    double area = 0.0;
    for (size_t i = 0; i < p.size(); ++i)
        area += p[i].first * p[(i + 1) % p.size()].second - p[(i + 1) % p.size()].first * p[i].second;
    return area;
}

// Sutherland-Hodgman: a clipped by every edge of b.
double SharedArea(Polygon2 a, const Polygon2& b) {
    double orient = 0.0;  // the sign of b's winding
    for (size_t i = 0; i < b.size(); ++i) orient += Cross(b[0], b[i], b[(i + 1) % b.size()]);
    for (size_t i = 0; i < b.size() && !a.empty(); ++i) {
        const Pt &p = b[i], &q = b[(i + 1) % b.size()];
        Polygon2 out;
        for (size_t k = 0; k < a.size(); ++k) {
            const Pt &m = a[k], &n = a[(k + 1) % a.size()];
            const double dm = Cross(p, q, m) * orient, dn = Cross(p, q, n) * orient;
            if (dm >= 0) out.push_back(m);
            if ((dm >= 0) != (dn >= 0)) {
                const double f = dm / (dm - dn);
                out.emplace_back(m.first + f * (n.first - m.first), m.second + f * (n.second - m.second));
            }
        }
        a.swap(out);
    }
    return 0.5 * std::fabs(TwiceSignedArea(a));
}

// Between two neighbouring corners or crossings of the edges every cut across x is a set of
// intervals whose length runs linearly, so each strip adds its middle cut's length times its width.
double CoveredArea(const Polygon2& box, const std::vector<const Polygon2*>& polys) {
    std::vector<const Polygon2*> all = polys;
    all.push_back(&box);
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
            if (std::fabs(den) < kParallelCross) continue;
            const double t = ((c.first - a.first) * fy - (c.second - a.second) * fx) / den;
            const double u = ((c.first - a.first) * ey - (c.second - a.second) * ex) / den;
            if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0) xs.push_back(a.first + t * ex);
        }
    std::sort(xs.begin(), xs.end());
    double area = 0.0;
    std::vector<double> ys;
    std::vector<std::pair<double, double>> spans;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
        const double x = 0.5 * (xs[k] + xs[k + 1]), w = xs[k + 1] - xs[k];
        if (w <= kNarrowestStrip) continue;
        CutAt(box, x, ys);
        if (ys.size() < 2) continue;
        const double lo = ys.front(), hi = ys.back();
        spans.clear();
        for (const Polygon2* p : polys) {
            CutAt(*p, x, ys);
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
