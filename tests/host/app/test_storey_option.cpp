// --storey and --member-keys across the drawing commands on the sample (storeys 1, 2 and 3 at
// 3.6, 7.2 and 10.8 m; 245 members: 32 in the foundation, 65, 83 and 65 above, counted with
// sqlite3 by the rule of docs/DATABASE.md): what each command says it shows, what it refuses,
// that a storey's picture is not the whole model's, that its labels do not lie on each other or
// outside the picture, and that a legend carries nothing of another drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "tests/host/app/HostRun.h"

namespace {

// Texts of a metafile (EMR_EXTTEXTOUTW bounds) and how many pairs share more than a quarter of
// the smaller box (bRuns: or stand on one line, sharing over half the smaller height, less than
// half of it apart); outside: texts not wholly in the picture's frame; all: the texts' UTF-8;
// onMarks: texts sharing more than a twentieth of their box with a support marker (a polygon
// filled light yellow, 255,255,128), -1 without markers.
void CountOverlaps(const std::string& emf, int& texts, int& pairs, bool bRuns = false, int* outside = nullptr,
                   std::string* all = nullptr, int* onMarks = nullptr) {
    const std::string b = hostrun::ReadFile(emf);
    std::vector<std::array<int32_t, 4>> boxes, marks;
    std::array<int32_t, 4> frame{};
    std::map<uint32_t, uint32_t> brushes, escapements;  // object index: colour, a font's turn
    uint32_t brush = 0, turn = 0;
    std::vector<bool> turned;  // a text's font is turned: its lines never run together by level boxes
    for (size_t i = 0; i + 8 <= b.size();) {
        uint32_t type = 0, size = 0, arg[3] = {};
        std::memcpy(&type, b.data() + i, 4);
        std::memcpy(&size, b.data() + i + 4, 4);
        if (i + 20 <= b.size()) std::memcpy(arg, b.data() + i + 8, 12);
        if (type == 39) brushes[arg[0]] = arg[1] == 0 ? arg[2] : 0;  // EMR_CREATEBRUSHINDIRECT: solid ones
        if (type == 82 && i + 24 <= b.size()) std::memcpy(&escapements[arg[0]], b.data() + i + 20, 4);
        if (type == 37) brush = brushes.count(arg[0]) ? brushes[arg[0]] : brush;  // EMR_SELECTOBJECT
        if (type == 37 && escapements.count(arg[0])) turn = escapements[arg[0]] % 1800;
        std::array<int32_t, 4> r{};
        if ((type == 84 || type == 1 || type == 86 || type == 3) && i + 24 <= b.size()) std::memcpy(r.data(), b.data() + i + 8, 16);
        if ((type == 86 || type == 3) && brush == 0x80FFFF) marks.push_back(r);
        if (type == 1) frame = r;
        if (type == 84 && r[2] > r[0] && r[3] > r[1]) boxes.push_back(r), turned.push_back(turn != 0);
        if (type == 84 && outside && (r[0] < frame[0] || r[1] < frame[1] || r[2] > frame[2] + 1 || r[3] > frame[3] + 1))
            ++*outside;
        for (uint32_t n = 0, off = 0, k = 0; all && type == 84 && i + 52 <= b.size() && k < 1; ++k) {
            std::memcpy(&n, b.data() + i + 44, 4);
            std::memcpy(&off, b.data() + i + 48, 4);
            for (uint32_t c = 0; c < n && i + off + 2 * c + 2 <= b.size(); ++c) {
                const unsigned u = uint8_t(b[i + off + 2 * c]) | uint8_t(b[i + off + 2 * c + 1]) << 8;
                if (u < 0x80) *all += char(u);
                else if (u < 0x800) *all += {char(0xC0 | u >> 6), char(0x80 | (u & 0x3F))};
                else *all += {char(0xE0 | u >> 12), char(0x80 | (u >> 6 & 0x3F)), char(0x80 | (u & 0x3F))};
            }
            *all += '\n';
        }
        if (size == 0) break;
        i += size;
    }
    texts = static_cast<int>(boxes.size());
    if (onMarks && marks.empty()) *onMarks = -1;  // no marker found: nothing was checked
    for (const auto& t : boxes)
        if (onMarks && std::any_of(marks.begin(), marks.end(), [&t](const std::array<int32_t, 4>& m) {
                const double w = std::min(t[2], m[2] + 1) - std::max(t[0], m[0]);
                const double h = std::min(t[3], m[3] + 1) - std::max(t[1], m[1]);
                return w > 0 && h > 0 && 20 * w * h > double(t[2] - t[0]) * (t[3] - t[1]);
            }))
            ++*onMarks;
    pairs = 0;
    auto area = [](const std::array<int32_t, 4>& r) { return double(r[2] - r[0]) * (r[3] - r[1]); };
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const auto &p = boxes[i], &q = boxes[j];
            const double w = std::min(p[2], q[2]) - std::max(p[0], q[0]), h = std::min(p[3], q[3]) - std::max(p[1], q[1]);
            // A text's height is its box's smaller side, turned texts too.
            const double hs = std::min({p[3] - p[1], q[3] - q[1], p[2] - p[0], q[2] - q[0]});
            if ((w > 0 && h > 0 && w * h > 0.25 * std::min(area(p), area(q))) ||
                (bRuns && !turned[i] && !turned[j] && h > 0.5 * hs && w > -0.5 * hs))
                ++pairs;
        }
}

