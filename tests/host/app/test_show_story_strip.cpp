// pvxhost show on the story shear page (7501) and the slab strip page (7402): the numbers of the
// story shear display against the project's records read with SQLite, and strips added, saved,
// reopened and deleted through the page.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/BmpFile.h"
#include "tests/host/app/HostRun.h"

namespace {

// Runs a query on a project file and returns its rows as text columns.
std::vector<std::vector<std::string>> Query(const std::string& path, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            row.push_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Rows of (key, value) of a query, the values as SQLite holds them (no text round trip).
std::map<unsigned, double> QueryValues(const std::string& path, const std::string& sql) {
    std::map<unsigned, double> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            out[static_cast<unsigned>(sqlite3_column_int64(st, 0))] = sqlite3_column_double(st, 1);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// "max 0.05000 (0.050000000000000003) at member 262": the value in brackets and the key (story
// shears are kept by member key).
struct Extreme {
    double value = 0.0;
    unsigned key = 0;
    bool found = false;
};
Extreme ParseExtreme(const std::string& out, const char* which) {
    Extreme e;
    for (const std::string& line : hostrun::Lines(out)) {
        if (line.rfind(std::string(which) + " ", 0) != 0) continue;
        const size_t open = line.find('('), at = line.find(" at member ");
        if (open == std::string::npos || at == std::string::npos) continue;
        e.value = std::strtod(line.c_str() + open + 1, nullptr);
        e.key = static_cast<unsigned>(std::strtoul(line.c_str() + at + 11, nullptr, 10));
        e.found = true;
    }
    return e;
}

std::string Copy(const std::string& name) {
    const std::string path = hostrun::kTmp + "/" + name + "_" + hostrun::kPid + ".pvxdb";
    std::ifstream in(hostrun::SamplePath(), std::ios::binary);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return path;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PvxHostStoryShearTest, ExtremesAreTheRecordsOfTheProject) {
    const std::string& db = hostrun::SamplePath();
    const auto lc = Query(db, "SELECT key FROM PSTLD WHERE name = 'WX'");
    ASSERT_EQ(lc.size(), 1u);
    struct Row {
        const char* label;
        const char* set;
        const char* column;
    } const rows[] = {
        {"forces along X", "--set output=0 --set angle=0", "force0"},
        {"ratios along X", "--set output=1 --set angle=0", "ratio0"},
        {"forces at 45 degrees", "--set output=0 --set angle=45", "force45"},
        {"ratios along Y", "--set output=1 --set angle=90", "ratio90"},
    };
    const std::string pic = hostrun::kTmp + "/show_story_" + hostrun::kPid + ".bmp";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const hostrun::RunResult run = hostrun::RunHost(std::string("show 7501 --load WX ") + r.set + " --set values=1 --out '" + pic + "'",
                                      "story");
        ASSERT_EQ(run.code, 0) << run.err;
        // The records of the case, read with SQLite: every member's value by key.
        std::map<unsigned, double> values = QueryValues(
            db, std::string("SELECT id & 4294967295, ") + r.column + " FROM SSFR WHERE (id >> 32) = " + lc[0][0]);
        ASSERT_FALSE(values.empty());
        double hi = values.begin()->second, lo = hi;
        for (const auto& kv : values) {
            hi = std::max(hi, kv.second);
            lo = std::min(lo, kv.second);
        }
        const Extreme mx = ParseExtreme(run.out, "max"), mn = ParseExtreme(run.out, "min");
        ASSERT_TRUE(mx.found && mn.found) << run.out;
        EXPECT_EQ(mx.value, hi);
        EXPECT_EQ(mn.value, lo);
        ASSERT_TRUE(values.count(mx.key)) << mx.key;
        EXPECT_EQ(values[mx.key], hi);
        ASSERT_TRUE(values.count(mn.key)) << mn.key;
        EXPECT_EQ(values[mn.key], lo);
    }
    std::remove(pic.c_str());
}

// The render of display mode 5 draws what the page draws: the same extremes at the same members.
TEST(PvxHostStoryShearTest, RenderOfMode5DrawsWhatThePageDraws) {
    const std::string pic = hostrun::kTmp + "/render_story_" + hostrun::kPid + ".bmp";
    const hostrun::RunResult a = hostrun::RunHost("show 7501 --load WX --set output=1 --set angle=45 --out '" + pic + "'", "storyshow");
    ASSERT_EQ(a.code, 0) << a.err;
    const hostrun::RunResult b = hostrun::RunHost("render --mode story-shear-ratio --load WX --component RATIO --option angle=45 --out '" +
                                    pic + "'",
                                "storyrender");
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(b.err.find("not built"), std::string::npos) << b.err;
    const Extreme sa = ParseExtreme(a.out, "max"), ra = ParseExtreme(b.out, "max");
    const Extreme sb = ParseExtreme(a.out, "min"), rb = ParseExtreme(b.out, "min");
    ASSERT_TRUE(sa.found && ra.found && sb.found && rb.found) << a.out << b.out;
    EXPECT_EQ(sa.value, ra.value);
    EXPECT_EQ(sa.key, ra.key);
    EXPECT_EQ(sb.value, rb.value);
    EXPECT_EQ(sb.key, rb.key);
    std::remove(pic.c_str());
}

// Strips of the project, name -> (y1, y2).
std::map<std::string, std::pair<double, double>> Strips(const std::string& db) {
    std::map<std::string, std::pair<double, double>> out;
    for (const auto& row : Query(db, "SELECT name, y1, y2 FROM CTLN WHERE kind = 1"))
        out[row[0]] = {std::strtod(row[1].c_str(), nullptr), std::strtod(row[2].c_str(), nullptr)};
    return out;
}

TEST(PvxHostSlabStripTest, StripsAddedSavedReopenedAndDeleted) {
    const std::string db = Copy("strips");
    const std::string pic = hostrun::kTmp + "/show_strip_" + hostrun::kPid + ".bmp";
    const std::string common = " --db '" + db + "' --out '" + pic + "'";
    const auto before = Strips(db);
    ASSERT_EQ(before.size(), 1u);  // the sample's Strip-1

    // Without --save the file is not written.
    const std::string bytes = FileBytes(db);
    hostrun::RunResult r = hostrun::RunHost("show 7402 --set name=RT --set point1=3,-2 --set point2=3,20 --set add=1" + common, "strip1");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(FileBytes(db), bytes);

    // Added and saved: the line across the raft's edges at y = 0 and 18 is three strips.
    r = hostrun::RunHost("show 7402 --set name=RT --set width=1.5 --set point1=3,-2 --set point2=3,20 --set add=1 --save" + common,
                "strip2");
    ASSERT_EQ(r.code, 0) << r.err;
    auto now = Strips(db);
    ASSERT_EQ(now.size(), 4u);
    EXPECT_EQ(now["RT-1"], std::make_pair(-2.0, 0.0));
    EXPECT_EQ(now["RT-2"], std::make_pair(0.0, 18.0));
    EXPECT_EQ(now["RT-3"], std::make_pair(18.0, 20.0));
    const auto widths = Query(db, "SELECT width FROM CTLN WHERE name = 'RT-2'");
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_EQ(std::strtod(widths[0][0].c_str(), nullptr), 1.5);

    // Reopened, the page lists them; one is deleted and saved.
    r = hostrun::RunHost("show 7402 --db '" + db + "' --list-controls", "strip3");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"RT-2\""), std::string::npos) << r.out;
    r = hostrun::RunHost("show 7402 --set strips=RT-2 --set delete=1 --save" + common, "strip4");
    ASSERT_EQ(r.code, 0) << r.err;
    now = Strips(db);
    EXPECT_EQ(now.size(), 3u);
    EXPECT_EQ(now.count("RT-2"), 0u);
    EXPECT_EQ(now.count("RT-1"), 1u);
    EXPECT_EQ(now.count("Strip-1"), 1u);
    std::remove(pic.c_str());
    std::remove(db.c_str());
}

