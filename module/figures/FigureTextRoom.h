// CFVDTextRoom: the boxes of the texts a sheet has written, so that a new text can be moved
// clear of them before a reader finds two numbers over each other.
//
// A text's box is its advance width (estimated as the drawing does: one height per CJK
// character, 0.6 per other) by its height and the ninth of it that LibreCAD's brackets reach
// below and above, turned with it. Two boxes clash when they share more than a thousandth of the
// smaller one (reading in one direction) or of the square their heights make (crossing): as
// LibreCAD draws them, they meet. With a line gap set, two texts on
// one line of the sheet (their extents sharing more than half the smaller height across) clash
// too when less than that many heights lie between them along it, so that two numbers never
// read as one. Symbols kept off (KeepOffSymbols: the pile circles and column outlines beneath a
// sheet) refuse every place where a text would cover one, lines kept off (KeepOffLines) every
// place where one runs through a text's box.
//
//     CFVDTextRoom room;
//     room.Collect(*drawing);                      // what is on the sheet already
//     CArray<long> ids = block.Draw(drawing, at);
//     room.Place(*drawing, ids, {{0.2, 0}, {-0.2, 0}});  // tries the offsets in turn, keeps the box
#pragma once

#include <functional>
#include <initializer_list>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/base/GeomTypes.h"
#include "platform/afx/CArray.h"

class CVdrawUtil;

class CFVDTextRoom {
public:
    // Keeps the boxes of every text on the drawing (on the layer only, when one is given).
    void Collect(const CVdrawUtil& d, int layer = -1);
    // Keeps the boxes of the texts ids.
    void Add(const CVdrawUtil& d, const CArray<long>& ids);
    // Keeps the circles and closed outlines on the layers as symbols no placed text may cover.
    void KeepOffSymbols(const CVdrawUtil& d, std::initializer_list<int> layers);
    // Keeps the lines and open polylines on the layers (a sheet's diagrams and band lines) as
    // lines no placed text may stand across: none may come nearer its glyphs than reach text
    // heights (below 0: a line may cut that far into its box, as a diagram's curve into the
    // value standing on it).
    void KeepOffLines(const CVdrawUtil& d, std::initializer_list<int> layers, double reach = kInkReach);
    // Keeps the edges of the closed outline (a panel's, drawn after its texts) as such lines.
    void KeepOffOutline(const std::vector<T_POINT2D>& outline, double reach = kInkReach);
    // TRUE when a text of ids covers part of the polygon (any simple one).
    static BOOL Covers(const CVdrawUtil& d, const CArray<long>& ids, const std::vector<T_POINT2D>& polygon);
    // TRUE when a text of ids clashes with a kept box (bLine: or runs into one on its line).
    BOOL Clashes(const CVdrawUtil& d, const CArray<long>& ids, bool bLine = true) const;
    // Leaves the texts where they are when they are clear; else moves them by the first of the
    // offsets (drawing units, from where they were drawn) that clears them; when none does, the
    // one that keeps their boxes apart and runs into the fewest texts (with a line gap set):
    // first those nearer than kReadGap heights, which a reader takes for one with them, then
    // those within the line gap; or back. Keeps their boxes either way; TRUE when they ended clear.
    // refuse, when given, marks places the texts must not take even where no box is in the way.
    // Where no allowed place keeps their boxes apart, of the refused places that do the first over
    // no kept symbol, then allowed by refuse, with the least length of kept lines through them
    // (where they were drawn before the offsets); else the allowed one whose boxes share the least
    // with other texts (where they were drawn first); where none is allowed, back.
    BOOL Place(CVdrawUtil& d, const CArray<long>& ids, const std::vector<T_POINT2D>& offsets,
               const std::function<bool(const CVdrawUtil&, const CArray<long>&)>& refuse = {});