// Lines of a metafile (LineTo from the current point, edges of 16-bit polygons and polylines),
// its texts' bounds, reference points, underline and the advance of each character; a count of
// leaders (diagonal lines ending at an underlined text's reference point) running more than 2
// pixels into another text (added to leaders), of texts sharing more than 2 pixels each way with a column's square
// (a square polygon of 4 to 40 pixels, in a picture with leaders), and of negative numbers with a line within 2 pixels of
// the middle band of their sign's cell.
void CountLineFaults(const std::string& emf, int& leaders, int& onSquares, int& signs) {
    struct Text { int32_t box[4], ref[2]; bool bUnder; std::u16string s; std::vector<int32_t> dx; uint32_t esc; };
    struct Seg { double ax, ay, bx, by; };
    const std::string b = hostrun::ReadFile(emf);
    std::vector<Text> texts;
    std::vector<Seg> segs;
    std::vector<std::array<int32_t, 4>> squares;
    std::map<uint32_t, std::pair<bool, uint32_t>> fonts;  // underline, escapement
    std::pair<bool, uint32_t> font{};
    int32_t cur[2] = {};
    auto u32 = [&](size_t at) { uint32_t v = 0; std::memcpy(&v, b.data() + at, 4); return v; };
    for (size_t i = 0; i + 8 <= b.size();) {
        const uint32_t type = u32(i), size = u32(i + 4);
        if (size < 8 || i + size > b.size()) break;
        if (type == 82) fonts[u32(i + 8)] = {b[i + 33] != 0, u32(i + 20)};
        if (type == 37 && fonts.count(u32(i + 8))) font = fonts[u32(i + 8)];
        if (type == 27) std::memcpy(cur, b.data() + i + 8, 8);
        if (type == 54)
            segs.push_back({double(cur[0]), double(cur[1]), double(int32_t(u32(i + 8))), double(int32_t(u32(i + 12)))}),
                std::memcpy(cur, b.data() + i + 8, 8);
        if (type == 86 || type == 87) {
            std::vector<int16_t> v(2 * u32(i + 24));
            std::memcpy(v.data(), b.data() + i + 28, 2 * v.size());
            for (size_t k = 2; k < v.size(); k += 2) segs.push_back({double(v[k - 2]), double(v[k - 1]), double(v[k]), double(v[k + 1])});
            const auto [x0, x1] = std::minmax({v[0], v[2], v[4], v[6]});
            const auto [y0, y1] = std::minmax({v[1], v[3], v[5], v[7]});
            if (type == 86 && v.size() == 8 && x1 - x0 >= 4 && x1 - x0 <= 40 && std::abs((x1 - x0) - (y1 - y0)) <= 2 &&
                (v[0] == v[2]) != (v[1] == v[3]))
                squares.push_back({x0, y0, x1, y1});
        }
        if (type == 84) {
            Text t{{}, {}, font.first, std::u16string(u32(i + 44), u' '), std::vector<int32_t>(u32(i + 44)), font.second};
            std::memcpy(t.box, b.data() + i + 8, 16), std::memcpy(t.ref, b.data() + i + 36, 8);
            std::memcpy(t.s.data(), b.data() + i + u32(i + 48), 2 * t.s.size());
            if (u32(i + 72)) std::memcpy(t.dx.data(), b.data() + i + u32(i + 72), 4 * t.dx.size());
            texts.push_back(t);
        }
        i += size;
    }
    // Segment s runs into the rectangle (x0, y0)-(x1, y1): clipped, something is left.
    auto runsInto = [](const Seg& s, double x0, double y0, double x1, double y1) {
        double t0 = 0, t1 = 1;
        const double dx = s.bx - s.ax, dy = s.by - s.ay;
        for (auto [p, q] : {std::pair{-dx, s.ax - x0}, {dx, x1 - s.ax}, {-dy, s.ay - y0}, {dy, y1 - s.ay}}) {
            if (p == 0 && q < 0) return false;
            if (p != 0) (p < 0 ? t0 : t1) = p < 0 ? std::max(t0, q / p) : std::min(t1, q / p);
        }
        return x0 < x1 && y0 < y1 && t0 < t1;
    };
    bool bLed = false;  // the picture has leaders
    for (const Seg& s : segs)
        for (size_t k = 0; k < texts.size(); ++k) {
            const Text& t = texts[k];
            const bool bEnds = std::abs(s.bx - t.ref[0]) <= 2 && std::abs(s.by - t.ref[1]) <= 2;
            if (!t.bUnder || !bEnds || std::abs(s.bx - s.ax) < 4 || std::abs(s.by - s.ay) < 4) continue;
            bLed = true;
            for (size_t j = 0; j < texts.size(); ++j)
                if (j != k && runsInto(s, texts[j].box[0] + 2, texts[j].box[1] + 2, texts[j].box[2] - 2, texts[j].box[3] - 2)) ++leaders;
        }
    for (const Text& t : texts) {
        onSquares += bLed && std::any_of(squares.begin(), squares.end(), [&](const std::array<int32_t, 4>& q) {
            return std::min(t.box[2], q[2]) - std::max(t.box[0], q[0]) > 2 && std::min(t.box[3], q[3]) - std::max(t.box[1], q[1]) > 2;
        });
        const size_t first = t.s.find_first_not_of(u' ');
        if (first == std::u16string::npos || t.s[first] != u'-' || (t.esc != 0 && t.esc != 900)) continue;
        const double from = std::accumulate(t.dx.begin(), t.dx.begin() + first, 0.0), to = from + t.dx[first], h = t.esc ? t.box[2] - t.box[0] : t.box[3] - t.box[1];
        // The sign's middle band, grown by the 2 pixels a line must keep from it.
        const double a0 = 0.35 * h - 2, a1 = 0.65 * h + 2;
        signs += std::any_of(segs.begin(), segs.end(), [&](const Seg& s) {
            return t.esc ? runsInto(s, t.box[0] + a0, t.box[3] - to - 2, t.box[0] + a1, t.box[3] - from + 2)
                         : runsInto(s, t.box[0] + from - 2, t.box[1] + a0, t.box[0] + to + 2, t.box[1] + a1);
        });
    }
}

