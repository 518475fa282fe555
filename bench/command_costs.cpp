// What whole pvxhost commands cost against their floor or peer, each pair timed alternately in
// one run (the machine's noise falls on both alike) and reported as the ratio of medians:
//   FigureLinear/511, /512  figure minus info at 100,000 plates over the same at 10,000 (linear:
//                           the ratio of the plate counts, about 10)
//   FigureListVsInfo        figure --list at 100,000 plates over info of the same project (<= 1.1)
//   InfoVsEmpty             info of the sample over an empty program linked against the same
//                           libraries that loads the module (info itself <= 50 ms)
//   RenderGrowth/0, /2      render minus info per added plate from 100,000 to 400,000 plates
//                           over the same from 10,000 to 100,000 (<= 1.2); /0 the plain model,
//                           /2 the displacement contour (--mode 2 --component DZ), 1920x1080;
//                           ratio_least the same of each command's least time
//   FilmFixedCosts          animate 7204 at 100,000 plates, 1920x1080: what the film costs beyond
//                           its frames (the time of a film of 8 frames, minus info and 8 times
//                           the cost a frame adds, from a film of 32), over one render of the
//                           same picture (show 7204 minus info)
// PVX_BENCH_BASE=<build dir with bin/ and lib/> times that build too, alternated with this one:
// base_ratio is ours over its (figure minus info at 100,000 plates, figure --list, info), or its
// own growth ratio (RenderGrowth), or its film's fixed costs (FilmFixedCosts).
// PVX_BENCH_RUNS sets the rounds of each pair (default 9).
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/ProcessTiming.h"

namespace {

std::string ProgramDir() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return ".";
    const std::string p(buf, static_cast<size_t>(n));
    return p.substr(0, p.find_last_of('/'));
}

// The run's folder and the files made in it, removed at exit.
struct TmpFiles {
    std::string dir;
    std::vector<std::string> made;
};
TmpFiles* g_tmp = nullptr;

TmpFiles& Tmp() {
    if (!g_tmp) {
        const char* e = getenv("TMPDIR");
        g_tmp = new TmpFiles{std::string(e && *e ? e : "/tmp") + "/bench_command_costs_" + std::to_string(getpid()), {}};
        if (mkdir(g_tmp->dir.c_str(), 0700) != 0) {
            std::fprintf(stderr, "bench_command_costs: cannot make %s\n", g_tmp->dir.c_str());
            std::exit(1);
        }
        std::atexit([] {
            for (const std::string& f : g_tmp->made) std::remove(f.c_str());
            rmdir(g_tmp->dir.c_str());
            delete g_tmp;
        });
    }
    return *g_tmp;
}
// A file of the run's folder, removed at exit.
std::string TmpFile(const std::string& name) {
    const std::string path = Tmp().dir + "/" + name;
    if (std::find(Tmp().made.begin(), Tmp().made.end(), path) == Tmp().made.end()) Tmp().made.push_back(path);
    return path;
}

// The plates of make-sample --size n: a raft of 4k x 3k plates, k the least with 12 k^2 >= n.
long Plates(long n) {
    long k = static_cast<long>(std::sqrt(n / 12.0));
    while (12 * k * k < n) ++k;
    return 12 * k * k;
}

int Runs() {
    const char* r = getenv("PVX_BENCH_RUNS");
    return r && atoi(r) > 0 ? atoi(r) : 9;
}

// A build of pvxhost: its program and the libraries beside it (bin/ and lib/ of one prefix).
struct Build {
    std::string host, lib;
};

const Build& Ours() {
    static const Build b{ProgramDir() + "/pvxhost", ProgramDir() + "/../lib"};
    return b;
}

// Runs args with the build's libraries first, output discarded; its wall time in ms, or -1 when
// it did not end with 0.
double TimeRun(const std::string& lib, const std::vector<std::string>& args) {
    return pvxbench::TimeProcess(args, {"LD_LIBRARY_PATH=" + lib});
}

double Host(const Build& b, const std::string& db, std::vector<std::string> args) {
    args.insert(args.begin(), {b.host, "--quiet", "--db", db});
    return TimeRun(b.lib, args);
}

