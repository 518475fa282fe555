#include "module/model/TextCrowding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/grx/I_PVXCtrl.h"
#include "host/vdraw/VdLff.h"
#include "module/model/CPVXLabelSpacer.h"
#include "module/model/I_PVXModel.h"
#include "module/model/PolygonAreas.h"
#include "platform/gdi/CRecordDC.h"
#include "platform/gdi/FontEngine.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Fitting the view to its texts.
constexpr int kEdgePixels = 3;           // free margin a reader expects between a label and the edge
constexpr int kFitPasses = 3;            // texts follow their anchors only nearly: later passes take up the rest
constexpr double kLeastFitScale = 0.5;   // a text wider than half the picture is no matter of the scale
constexpr double kBaselineShare = 0.8;   // the baseline's depth in a font's cell: the pictures' fonts' ascent
constexpr double kFitDone = 0.999;       // a zoom within a thousandth of 1 moves no text by a pixel

// Reading a text from its record.
// Cosines and sines of whole quarter turns that doubles leave above 0 (cos(pi/2) is 6.1e-17,
// sin(2 pi) -2.4e-16): snapped to 0, so that texts a whole number of pixels apart stay so turned.
constexpr double kQuarterTurnNoise = 2.5e-16;
// Below this sine (or cosine) a text stands level (or upright): its bounds give no cell height.
constexpr double kLevelSine = 1e-6;
// Pixels by which a level or upright text's length may miss its bounds: both ends' rounding.
constexpr double kBoundsRounding = 2.0;
const char* const kBlanks = " \t\r\n\v\f";  // pad a label, show no ink
const char* const kDigits = "0123456789";   // a text holding one is a number a marker may hide

// When two texts crowd.
// Text heights between two numbers read apart: the gap the label spacer keeps.
constexpr double kApartGap = CPVXLabelSpacer::kApart;
// Directions no more than this many degrees apart read as one line's: labels along the members of
// one line turn by a degree or two where their ends were rounded to pixels.
constexpr double kSameDirection = 3.0;
// How much taller a text stands, per pixel of its length, levelled by a turn up to kSameDirection
// off its own: sin 3 degrees is 0.052, with a margin.
constexpr double kTiltSlack = 0.06;
constexpr double kCrossTurn = 30.0;    // degrees between two texts' directions: one crosses the other
constexpr double kCrossShare = 0.5;    // of the smaller height's square two crossing texts may share
// Of the smaller of two boxes, the share the other may cover: more hides a glyph of a short number.
constexpr double kOverlapShare = 0.25;
// Of the smaller height across their line, the share two texts must have in common to stand on it.
constexpr double kOneLineShare = 0.5;
// Texts this many times taller or longer than the median are sought apart: the others' search
// for neighbours keeps to their own size.
constexpr double kLargeText = 4.0;

// The scale that parts them.
constexpr double kHalfScale = 0.5;     // the second look at the texts, to see them move
constexpr double kMaxGrowth = 16.0;    // beyond this a larger picture is no answer
constexpr double kGrowthSlack = 1.03;  // the fit's own margins and rounding of a grown picture
// Pixels a centre moves as the scale grows by one, below which it keeps its distance to another.
constexpr double kLeastMove = 0.5;
constexpr double kNeverParted = 1e300;        // the factor of a pair no scale parts
constexpr double kFar = 1e300;                // beyond any picture's coordinates
constexpr size_t kTextsPerAllowedPair = 50;   // one crowded pair per 50 texts reads well enough

// Numbers on the support markers.
constexpr COLORREF kMarkerFill = RGB(255, 255, 128);  // the markers' fill: a number on one cannot be read
constexpr int kMarkerTolerance = 8;                   // on each of red, green and blue
// A marker grows with the picture: any up to this share of its shorter side is one.
constexpr double kLargestMarkerShare = 0.1;
// A number is lost where the markers cover more than one part in this many of its box.
constexpr double kMarkerCoverParts = 20.0;
// Pixels of the least cell of the markers' look-up grid: smaller cells cost more than they save.
constexpr double kLeastMarkerCell = 8.0;
// A prime above any picture's count of cells across: cells' keys stay apart.
constexpr long long kCellKeyStride = 1000003LL;