// Numbers in the drawing (left of the legend, the right fifth) written with no filled polygon
// centred in their bounds among the six records before them: their halo.
int NumbersWithoutHalo(const std::string& emf) {
    const std::string b = hostrun::ReadFile(emf);
    auto i32 = [&](size_t at) { int32_t v = 0; std::memcpy(&v, b.data() + at, 4); return v; };
    int missing = 0, sinceFill = 1 << 20;
    int32_t fill[4] = {};
    for (size_t i = 0; i + 8 <= b.size() && i32(i + 4) >= 8; i += i32(i + 4), ++sinceFill) {
        if (i32(i) == 86 || i32(i) == 3) sinceFill = 0, std::memcpy(fill, b.data() + i + 8, 16);
        if (i32(i) != 84) continue;
        const std::string s = b.substr(i + i32(i + 48), 2 * i32(i + 44));
        const double cx = 0.5 * (fill[0] + fill[2]), cy = 0.5 * (fill[1] + fill[3]);  // in the text's bounds
        missing += s.find_first_of("0123456789") != std::string::npos && i32(i + 36) < 0.8 * i32(16) &&
                   (sinceFill > 6 || cx < i32(i + 8) || cx > i32(i + 16) || cy < i32(i + 12) || cy > i32(i + 20));
    }
    return missing;
}

