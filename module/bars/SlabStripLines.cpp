/*
 * Plan-geometry helpers for slab strips. They snap a second point onto the axis of a first point,
 * split a segment wherever it crosses polygon edges or passes through given points, and gather
 * those polygons and points from the member and node tables. They also name the resulting pieces
 * and build or read strip records from the construction-line table. CollectSplitters fills the two
 * lists in the shape SplitLine takes, and PieceName suffixes each piece only when a line splits
 * into more than one.
 */
#include "module/bars/SlabStripLines.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/base/CMathFunc.h"
#include "host/base/GeomTypes.h"
#include "host/db/DBTables.h"

namespace slabstrip {

namespace {
T_POINT2D P2(const PlanPoint& p) {
    T_POINT2D t;
    t.x = p.x;
    t.y = p.y;
    return t;
}
double Distance(const PlanPoint& a, const PlanPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }
}  // namespace

// Keeps whichever axis moved more and locks the other to the first point; a tie locks x. From
// (0,0), a cursor at (5,3) gives (5,0).
PlanPoint SnapOrthogonal(const PlanPoint& first, PlanPoint cursor) {
    if (std::fabs(cursor.x - first.x) > std::fabs(cursor.y - first.y))
        cursor.y = first.y;
    else
        cursor.x = first.x;
    return cursor;
}

std::vector<PlanPoint> SplitLine(const PlanPoint& P, const PlanPoint& Q, const std::vector<std::vector<PlanPoint>>& polygons,
                                 const std::vector<PlanPoint>& points, double tol) {
    // Q is seeded as a candidate so the end point is always kept; every candidate carries its
    // distance from P for the sort below.
    std::vector<std::pair<double, PlanPoint>> cand = {{Distance(P, Q), Q}};
    const T_POINT2D p = P2(P), q = P2(Q);
    for (const std::vector<PlanPoint>& poly : polygons) {
        const size_t n = poly.size();
        if (n < 2) continue;
        for (size_t i = 0; i < n; ++i) {
            const T_POINT2D a = P2(poly[i]), b = P2(poly[(i + 1) % n]);
            if (CMathFunc::mathIntersect_ccw2D(p, q, a, b) == -1) continue;
            T_POINT2D x;
            // Only an edge whose crossing result is 1 contributes a point, placed at its distance
            // from P.
            if (CMathFunc::mathLineLineCross2D(p, q, a, b, x) != 1) continue;
            const PlanPoint c{x.x, x.y};
            cand.push_back({Distance(P, c), c});
        }
    }
    for (const PlanPoint& c : points)
        if (CMathFunc::mathIsPointOfLine2D(P2(c), p, q)) cand.push_back({Distance(P, c), c});
    // The sort is stable, so candidates at equal distance keep their insertion order: Q first,
    // then polygon crossings, then points.
    std::stable_sort(cand.begin(), cand.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PlanPoint> line = {P};
    for (const auto& c : cand) line.push_back(c.second);
    // Walks backwards so an erase never shifts indices still to be visited, dropping any point
    // within tol of its predecessor. With tol 0.01 and points at distances 0, 5 and 5.005, the
    // last is removed and the line ends at 5.
    for (size_t i = line.size() - 1; i >= 1; --i)
        if (Distance(line[i - 1], line[i]) < tol) line.erase(line.begin() + static_cast<long>(i));
    return line;
}

// Both outputs are cleared first, so a null database yields two empty lists.
void CollectSplitters(CDataBase* pDB, std::vector<std::vector<PlanPoint>>& polygons, std::vector<PlanPoint>& points) {
    polygons.clear();
    points.clear();
    if (!pDB) return;
    CClassPMemb membs;
    membs.ConnectToDB(pDB);
    CClassPNode nodes;
    nodes.ConnectToDB(pDB);
    CArray<UINT, UINT> keys;
    membs.GetKeyList(keys);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        T_PMEMB_D memb;
        if (!membs.Get(keys[i], memb) || memb.aNode.GetSize() == 0) continue;
        // Type 301 members become polygons of their nodes in order, skipping nodes that fail
        // lookup; type 101 members contribute only their first node.
        if (memb.type == 301) {
            std::vector<PlanPoint> poly;
            for (INT_PTR k = 0; k < memb.aNode.GetSize(); ++k) {
                T_PNODE_D n;
                if (nodes.Get(memb.aNode[k], n)) poly.push_back({n.x, n.y});
            }
            polygons.push_back(std::move(poly));
        } else if (memb.type == 101) {
            T_PNODE_D n;
            if (nodes.Get(memb.aNode[0], n)) points.push_back({n.x, n.y});
        }
    }
}

CString PieceName(const CString& name, int i, int n) {
    // A single piece keeps the bare name; otherwise the suffix is 1-based, so "A" with i 0 of 3
    // gives "A-1".
    if (n <= 1) return name;
    CString s;
    s.Format("%s-%d", name.GetString(), i + 1);
    return s;
}

}  // namespace slabstrip

T_STRIP_INFO slabstrip::MakeStrip(const CString& name, double width, double x1, double y1, double x2, double y2) {
    T_STRIP_INFO s;
    s.strName = name;
    s.dWidth = width;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

std::vector<std::pair<T_STRIP_INFO, UINT>> slabstrip::ReadStrips(CDataBase* pDB) {
    std::vector<std::pair<T_STRIP_INFO, UINT>> strips;
    CClassCtln table;
    table.ConnectToDB(pDB);
    CArray<UINT, UINT> keys;
    table.GetKeyList(keys, CTLN_KIND_STRIP);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        T_CTLN_D line;
        line.Initialize();
        // Reading stops at the first record that fails to load, returning the strips read before
        // it.
        if (!table.Get(keys[i], line)) break;
        T_STRIP_INFO s = MakeStrip(line.name, line.width, line.x1, line.y1, line.x2, line.y2);
        // z comes from the line's first end; bStored marks the strip as one read from the table.
        s.z = line.z1;
        s.bStored = true;
        strips.push_back({s, keys[i]});
    }
    return strips;
}