double RadiansOfTenths(double tenths) { return tenths * kPi / 1800.0; }
double RadiansOf(double degrees) { return degrees * kPi / 180.0; }
double SnapQuarterTurn(double v) { return std::fabs(v) < kQuarterTurnNoise ? 0.0 : v; }

// Pixel box of a recorded text about its reference point (x, y).
void TextBox(const GdiRecord& r, double& left, double& top, double& right, double& bottom) {
    const SIZE sz = FontEngine::Instance().MeasureText(r.font, r.text);
    const UINT a = r.textAlign;
    const double u0 = (a & TA_CENTER) == TA_CENTER ? -sz.cx / 2.0 : (a & TA_RIGHT) ? -sz.cx : 0.0;
    const double v0 = (a & TA_BASELINE) == TA_BASELINE ? -kBaselineShare * sz.cy : (a & TA_BOTTOM) ? -sz.cy : 0.0;
    const double e = RadiansOfTenths(r.font.lfEscapement);
    const double c = std::cos(e), s = std::sin(e);
    left = top = kFar;
    right = bottom = -kFar;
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
    const double a = RadiansOf(r.font.lfEscapement / 10.0);
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    double h = 0.0;
    const bool bCell = len > 0 && !(s < kLevelSine && std::fabs(len - W) > kBoundsRounding) &&
                       !(c < kLevelSine && std::fabs(len - H) > kBoundsRounding);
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
    const std::string blanks = kBlanks;
    const size_t first = r.text.find_first_not_of(blanks), last = r.text.find_last_not_of(blanks);
    double u0 = 0.0, u1 = len;
    if (first != std::string::npos) {
        for (size_t k = 0; k < first && k < n; ++k) u0 += adv[k];
        for (size_t k = 0, trail = r.text.size() - 1 - last; k < trail && k < n; ++k) u1 -= adv[n - 1 - k];
    }
    const double dx = SnapQuarterTurn(std::cos(a)), dy = -SnapQuarterTurn(std::sin(a)), nx = dy, ny = -dx;
    t.ux = dx, t.uy = dy, t.len = u1 - u0, t.h = h;
    const double us[4] = {u0 - len / 2, u1 - len / 2, u1 - len / 2, u0 - len / 2}, vs[4] = {-h / 2, -h / 2, h / 2, h / 2};
    for (int k = 0; k < 4; ++k) t.px[k] = cx + us[k] * dx + vs[k] * nx, t.py[k] = cy + us[k] * dy + vs[k] * ny;
    t.cx = 0.25 * (t.px[0] + t.px[1] + t.px[2] + t.px[3]);
    t.cy = 0.25 * (t.py[0] + t.py[1] + t.py[2] + t.py[3]);
    return t;
}

Polygon2 Corners(const TurnedText& t) {
    return {{t.px[0], t.py[0]}, {t.px[1], t.py[1]}, {t.px[2], t.py[2]}, {t.px[3], t.py[3]}};
}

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
        if (p.size() >= 3 && TwiceSignedArea(p) != 0.0) out.push_back(std::move(p));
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

// A recorded text as the crowding measure reads it.
struct CrowdBox {
    double l, t, r, b;          // the turned text's envelope, to find its neighbours
    double vx = 0.0, vy = 0.0;  // how far its centre moves as the scale grows by one
    TurnedText turned;
    int level = 0;              // of the texts reading in one direction
    bool number = false;        // holds a digit: a number a symbol may hide
    bool bEnvelope = false;     // the turned text is its envelope l, t, r, b (level or upright)
    double levelled[4]{};       // its box turned by its level's turn (LevelledBox)
};

