// Local axes, lengths and areas, and the face lists of elements and members.
#include "DbTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace dbtest {

namespace {
// Compares each of the three components with its own EXPECT_NEAR at 1e-12, so a wrong vector
// reports every bad component and the test goes on.
void ExpectVec(const double* v, double x, double y, double z) {
    EXPECT_NEAR(v[0], x, 1e-12);
    EXPECT_NEAR(v[1], y, 1e-12);
    EXPECT_NEAR(v[2], z, 1e-12);
}
}  // namespace

// Each row gives the expected local x, y and z. x is the unit vector from pi to pj. For a
// horizontal member with beta 0, z stays global +Z and y = z × x; for "beam along Y", (0,0,1) ×
// (0,1,0) = (-1,0,0).
TEST(PostDbGeometry, FrameLocalAxes) {
    // 45-degree direction cosine: the unit vector along (1, 0, 1) is (s, 0, s).
    const double s = std::sqrt(0.5);
    struct Row {
        const char* label;
        double pi[3], pj[3], beta;
        double x[3], y[3], z[3];
    } rows[] = {
        {"beam along X", {0, 0, 0}, {6, 0, 0}, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"beam along Y", {0, 0, 0}, {0, 4, 0}, 0, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {"beam along -X", {6, 0, 0}, {0, 0, 0}, 0, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {"column", {1, 1, 0}, {1, 1, 3}, 0, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {"column hanging", {1, 1, 3}, {1, 1, 0}, 0, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {"beam along X turned 90", {0, 0, 0}, {2, 0, 0}, 90, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"inclined 45 in XZ", {0, 0, 0}, {1, 0, 1}, 0, {s, 0, s}, {0, 1, 0}, {-s, 0, s}},
    };
    // SCOPED_TRACE tags any failure with the row label; an ASSERT failure inside the loop ends the
    // whole test, not just the row.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        double ax[3][3];
        ASSERT_TRUE(CMembUtil::CalcFrameLocalVector(r.pi, r.pj, r.beta, ax));
        ExpectVec(ax[0], r.x[0], r.x[1], r.x[2]);
        ExpectVec(ax[1], r.y[0], r.y[1], r.y[2]);
        ExpectVec(ax[2], r.z[0], r.z[1], r.z[2]);
    }
    // Prefilled with 7 so the test can tell whether a failing call wrote into the output array.
    double ax[3][3] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
    double p[3] = {1, 2, 3};
    EXPECT_FALSE(CMembUtil::CalcFrameLocalVector(p, p, 0, ax)) << "a member of no length has no axes";
    // Checks that one entry of the failed call's output is still 7.
    EXPECT_EQ(ax[1][1], 7);
}

// Nodes 50, 51 and 52 make a right triangle in the z = 0 plane, with a 3 m leg along X and a 4 m
// leg along Y.
TEST(PostDbGeometry, ElementMeasuresAndPlaneAxes) {
    PostDBBuilder b;
    BuildProject(b);
    b.AddNode(50, 0, 0, 0);
    b.AddNode(51, 3, 0, 0);
    b.AddNode(52, 0, 4, 0);
    // With the nodes in the order 50, 51, 52 the triangle runs counterclockwise seen from +Z, so
    // its normal points up.
    b.AddElem(60, PELEM_KIND_PLATE, 301, {50, 51, 52});
    b.AddElem(61, PELEM_KIND_PLATE, 302, {50, 52, 51});   // turned over: normal down
    b.AddElem(62, PELEM_KIND_FRAME, 201, {50, 99});        // node 99 does not exist
    b.AddElem(63, 0, 403, {51, 52});  // a pile element of no kind: a line of 5 m by its type
    CClassPElem el;
    el.ConnectToDB(&b.DB());
    struct Row {
        UINT key;
        double lav;
    } rows[] = {{21, 3.5}, {22, 6.0}, {20, 6.0 * 3.5}, {60, 6.0}, {62, 0.0}, {63, 5.0}, {12345, 0.0}};
    // calcLAVElem answers a length for line elements and an area for plates. Element 60 gives 3 ×
    // 4 / 2 = 6. A missing node (62) or an unknown key (12345) gives 0.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_NEAR(el.calcLAVElem(r.key, 0, 0), r.lav, 1e-12);
    }
    double ax[3][3];
    // x lies along the first edge, 50→51 = +X. z is the normal +Z, and y = z × x = +Y.
    ASSERT_TRUE(el.calcPlaneLocalVector(60, ax));
    ExpectVec(ax[0], 1, 0, 0);
    ExpectVec(ax[1], 0, 1, 0);
    ExpectVec(ax[2], 0, 0, 1);
    ASSERT_TRUE(el.calcPlaneLocalVector(20, ax));  // vertical wall-like plate in XZ
    ExpectVec(ax[0], 1, 0, 0);
    // Only x and the normal are checked; the normal of plate 20 comes out along -Y.
    ExpectVec(ax[2], 0, -1, 0);
    // Element 61 winds clockwise, but the slab axes still give z = +Z and x = +X, so they do not
    // follow the node order.
    ASSERT_TRUE(el.calcSlabObjectLocalVector(61, ax));
    ExpectVec(ax[2], 0, 0, 1);
    ExpectVec(ax[0], 1, 0, 0);
    // beta turns an element's own axes about its normal but leaves the slab's axes alone.
    b.AddElem(63, PELEM_KIND_PLATE, 302, {50, 52, 51}, 0, 0, 90.0);
    // With clockwise nodes the normal is -Z, and y = z × x = (0,0,-1) × (1,0,0) = (0,-1,0).
    ASSERT_TRUE(el.calcPlaneLocalVector(63, ax));  // unturned: x along 50-52, z down
    ExpectVec(ax[0], 1, 0, 0);
    ExpectVec(ax[1], 0, -1, 0);
    ExpectVec(ax[2], 0, 0, -1);
    // Same element, but the slab axes ignore both beta and the reversed winding and come out as
    // the global axes.
    ASSERT_TRUE(el.calcSlabObjectLocalVector(63, ax));
    ExpectVec(ax[0], 1, 0, 0);
    ExpectVec(ax[1], 0, 1, 0);
    ExpectVec(ax[2], 0, 0, 1);
    EXPECT_FALSE(el.calcSlabObjectLocalVector(62, ax)) << "a missing node gives no axes";
    // Element 22 has a 6 m length in the table above, so it is a line element.
    EXPECT_FALSE(el.calcPlaneLocalVector(22, ax)) << "a line element has no plane";

    // IsPlate is static and decides from the type number alone: 301 is a plate, 204 is not.
    EXPECT_TRUE(CClassPElem::IsPlate(301));
    EXPECT_FALSE(CClassPElem::IsPlate(204));
    // Initialize comes first so every other field has its default before kind and nSEResult are
    // set.
    T_PELEM_D se;
    se.Initialize();
    se.kind = PELEM_KIND_SUPER;
    se.nSEResult = 2;
    b.AddElem(70, se);
    EXPECT_TRUE(el.IsSuperElem(70u));
    EXPECT_FALSE(el.IsSuperElem(22u));
    // With nSEResult 2 the element answers as giving node results and not element results.
    EXPECT_TRUE(el.IsSuperElemNodeResult(70));
    EXPECT_FALSE(CClassPElem::IsSuperElemElemResult(se));
}

TEST(PostDbGeometry, ElementAndMemberFaces) {
    PostDBBuilder b;
    BuildProject(b);
    CDataBase* db = &b.DB();
    CGeomCtrl g;
    CArray<int, int> counts, index, index2;
    CArray<double, double> coords;
    CArray<UINT, UINT> keys;
    // Starts at -1 so the checks prove MakeShapeElement sets the face count even when it fails (0
    // for element 999).
    int nFaces = -1;

    struct Row {
        const char* label;
        UINT key;
        int wire;
        int faces;
        int vertices;
    } rows[] = {
        {"plate", 20, 0, 1, 4},
        {"column with a 0.4 x 0.6 section", 21, 0, 6, 8},
        {"column as wire frame", 21, 1, 1, 2},
        {"unknown element", 999, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // r.wire switches on wire-frame output, so the column becomes one 2-vertex line instead of
        // a 6-face prism. Shrink is off, with factor 1.0.
        int ok = g.MakeShapeElement(db, r.key, 0, 0, 0, nFaces, &counts, &index, &index2, &coords, 0, 1.0, nullptr,
                                    &keys, r.wire, nullptr, 0);
        // A nonzero return goes with at least one face.
        EXPECT_EQ(ok != 0, r.faces > 0);
        EXPECT_EQ(nFaces, r.faces);
        EXPECT_EQ(counts.GetSize(), r.faces);
        EXPECT_EQ(coords.GetSize(), 3 * r.vertices);
        EXPECT_EQ(keys.GetSize(), r.vertices);
        int total = 0;
        // Each face takes counts[i] consecutive entries of index, so the lengths of index and
        // index2 equal the sum of counts.
        for (INT_PTR i = 0; i < counts.GetSize(); ++i) total += counts[i];
        EXPECT_EQ(index.GetSize(), total);
        EXPECT_EQ(index2.GetSize(), total);
        for (INT_PTR i = 0; i < index.GetSize(); ++i) {
            // index entries are offsets into coords, one per vertex triple. index / 3 is therefore
            // a vertex number, and the later checks use it to look up keys.
            EXPECT_EQ(index[i] % 3, 0);
            EXPECT_LT(index[i], coords.GetSize());
        }
    }

    // The column prism: corners lie (0.2, 0.3) off the axis (turned by 30 degrees) at both
    // ends, keyed by end node.
    g.MakeShapeElement(db, 21, 0, 0, 0, nFaces, &counts, &index, &index2, &coords, 0, 1.0, nullptr, &keys, 0, nullptr, 0);
    // Every side face joins the bottom end (node 10) to the top end (node 5).
    for (int f = 0; f < 4; ++f) {
        // The first four faces are the quad sides. A side's first vertex is at node 10 and its
        // third at node 5.
        EXPECT_EQ(counts[f], 4);
        EXPECT_EQ(keys[index[4 * f] / 3], 10u);
        EXPECT_EQ(keys[index[4 * f + 2] / 3], 5u);
    }
    // Each vertex sits at z 0 (node 10) or z 3.5 (node 5), at distance sqrt(0.2² + 0.3²) =
    // sqrt(0.13) from the Z axis whatever the turn.
    for (INT_PTR v = 0; v < keys.GetSize(); ++v) {
        double z = coords[3 * v + 2];
        EXPECT_TRUE((keys[v] == 10u && z == 0.0) || (keys[v] == 5u && std::fabs(z - 3.5) < 1e-12));
        EXPECT_NEAR(std::hypot(coords[3 * v], coords[3 * v + 1]), std::sqrt(0.13), 1e-12);
    }

    // Shrink by half toward the plate centre (3, 0, 1.75); the member offset then moves it down.
    g.MakeShapeElement(db, 20, 0, 0, 0, nFaces, &counts, &index, nullptr, &coords, 1, 0.5, nullptr, &keys, 0, nullptr, 0);
    ASSERT_EQ(coords.GetSize(), 12);
    // Vertex 0 moves half way to the centre: x = 0 + 0.5 × (3 - 0) = 1.5 and z = 0 + 0.5 × 1.75 =
    // 0.875.
    EXPECT_DOUBLE_EQ(coords[0], 1.5);
    EXPECT_DOUBLE_EQ(coords[2], 0.875);
    T_PMEMB_D m;
    CClassPMemb mt;
    mt.ConnectToDB(db);
    ASSERT_TRUE(mt.Get(3, m));
    // makeAddZOffset shifts the coordinates by member 3's offset; z drops from 0.875 to 0.625.
    g.makeAddZOffset(db, m, &coords);
    EXPECT_DOUBLE_EQ(coords[2], 0.625);

    // Shrink factors below 0.01 act as 0.01; 1 or more leaves the shape.
    g.MakeShapeElement(db, 20, 0, 0, 0, nFaces, &counts, &index, nullptr, &coords, 1, 0.0, nullptr, &keys, 0, nullptr, 0);
    // Factor 0 is raised to 0.01, giving 0.01 × 0 + 0.99 × 3 = 2.97 for vertex 0's x.
    EXPECT_NEAR(coords[0], 0.01 * 0 + 0.99 * 3, 1e-12);
    g.MakeShapeElement(db, 20, 0, 0, 0, nFaces, &counts, &index, nullptr, &coords, 1, 2.0, nullptr, &keys, 0, nullptr, 0);
    // Factor 2 leaves vertex 0 at its original x of 0.
    EXPECT_DOUBLE_EQ(coords[0], 0);

    // A member's faces are its elements' faces, indexes rebased.
    ASSERT_TRUE(g.MakeShapePMember(db, 2, 0, 0, 0, nFaces, &counts, &index, &index2, &coords, 0, 1.0, nullptr, &keys, 0, nullptr, 0));
    EXPECT_EQ(nFaces, 6);
    // An unknown member returns false and still resets nFaces to 0.
    EXPECT_FALSE(g.MakeShapePMember(db, 77, 0, 0, 0, nFaces, &counts, &index, &index2, &coords, 0, 1.0, nullptr, &keys, 0, nullptr, 0));
    EXPECT_EQ(nFaces, 0);
    // Shrunk, each element of the member shrinks about its own centre.
    {
        ASSERT_TRUE(b.AddMemb(9, 101, {10, 5, 7}, {21, 22}));
        const T_PMEMB_D* memb = db->Table<DBT_PMEMB>().Find(9);
        ASSERT_NE(memb, nullptr);
        std::vector<double> expected;
        // The expected output is each element of member 9, shrunk on its own, with the coordinates
        // appended in aElem order.
        for (INT_PTR i = 0; i < memb->aElem.GetSize(); ++i) {
            CArray<double, double> one;
            int nOne = 0;
            ASSERT_TRUE(g.MakeShapeElement(db, memb->aElem[i], 0, 0, 0, nOne, nullptr, nullptr, nullptr, &one, 1, 0.5,
                                           nullptr, nullptr, 0, nullptr, 0));
            expected.insert(expected.end(), one.GetData(), one.GetData() + one.GetSize());
        }
        CArray<double, double> whole, plain;
        // whole is shrunk with factor 0.5. plain passes the same factor with shrink off, which
        // must leave the shape unshrunk.
        ASSERT_TRUE(g.MakeShapePMember(db, 9, 0, 0, 0, nFaces, nullptr, nullptr, nullptr, &whole, 1, 0.5, nullptr,
                                       nullptr, 0, nullptr, 0));
        ASSERT_TRUE(g.MakeShapePMember(db, 9, 0, 0, 0, nFaces, nullptr, nullptr, nullptr, &plain, 0, 0.5, nullptr,
                                       nullptr, 0, nullptr, 0));
        ASSERT_EQ(static_cast<size_t>(whole.GetSize()), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(whole[static_cast<INT_PTR>(i)], expected[i]) << i;
        bool moved = false;
        // Only one coordinate has to differ to show that the shrink flag took effect.
        for (INT_PTR i = 0; i < whole.GetSize(); ++i) moved |= whole[i] != plain[i];
        EXPECT_TRUE(moved) << "shrinking changes the shape";
    }

    // Displaced nodes move the face.
    CArray<T_DISP_D> disp;
    // Four entries, one for each vertex of plate 20, each with DZ = 1. With displacements switched
    // on, vertex 0 moves from z 0 to 1.
    for (int i = 0; i < 4; ++i) disp.Add(Disp(0, 0, 1, 0, 0, 0));
    g.MakeShapeElement(db, 20, 0, 0, 1, nFaces, &counts, &index, nullptr, &coords, 0, 1.0, nullptr, &keys, 0, &disp, 0);
    EXPECT_DOUBLE_EQ(coords[2], 1.0);

    // Section outline at the top of the column.
    int n = 0;
    CArray<int, int> kinds, vidx;
    // Outline of the section at node 5, the top of the column. Its first point lies at the
    // column's top, z 3.5.
    ASSERT_TRUE(g.makeSectShape(5, db, n, kinds, vidx, coords, nullptr, 0.5));
    EXPECT_EQ(n, 4);
    EXPECT_EQ(kinds[0], 2);
    EXPECT_DOUBLE_EQ(coords[2], 3.5);
    EXPECT_FALSE(g.makeSectShape(3, db, n, kinds, vidx, coords, nullptr, 0.5)) << "no line element ends at node 3";
    // A failed call resets the count to 0.
    EXPECT_EQ(n, 0);
}

// An element's box is the box of its faces' vertices, widened into the box given.
TEST(PostDbGeometry, ElementBoxes) {
    // Nodes 10 to 17 are the corners of a box: bit 0 of k picks x 3 or 5, bit 1 picks y 2 or 6,
    // bit 2 picks z 7 or 8.
    PostDBBuilder b;
    const double at[4][3] = {{0, 0, 0}, {2, 0, -1}, {2, 4, 0}, {-1, 4, 3}};  // nodes 1 to 4
    for (UINT k = 0; k < 4; ++k) b.AddNode(k + 1, at[k][0], at[k][1], at[k][2]);
    for (UINT k = 0; k < 8; ++k) b.AddNode(10 + k, k & 1 ? 5 : 3, k & 2 ? 6 : 2, k & 4 ? 8 : 7);
    b.AddElem(20, PELEM_KIND_PLATE, 301, {1, 2, 3, 4});
    b.AddElem(21, PELEM_KIND_PLATE, 301, {1, 2, 3});
    b.AddElem(22, PELEM_KIND_SOLID, 0, {10, 11, 13, 12, 14, 15, 17, 16});
    b.AddElem(23, PELEM_KIND_FRAME, 201, {2, 4});  // no section: the line between its nodes
    b.AddElem(24, PELEM_KIND_PLATE, 301, {1, 2, 99});  // node 99 does not exist
    CGeomCtrl g;
    // A lo of +kFar and a hi of -kFar make an empty box, so the result is the element's own box.
    const double kFar = 1e300;
    // from: the box given, then the box wanted (lo x y z, hi x y z).
    struct Row { const char* label; UINT key; int shrink; double factor; int ok; double from[6], want[6]; } rows[] = {
        {"quad plate", 20, 0, 1.0, 1, {kFar, kFar, kFar, -kFar, -kFar, -kFar}, {-1, 0, -1, 2, 4, 3}},
        {"triangle", 21, 0, 1.0, 1, {kFar, kFar, kFar, -kFar, -kFar, -kFar}, {0, 0, -1, 2, 4, 0}},
        {"hexahedron", 22, 0, 1.0, 1, {kFar, kFar, kFar, -kFar, -kFar, -kFar}, {3, 2, 7, 5, 6, 8}},
        {"line without a section", 23, 0, 1.0, 1, {kFar, kFar, kFar, -kFar, -kFar, -kFar}, {-1, 0, -1, 2, 4, 3}},
        {"triangle widening a box", 21, 0, 1.0, 1, {1, -2, 0.5, 1, 3, 0.5}, {0, -2, -1, 2, 4, 0.5}},
        // Shrunk by half about the centre (4/3, 4/3, -1/3): the vertices move half way to it.
        {"triangle shrunk", 21, 1, 0.5, 1, {kFar, kFar, kFar, -kFar, -kFar, -kFar},
         {2.0 / 3, 2.0 / 3, -2.0 / 3, 5.0 / 3, 8.0 / 3, -1.0 / 6}},
        {"missing node", 24, 0, 1.0, 0, {1, 1, 1, 2, 2, 2}, {1, 1, 1, 2, 2, 2}},
        {"unknown element", 999, 0, 1.0, 0, {1, 1, 1, 2, 2, 2}, {1, 1, 1, 2, 2, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        double lo[3] = {r.from[0], r.from[1], r.from[2]}, hi[3] = {r.from[3], r.from[4], r.from[5]};
        // In "triangle widening a box", nodes 1–3 span x 0..2, y 0..4 and z -1..0. The given box
        // keeps its y -2 and z 0.5, giving lo (0,-2,-1) and hi (2,4,0.5). When a call fails, lo
        // and hi stay as given.
        EXPECT_EQ(g.WidenElementBox(&b.DB(), r.key, r.shrink, r.factor, nullptr, 0, lo, hi), r.ok);
        ExpectVec(lo, r.want[0], r.want[1], r.want[2]);
        ExpectVec(hi, r.want[3], r.want[4], r.want[5]);
    }
}

TEST(PostDbGeometry, VisibleFacesAndShrink) {
    CGeomCtrl g;
    const double ccw[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double cw[4][3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const double line[2][3] = {{0, 0, 0}, {1, 1, 0}};
    // The square wound counterclockwise in the xy-plane counts as visible; the same square wound
    // clockwise does not.
    EXPECT_TRUE(g.IsVisibleFace(4, ccw));
    EXPECT_FALSE(g.IsVisibleFace(4, cw));
    // A two-point line counts as visible.
    EXPECT_TRUE(g.IsVisibleFace(2, line));
    double pts[2][3] = {{0, 0, 0}, {2, 0, 0}};
    // The centre of the points is x = 1, and each point moves half way to it: 0 → 0.5 and 2 → 1.5.
    g.MakeShrink(0.5, 2, pts, 0);
    EXPECT_DOUBLE_EQ(pts[0][0], 0.5);
    EXPECT_DOUBLE_EQ(pts[1][0], 1.5);
}

TEST(PostDbGeometry, SuperElementShapes) {
    PostDBBuilder b;
    BuildProject(b);
    CDataBase* db = &b.DB();
    CGeomCtrl g;
    // The wire-frame and shape queries below read what this call stores in g, so it must run
    // first.
    ASSERT_TRUE(g.SetSuperElementShapeDirect(db, 20, 0, 0, 0.0));
    CArray<UINT, UINT> nodes;
    ASSERT_TRUE(g.GetSuperElementWireFramePNodeList(nodes));
    ASSERT_EQ(nodes.GetSize(), 2);
    EXPECT_EQ(nodes[0], 5u);
    EXPECT_EQ(nodes[1], 10u);
    int nFaces = 0;
    CArray<int, int> counts, index;
    CArray<double, double> coords;
    CArray<UINT, UINT> keys;
    // Model elements 21 (column, one edge) then 20 (plate, four edges).
    ASSERT_TRUE(g.GetSuperElementWireFrameShape(nFaces, &counts, &index, nullptr, &coords, nullptr, nullptr, &keys, 0));
    EXPECT_EQ(nFaces, 5);
    // The first vertex is node 10, the bottom end of column 21, which comes first in the wire
    // frame.
    EXPECT_EQ(keys[0], 10u);
    ASSERT_TRUE(g.GetSuperElementShape(20, nFaces, &counts, &index, nullptr, &coords, nullptr, &keys, 0));
    EXPECT_EQ(nFaces, 1);
    EXPECT_FALSE(g.SetSuperElementShapeDirect(db, 22, 0, 0, 0.0)) << "element 22 has no super-element map";
}

}  // namespace dbtest
