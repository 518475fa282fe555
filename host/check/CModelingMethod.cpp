/*
 * Works out plan geometry from the project database: axis lines (straight, or arcs as chords), the
 * faces a set of axes encloses, the union of slab polygons and a polygon clipped to an outline,
 * all through GEOS's C API opened at first use. Each operation makes its own Geos context, and its
 * geometries are owned by pointers whose deleter frees them in that context. The first failure of
 * GEOS, whether opening the library or making a context, is kept under a lock and read back
 * through GetGeometryFailure. The link tools collect the footings whose centres lie on an axis, in
 * order along it, with their outlines.
 */
#include "host/check/CModelingMethod.h"

#include <geos_c.h>

#include <string>

#include <cmath>
#include <memory>
#include <mutex>

#include "host/check/ICheckToolUtil.h"
#include "host/db/DBTables.h"
#include "host/db/FoundationRecords.h"
#include "host/db/FoundationTables.h"
#include "platform/afx/AfxDiagnostic.h"
#include "platform/afx/LoadedLibrary.h"

namespace {

// An arc axis becomes this many chords, so 17 points from its first end to its last.
constexpr int kArcChords = 16;

// The entry points of GEOS's C API this file calls.
#define PVX_GEOS_ENTRY_POINTS(X) \
    X(GEOSArea_r) \
    X(GEOSCoordSeq_create_r) \
    X(GEOSCoordSeq_getSize_r) \
    X(GEOSCoordSeq_getXY_r) \
    X(GEOSCoordSeq_setXY_r) \
    X(GEOSGeomTypeId_r) \
    X(GEOSGeom_createCollection_r) \
    X(GEOSGeom_createLineString_r) \
    X(GEOSGeom_createLinearRing_r) \
    X(GEOSGeom_createPolygon_r) \
    X(GEOSGeom_destroy_r) \
    X(GEOSGeom_getCoordSeq_r) \
    X(GEOSGetExteriorRing_r) \
    X(GEOSGetGeometryN_r) \
    X(GEOSGetNumGeometries_r) \
    X(GEOSIntersection_r) \
    X(GEOSMakeValid_r) \
    X(GEOSPolygonize_r) \
    X(GEOSUnaryUnion_r) \
    X(GEOS_finish_r) \
    X(GEOS_init_r) \
    X(GEOSisEmpty_r) \
    X(GEOSisValid_r)

// GEOS's C API, opened at its first use through the loader FFmpeg and OpenGL open theirs with,
// so that the commands that work out no plan areas never map it and its C++ library.
struct GeosLibrary {
// Each field has the type of GEOS's own declaration, so resolving a symbol into it keeps the
// header's signature.
#define PVX_GEOS_POINTER(name) decltype(&::name) name = nullptr;
    PVX_GEOS_ENTRY_POINTS(PVX_GEOS_POINTER)
#undef PVX_GEOS_POINTER
    bool bLoaded = false;
};

// Why GEOS failed this run (the library, or a context for want of memory); empty while it has not.
std::mutex g_geosFailureLock;
// Read and written only under g_geosFailureLock.
std::string g_geosFailure;

// Keeps the first failure and says it once.
void NoteGeosFailure(const std::string& why) {
    {
        std::lock_guard<std::mutex> lock(g_geosFailureLock);
        // Later failures neither replace the first nor print again, so the diagnostic appears once
        // per run.
        if (!g_geosFailure.empty()) return;
        g_geosFailure = why;
    }
    // The diagnostic is written after the lock is released.
    AfxDiagnostic("geometry", "%s; plan areas, slab unions and clipped outlines cannot be worked out", why.c_str());
}

const GeosLibrary& OpenGeosLibrary() {
    // A function-local static is built once, even with several threads, so a library that failed
    // to open stays failed for the rest of the run and is not tried again.
    static const GeosLibrary lib = [] {
        GeosLibrary l;
        std::string why;
        const char* soname = "libgeos_c.so.1";
        void* h = loadedlib::Open(soname, RTLD_NOW | RTLD_LOCAL, "GEOS", "libgeos-c1v5", why);
        bool ok = h != nullptr;
// The && stops resolving at the first missing symbol, so why keeps that first reason.
#define PVX_GEOS_RESOLVE(name) ok = ok && loadedlib::Resolve(h, "GEOS", soname, #name, l.name, why);
        PVX_GEOS_ENTRY_POINTS(PVX_GEOS_RESOLVE)
#undef PVX_GEOS_RESOLVE
        l.bLoaded = ok;
        if (!ok) NoteGeosFailure(why);
        return l;
    }();
    return lib;
}
#undef PVX_GEOS_ENTRY_POINTS

// One GEOS context for the calls of one operation; geometries are freed with it in mind. Where
// GEOS could not be opened the context is null and every operation makes nothing.
class Geos {
public:
    static const GeosLibrary& Lib() { return OpenGeosLibrary(); }
    // A null context is reported only when the library itself did open, since otherwise the open
    // failure was already noted.
    Geos() : m_ctx(Lib().bLoaded ? Lib().GEOS_init_r() : nullptr) {
        if (!m_ctx && Lib().bLoaded) NoteGeosFailure("out of memory: GEOS could not make a context");
    }
    ~Geos() {
        if (m_ctx) Lib().GEOS_finish_r(m_ctx);
    }
    explicit operator bool() const { return m_ctx != nullptr; }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;
    GEOSContextHandle_t operator*() const { return m_ctx; }