    // Measures the texts kept and placed from now on as wide as LibreCAD draws them, where that
    // is wider than the estimate (sheets read mostly as DXF).
    void MeasureAsDxf() { m_bDxfWidths = true; }
    // Heights kept clear between two texts on one line (0: only their boxes must not share).
    void SetLineGap(double heights) { m_dLineGap = heights; }
    // Heights between two texts on one line under which a reader takes them for one.
    static constexpr double kReadGap = 0.5;
    // The kept boxes one Place looks at, at most: where texts pile up (thousands at one point),
    // every place meets them all, and trying each against each would grow with their square.
    static constexpr long long kLookBudget = 1 << 17;
    // Of them, the boxes near enough to compare exactly (their shapes clipped, a costlier test).
    static constexpr long long kMeetBudget = 512;
    // The kept boxes looked at so far, over every Place and query.
    long long Looked() const { return m_nLookedAll; }
    // LibreCAD draws brackets and descenders this share of the height below the baseline and
    // above the top: a text's box reaches as far.
    static constexpr double kInkReach = 1.0 / 9.0;

    // Area shared by two convex quadrilaterals (module/model/PolygonAreas.h).
    static double SharedArea(const T_POINT2D a[4], const T_POINT2D b[4]);
    // Area of the simple polygon a inside the convex quadrilateral b.
    static double AreaInside(const std::vector<T_POINT2D>& a, const T_POINT2D b[4]);

private:
    struct Quad {
        T_POINT2D c[4];
        double area = 0.0;
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;  // its extent
        double height = 0.0;                             // of the text's line
        double width = 0.0;                              // of its glyphs along it
        double turn = 0.0;                               // its reading direction, degrees in [0, 180)
    };
    // TRUE when the two read in one direction (either way round).
    static bool Parallel(const Quad& q, const Quad& o);
    // TRUE when o stands on q's line less than gap heights before or after it.
    static BOOL RunsTogether(const Quad& q, const Quad& o, double gap);
    // dxf: the width LibreCAD draws the text at, where wider than the estimate.
    static BOOL BoxOf(const CVdrawUtil& d, long id, Quad& q, bool dxf);
    // The kept boxes q clashes with (gap > 0: or runs into on its line, closer than gap heights),
    // counted up to nStop; nStop once Place's look budget is spent (a place as crowded as any).
    int Count(const Quad& q, double gap, int nStop) const;
    int Count(const CVdrawUtil& d, const CArray<long>& ids, double gap, int nStop) const;
    void Keep(const Quad& q);
    // The area the texts of ids share with the kept boxes; HUGE_VAL once the budget is spent.
    double Shared(const CVdrawUtil& d, const CArray<long>& ids) const;
    // TRUE when a text of ids covers a kept symbol.
    BOOL CoversSymbol(const CVdrawUtil& d, const CArray<long>& ids) const;
    // The length of the kept lines inside the texts of ids (each as far as it keeps off them).
    double LinesThrough(const CVdrawUtil& d, const CArray<long>& ids) const;
    // The boxes in square buckets of m_dCell, by bucket column and row.
    long Cell(double v) const;
    static unsigned long long Key(long cx, long cy) {
        return (static_cast<unsigned long long>(static_cast<unsigned int>(cx)) << 32) | static_cast<unsigned int>(cy);
    }
    std::vector<Quad> m_Boxes;
    std::unordered_map<unsigned long long, std::vector<size_t>> m_Buckets;
    struct Symbol {
        std::vector<T_POINT2D> outline;
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    };
    std::vector<Symbol> m_Symbols;
    struct Line {
        T_POINT2D a, b;
        double reach;  // text heights a text's box reaches beyond its glyphs for this line
    };
    std::vector<Line> m_Lines;  // segments kept off
    std::unordered_map<unsigned long long, std::vector<size_t>> m_SymbolBuckets;
    // One more kept box looked at, or compared exactly; TRUE when Place's budget is spent so.
    bool Look() const { return ++m_nLookedAll, ++m_nLooked > m_nBudget; }
    bool Meet() const { return ++m_nMet > m_nMeetBudget; }
    bool Spent() const { return m_nLooked > m_nBudget || m_nMet > m_nMeetBudget; }
    mutable long long m_nLooked = 0, m_nLookedAll = 0, m_nMet = 0;
    // kLookBudget and kMeetBudget inside Place
    long long m_nBudget = std::numeric_limits<long long>::max(), m_nMeetBudget = m_nBudget;
    double m_dCell = 0.0;
    double m_dLineGap = 0.0;
    bool m_bDxfWidths = false;
};