// The sample's strip (x = 2..4 m across the raft) under DL, shown in plan on a 1024 x 768 picture:
// the legend panel takes the right-hand 180 pixels and the model is fitted into the 844 left
// beside it, at 0.9 of that area, so 5 % of it (42 px) stays free on either side of the model's
// plan box. Nothing is cut at the left edge: no pixel lit left of 40, the strip's red band (its
// largest moment) drawn inside the area. The strips are no elements: the extremes name none.
TEST(PvxHostSlabStripTest, PictureIsFittedBesideTheLegendAndNamesNoKey) {
    const std::string db = Copy("strip_fit");
    const std::string pic = hostrun::kTmp + "/show_stripfit_" + hostrun::kPid + ".bmp";
    const hostrun::RunResult r = hostrun::RunHost("show 7402 --load DL --view plan --db '" + db + "' --out '" + pic + "'", "stripfit");
    ASSERT_EQ(r.code, 0) << r.err;
    int lines = 0;
    for (const std::string& line : hostrun::Lines(r.out)) {
        if (line.rfind("max ", 0) != 0 && line.rfind("min ", 0) != 0) continue;
        ++lines;
        EXPECT_EQ(line.find(" at "), std::string::npos) << line;
    }
    EXPECT_EQ(lines, 2) << r.out;

    std::vector<COLORREF> px;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadBmp(pic.c_str(), px, w, h));
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 768);
    constexpr int kArea = 1024 - 180, kFree = 40;
    int litLeft = 0, red = 0, redLeft = kArea, redRight = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < kArea; ++x) {
            const COLORREF c = px[static_cast<size_t>(y) * w + x];
            // The view-point triad sits in the lower-left corner (80 pixels square).
            if (x < kFree && y < h - 80 && c != RGB(0, 0, 0)) ++litLeft;
            if (GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80) {
                ++red;
                redLeft = std::min(redLeft, x);
                redRight = std::max(redRight, x);
            }
        }
    EXPECT_EQ(litLeft, 0) << "the model reaches the picture's left edge";
    ASSERT_GT(red, 0) << "the strip's diagram";
    EXPECT_GE(redLeft, kFree);
    EXPECT_LT(redRight, kArea - kFree);
    std::remove(pic.c_str());
    std::remove(db.c_str());
}