// The texts (without those of blanks alone) and marker shapes one paint recorded.
void RecordedTexts(const CRecordDC& dc, std::vector<CrowdBox>& boxes, std::vector<Polygon2>& symbols) {
    symbols = MarkerShapes(dc);
    for (const GdiRecord* r : TextRecords(dc)) {
        // Blanks alone show nothing to read.
        if (r->text.find_first_not_of(kBlanks) == std::string::npos) continue;
        CrowdBox x;
        x.turned = TurnedTextOf(*r);
        x.number = r->text.find_first_of(kDigits) != std::string::npos;
        x.l = *std::min_element(x.turned.px, x.turned.px + 4), x.r = *std::max_element(x.turned.px, x.turned.px + 4);
        x.t = *std::min_element(x.turned.py, x.turned.py + 4), x.b = *std::max_element(x.turned.py, x.turned.py + 4);
        boxes.push_back(x);
    }
}

// The texts of the first look that show something, each with the move of its centre as the scale
// grows by one: from its place in the second look at kHalfScale, where the scale moves them.
std::vector<CrowdBox> MovingTexts(const std::vector<CrowdBox> (&boxes)[2]) {
    std::vector<CrowdBox> texts;
    const bool bMoves = boxes[0].size() == boxes[1].size();
    for (size_t i = 0; i < boxes[0].size(); ++i) {
        CrowdBox x = boxes[0][i];
        if (!(x.r > x.l && x.b > x.t)) continue;
        if (bMoves) {
            const CrowdBox& y = boxes[1][i];
            x.vx = 0.5 * (x.l + x.r - y.l - y.r) / (1.0 - kHalfScale);
            x.vy = 0.5 * (x.t + x.b - y.t - y.b) / (1.0 - kHalfScale);
        }
        texts.push_back(x);
    }
    return texts;
}

// Texts reading in one direction: runs of directions no more than kSameDirection apart (179.5
// and 0.5 read alike). Sets each text's level; returns each level's turn, that of its first.
std::vector<double> DirectionLevels(std::vector<CrowdBox>& texts) {
    std::vector<double> levels;
    std::vector<CrowdBox*> byTurn;
    for (CrowdBox& x : texts) byTurn.push_back(&x);
    std::sort(byTurn.begin(), byTurn.end(), [](const CrowdBox* a, const CrowdBox* b) { return a->turned.deg < b->turned.deg; });
    for (size_t k = 0; k < byTurn.size(); ++k) {
        if (k == 0 || byTurn[k]->turned.deg - byTurn[k - 1]->turned.deg > kSameDirection) levels.push_back(byTurn[k]->turned.deg);
        byTurn[k]->level = static_cast<int>(levels.size()) - 1;
    }
    if (levels.size() > 1 && byTurn.front()->turned.deg + 180.0 - byTurn.back()->turned.deg <= kSameDirection) {
        const int last = static_cast<int>(levels.size()) - 1;
        levels[0] = levels[last];
        for (CrowdBox* x : byTurn)
            if (x->level == last) x->level = 0;
    }
    return levels;
}

// A text's box turned by its level's turn deg (counter-clockwise about the origin): along x it
// reads, across x stand its lines. box: left, top, right, bottom.
void LevelledBox(double deg, const TurnedText& t, double box[4]) {
    const double a = RadiansOf(deg);
    const double c = SnapQuarterTurn(std::cos(a)), s = SnapQuarterTurn(std::sin(a));
    box[0] = box[1] = kFar, box[2] = box[3] = -kFar;
    for (int k = 0; k < 4; ++k) {
        const double u = c * t.px[k] - s * t.py[k], w = s * t.px[k] + c * t.py[k];
        box[0] = std::min(box[0], u), box[1] = std::min(box[1], w), box[2] = std::max(box[2], u), box[3] = std::max(box[3], w);
    }
}

// The distance of two centres at the factor k of the scale is d + (k - 1) v: the factor at which
// it is need (kNeverParted for centres that move together).
double GrowthToPart(double d, double v, double need) {
    if (std::fabs(v) < kLeastMove) return kNeverParted;
    if (v < 0) v = -v, d = -d;
    return 1.0 + (need - d) / v;
}