    // Carries the context the geometry was made in, so a Ptr must not outlive the Geos object that
    // made it.
    struct Deleter {
        GEOSContextHandle_t ctx;
        void operator()(GEOSGeometry* g) const {
            if (g) Geos::Lib().GEOSGeom_destroy_r(ctx, g);
        }
    };
    typedef std::unique_ptr<GEOSGeometry, Deleter> Ptr;
    Ptr Own(GEOSGeometry* g) const { return Ptr(g, Deleter{m_ctx}); }

    // With close set, one extra point is written and i % size wraps it to the first: 4 points give
    // 5 coordinates, the last equal to the first.
    GEOSCoordSequence* Seq(const CModelingMethod::Ring& pts, bool close) const {
        const unsigned n = static_cast<unsigned>(pts.size()) + (close ? 1 : 0);
        GEOSCoordSequence* s = Geos::Lib().GEOSCoordSeq_create_r(m_ctx, n, 2);
        for (unsigned i = 0; i < n; ++i) {
            const T_POINT2D& p = pts[i % pts.size()];
            Geos::Lib().GEOSCoordSeq_setXY_r(m_ctx, s, i, p.x, p.y);
        }
        return s;
    }
    // A polygon of the ring, made valid (a self-touching ring becomes its parts); null for
    // fewer than three points.
    Ptr Polygon(CModelingMethod::Ring ring) const {
        // An explicit closing point is dropped first so that Seq(ring, true) does not repeat it: a
        // square given as 5 points becomes 4, then 5 coordinates again.
        if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y) ring.pop_back();
        if (ring.size() < 3) return Own(nullptr);
        // Under GEOS's C API the ring takes the sequence and the polygon takes the shell, so only
        // the polygon is owned here.
        GEOSGeometry* shell = Geos::Lib().GEOSGeom_createLinearRing_r(m_ctx, Seq(ring, true));
        Ptr poly = Own(shell ? Geos::Lib().GEOSGeom_createPolygon_r(m_ctx, shell, nullptr, 0) : nullptr);
        // An invalid polygon is replaced by its valid form, and the old one is destroyed when poly
        // is reassigned.
        if (poly && Geos::Lib().GEOSisValid_r(m_ctx, poly.get()) != 1) poly = Own(Geos::Lib().GEOSMakeValid_r(m_ctx, poly.get()));
        return poly;
    }
    Ptr Line(const CModelingMethod::Ring& pts) const { return Own(Geos::Lib().GEOSGeom_createLineString_r(m_ctx, Seq(pts, false))); }

    // The outer rings of the polygons in g (any collection), open.
    int Rings(const GEOSGeometry* g, std::vector<CModelingMethod::Ring>& out) const {
        if (!g) return 0;
        const int type = Geos::Lib().GEOSGeomTypeId_r(m_ctx, g);
        if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
            int n = 0;
            // Collections are walked recursively; the count is the number of rings appended to
            // out.
            for (int i = 0; i < Geos::Lib().GEOSGetNumGeometries_r(m_ctx, g); ++i) n += Rings(Geos::Lib().GEOSGetGeometryN_r(m_ctx, g, i), out);
            return n;
        }
        if (type != GEOS_POLYGON || Geos::Lib().GEOSisEmpty_r(m_ctx, g) == 1) return 0;
        double area = 0.0;
        // A polygon of zero area, or one whose area GEOS cannot give, adds no ring.
        if (Geos::Lib().GEOSArea_r(m_ctx, g, &area) != 1 || area <= 0.0) return 0;
        const GEOSCoordSequence* s = Geos::Lib().GEOSGeom_getCoordSeq_r(m_ctx, Geos::Lib().GEOSGetExteriorRing_r(m_ctx, g));
        unsigned n = 0;
        Geos::Lib().GEOSCoordSeq_getSize_r(m_ctx, s, &n);
        CModelingMethod::Ring ring;
        // Stopping one short drops GEOS's closing coordinate, so the rings come back open.
        for (unsigned i = 0; i + 1 < n; ++i) {
            double x = 0.0, y = 0.0;
            Geos::Lib().GEOSCoordSeq_getXY_r(m_ctx, s, i, &x, &y);
            ring.push_back(T_POINT2D(x, y));
        }
        out.push_back(std::move(ring));
        return 1;
    }