TEST(PvxHostSlabStripTest, NamesThePageRefuses) {
    const std::string db = Copy("strip_names");
    const std::string pic = hostrun::kTmp + "/show_stripname_" + hostrun::kPid + ".bmp";
    struct Row {
        const char* label;
        const char* name;
        const char* message;
    } const rows[] = {
        {"empty", "--set name=", "请输入板带名称。"},
        {"used, another letter case", "--set name=STRIP-1", "已有同名板带"},
        {"not UTF-8 (a Latin-1 terminal's)", "--set name=S\xff", "column name, key 3: text is not valid UTF-8 at byte 2 (0xFF)"},
    };
    const std::string bytes = FileBytes(db);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const hostrun::RunResult r = hostrun::RunHost(std::string("show 7402 ") + row.name +
                                        " --set point1=1,1 --set point2=5,1 --set add=1 --save --db '" + db +
                                        "' --out '" + pic + "'",
                                    "stripname");
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
        EXPECT_EQ(FileBytes(db), bytes) << "nothing written";
    }
    std::remove(db.c_str());
}

}  // namespace

// A save refused after the picture was written says both: the picture is there, the project is
// as it was. (A trigger of the project's own refuses every new line; the loader reads past it.)
TEST(PvxHostSlabStripTest, ARefusedSaveSaysThePictureWasWritten) {
    const std::string db = Copy("strip_refused");
    const std::string pic = hostrun::kTmp + "/show_strip_refused_" + hostrun::kPid + ".bmp";
    std::remove(pic.c_str());
    sqlite3* w = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &w), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(w, "CREATE TRIGGER no_lines BEFORE INSERT ON CTLN BEGIN SELECT RAISE(ABORT, 'lines are frozen'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(w);
    const std::string bytes = FileBytes(db);
    const hostrun::RunResult r = hostrun::RunHost("show 7402 --set name=RT --set point1=3,4 --set point2=9,4 --set add=1 --save --db '" + db +
                                    "' --out '" + pic + "'",
                                "strip_refused");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("lines are frozen; nothing was saved; the picture \"" + pic + "\" was written"), std::string::npos)
        << r.err;
    EXPECT_FALSE(FileBytes(pic).empty());
    EXPECT_EQ(FileBytes(db), bytes);
    std::remove(pic.c_str());
}