// The project of at least `plates` raft plates, made once per run by our make-sample.
const std::string& Project(long plates) {
    static std::map<long, std::string> made;
    auto it = made.find(plates);
    if (it != made.end()) return it->second;
    const std::string path = TmpFile("p" + std::to_string(plates) + ".pvxdb");
    if (Host(Ours(), path, {"make-sample", "--size", std::to_string(plates), "--out", path}) < 0) {
        std::fprintf(stderr, "bench_command_costs: cannot make the project of %ld plates\n", plates);
        std::exit(1);
    }
    return made.emplace(plates, path).first->second;
}

// Times each command once per round, in turn, for the given rounds; their medians in ms. A
// failed command fails the benchmark; least, when given, gets each command's least time.
std::vector<double> Alternate(benchmark::State& state, const std::vector<std::function<double()>>& cmds,
                              std::vector<double>* least = nullptr) {
    std::vector<std::vector<double>> times(cmds.size());
    for (int r = 0; r < Runs(); ++r)
        for (size_t i = 0; i < cmds.size(); ++i) {
            const double ms = cmds[i]();
            if (ms < 0) {
                state.SkipWithError("a command failed");
                return std::vector<double>(cmds.size(), 1);
            }
            times[i].push_back(ms);
        }
    return pvxbench::Medians(times, least);
}

const Build* Base() {
    static const Build* base = [] () -> const Build* {
        const char* d = getenv("PVX_BENCH_BASE");
        if (!d || !*d) return nullptr;
        static Build b{std::string(d) + "/bin/pvxhost", std::string(d) + "/lib"};
        return &b;
    }();
    return base;
}

void FigureLinear(benchmark::State& state) {
    const std::string fig = std::to_string(state.range(0));
    const std::string& small = Project(10000);
    const std::string& large = Project(100000);
    const std::string out = TmpFile("figure.bmp");
    const auto figure = [&](const Build& b, const std::string& db) { return Host(b, db, {"figure", fig, "--out", out}); };
    std::vector<std::function<double()>> cmds = {
        [&] { return Host(Ours(), small, {"info"}); }, [&] { return figure(Ours(), small); },
        [&] { return Host(Ours(), large, {"info"}); }, [&] { return figure(Ours(), large); }};
    if (Base()) {
        cmds.push_back([&] { return Host(*Base(), large, {"info"}); });
        cmds.push_back([&] { return figure(*Base(), large); });
    }
    for (auto _ : state) {
        const std::vector<double> m = Alternate(state, cmds);
        state.counters["fig10k_ms"] = m[1] - m[0];
        state.counters["fig100k_ms"] = m[3] - m[2];
        state.counters["ratio"] = (m[3] - m[2]) / std::max(1e-3, m[1] - m[0]);
        state.counters["linear"] = static_cast<double>(Plates(100000)) / Plates(10000);
        if (Base()) state.counters["base_ratio"] = (m[3] - m[2]) / std::max(1e-3, m[5] - m[4]);
    }
}

void FigureListVsInfo(benchmark::State& state) {
    const std::string& large = Project(100000);
    std::vector<std::function<double()>> cmds = {[&] { return Host(Ours(), large, {"info"}); },
                                                 [&] { return Host(Ours(), large, {"figure", "--list"}); }};
    if (Base()) cmds.push_back([&] { return Host(*Base(), large, {"figure", "--list"}); });
    for (auto _ : state) {
        const std::vector<double> m = Alternate(state, cmds);
        state.counters["info_ms"] = m[0];
        state.counters["list_ms"] = m[1];
        state.counters["ratio"] = m[1] / m[0];
        if (Base()) state.counters["base_ratio"] = m[1] / m[2];
    }
}

void InfoVsEmpty(benchmark::State& state) {
    const std::string sample = TmpFile("sample.pvxdb");
    if (Host(Ours(), sample, {"make-sample", "--out", sample}) < 0) {
        state.SkipWithError("cannot make the sample");
        return;
    }
    const std::string module = Ours().lib + "/libqsn_pvx.so";
    const std::string empty = ProgramDir() + "/empty_peer";
    std::vector<std::function<double()>> cmds = {[&] { return Host(Ours(), sample, {"info"}); },
                                                 [&] { return TimeRun(Ours().lib, {empty, module}); }};
    if (Base()) cmds.push_back([&] { return Host(*Base(), sample, {"info"}); });
    for (auto _ : state) {
        const std::vector<double> m = Alternate(state, cmds);
        state.counters["info_ms"] = m[0];
        state.counters["empty_ms"] = m[1];
        state.counters["ratio"] = m[0] / m[1];
        if (Base()) state.counters["base_ratio"] = m[0] / m[2];
    }
}

