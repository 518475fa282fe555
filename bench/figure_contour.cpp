// The settlement sheet's contour (figure 600): strip lines with their labels and legend, then the
// shaded map, over 1,000, 10,000, 100,000 and 1,000,000 settlement points (make-sample
// --settle-points). Each run regenerates the contour tool and the map's grid, as after a change
// of load case. The interpolation works on the 24 nearest samples of each grid node (kriging
// beyond 400 points), found through a bucket grid: a node costs about the same at any count, and
// the time grows with the points only through reading and sorting them into the grid.
// BM_CrowdingCount: the crowded-text count of the sheet's DXF (one text per point, millions of
// crowded pairs at 100,000 points) against sorting the same texts by row and left edge, which any
// search for a text's neighbours does first: the ratio stays flat when the count costs in
// proportion to the texts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "host/db/CDBDoc.h"
#include "host/db/DBTables.h"
#include "host/vdraw/CVdrawUtil.h"
#include "host/vdraw/VdLff.h"
#include "module/figures/CFVDSinkFigures.h"
#include "module/model/TextCrowding.h"

namespace {

struct Sample {
    CDBDoc doc;
    std::vector<T_POINT3D> points;  // x, y, -settlement (mm), as the sheet collects them
    std::vector<vd::DxfTextBox> texts;  // the sheet's texts as its DXF writes them
};

Sample& Open(long n) {
    static std::map<long, std::unique_ptr<Sample>> samples;
    auto& s = samples[n];
    if (!s) {
        s = std::make_unique<Sample>();
        if (!pvxbench::OpenSample(s->doc, "figure_contour", "--settle-points " + std::to_string(n))) std::exit(1);
        CClassPCDSink sinks;
        sinks.ConnectToDB(s->doc.GetMDBCtrl()->GetDBPost());
        CArray<UINT, UINT> keys;
        sinks.GetList(keys);
        for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
            T_PCDSINK_D r;
            double v = 0.0;
            if (sinks.Get(keys[i], r) && sinks.GetValue(keys[i], 0, v)) s->points.push_back(T_POINT3D{r.x, r.y, -v * 1000});
        }
    }
    CDBDoc::m_pDBDoc = &s->doc;
    if (s->texts.empty()) {
        CFVDSink fig;
        fig.SetType(EFVDT_SINK_WHOLEVALVE);
        CVdrawUtil d;
        fig.Display(&d);
        fig.DrawFigure();
        s->texts = vd::DxfTextBoxes(d);
    }
    return *s;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_Contour(benchmark::State& state) {
    Sample& s = Open(state.range(0));
    size_t entities = 0;
    for (auto _ : state) {
        CFVDSink fig;
        fig.SetType(EFVDT_SINK_WHOLEVALVE);
        CVdrawUtil d;
        fig.Display(&d);
        fig.m_ContourPoints = s.points;
        fig.SetModify(1);
        fig.DrawContourStripLines();
        fig.DrawNephogram();
        entities = d.GetFigureIds().size();
    }
    state.counters["points"] = static_cast<double>(s.points.size());
    state.counters["entities"] = static_cast<double>(entities);
}

void BM_CrowdingCount(benchmark::State& state) {
    Sample& s = Open(state.range(0));
    double counting = 0.0, sorting = 0.0;
    int crowded = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        crowded = MeasureDxfTextCrowding(s.texts).nCrowded;
        counting += Seconds(t0);
        t0 = std::chrono::steady_clock::now();
        std::vector<vd::DxfTextBox> rows = s.texts;
        std::sort(rows.begin(), rows.end(), [](const vd::DxfTextBox& a, const vd::DxfTextBox& b) {
            const double ra = std::floor(a.y[0] / a.height), rb = std::floor(b.y[0] / b.height);
            return ra != rb ? ra < rb : a.x[0] < b.x[0];
        });
        benchmark::DoNotOptimize(rows.data());
        sorting += Seconds(t0);
    }
    state.counters["texts"] = static_cast<double>(s.texts.size());
    state.counters["crowded"] = crowded;
    state.counters["count_over_sort"] = sorting > 0.0 ? counting / sorting : 0.0;
}

}  // namespace

BENCHMARK(BM_CrowdingCount)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Contour)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