// Each kind of value a save writes, then the project opened again: what the opening would refuse
// is refused first (status 1, the value named, the file as it was); the rest is saved, opens,
// and holds what was saved.
TEST(PvxHostSlabStripTest, EverySaveOpensAgain) {
    // Page 7201's archive: 16 zero words and an empty text (documented layout), then the title.
    const std::string page = "INSERT OR REPLACE INTO PAGESET (key, seq, title, archive) VALUES (7201, -1, 't', "
                             "hex(zeroblob(20)) || '00' || hex(zeroblob(44)) || ";
    const std::string strip = " --set point1=3,4 --set point2=9,4 --set add=1";
    const auto at = [](const char* seq) { return std::string("UPDATE CTLN SET seq = ") + seq + " WHERE kind = 1"; };
    std::string name63;  // 21 characters of 3 bytes: the most a name holds
    for (int i = 0; i < 21; ++i) name63 += "板";
    struct Row {
        const char* label;
        std::string sql, args;
        const char* says;  // words of the refusal; none: saved
        std::string query, holds;
        std::string again;  // a later command that draws what the save drew
    } const rows[] = {
        {"a title not UTF-8", page + "'0253FF')", "show 7201 --set values=1",
         "column title, key 7201: text is not valid UTF-8 at byte 2", "", ""},
        // 254 characters U+4E2D as UTF-16 (FF, FFFE, length FE) take 762 bytes as UTF-8.
        {"a wide title of 254 characters", page + "'FFFEFFFE' || replace(hex(zeroblob(254)), '00', '2D4E'))",
         "show 7201 --set values=1", "column archive, key 7201:", "", ""},
        {"a strip after seq 2147483647", at("2147483647"), "show 7402 --set name=RT" + strip,
         "column seq, key 3: a new row's position 2147483648", "", ""},
        {"a strip after seq 2147483646", at("2147483646"), "show 7402 --set name=RT" + strip, nullptr,
         "SELECT seq FROM CTLN WHERE name = 'RT'", "2147483647"},
        {"a strip at seq -7 deleted", at("-7"), "show 7402 --set strips=0 --set delete=1", nullptr,
         "SELECT count(*) FROM CTLN WHERE kind = 1", "0"},
        {"a strip at seq -2147483648 renamed", at("-2147483648"), "show 7402 --set strips=0 --set name=R2 --set edit=1", nullptr,
         "SELECT seq, name FROM CTLN WHERE kind = 1", "-2147483648 R2"},
        {"a name of 63 bytes", "", "show 7402 --set name=" + name63 + strip, nullptr,
         "SELECT count(*) FROM CTLN WHERE name = '" + name63 + "'", "1"},
        {"a name holding ESC", "", "show 7402 --set 'name=a\x1b[2Jb'" + strip,
         "column name, key 3: the name \"a\\x1b[2Jb\" holds a control character at byte 2", "", ""},
        {"a name holding a C1 control", "", "show 7402 --set 'name=a\xc2\x9b" "2J'" + strip, "holds a control character", "", ""},
        // Each box a page keeps is drawn by the next show (its words from digit 75: contour,
        // deformed, values, legend, animation, undeformed).
        {"the values of the contour page", "", "show 7204 --set values=1", nullptr,
         "SELECT substr(archive, 83, 8) FROM PAGESET WHERE key = 7204", "01000000", "show 7204"},
        {"the undeformed box of the shape page", "", "show 7201 --set undeformed=0", nullptr,
         "SELECT substr(archive, 107, 8) FROM PAGESET WHERE key = 7201", "00000000", "show 7201"},
        // Words 11 and 12 (hexadecimal digits 83 to 98 past the empty text): the values and legend boxes.
        {"settings of a page at seq -1", page + "'00')", "show 7201 --set values=1 --set legend=0", nullptr,
         "SELECT seq, substr(archive, 83, 16) FROM PAGESET WHERE key = 7201", "-1 0100000000000000"},
        // The first text of the sheet, dragged 1 unit in x: member 525's first x offset 1.0 (IEEE 3FF0000000000000).
        {"a text moved", "", "figure 132 --move 0=1,0", nullptr, "SELECT hex(substr(text_x, 1, 8)) FROM MEMB WHERE key = 525",
         "000000000000F03F"},
        {"a wide title of 2 characters, written back as UTF-8", page + "'FFFEFF022D4E2D4E')", "show 7201", nullptr,
         "SELECT title FROM PAGESET WHERE key = 7201", "中中"},
    };
    const std::string pic = hostrun::kTmp + "/show_every_save_" + hostrun::kPid + ".bmp";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::string db = Copy("every_save");
        sqlite3* w = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &w), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(w, row.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(w);
        sqlite3_close(w);
        const std::string bytes = FileBytes(db);
        const hostrun::RunResult r = hostrun::RunHost(row.args + " --save --db '" + db + "' --out '" + pic + "'", "every_save");
        EXPECT_EQ(r.code, row.says ? 1 : 0) << r.err;
        if (row.says) {
            EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
            EXPECT_EQ(FileBytes(db), bytes) << "nothing written";
        }
        std::string held;
        for (const auto& line : Query(db, row.query.empty() ? "SELECT 1 WHERE 0" : row.query))
            for (const std::string& v : line) held += (held.empty() ? "" : " ") + v;
        EXPECT_EQ(held, row.holds);
        const hostrun::RunResult again = hostrun::RunHost("info --db '" + db + "'", "every_save_info");
        EXPECT_EQ(again.code, 0) << again.err;
        if (!row.again.empty()) {
            const std::string next = hostrun::kTmp + "/show_every_save_next_" + hostrun::kPid + ".bmp";
            const hostrun::RunResult drawn = hostrun::RunHost(row.again + " --db '" + db + "' --out '" + next + "'", "every_save_next");
            EXPECT_EQ(drawn.code, 0) << drawn.err;
            EXPECT_TRUE(FileBytes(next) == FileBytes(pic)) << "the next show draws what was saved";
            std::remove(next.c_str());
        }
    }
    std::remove(pic.c_str());
}