// Boxes over each other: sharing more than kOverlapShare of the smaller one, or, for texts
// crossing each other, more than kCrossShare of the smaller height's square (they hide each
// other's glyphs there, however long they are).
// enveloped: the area the two boxes' envelopes share, never less than what the boxes share; where
// both boxes are their envelopes (level or upright texts), what they share.
bool BoxesOverlap(const TurnedText& ta, const TurnedText& tb, double enveloped, bool bothLevel) {
    const double h = std::min(ta.h, tb.h);
    const double turn = std::fabs(ta.deg - tb.deg);
    const bool bCrossing = std::min(turn, 180.0 - turn) > kCrossTurn;
    const double least = std::min(kOverlapShare * std::min(ta.len * ta.h, tb.len * tb.h),
                                  bCrossing ? kCrossShare * h * h : kFar);
    // Most neighbours of a dense sheet share too little even of their envelopes: no clipping.
    if (!(enveloped > least)) return false;
    const double shared = bothLevel ? enveloped : SharedArea(Corners(ta), Corners(tb));
    return shared > least;
}

// The text's box is its envelope: every edge level or upright.
bool IsEnvelope(const TurnedText& t) {
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        if (t.px[k] != t.px[n] && t.py[k] != t.py[n]) return false;
    }
    return true;
}

// Texts running together: reading in one direction, on one line of it (sharing more than
// kOneLineShare of the smaller height across it) and less than kApartGap heights apart along it.
bool RunTogetherOnLine(const CrowdBox& a, const CrowdBox& b) {
    if (a.level != b.level) return false;
    const double *p = a.levelled, *q = b.levelled;
    const double least = std::min(p[3] - p[1], q[3] - q[1]);
    return std::min(p[3], q[3]) - std::max(p[1], q[1]) > kOneLineShare * least &&
           std::max(q[0] - p[2], p[0] - q[2]) < kApartGap * least;
}

// The growth of the scale that sets a crowded pair apart across or along a's line (kApartGap
// heights between them along it); texts that move together are never set apart.
double ScaleThatParts(const CrowdBox& a, const CrowdBox& b) {
    const TurnedText &ta = a.turned, &tb = b.turned;
    const double h = std::min(ta.h, tb.h);
    // In a's frame: u along its reading direction, w across it.
    const double ux = ta.ux, uy = ta.uy, wx = -uy, wy = ux;
    const double du = (tb.cx - ta.cx) * ux + (tb.cy - ta.cy) * uy, dw = (tb.cx - ta.cx) * wx + (tb.cy - ta.cy) * wy;
    const double needU = 0.5 * (ta.len + tb.len) + kApartGap * h, needW = 0.5 * (ta.h + tb.h);
    const double vu = (b.vx - a.vx) * ux + (b.vy - a.vy) * uy, vw = (b.vx - a.vx) * wx + (b.vy - a.vy) * wy;
    double factor = std::min(GrowthToPart(du, vu, needU), GrowthToPart(dw, vw, needW));
    // Texts of different turns may overlap though their centres stand apart across a's line:
    // such a pair is parted only where its centres stand their half diagonals apart.
    if (!(factor > 1.0)) {
        const double ex = tb.cx - ta.cx, ey = tb.cy - ta.cy, d = std::hypot(ex, ey);
        const double vr = d > 0.0 ? ((b.vx - a.vx) * ex + (b.vy - a.vy) * ey) / d : std::hypot(b.vx - a.vx, b.vy - a.vy);
        factor = GrowthToPart(d, vr, 0.5 * (std::hypot(ta.len, ta.h) + std::hypot(tb.len, tb.h)));
    }
    return factor;
}

