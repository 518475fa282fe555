// docs/examples/pad_footings.py drawn as its user draws it: sheets 130 (punching) and 131 (shear)
// write every part of every footing, joined steps or not, as the script works each ratio out
// from the guide's closed forms (--expect), each in its own footing (the centre nearest the text).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "../FigureTestSupport.h"
#include "../ModuleTestSupport.h"

namespace {

// Footing 401 + 3 r + c stands at (5.4 c, 6.0 r); a text further than 2.5 m from every centre is
// no footing's.
UINT FootingAt(double x, double y) {
    const int c = static_cast<int>(std::lround(x / 5.4)), r = static_cast<int>(std::lround(y / 6.0));
    if (c < 0 || c > 2 || r < 0 || r > 2 || std::hypot(x - 5.4 * c, y - 6.0 * r) > 2.5) return 0;
    return static_cast<UINT>(401 + 3 * r + c);
}

}  // namespace

TEST(PadFootingsExample, PunchingAndShearSheetsWriteEveryPart) {
    const std::string db = std::string(PVX_TEST_TMPDIR) + "/pads.pvxdb", dxf = std::string(PVX_TEST_TMPDIR) + "/pads.dxf";
    // footing -> its parts' texts, by "sheet load"
    std::map<std::string, std::map<UINT, std::vector<std::string>>> expected;
    for (const std::string& line : moduletest::PadFootingsExample(db)) {
        std::istringstream in(line);
        std::string sheet, load, text;
        UINT footing = 0;
        int part = 0;
        if (in >> sheet >> load >> footing >> part >> text && (sheet == "130" || sheet == "131"))
            expected[sheet + " " + load][footing].push_back(text);
    }
    ASSERT_EQ(expected.size(), 6u) << "the script wrote no project";
    struct Part {
        UINT footing;
        size_t part;
        const char* text;
    };
    // By hand, footing 402 (joined; 408 its twin, not joined) under group 101: N = 1.3 x 364.5 +
    // 1.5 x 97.2 = 619.65 kN over 2.8 x 2.4 m, pj = 92.21 kPa. Part 1, the bottom step: h0 0.4,
    // at 1.6, ab = 2.4; punching 0.7 x 1270 x 2.0 x 0.4 / (pj (2.8^2 - 2.4^2) / 4) = 711.2 / 47.95,
    // shear 0.7 x 1270 x 2.8 x 0.4 / (pj 2.8 x 1.2 / 2) = 995.68 / 154.91. Part 0, the top step:
    // h0 0.35, at 0.5 (the column), ab 1.2: 0.7 x 1270 x 0.85 x 0.35 / (pj (2.8^2 - 1.2^2) / 4).
    const struct Row {
        const char* sheet;
        const char* load;
        std::vector<Part> hand;
    } rows[] = {
        {"130", "101", {{402, 0, "1.79"}, {402, 1, "14.83"}, {408, 1, "14.83"}}},
        {"131", "101", {{402, 1, "6.43"}, {408, 1, "6.43"}}},
        {"130", "0", {{402, 1, "14.83(2)"}}},  // group 101, number 2, has the larger load
        {"131", "0", {}},
        {"130", "102", {}},
        {"131", "102", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.sheet) + " --load " + r.load);
        const moduletest::HostRun run = moduletest::RunHost(
            "--quiet --db " + db + " figure " + r.sheet + " --load " + r.load + " --out " + dxf, "pads_figure");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::map<UINT, std::vector<std::string>> got;
        for (const moduletest::DxfText& t : moduletest::ReadDxfTexts(dxf))
            if (const UINT footing = FootingAt(t.x, t.y); footing && t.text.find(':') != std::string::npos)
                got[footing].push_back(t.text.substr(t.text.rfind(':') + 1));
        const auto& want = expected[std::string(r.sheet) + " " + r.load];
        EXPECT_EQ(got.size(), 9u);
        for (const auto& [footing, texts] : want) EXPECT_EQ(got[footing], texts) << "footing " << footing;
        for (const Part& p : r.hand) {
            ASSERT_GT(got[p.footing].size(), p.part) << "footing " << p.footing;
            EXPECT_EQ(got[p.footing][p.part], p.text) << "footing " << p.footing << ", part " << p.part;
        }
    }
}