private:
    GEOSContextHandle_t m_ctx;
};

}  // namespace

std::string CModelingMethod::GetGeometryFailure() {
    std::lock_guard<std::mutex> lock(g_geosFailureLock);
    return g_geosFailure;
}

// Fills axes with every key of the axis table; 0 and an empty list without a database.
int CModelingMethod::GetAllAxis(CArray<UINT, UINT>& axes) const {
    axes.RemoveAll();
    if (!m_pDB) return 0;
    CClassAxis table;
    table.ConnectToDB(m_pDB);
    table.GetKeyList(axes);
    return static_cast<int>(axes.GetSize());
}

// False when the axis or an end point is missing, or the ends coincide.
bool CModelingMethod::GetAxisLine(UINT axis, Ring& line) const {
    line.clear();
    if (!m_pDB) return false;
    CClassAxis table;
    table.ConnectToDB(m_pDB);
    CClassPont ponts;
    ponts.ConnectToDB(m_pDB);
    T_AXIS_D a;
    T_PONT_D p1, p2;
    if (!table.Get(axis, a) || !ponts.Get(a.pont1, p1) || !ponts.Get(a.pont2, p2)) return false;
    const double dx = p2.x - p1.x, dy = p2.y - p1.y, len = std::hypot(dx, dy);
    if (len <= 0.0) return false;
    if (!a.IsArc()) {
        line = {T_POINT2D(p1.x, p1.y), T_POINT2D(p2.x, p2.y)};
        return true;
    }
    // The circle through both ends whose middle rises chord to the left of p1 -> p2.
    const double h = a.GetChord(), r = (len * len / 4.0 + h * h) / (2.0 * h);
    const double mx = 0.5 * (p1.x + p2.x), my = 0.5 * (p1.y + p2.y), nx = -dy / len, ny = dx / len;
    const double cx = mx + nx * (h - r), cy = my + ny * (h - r);
    const double a1 = std::atan2(p1.y - cy, p1.x - cx);
    double sweep = std::atan2(p2.y - cy, p2.x - cx) - a1;
    // The sweep passes the middle point: the short way for |h| below the half chord.
    const double am = std::atan2(my + ny * h - cy, mx + nx * h - cx) - a1;
    auto norm = [](double v) { return std::remainder(v, 2.0 * M_PI); };
    sweep = norm(sweep);
    // When the middle point lies on the other side of a1 from the sweep, the sweep goes the other
    // way round by 2π, so the arc always passes through the middle point. In the example, a1 is π
    // and the sweep runs down to 0 through π/2.
    if ((norm(am) > 0) != (sweep > 0)) sweep += sweep > 0 ? -2.0 * M_PI : 2.0 * M_PI;
    for (int i = 0; i <= kArcChords; ++i) {
        const double t = a1 + sweep * i / kArcChords;
        line.push_back(T_POINT2D(cx + std::fabs(r) * std::cos(t), cy + std::fabs(r) * std::sin(t)));
    }
    return true;
}

// Faces enclosed by the axes: the axis lines are noded into one network and polygonized, and the
// outer ring of each face is returned. Returns the number of faces.
int CModelingMethod::GetAreaBYWin2(const CArray<UINT, UINT>& axes, std::vector<Ring>& areas) const {
    areas.clear();
    Geos g;
    if (!g) return 0;
    std::vector<GEOSGeometry*> lines;
    for (INT_PTR i = 0; i < axes.GetSize(); ++i) {
        Ring line;
        if (GetAxisLine(axes[i], line)) lines.push_back(g.Line(line).release());
    }
    if (lines.empty()) return 0;
    // The collection takes the lines released into the vector above, so they are freed with it.
    Geos::Ptr all = g.Own(Geos::Lib().GEOSGeom_createCollection_r(*g, GEOS_MULTILINESTRING, lines.data(),
                                                      static_cast<unsigned>(lines.size())));
    // The union nodes the lines at every crossing, as polygonizing needs.
    Geos::Ptr noded = g.Own(all ? Geos::Lib().GEOSUnaryUnion_r(*g, all.get()) : nullptr);
    const GEOSGeometry* in[1] = {noded.get()};
    Geos::Ptr faces = g.Own(noded ? Geos::Lib().GEOSPolygonize_r(*g, in, 1) : nullptr);
    return g.Rings(faces.get(), areas);
}