// The factors of the crowded pairs as they are found, none listed: their count, those no picture
// up to kMaxGrowth sets apart, and of the others only the largest few the picture's growth is
// chosen from (a dense sheet has millions of pairs and one crowded pair per 50 texts may stay).
class PairFactors {
public:
    explicit PairFactors(size_t nTexts) : m_allowed(nTexts / kTextsPerAllowedPair) {}
    void Add(double f) {
        ++m_count;
        if (f >= kMaxGrowth) {
            ++m_never;
            return;
        }
        if (m_largest.size() <= m_allowed) {
            m_largest.push_back(f);
            std::push_heap(m_largest.begin(), m_largest.end(), std::greater<double>());
        } else if (f > m_largest.front()) {
            std::pop_heap(m_largest.begin(), m_largest.end(), std::greater<double>());
            m_largest.back() = f;
            std::push_heap(m_largest.begin(), m_largest.end(), std::greater<double>());
        }
    }
    // The pairs told apart; of the others one pair per kTextsPerAllowedPair texts may stay, and
    // the picture grows by the factor of the next pair.
    void Report(ViewTextCrowding& out) const {
        out.nCrowded = static_cast<int>(m_count);
        out.nNever = static_cast<int>(m_never);
        if (m_largest.size() > m_allowed) out.dScale = std::max(1.0, m_largest.front() * kGrowthSlack);
    }

private:
    size_t m_allowed;
    size_t m_count = 0, m_never = 0;
    std::vector<double> m_largest;  // a heap of at most m_allowed + 1, its least in front
};

// The rows texts are sought in: of the tallest box's height, by the box's middle.
struct TextRows {
    double tallest;
    long long operator()(const CrowdBox& x) const { return static_cast<long long>(std::floor(0.5 * (x.t + x.b) / tallest)); }
};

// Adds the factor of a and b when they stand over each other or run together on a line. slack:
// how much taller a text may stand levelled.
void TryPair(const CrowdBox& a, const CrowdBox& b, double slack, PairFactors& factors) {
    const double reach = kApartGap * (std::max(a.turned.h, b.turned.h) + slack);
    if (std::max(a.l, b.l) >= std::min(a.r, b.r) + reach || std::max(a.t, b.t) >= std::min(a.b, b.b) + reach) return;
    const double enveloped = std::max(0.0, std::min(a.r, b.r) - std::max(a.l, b.l)) *
                             std::max(0.0, std::min(a.b, b.b) - std::max(a.t, b.t));
    if (!RunTogetherOnLine(a, b) && !BoxesOverlap(a.turned, b.turned, enveloped, a.bEnvelope && b.bEnvelope)) return;
    factors.Add(ScaleThatParts(a, b));
}

// The factor of every pair of texts over each other or run together on a line. Two texts crowd
// only where their boxes share some height: texts are taken by rows (sorted so, along a row by
// left edge), each against its own row and the next two, so a dense picture costs its neighbours
// and not every pair of its texts.
void CrowdedPairs(const std::vector<CrowdBox>& texts, const TextRows& row, double widest, double slack,
                  PairFactors& factors) {
    const double reach = kApartGap * (row.tallest + slack);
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
            const CrowdBox& x = texts[a];
            for (size_t b = a + 1; b < end && texts[b].l <= x.r + reach; ++b) TryPair(x, texts[b], slack, factors);
            for (int k = 0; k < 2; ++k) {
                const auto from = std::lower_bound(texts.begin() + next[k], texts.begin() + nextEnd[k],
                                                   x.l - widest - reach, [](const CrowdBox& y, double l) { return y.l < l; });
                for (auto b = from; b != texts.begin() + nextEnd[k] && b->l <= x.r + reach; ++b) TryPair(x, *b, slack, factors);
            }
        }
    }
}

