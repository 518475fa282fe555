// Pile bearing figure 302 on a raft of 1,000, 10,000 and 100,000 piles (pvxhost make-sample
// --piles N), drawn and exported to DXF, against the same texts written straight into a
// CVdrawUtil and exported. The ratio figure / direct is what the figure adds to the drawing
// itself: the pile walk, the check records read and decoded, the governing groups, the envelope
// of the raft's pile sections, the text blocks (target at most 2).
// BM_PlaceAtOnePoint: the blocks' placement (one CFVDTextRoom, a block of two lines and the eight
// offsets of the pile sheets) with every pile at one point, against BM_PlaceOnGrid, the same
// blocks on a 2.4 m grid: us_per_block of the two stays within a small factor and flat from
// 1,000 to 10,000 blocks (placing grew with the square of the blocks at one point).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "host/db/CDBDoc.h"
#include "host/vdraw/CVdrawUtil.h"
#include "module/figures/CFVDPileCheckFigures.h"
#include "module/figures/FigureTextRoom.h"

namespace {

struct Setup {
    CDBDoc doc;
};

Setup* GetSetup(long n) {
    static pvxbench::OnePerSize<Setup> cache;
    return cache.Get(n, [](long n) {
        auto s = std::make_unique<Setup>();
        if (!pvxbench::OpenSample(s->doc, "pile_figure", "--piles " + std::to_string(n))) std::exit(1);
        return s;
    });
}

std::string TmpFile(long n, const char* what) {
    return "/tmp/bench_pile_figure_" + std::to_string(getpid()) + "_" + std::to_string(n) + what + ".dxf";
}

// Draws figure 302 with the most unfavourable entry into d.
void DrawFigure(CVdrawUtil& d) {
    CFVDPileCheck_CZL fig;
    fig.SetType(EFVDT_Pile_CHECK_CZL);
    fig.Prepare(FALSE);
    fig.Display(&d);
    fig.SetNotesFlag(TRUE);
    fig.SetLoadCase(0);
    fig.DrawFigure();
}

// The texts of a drawn figure, to be written again straight into a drawing.
struct Item {
    int layer;
    T_POINT2D at;
    CString str;
    double angle;
    int ver, hor;
    COLORREF colour;
    BOOL hasColour;
};

std::vector<Item> Items() {
    CVdrawUtil d;
    DrawFigure(d);
    std::vector<Item> out;
    for (long id : d.GetFigureIds()) {
        const CvdFigure* f = d.GetFigure(id);
        if (f->GetKind() != VdKindText) continue;
        out.push_back({f->GetLayer(), f->m_points[0], f->m_text, f->m_angle, f->m_verJust, f->m_horJust, f->m_colour,
                       f->m_hasColour});
    }
    return out;
}

void BM_Figure(benchmark::State& state) {
    const long n = state.range(0);
    GetSetup(n);
    const std::string path = TmpFile(n, "");
    size_t count = 0;
    for (auto _ : state) {
        CVdrawUtil d;
        DrawFigure(d);
        count = d.GetFigureIds().size();
        if (!d.ExportToDwg(100, path.c_str())) state.SkipWithError("export failed");
    }
    state.counters["entities"] = static_cast<double>(count);
    state.counters["us_per_pile"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
    std::remove(path.c_str());
}

void BM_Direct(benchmark::State& state) {
    const long n = state.range(0);
    GetSetup(n);
    const std::vector<Item> items = Items();
    const std::string path = TmpFile(n, "_direct");
    for (auto _ : state) {
        CVdrawUtil d;
        pvxbench::PrepareDirectDrawing(d, {50});
        d.SetCurrentLayer(50);
        for (const Item& it : items) {
            const long id = d.DrawText(it.str, it.at.x, it.at.y, it.ver, it.hor, 0.0, it.angle);
            if (it.hasColour) d.SetFigureColor(id, it.colour, 0);
        }
        if (!d.ExportToDwg(100, path.c_str())) state.SkipWithError("export failed");
    }
    state.counters["entities"] = static_cast<double>(items.size());
    std::remove(path.c_str());
}

// n two-line blocks placed as the pile sheets place them; pitch 0: all at one point.
void PlaceBlocks(benchmark::State& state, double pitch) {
    const long n = state.range(0);
    const long columns = std::max(1L, static_cast<long>(std::sqrt(static_cast<double>(n))));
    std::vector<T_POINT2D> offsets;
    const double step = 2.0 * 0.35 + 0.5 * 0.35;  // two lines of the sheets' 0.35 m and half a line
    for (int k = 1; k <= 4; ++k) offsets.insert(offsets.end(), {T_POINT2D(0.0, k * step), T_POINT2D(0.0, -k * step)});
    long long looked = 0;
    for (auto _ : state) {
        CVdrawUtil d;
        CFVDTextRoom room;
        room.MeasureAsDxf();
        for (long i = 0; i < n; ++i) {
            const double x = pitch * static_cast<double>(i % columns), y = pitch * static_cast<double>(i / columns);
            CArray<long> ids;
            ids.Add(d.DrawText("0.87 (3)", x, y + 0.35, VdTextVerBottom, VdTextHorLeft, 0.35, 0.0));
            ids.Add(d.DrawText("1234.5/1418.0", x, y, VdTextVerBottom, VdTextHorLeft, 0.35, 0.0));
            room.Place(d, ids, offsets);
        }
        looked = room.Looked();
    }
    state.counters["looked_per_block"] = static_cast<double>(looked) / static_cast<double>(n);
    state.counters["us_per_block"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                                    benchmark::Counter::kInvert);
}

void BM_PlaceAtOnePoint(benchmark::State& state) { PlaceBlocks(state, 0.0); }
void BM_PlaceOnGrid(benchmark::State& state) { PlaceBlocks(state, 2.4); }

}  // namespace

BENCHMARK(BM_PlaceOnGrid)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceAtOnePoint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Figure and direct drawing of one size after the other: one project made per size.
BENCHMARK(BM_Figure)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Direct)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Figure)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Direct)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Figure)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Direct)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