TEST(StoreyOption, AcrossTheDrawingCommands) {
    const std::string db = "--db '" + hostrun::SamplePath() + "' ";
    const std::string out = hostrun::kTmp + "/storey_" + hostrun::kPid;
    // Walls and floors meshed into plates on supports without foundation members.
    const std::string walls = "--db '" + out + "_walls.pvxdb' ";
    ASSERT_EQ(hostrun::RunHost("make-sample --wall-plates 1 --out '" + out + "_walls.pvxdb'", "storey_walls").code, 0);
    const std::string frame = "--db '" + out + "_frame.pvxdb' ";
    ASSERT_EQ(hostrun::RunHost("make-sample --frame-bays 3 --out '" + out + "_frame.pvxdb'", "storey_frame").code, 0);
    const std::string raft = "--db '" + out + "_raft.pvxdb' ";
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + hostrun::kSource + "/docs/examples/beam_slab_raft.py' '" + out +
                           "_raft.pvxdb' >/dev/null").c_str()), 0);
    const std::string shells = "--db '" + out + "_shells.pvxdb' ";
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + hostrun::kSource + "/docs/examples/shell_storeys.py' '" + out +
                           "_shells.pvxdb' >/dev/null").c_str()), 0);
    struct Row {
        const char* label;
        std::string args;  // without --out
        const char* ext;   // of --out: "bmp", "emf", "avi"; "" none
        int code;
        const char* says;  // in stdout (status 0) or stderr
        bool bDiffers;     // a BMP that must differ from the whole model's picture
        const char* other = "";  // an EMF row: the part whose texts must differ from this one's
        const char* lacks = nullptr;  // a text the metafile must not hold
        bool bApart = false;  // at the --size it names, no pair of its texts crowds (one per 50)
        bool bRuns = false;   // at the size taken, no pair of its texts runs together either (one per 50)
        bool bOffMarks = false;  // no number stands on a support marker
        bool bLinesClear = false;  // no leader through a text, no text on a column's square, no sign on a line
        bool bHalos = false;       // every number of the drawing stands on its halo
        const char* holds = nullptr;  // a text the metafile must hold
    } rows[] = {
        {"numbers in iso on their halos", "export --mode 22 --load DL --option numbers=1", "emf", 0, "values written",
         false, "", nullptr, false, false, false, false, true},
        {"a frame's plan numbers on their halos", "export --mode 7 --load DL --option numbers=1 --view plan --storey 2",
         "emf", 0, "storey 2", false, "", nullptr, false, true, false, false, true},
        // A three-bay frame's member numbers, turned along their members, meet at its joints in iso
        // at any size unless spaced; spaced, they part as the picture grows: nothing follows the
        // note (14 pairs at 1024x768 counted from the turned boxes: 8 over each other, 6 in line).
        {"turned end values at the joints part as the picture grows",
         frame + "export --mode 7 --load DL --component MY --option numbers=1", "emf", 0,
         "; grown from 1024x768, where 14 pairs of its 249 texts stand over each other or run together\n", false},
        {"a slab band sheet apart: no note", "figure 508", "dxf", 0, "93 lines and outlines\n", false},
        // Each rib's T-section and its member on one line: their values at two decimals stand apart.
        {"rib and member values apart", raft + "figure 518 --load 101 --set precision=2", "emf", 0, "77 texts", false, "",
         nullptr, false, true},
        // Measured as LibreCAD draws the DXF: no note follows the counts.
        {"slab band steel apart in LibreCAD's font", "figure 509", "dxf", 0, " lines and outlines\n", false},
        {"raft reactions apart in LibreCAD's font", "figure 511", "dxf", 0, " lines and outlines\n", false},
        {"info lists the storeys", "info --verbose", "", 0, "Storey 2: level 7.2 m, 83 members", false},
        {"render, one storey", "render --mode 7 --load DL --storey 3", "bmp", 0, "storey 3 at 10.8 m (65 of 245 members)", true},
        {"render, members", "render --mode 7 --load DL --member-keys 315,316", "bmp", 0, "members 315,316 (2 of 245 members)", true},
        {"export, a range", "export --storey 1-2 --view plan", "emf", 0, "storeys 1-2 at 3.6 m to 7.2 m (148 of 245", false},
        {"show 7301 in plan: end-on columns, shared ends", "show 7301 --load DL --set values=1 --view plan --storey 2",
         "emf", 0, "; grown from 1024x768, where", false, "", nullptr, false, true},
        {"a crowded plan grows", "export --mode 0 --component FZ --view plan --storey 0", "emf", 0,
         "grown from 1024x768", false, "", nullptr, false, true},
        {"no larger than 4096", "design 21 --view iso", "emf", 0, "4096x3072, iso view", false},
        {"a shared cut value once", "show 7204 --cut 0,5,30,5 --set cut=1", "emf", 0, "Wrote", false, "", nullptr, false,
         true},
        {"show 7302 in plan", "show 7302 --load DL --set values=1 --view plan --storey 3", "emf", 0, "storey 3 at 10.8 m", false},
        {"design 21, the engine's list", "design 21 --storey 1", "emf", 0,
         "labels of 20 columns, 31 beams, 0 wall beams, 1 walls", false, "", nullptr, false, true},
        {"design 21, turned lines apart", "design 21 --storey 3", "emf", 0, "storey 3 at 10.8 m", false, "", nullptr,
         false, true},
        {"design 21, leaders and squares clear", "design 21 --storey 2", "emf", 0, "storey 2", false, "", nullptr, false,
         false, false, true},
        {"design 28", "design 28 --storey 2", "emf", 0, "labels of 22 columns", false, "", nullptr, false, true},
        {"design 42, the host's base list", "design 42 --load DL --storey 2", "bmp", 0, "of 2 columns standing on", false},
        {"design 42 names its load", "design 42 --load LL --storey 2", "bmp", 0,
         "design figure 42 (base-column forces), storey 2 at 7.2 m (83 of 245 members); load LL\n", false},
        {"render names what it draws", "render --mode 7 --load DL --component MY --storey 3", "bmp", 0,
         "(65 of 245 members); mode 7 (frame-force-diagram), load DL, component MY, no values\n", false},
        {"show names what the page draws", "show 7301 --load LL --set values=1 --storey 1", "bmp", 0,
         "; mode 6 (frame-force-contour), load LL, component MY, values written", false},
        {"design 35, the foundation", "design 35 --storey 0", "emf", 0, "of 5 foundation beams", false, "", nullptr,
         false, true},
        {"design 35, no foundation beam, no legend", "design 35 --storey 1", "emf", 0, "no foundation beam", false, "", "弯矩"},
        {"design 36, no foundation beam, no legend", "design 36 --storey 3", "emf", 0, "no foundation beam", false, "", "kN"},
        {"design 23, its caption", "design 23 --storey 2", "emf", 0, "bands on either side", false, "", "钢构件内力图"},
        {"no crack widths, no member of the displacements", "export --mode 18", "emf", 0, "Wrote", false, "", "构件:"},
        {"plate forces of a storey inside the picture", "export --mode 10 --option numbers=1 --view plan --storey 1",
         "emf", 0, "storey 1", false},
        {"plate stresses of a storey inside the picture", "export --mode 11 --option numbers=1 --view plan --storey 2",
         "emf", 0, "storey 2", false, "", nullptr, false, true},
        {"slab forces of the raft apart", "export --mode 16 --option numbers=1 --view plan --storey 0", "emf", 0,
         "storey 0", false, "", nullptr, false, true},
        {"raft reactions grow until they stand apart", "export --mode 70 --view plan", "emf", 0, "grown from 1024x768",
         false, "", nullptr, false, true},
        {"animate", "animate 7301 --load DL --frames 3 --storey 2", "avi", 0, "storey 2 at 7.2 m", false},
        // Node, plate and slab values: each storey numbers its own, one per plan point.
        {"mode 0, the foundation, numbers beside their markers",
         "export --mode 0 --load DL --component FZ --option numbers=1 --view plan --storey 0", "emf", 0,
         "storey 0 (foundation)", false, "", nullptr, false, true, true},
        {"mode 0 elsewhere", "render --mode 0 --storey 2", "bmp", 1, "lives at the foundation only", false},
        {"mode 1", "export --mode 1 --view plan --option numbers=1 --storey 2", "emf", 0, "storey 2", false,
         "--storey 3", nullptr, false, true},
        {"mode 2", "export --mode 2 --view plan --option numbers=1 --storey 2", "emf", 0, "storey 2", false, "--storey 1"},
        {"mode 4", "export --mode 4 --view plan --option numbers=1 --storey 2", "emf", 0, "storey 2", false, "--storey 3"},
        {"mode 19", "export --mode 19 --view plan --option numbers=1 --storey 1", "emf", 0, "storey 1", false, "--storey 2"},
        {"mode 63", "export --mode 63 --view plan --option numbers=1 --storey 2", "emf", 0, "storey 2", false, "--storey 1"},
        {"mode 69 elsewhere", "render --mode 69 --storey 1", "bmp", 1, "--storey 0 shows it", false},
        {"mode 70 elsewhere", "render --mode 70 --storey 3", "bmp", 1, "lives at the foundation only", false},
        // Storey 0 numbers each pile's head; its tip below (REAC: DL FZ 293.541 at node 288, WX FX
        // -6.48 at every tip) was left out without a word, and WX refused as having no results.
        {"storey 0 names the supports below", "render --mode 0 --load DL --storey 0", "bmp", 0,
         "leave out 20 supports below others at their plan points (a pile's tip under its head); their FZ: max "
         "293.541 at node 288", false},
        {"WX at storey 0: the tips carry it", "render --mode 0 --load WX --component FX --storey 0", "bmp", 1,
         "their FX: max -6.48 at node 282, min -6.48 at node 282, which carry it: without --storey", false},
        // WX has REAC rows with FZ 0 at every support, and no support has moments: said so, not "no
        // results", and nothing below "carries it".
        {"WX FZ at storey 0: no support has it", "render --mode 0 --load WX --component FZ --storey 0", "bmp", 1,
         "none of the 2 supports drawn has FZ under \"WX\" (their reactions there are 0 in it)\n", false},
        {"WX FZ: no support has it", "render --mode 0 --load WX --component FZ", "bmp", 1,
         "none of the 22 supports drawn has FZ under \"WX\"", false},
        {"MXYZ: no support has it", "render --mode 0 --load DL --component MXYZ", "bmp", 1,
         "none of the 252 supports drawn has MXYZ under \"DL\"", false},
        // The smallest resultant, read from REAC with SQLite: node 221, FX = FY = 0, FZ 15.5087 kN.
        {"FXYZ extremes are the resultants'", "render --mode 0 --load DL --component FXYZ", "bmp", 0,
         "min 15.509 (15.508664504379695) at node 221", false},
        // The frame force extremes leave out the piles' (DL N down to -293.541 in member 352).
        {"mode 7 names the piles", "render --mode 7 --load DL --component N", "bmp", 0,
         "leave out 20 piles (type 403) and 1 tie (type 200), drawn without a diagram; their N: max 0 at member 412, "
         "min -293.541 at member 352", false},
        {"mode 10", "export --mode 10 --view plan --option numbers=1 --storey 3", "emf", 0, "storey 3", false, "--storey 0"},
        {"mode 6, end values at shared nodes", "export --mode 6 --view plan --option numbers=1 --storey 1", "emf", 0,
         "storey 1", false, "", nullptr, false, true},
        {"mode 6, signs off the members", "export --mode 6 --view plan --option numbers=1 --storey 2", "emf", 0,
         "storey 2", false, "", nullptr, false, false, false, true},
        {"mode 7 at the size given, apart at the size named",
         "export --mode 7 --view plan --option numbers=1 --storey 2 --size 800x600", "emf", 0,
         "stand apart at --size", false, "", nullptr, true},
        {"mode 7 beyond 1920x1080, the spacer's labels measured as written",
         "export --mode 7 --view plan --option numbers=1 --storey 2 --size 2000x1500", "emf", 0,
         "component MY, values written\n", false, "", nullptr, false, true},
        // Counted as text_measure.py counts the files written: the legend's texts too, numbers on
        // two markers covering over a twentieth of them together; with --size the Wrote line says so.
        {"reactions crowded at the size given, counted as written",
         "export --mode 0 --view plan --storey 0 --option numbers=1 --component FXYZ --size 1024x768", "emf", 0,
         "; 366 pairs of its 248 texts stand over each other or run together at 1024x768 (178 of them numbers on a "
         "marker); they stand apart at --size ", false, "", nullptr, true},
        // A wall panel's story shear stood at its edge, on the column's value there.
        {"mode 5, a wall's value off its column's", "export --mode 5 --option numbers=1", "emf", 0,
         "grown from 1024x768, where 36 pairs of its 96 texts", false, "", nullptr, false, true},
        // Texts 0.5 degrees apart are levelled alike; turned labels counted as the metafile writes them,
        // those crossing each other too: at 4096x3072 43 pairs still crowd (38 over each other).
        {"design 21 in iso, counted as written", "design 21 --view iso --size 1024x768", "emf", 0,
         "; 3634 pairs of its 666 texts stand over each other or run together at 1024x768; 21 pairs are written at one "
         "point or on their node's marker; no size up to 4096 pixels parts them",
         false},
        {"mode 22, a side's two values", "export --mode 22 --view plan --option numbers=1 --storey 1", "emf", 0,
         "storey 1", false, "", nullptr, false, true},
        // Only the storey's walls are numbered: -67.500 is a wall's of storey 2.
        {"mode 9, the storey's walls", "export --mode 9 --option numbers=1 --view plan --storey 1", "emf", 0, "storey 1",
         false, "", "-67.500\n"},
        {"mode 9, a combination", "render --mode 9 --load 1.3DL+1.5LL --component MY", "bmp", 0, "max", false},
        {"mode 8, a combination", "render --mode 8 --load 1.3DL+1.5LL --component N", "bmp", 0, "max", false},
        // Storey 1's floor sags 5 q L^4 / (384 D) = 4.05 mm mid-bay (q 5 kPa, L 6 m, D 20833 kN m)
        // over its walls' shortening of 0.01875 mm.
        {"mode 2, a floor's inner nodes", walls + "export --mode 2 --load DL --component DZ --option numbers=1 --view plan --storey 1",
         "emf", 0, "min -4.06875", false},
        // A storey's wall plates, seen edge-on: one value where their centres meet.
        {"mode 11, a storey's wall plates", walls + "export --mode 11 --load DL --option numbers=1 --view plan --storey 1",
         "emf", 0, "storey 1", false, "--storey 2", nullptr, false, true},
        {"mode 0, supports without a foundation", walls + "render --mode 0 --storey 0", "bmp", 0, "storey 0 (foundation)", false},
        {"mode 0, a range from storey 0", walls + "render --mode 0 --storey 0-1", "bmp", 0, "storeys 0-1", false},
        {"mode 16 without the raft", "export --mode 16 --view plan --member-keys 253", "emf", 1,
         "found no results for \"DL\" on the active members", false},
        {"a plan of every storey says so", "export --mode 2 --view plan --option numbers=1", "emf", 0,
         "the numbers of 4 storeys over each other; --storey N", false},
        {"show says so too", "show 7301 --load DL --set values=1 --view plan", "emf", 0,
         "the numbers of 4 storeys over each other; --storey N", false},
        // Three floors of shells (docs/examples/shell_storeys.py), the roof loaded with 3/4 of a
        // floor's q = 8 kPa: its slab's SMNT centre 6 x 6^2 / 8 = 27 kN m/m (floors 36), its strip's
        // middle 2 x 6 x 3 x 3 / 2 = 54 kN m (floors 72), its wall's m -6 x (1 + 3) = -24 (storey 1
        // -16); storey 0 holds supports only, no story shear: 3 storeys' shears stack in plan.
        {"mode 16 per member, the roof's slab only", shells + "export --mode 16 --load DL --option unit=0 --option numbers=1 --view plan --storey 3",
         "emf", 0, "max 27", false, "", " 36.000 "},
        {"mode 22 per member, the roof's slab only", shells + "export --mode 22 --load DL --view plan --storey 3", "emf", 0,
         "storey 3", false, "", " 36.000 "},
        {"mode 20, the roof's wall and its own row", shells + "export --mode 20 --load DL --view plan --storey 3", "emf", 0,
         "storey 3", false, "", " -16.000 ", false, false, false, false, false, " -24.000 "},
        {"strips, the roof's and their own rows", shells + "show 7402 --load DL --set values=1 --view plan --storey 3", "emf",
         0, "storey 3", false, "", " 72.000 ", false, false, false, false, false, " 54.000 "},
        {"story shear ratios with their digits", shells + "show 7501 --load WX --set values=1 --set output=1 --view plan --storey 1",
         "emf", 0, "storey 1", false, "", nullptr, false, false, false, false, false, " 0.050 "},
        // A wall's My at its top: 0.4 x 30 x (3 + 6) = 108 kN m on storey 1, 0 on the roof.
        {"mode 8, the storey's walls at their tops", shells + "export --mode 8 --load WX --component MY --option numbers=1 --view iso --storey 1",
         "emf", 0, "storey 1", false, "--storey 3", nullptr, false, false, false, false, false, "108.000\n"},
        {"the storeys whose shears are numbered", shells + "render --mode 5 --load WX --option numbers=1 --view plan", "bmp", 0,
         "the numbers of 3 storeys over each other"},
        {"an unknown storey is refused with the list", "render --storey 4", "bmp", 2,
         "no storey 4; its storeys: 0 (foundation), 1 at 3.6 m, 2 at 7.2 m, 3 at 10.8 m", false},
        {"a range backwards", "design 21 --storey 3-1", "emf", 2, "N not above M", false},
        {"an unknown member", "show 7301 --member-keys 253,99999", "bmp", 2, "no member 99999", false},
        {"a key of ten digits", "show 7301 --member-keys 253,4294967295", "bmp", 2, "no member 4294967295", false},
        {"not both", "export --storey 1 --member-keys 253", "emf", 2, "give one of them", false},
    };
    const hostrun::RunResult whole = hostrun::RunHost(db + "render --mode 7 --load DL --out '" + out + "_whole.bmp'", "storey_whole");
    ASSERT_EQ(whole.code, 0) << whole.err;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const std::string file = out + "." + r.ext;
        const std::string base = r.args.rfind("--db", 0) == 0 ? "" : db;
        const hostrun::RunResult res = hostrun::RunHost(base + r.args + (*r.ext ? " --out '" + file + "'" : std::string()), "storey");
        ASSERT_EQ(res.code, r.code) << res.out << res.err;
        EXPECT_NE((r.code ? res.err : res.out).find(r.says), std::string::npos) << res.out << res.err;
        if (r.code) continue;
        // The size given is kept; without one no picture is larger than 4096 pixels either way.
        const size_t wrote = res.out.find("Wrote ");
        long w = 0, h = 0;
        if (wrote != std::string::npos)
            std::sscanf(res.out.c_str() + res.out.find_first_of("123456789", res.out.find(": ", wrote)), "%ldx%ld", &w,
                        &h);
        if (r.args.find("--size") != std::string::npos) {
            EXPECT_EQ(res.out.find("grown from"), std::string::npos) << res.out;
        }
        EXPECT_LE(std::max(w, h), 4096) << res.out;
        if (r.bDiffers) {
            EXPECT_NE(hostrun::ReadFile(file), hostrun::ReadFile(out + "_whole.bmp"));
        }
        if (std::string(r.ext) == "emf") {
            int texts = 0, pairs = 0, outside = 0, onMarks = 0;
            std::string mine;
            CountOverlaps(file, texts, pairs, r.bRuns, &outside, &mine, &onMarks);
            EXPECT_EQ(outside, 0) << "texts cut at the picture's edge";
            if (r.bOffMarks) {
                EXPECT_EQ(onMarks, 0) << texts << " texts";
            }
            if (r.bLinesClear) {
                int leaders = 0, onSquares = 0, signs = 0;
                CountLineFaults(file, leaders, onSquares, signs);
                EXPECT_EQ(leaders + onSquares + signs, 0) << leaders << " leaders through texts, " << onSquares
                                                          << " texts on squares, " << signs << " signs on lines";
            }
            if (r.lacks) {
                EXPECT_EQ(mine.find(r.lacks), std::string::npos) << mine;
            }
            if (r.holds) {
                EXPECT_NE(mine.find(r.holds), std::string::npos) << mine;
            }
            if (r.bHalos) {
                EXPECT_EQ(NumbersWithoutHalo(file), 0);
            }
            if (*r.other) {
                std::string args = r.args, others;
                args.replace(args.find("--storey"), std::string::npos, r.other);
                ASSERT_EQ(hostrun::RunHost(base + args + " --out '" + out + "_other.emf'", "storey").code, 0) << args;
                int t = 0, p = 0;
                CountOverlaps(out + "_other.emf", t, p, false, nullptr, &others);
                EXPECT_NE(mine, others) << "the same texts with " << r.other;
                std::remove((out + "_other.emf").c_str());
            }
            // The whole model in plan stacks its storeys' numbers: the command says so instead.
            if ((r.args.find("--storey") != std::string::npos || r.args.find("--member-keys") != std::string::npos ||
                 r.bRuns) &&
                !r.bApart) {
                EXPECT_LE(pairs * 50, texts) << texts << " texts, " << pairs << " pairs over each other";
            }
        }
        if (r.bApart) {
            const size_t at = res.out.find("--size ");
            ASSERT_NE(at, std::string::npos) << res.out;
            const std::string size = res.out.substr(at + 7, res.out.find_first_not_of("0123456789x", at + 7) - at - 7);
            const std::string args = r.args.substr(0, r.args.find(" --size"));  // a size given stands last
            const hostrun::RunResult big = hostrun::RunHost(db + args + " --size " + size + " --out '" + file + "'", "storey_apart");
            ASSERT_EQ(big.code, 0) << big.err;
            int texts = 0, pairs = 0;
            CountOverlaps(file, texts, pairs, true);
            EXPECT_LE(pairs * 50, texts) << size << ": " << texts << " texts, " << pairs << " pairs crowded";
        }
        std::remove(file.c_str());
    }
    std::remove((out + "_whole.bmp").c_str());
    std::remove((out + "_walls.pvxdb").c_str());
    std::remove((out + "_frame.pvxdb").c_str());
    std::remove((out + "_raft.pvxdb").c_str());
    std::remove((out + "_shells.pvxdb").c_str());
}

}  // namespace
