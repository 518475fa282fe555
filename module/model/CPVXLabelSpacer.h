// CPVXLabelSpacer: keeps the member labels of one drawing off each other while the host shows
// only a part of the model (one storey, a few members), and in every drawing to a metafile or
// printer, whose member numbers turn along their members and cross at the joints at any scale.
//
// The labels of one storey can still meet where members meet: a column's and a beam's label at
// one joint, the end values of two beams at their shared node. While a spacer is in use (a Use
// object lives, made by the render for a model with a part active), the label writers call
// CPVXLabelSpacer::TextOut instead of CDC::TextOut. The first label keeps the place its drawer
// gives it. A later label whose rectangle (as the device context will write it: extent, alignment
// and the font's escapement) meets one written before, sharing more than kTouch pixels across
// each of their sides, or stands on its line less than kApart of its height from it (read as one
// number with it, "0.0000.000"; a reader scans the picture's rows too, so a label beside another
// on one row keeps kApart of the smaller height from it across the row, turned or not), is moved
// along its own line of text, which follows its member,
// by its height: one height, then two ..., up to kMaxSteps, first the way the text reads, then
// back. Where that finds no place, the same is tried one line across (the height and kApart of
// it, either side), then two. It takes the first place clear of every earlier label; where none
// keeps kApart, the first that only keeps off them; and stays where its drawer put it when none
// does. Without a spacer in use, TextOut writes where asked, so
// whole-model BMPs keep every label where its drawer puts it.
//
// The spacer also knows the lines of the drawing (AddLine) and the symbols texts keep off
// (KeepOff: a column's square). A negative number's sign keeps kSignClear pixels from every line,
// so that "-45.000" never reads "|-45.000" or loses its sign in a member line; a leader (a line
// from a label to its member) crosses no text, and texts written after it keep off it. A label
// written with a leader (TextOutLed) takes only places whose leader crosses no earlier text.
// Where no place keeps clear of the lines, the lines are let be: the label is placed among the
// earlier labels alone.
//
//     CPVXLabelSpacer::Use spacer(bPartActive);   // for one drawing
//     CPVXLabelSpacer::TextOut(pDC, x, y, text);  // in a label writer
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/afx/CString.h"
#include "platform/afx/afxtypes.h"

class CDC;

class CPVXLabelSpacer {
public:
    static constexpr int kMaxSteps = 4;    // heights a label may move each way along its line
    static constexpr int kMaxAcross = 2;   // heights it may move across, when along finds no place
    static constexpr int kCell = 64;       // pixels: side of the cells the boxes are found by
    static constexpr double kTouch = 2.0;  // pixels two labels may share each way and not meet
    static constexpr double kApart = 0.5;  // heights a label keeps clear of another along its line
    static constexpr double kEndInset = 0.4;  // heights an end value stands inside its end
    static constexpr double kSignClear = 3.0;  // pixels a negative number's sign keeps from a line

    // A spacer for the drawings made while it lives, when bOn; none otherwise.
    class Use {
    public:
        explicit Use(bool bOn);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        CPVXLabelSpacer* m_pPrev = nullptr;
        bool m_bOn = false;
    };

    // Writes text at (x, y) on pDC, moved clear of the earlier labels while a spacer is in use.
    static BOOL TextOut(CDC* pDC, int x, int y, const CString& text);
    // TextOut of a label tied to its member by a leader from `from` to `to`: a place is taken
    // only where the leader, moved with the text, crosses no earlier text. to is set to the
    // leader's end as written; the caller draws the leader and tells it with AddLine.
    static BOOL TextOutLed(CDC* pDC, int x, int y, const CString& text, CPoint from, CPoint& to);
    // A line of the drawing: a member's (bLeader false; only a negative number's sign keeps off
    // it) or a leader (every later text keeps off it). Nothing without a spacer in use.
    static void AddLine(CPoint a, CPoint b, bool bLeader);
    // A symbol's box (a column's square) that texts keep off. Nothing without a spacer in use.
    static void KeepOff(const RECT& r);
    // While it lives, the labels written keep their boxes, as they move along their line, over
    // the segment a-b (their member on the screen): a value moved past its member's end reads as
    // the next member's. Where the box is longer than the segment it keeps covering it. A label
    // with no such place along moves across, beside the segment. Nothing without a spacer in use.
    class AlongSegment {
    public:
        AlongSegment(CPoint a, CPoint b);
        ~AlongSegment();
        AlongSegment(const AlongSegment&) = delete;
        AlongSegment& operator=(const AlongSegment&) = delete;
    };
    // A spacer is in use: the drawing's lines are worth gathering.
    static bool InUse() { return s_pCurrent != nullptr; }
    // The reference point of a text written with nAlign in the DC's font, moved away from its
    // anchor pt by fractions of the text's height: dAlong along its line the way a left or right
    // alignment points, dAcross across it the way a top or bottom alignment points (a centred
    // text or a baseline stays). The end values of two members meeting at a node, one written
    // to the left of it and one to the right, keep a gap so between them.
    static CPoint AwayFromAnchor(CDC* pDC, CPoint pt, UINT nAlign, double dAlong, double dAcross);

private:
    // A label's rectangle as written: its corners, turned with the text, and their bounds.
    struct Box {
        double px[4], py[4];
        double x0, y0, x1, y1;
        bool bSymbol = false;  // a symbol's box, not a text: no reading along rows, no leader to it
    };
    struct Line {
        double ax, ay, bx, by;
        bool bLeader;
    };
    static Box BoxAt(double x, double y, double w, double h, double ox, double oy, double c, double s);
    template <class F> static void ForCells(const Box& b, F f);
    static bool Meet(const Box& a, const Box& b);
    bool IsClear(const Box& b) const;
    // The segment a-b runs into an earlier text.
    bool CrossesText(double ax, double ay, double bx, double by) const;
    // A line meets b (bLeadersOnly: only a leader counts).
    bool LineMeets(const Box& b, bool bLeadersOnly) const;
    BOOL Write(CDC* pDC, int x, int y, const CString& text, const CPoint* pFrom, CPoint* pTo);
    // b shares more than half the smaller height with an earlier label on the picture's rows and
    // stands less than g of that height from it along them.
    bool RunsIntoRow(const Box& b, double g) const;
    void Add(const Box& b);

    bool m_bAlong = false;     // an AlongSegment lives
    CPoint m_alongA, m_alongB;  // its segment
    std::vector<Box> m_boxes;
    std::map<std::pair<int, int>, std::vector<size_t>> m_cells;  // boxes by the cells they meet
    std::vector<Line> m_lines;
    std::map<std::pair<int, int>, std::vector<size_t>> m_lineCells;  // lines by the cells of their bounds
    static CPVXLabelSpacer* s_pCurrent;
};