// Takes out of texts those far larger than the median text (a title, a long note): the rows and
// the reach along them would grow with them for every text of a dense sheet.
std::vector<CrowdBox> TakeLargeTexts(std::vector<CrowdBox>& texts) {
    if (texts.size() < 3) return {};
    std::vector<double> hs, ws;
    for (const CrowdBox& x : texts) hs.push_back(x.b - x.t), ws.push_back(x.r - x.l);
    std::nth_element(hs.begin(), hs.begin() + hs.size() / 2, hs.end());
    std::nth_element(ws.begin(), ws.begin() + ws.size() / 2, ws.end());
    const double h = kLargeText * hs[hs.size() / 2], w = kLargeText * ws[ws.size() / 2];
    const auto small = std::stable_partition(texts.begin(), texts.end(),
                                             [h, w](const CrowdBox& x) { return x.b - x.t <= h && x.r - x.l <= w; });
    std::vector<CrowdBox> large(small, texts.end());
    texts.erase(small, texts.end());
    return large;
}

struct Bounds {
    double l = kFar, t = kFar, r = -kFar, b = -kFar;
};

Bounds BoundsOf(const Polygon2& p) {
    Bounds q;
    for (const auto& [x, y] : p) q.l = std::min(q.l, x), q.r = std::max(q.r, x), q.t = std::min(q.t, y), q.b = std::max(q.b, y);
    return q;
}

// Numbers on the markers drawn at a node (a reaction's heads) cannot be read: the markers (no
// larger than largest) cover over one part in kMarkerCoverParts of the number's box together.
// Each such number adds the factor of the marker that holds it longest: the markers grow with
// the scale, their centres' moves from the second look, as the texts' are. Returns their count.
int NumbersOnMarkers(const std::vector<CrowdBox>& texts, const std::vector<Polygon2> (&symbols)[2], double largest,
                     double tallest, PairFactors& factors) {
    int count = 0;
    std::unordered_map<long long, std::vector<size_t>> cells;
    const double cell = std::max(kLeastMarkerCell, tallest);
    const auto key = [cell](double x, double y) {
        return static_cast<long long>(std::floor(x / cell)) * kCellKeyStride + static_cast<long long>(std::floor(y / cell));
    };
    const std::vector<Polygon2>& marks = symbols[0];
    const bool bMarksMove = marks.size() == symbols[1].size();
    std::vector<Bounds> markBounds(marks.size());
    for (size_t i = 0; i < marks.size(); ++i) {
        const Bounds q = markBounds[i] = BoundsOf(marks[i]);
        if (std::max(q.r - q.l, q.b - q.t) <= largest)
            for (double x = std::floor(q.l / cell) * cell; x <= q.r; x += cell)
                for (double y = std::floor(q.t / cell) * cell; y <= q.b; y += cell) cells[key(x, y)].push_back(i);
    }
    std::vector<size_t> near;
    std::vector<const Polygon2*> under;
    for (const CrowdBox& x : texts) {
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
                const Bounds y = BoundsOf(symbols[1][i]);
                vx = 0.5 * (q.l + q.r - y.l - y.r) / (1.0 - kHalfScale);
                vy = 0.5 * (q.t + q.b - y.t - y.b) / (1.0 - kHalfScale);
            }
            const double dx = 0.5 * (q.l + q.r - x.l - x.r), dy = 0.5 * (q.t + q.b - x.t - x.b);
            factor = std::max(factor, std::min(GrowthToPart(dx, vx - x.vx, 0.5 * (x.r - x.l + q.r - q.l)),
                                               GrowthToPart(dy, vy - x.vy, 0.5 * (x.b - x.t + q.b - q.t))));
        }
        if (!under.empty() && kMarkerCoverParts * CoveredArea(box, under) > x.turned.len * x.turned.h)
            ++count, factors.Add(factor);
    }
    return count;
}