void RenderGrowth(benchmark::State& state) {
    const long sizes[] = {10000, 100000, 400000};
    std::vector<std::string> args = {"render", "--size", "1920x1080", "--out", TmpFile("render.bmp")};
    if (state.range(0) == 2) args.insert(args.end(), {"--mode", "2", "--component", "DZ"});
    std::vector<const Build*> builds = {&Ours()};
    if (Base()) builds.push_back(Base());
    std::vector<std::function<double()>> cmds;
    for (const Build* b : builds)
        for (long n : sizes) {
            const std::string& db = Project(n);
            cmds.push_back([b, &db] { return Host(*b, db, {"info"}); });
            cmds.push_back([b, &db, &args] { return Host(*b, db, args); });
        }
    // Per added plate, in us, from 10,000 to 100,000 and from 100,000 to 400,000 plates, of the
    // build whose times start at m[6 * b].
    const auto perPlate = [](const std::vector<double>& m, size_t b) {
        const double* t = &m[6 * b];
        const double r10 = t[1] - t[0], r100 = t[3] - t[2], r400 = t[5] - t[4];
        return std::pair(1000 * (r100 - r10) / static_cast<double>(Plates(100000) - Plates(10000)),
                         1000 * (r400 - r100) / static_cast<double>(Plates(400000) - Plates(100000)));
    };
    for (auto _ : state) {
        std::vector<double> least;
        const std::vector<double> m = Alternate(state, cmds, &least);
        const auto [low, high] = perPlate(m, 0);
        state.counters["us_per_plate_10k_100k"] = low;
        state.counters["us_per_plate_100k_400k"] = high;
        state.counters["ratio"] = high / low;
        const auto [leastLow, leastHigh] = perPlate(least, 0);
        state.counters["ratio_least"] = leastHigh / leastLow;
        if (Base()) {
            const auto [baseLow, baseHigh] = perPlate(m, 1);
            state.counters["base_us_per_plate_10k_100k"] = baseLow;
            state.counters["base_us_per_plate_100k_400k"] = baseHigh;
            state.counters["base_ratio"] = baseHigh / baseLow;
        }
    }
}

void FilmFixedCosts(benchmark::State& state) {
    const std::string& db = Project(100000);
    const std::string picture = TmpFile("show.bmp");
    // --frames 3 and 15 of a half cycle: films of 8 and 32 frames.
    const int halves[2] = {3, 15};
    const std::string films[2] = {TmpFile("film8.avi"), TmpFile("film32.avi")};
    const auto film = [&](const Build& b, int k) {
        return Host(b, db, {"animate", "7204", "--size", "1920x1080", "--frames", std::to_string(halves[k]), "--out",
                            films[k]});
    };
    std::vector<const Build*> builds = {&Ours()};
    if (Base()) builds.push_back(Base());
    std::vector<std::function<double()>> cmds;
    for (const Build* b : builds) {
        cmds.push_back([b, &db] { return Host(*b, db, {"info"}); });
        cmds.push_back([b, &db, &picture] {
            return Host(*b, db, {"show", "7204", "--size", "1920x1080", "--out", picture});
        });
        cmds.push_back([b, &film] { return film(*b, 0); });
        cmds.push_back([b, &film] { return film(*b, 1); });
    }
    // The film's fixed costs and a frame's, in ms, of the build whose times start at m[4 * b].
    const auto costs = [](const std::vector<double>& m, size_t b) {
        const double* t = &m[4 * b];
        const double frame = (t[3] - t[2]) / 24;
        return std::pair(t[2] - t[0] - 8 * frame, frame);
    };
    for (auto _ : state) {
        const std::vector<double> m = Alternate(state, cmds);
        const auto [fixed, frame] = costs(m, 0);
        state.counters["fixed_ms"] = fixed;
        state.counters["frame_ms"] = frame;
        state.counters["render_ms"] = m[1] - m[0];
        state.counters["ratio"] = fixed / std::max(1e-3, m[1] - m[0]);
        if (Base()) {
            const auto [baseFixed, baseFrame] = costs(m, 1);
            state.counters["base_fixed_ms"] = baseFixed;
            state.counters["base_frame_ms"] = baseFrame;
            state.counters["base_ratio"] = fixed / std::max(1e-3, baseFixed);
        }
    }
}

BENCHMARK(FigureLinear)->Arg(511)->Arg(512)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FigureListVsInfo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(InfoVsEmpty)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderGrowth)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FilmFixedCosts)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