// Overlapping or touching slab polygons merge into one. Only outer rings come back, so holes are
// dropped. Rings of fewer than three points are left out.
int CModelingMethod::UnionSlab(const std::vector<Ring>& polygons, std::vector<Ring>& out) {
    out.clear();
    Geos g;
    if (!g) return 0;
    std::vector<GEOSGeometry*> parts;
    for (const Ring& r : polygons)
        if (Geos::Ptr p = g.Polygon(r)) parts.push_back(p.release());
    if (parts.empty()) return 0;
    Geos::Ptr all = g.Own(Geos::Lib().GEOSGeom_createCollection_r(*g, GEOS_GEOMETRYCOLLECTION, parts.data(),
                                                      static_cast<unsigned>(parts.size())));
    Geos::Ptr merged = g.Own(all ? Geos::Lib().GEOSUnaryUnion_r(*g, all.get()) : nullptr);
    return g.Rings(merged.get(), out);
}

// The pieces where polygon overlaps outline; 0 when either has fewer than three points or they do
// not meet.
int CModelingMethod::ClipPolygon(const Ring& outline, const Ring& polygon, std::vector<Ring>& pieces) {
    pieces.clear();
    Geos g;
    if (!g) return 0;
    Geos::Ptr a = g.Polygon(outline), b = g.Polygon(polygon);
    if (!a || !b) return 0;
    Geos::Ptr cut = g.Own(Geos::Lib().GEOSIntersection_r(*g, a.get(), b.get()));
    return g.Rings(cut.get(), pieces);
}

// A new group or flag clears the results of the previous LinkGroup.
void CLineLinkTool::SetGroupKey(UINT key, int flag) {
    m_nGroup = key;
    m_nFlag = flag;
    m_Keys.RemoveAll();
    m_Areas.clear();
}

int CLineLinkTool::GetLinkGroup(CArray<UINT, UINT>& keys, std::vector<CModelingMethod::Ring>& areas) const {
    keys.RemoveAll();
    keys.Append(m_Keys);
    areas = m_Areas;
    return static_cast<int>(keys.GetSize());
}

// Works only with flag 1 and an axis that GetAxisLine can build; otherwise it returns 0 with empty
// lists.
int CAxisLinkTool::LinkGroup() {
    m_Keys.RemoveAll();
    m_Areas.clear();
    CModelingMethod mm;
    mm.ResetDB(m_pDB);
    CModelingMethod::Ring line;
    if (!m_pDB || m_nFlag != 1 || !mm.GetAxisLine(m_nGroup, line)) return 0;
    CClassMemb membs;
    membs.ConnectToDB(m_pDB);
    CArray<UINT, UINT> footings;
    membs.GetKeyList(footings);
    membs.FilterByMembType(footings, MEMB_FOOTING, 0);
    struct Linked {
        double along;  // distance along the axis from its first point, m
        UINT key;
    };
    std::vector<Linked> linked;
    for (INT_PTR f = 0; f < footings.GetSize(); ++f) {
        const T_POINT2D c = ICheckToolUtil::s_GetColfCent(footings[f], 0);
        double start = 0.0;  // the axis's length before chord i
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const T_POINT2D &A = line[i], &B = line[i + 1];
            const double len = std::hypot(B.x - A.x, B.y - A.y);
            if (len <= 0.0) continue;
            const double t = ((c.x - A.x) * (B.x - A.x) + (c.y - A.y) * (B.y - A.y)) / (len * len);
            const double off = std::fabs((c.x - A.x) * (B.y - A.y) - (c.y - A.y) * (B.x - A.x)) / len;
            // A footing is linked on the first chord where its centre lies within 0.01 of the
            // chord and projects inside it. On an axis from (0,0) to (10,0), a centre at (4,0.005)
            // gives t 0.4, off 0.005 and along 4.
            if (off <= 0.01 && t >= -1e-9 && t <= 1 + 1e-9) {
                linked.push_back({start + t * len, footings[f]});
                break;
            }
            start += len;
        }
    }
    // The stable sort keeps footings at the same distance in the order of the key list.
    std::stable_sort(linked.begin(), linked.end(), [](const Linked& a, const Linked& b) { return a.along < b.along; });
    for (const Linked& l : linked) {
        m_Keys.Add(l.key);
        CArray<T_POINT2D> pts;
        CModelingMethod::Ring area;
        // An area stays empty when the outline cannot be read, which keeps m_Areas one to one with
        // m_Keys.
        if (ICheckToolUtil::s_GetColfPolyLine(l.key, pts, 0, 0, 0))
            for (INT_PTR i = 0; i < pts.GetSize(); ++i) area.push_back(pts[i]);
        m_Areas.push_back(std::move(area));
    }
    return static_cast<int>(m_Keys.GetSize());
}