// The crowding of the texts of a picture as drawn (boxes[0], symbols[0]) and drawn again at
// kHalfScale (boxes[1], symbols[1]: the same texts in the same order where the scale moves them;
// a copy of the first where nothing moves). largest: the largest marker, pixels.
ViewTextCrowding CrowdingOf(const std::vector<CrowdBox> (&boxes)[2], const std::vector<Polygon2> (&symbols)[2],
                            double largest) {
    ViewTextCrowding out;
    std::vector<CrowdBox> texts = MovingTexts(boxes);
    out.nTexts = static_cast<int>(texts.size());
    const std::vector<double> levels = DirectionLevels(texts);
    // Texts up to kSameDirection off their level's turn stand taller levelled: their neighbours
    // are sought so much further.
    for (CrowdBox& x : texts) {
        x.bEnvelope = IsEnvelope(x.turned);
        LevelledBox(levels[static_cast<size_t>(x.level)], x.turned, x.levelled);
    }
    PairFactors factors(texts.size());
    // The few large texts against every text, the others by rows.
    const std::vector<CrowdBox> large = TakeLargeTexts(texts);
    const auto slackOf = [](const CrowdBox& x) { return kTiltSlack * x.turned.len; };
    for (size_t i = 0; i < large.size(); ++i) {
        for (const CrowdBox& x : texts) TryPair(large[i], x, std::max(slackOf(large[i]), slackOf(x)), factors);
        for (size_t j = i + 1; j < large.size(); ++j)
            TryPair(large[i], large[j], std::max(slackOf(large[i]), slackOf(large[j])), factors);
    }
    double slack = 0.0, widest = 0.0, tallest = 0.0;
    for (const CrowdBox& x : texts)
        slack = std::max(slack, slackOf(x)), widest = std::max(widest, x.r - x.l), tallest = std::max(tallest, x.b - x.t);
    const TextRows row{tallest};
    std::sort(texts.begin(), texts.end(), [&row](const CrowdBox& a, const CrowdBox& b) {
        const long long ra = row(a), rb = row(b);
        return ra != rb ? ra < rb : a.l < b.l;
    });
    CrowdedPairs(texts, row, widest, slack, factors);
    texts.insert(texts.end(), large.begin(), large.end());
    out.nOnSymbols = NumbersOnMarkers(texts, symbols, largest, tallest, factors);
    factors.Report(out);
    return out;
}

}  // namespace

double FitViewTexts(I_PVXModel& m, const std::function<int(CDC*)>& paint, size_t* pTexts) {
    if (pTexts) *pTexts = 0;
    if (!m.m_pPVXCtrl) return 1.0;
    double total = 1.0;
    // The texts follow their anchors only nearly (their offsets stay in pixels): a second pass
    // takes up what the first left over.
    for (int pass = 0; pass < kFitPasses; ++pass) {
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
        k = std::max(k, kLeastFitScale / total);
        if (k >= kFitDone) break;
        m.m_pPVXCtrl->ViewZoom(k);
        total *= k;
    }
    return total;
}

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
    const CRect client = m.m_pPVXCtrl->GetClientRect();
    return CrowdingOf(boxes, symbols, kLargestMarkerShare * std::min(client.Width(), client.Height()));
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
    return CrowdingOf(boxes, symbols, kLargestMarkerShare * std::min(width, height));
}

ViewTextCrowding MeasureDxfTextCrowding(const std::vector<vd::DxfTextBox>& texts) {
    std::vector<CrowdBox> boxes[2];
    for (const vd::DxfTextBox& d : texts) {
        // Read as on the screen: y down, the reading direction turned counter-clockwise as seen.
        CrowdBox x;
        TurnedText& t = x.turned;
        const double a = RadiansOf(d.deg);
        t.ux = std::cos(a), t.uy = -std::sin(a);
        t.len = d.length, t.h = d.height;
        t.deg = std::fmod(std::fmod(d.deg, 180.0) + 180.0, 180.0);
        for (int k = 0; k < 4; ++k) t.px[k] = d.x[k], t.py[k] = -d.y[k];
        t.cx = 0.25 * (t.px[0] + t.px[1] + t.px[2] + t.px[3]);
        t.cy = 0.25 * (t.py[0] + t.py[1] + t.py[2] + t.py[3]);
        x.number = d.text.find_first_of(kDigits) != std::string::npos;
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
