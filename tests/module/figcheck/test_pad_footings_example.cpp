// docs/examples/pad_footings.py drawn as its user draws it, against what the script works out from
// the guide's closed forms (--expect): 130 and 131 write every part of every footing, joined steps
// or not; 601 the difference between each two neighbouring footings on every axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "../ModuleTestSupport.h"

namespace {

struct DxfText {  // a DXF text: its insertion point and value
    double x = 0.0, y = 0.0;
    std::string text;
};

// Writes the project; the script's --expect lines of one sheet, its name left off.
std::vector<std::string> Expected(const std::string& db, const std::string& sheet) {
    const std::string cmd =
        "/usr/bin/python3 '" + std::string(PVX_SOURCE_DIR) + "/docs/examples/pad_footings.py' '" + db + "' --expect";
    std::vector<std::string> lines;
    FILE* p = popen(cmd.c_str(), "r");
    for (char buf[256]; p && std::fgets(buf, sizeof buf, p);)
        if (std::string l(buf); l.rfind(sheet + " ", 0) == 0)
            lines.push_back(l.substr(sheet.size() + 1, l.size() - sheet.size() - 2));
    return p && pclose(p) == 0 ? lines : std::vector<std::string>();
}

// The sheet drawn to a DXF file; its TEXT entities.
std::vector<DxfText> Draw(const std::string& db, const std::string& args) {
    const std::string dxf = std::string(PVX_TEST_TMPDIR) + "/pads.dxf";
    EXPECT_EQ(moduletest::RunHost("--quiet --db " + db + " figure " + args + " --out " + dxf, "pads").exitCode, 0) << args;
    std::ifstream f(dxf);
    std::vector<DxfText> texts;
    std::string code, value, type;
    while (std::getline(f, code) && std::getline(f, value)) {
        const int c = std::atoi(code.c_str());
        if (c == 0 && (type = value) == "TEXT") texts.emplace_back();
        if (type != "TEXT") continue;
        if (c == 1) texts.back().text = value;
        if (c == 10) texts.back().x = std::atof(value.c_str());
        if (c == 20) texts.back().y = std::atof(value.c_str());
    }
    return texts;
}

}  // namespace

// Footing 401 + 3 r + c stands at (5.4 c, 6.0 r); its ratios ("比值:" and the value) within 2.5 m.
// By hand, footing 402 (joined; 408 its twin, not joined) under group 101: N = 1.3 x 364.5 + 1.5 x
// 97.2 = 619.65 kN over 2.8 x 2.4 m, pj = 92.21 kPa. Part 1, the bottom step: h0 0.4, at 1.6, ab
// 2.4; punching 0.7 x 1270 x 2.0 x 0.4 / (pj (2.8^2 - 2.4^2) / 4) = 711.2 / 47.95, shear 0.7 x
// 1270 x 2.8 x 0.4 / (pj 2.8 x 1.2 / 2) = 995.68 / 154.91. Part 0, the top step: h0 0.35, at 0.5
// (the column), ab 1.2: punching 0.7 x 1270 x 0.85 x 0.35 / (pj (2.8^2 - 1.2^2) / 4) = 264.48 /
// 147.54, shear 0.7 x 1270 x 2.8 x 0.35 / (pj 2.8 x 2.3 / 2) = 871.22 / 296.92.
TEST(PadFootingsExample, PunchingAndShearSheetsWriteEveryPart) {
    const std::string db = std::string(PVX_TEST_TMPDIR) + "/pads.pvxdb";
    const struct Row {
        const char *sheet, *load;
        std::map<UINT, std::vector<std::string>> hand;  // footing -> its first parts' texts
    } rows[] = {{"130", "101", {{402, {"1.79", "14.83"}}, {408, {"1.79", "14.83"}}}},
                {"131", "101", {{402, {"2.93", "6.43"}}, {408, {"2.93", "6.43"}}}},
                {"130", "0", {{402, {"1.79(2)", "14.83(2)"}}}},  // group 101 (number 2) governs
                {"131", "0", {}}, {"130", "102", {}}, {"131", "102", {}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.sheet) + " --load " + r.load);
        std::map<UINT, std::vector<std::string>> want, got;
        char load[8], text[16];
        for (const std::string& line : Expected(db, r.sheet))  // LOAD FOOTING PART TEXT
            if (UINT f = 0, k = 0; std::sscanf(line.c_str(), "%7s %u %u %15s", load, &f, &k, text) == 4 && load == std::string(r.load))
                want[f].push_back(text);
        for (const DxfText& t : Draw(db, std::string(r.sheet) + " --load " + r.load)) {
            const long c = std::clamp(std::lround(t.x / 5.4), 0L, 2L), row = std::clamp(std::lround(t.y / 6.0), 0L, 2L);
            if (t.text.find(':') != std::string::npos && std::hypot(t.x - 5.4 * c, t.y - 6.0 * row) < 2.5)
                got[static_cast<UINT>(401 + 3 * row + c)].push_back(t.text.substr(t.text.find(':') + 1));
        }
        EXPECT_EQ(want.size(), 9u);
        EXPECT_EQ(got, want);
        for (const auto& [footing, texts] : r.hand) EXPECT_EQ(got[footing], texts) << "footing " << footing;
    }
}

// Each value stands at the middle between its two footings, and only there. By hand, 401 and 402
// on axis A: s = 0.88 p0 b / 6000 m x 1000, p0 = (DL + 0.5 LL) / (b h): 401 (182.25 + 24.3) / 4 x
// 2.0, 15.147 mm; 402 (364.5 + 48.6) / 6.72 x 2.8, 25.245 mm; 10.098 / 5400 = 0.0019.
TEST(PadFootingsExample, SettlementDifferencesBetweenNeighboursOnEveryAxis) {
    const std::string db = std::string(PVX_TEST_TMPDIR) + "/pads601.pvxdb";
    std::vector<DxfText> want = {{2.7, 0.0, "0.0019 L"}};
    char value[16];
    for (const std::string& line : Expected(db, "601"))  // LOAD X Y TEXT
        if (DxfText t; std::sscanf(line.c_str(), "1 %lf %lf %15s", &t.x, &t.y, value) == 3)
            want.push_back({t.x, t.y, value + std::string(" L")});
    ASSERT_EQ(want.size(), 13u);  // two neighbours on each of the six axes
    const std::vector<DxfText> got = Draw(db, "601 --load 1");
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const DxfText& t) { return t.text.find(" L") < t.text.size(); }), 12);
    for (const DxfText& w : want) {
        std::vector<std::string> near;  // drawn from the top of a 0.5 m square about the middle
        for (const DxfText& t : got)
            if (std::hypot(t.x - w.x, t.y - w.y) < 0.3) near.push_back(t.text);
        EXPECT_EQ(near, std::vector<std::string>{w.text}) << w.x << ", " << w.y;
    }
}
