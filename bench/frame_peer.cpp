// The displacement contour frame (display mode 2, DZ of the dead load, as `pvxhost render --mode 2`
// draws it) of the 100,000-plate sample at 1920x1080, against a VTK pipeline on the same field
// in the same program: the same plates and nodal values through vtkBandedPolyDataContourFilter
// (as many bands as the legend), every plate's outline, drawn offscreen without multisampling
// (our raster is not anti-aliased either). Two pairs, warm against warm and first against first:
//
// BM_Mode2Frame: the engine's data made from the project (the displacements of the load read),
// then one render into the control's 1920x1080 memory image: what a frame costs once the project
// is open and shown. BM_VtkBandedFrame: the filter run again (marked modified), the window
// rendered again, in a window that has rendered before, and its picture read back into memory
// once (vtkWindowToImageFilter without rendering again), as ours ends in a memory image.
// BM_Mode2FirstFrame: the first frame after the project file is opened: the result model made on
// it, the view fitted, the engine's data and the render. BM_VtkBandedFirstFrame: the filter's
// update, the first render of a new offscreen render window of the same size (window, context
// and shaders made inside the timing) and its read-back.
// Ratios timed in one run, each pair alternated round by round (PVX_BENCH_RUNS rounds, default
// 5) and reported as the ratio of medians: BM_FirstFrameRatio, ours (`pvxhost render --mode 2
// --component DZ` minus `pvxhost info` of the same project, 1920x1080) over VTK's first frame,
// each in a fresh process (this program run again for VTK's side, the field handed over in a
// file; PVX_BENCH_BASE=<build dir with bin/> times that build's pvxhost too: base_ratio;
// ratio_least the same of each command's least time);
// BM_WarmFrameRatio, our warm frame over VTK's warm frame.
// The VTK timings exist only when the build found VTK (libvtk9-dev: scripts/bench.sh installs
// it) and an X display is there (xvfb-run); VTK is never part of the module or pvxhost.
// Both sides take as many threads: LP_NUM_THREADS, which Mesa's software renderer and our face
// cutting read, is set at start to the processors the program may run on when it is not set.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/ProcessTiming.h"

#ifdef PVX_HAVE_VTK
#include <vtkActor.h>
#include <vtkBandedPolyDataContourFilter.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkWindowToImageFilter.h>
#endif

namespace {

using pvxbench::Median;
using pvxbench::TimeProcess;

constexpr long kPlates = 100000;

// LP_NUM_THREADS for both sides, set before either reads it.
[[maybe_unused]] const bool g_bThreads = [] {
    cpu_set_t set;
    const int n = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
    setenv("LP_NUM_THREADS", std::to_string(n > 0 ? n : 1).c_str(), 0);
    return true;
}();

// The field both sides draw: the plates (three or four nodes) of the model with DZ at their nodes.
struct Field {
    std::vector<double> xyz;          // per point
    std::vector<double> dz;           // per point
    std::vector<std::vector<int>> cells;
    double lo = 0, hi = 0;
    int bands = 12;
};

struct Setup : pvxbench::Project {
    Field field;
};

Field ReadField(CDataBase& db, const CContourEngine* scale) {
    Field f;
    std::unordered_map<UINT, int> point;
    const auto& elems = db.Table<DBT_PELEM>();
    const auto& nodes = db.Table<DBT_PNODE>();
    const auto& disp = db.Table<DBT_DISP>();
    bool first = true;
    for (size_t i = 0; i < elems.Keys().size(); ++i) {
        const T_PELEM_D& e = elems.Records()[i];
        if (e.kind != PELEM_KIND_PLATE || e.nNode < 3 || e.nNode > 4) continue;
        std::vector<int> cell;
        for (int k = 0; k < e.nNode; ++k) {
            auto [it, added] = point.emplace(e.node[k], static_cast<int>(f.dz.size()));
            if (added) {
                const T_PNODE_D* n = nodes.Find(e.node[k]);
                const T_DISP_D* d = disp.Find(1, e.node[k]);
                f.xyz.insert(f.xyz.end(), {n ? n->x : 0, n ? n->y : 0, n ? n->z : 0});
                const double v = d ? d->DZ : 0.0;
                f.dz.push_back(v);
                if (first || v < f.lo) f.lo = v;
                if (first || v > f.hi) f.hi = v;
                first = false;
            }
            cell.push_back(it->second);
        }
        f.cells.push_back(std::move(cell));
    }
    if (scale) f.bands = scale->m_nNumColor;
    return f;
}

Setup* GetSetup() {
    static pvxbench::OnePerSize<Setup> cache;
    return cache.Get(kPlates, [](long n) {
        auto s = std::make_unique<Setup>();
        // pvxhost's mode 2 default: on the undeformed shape.
        if (!pvxbench::OpenDispContour(*s, "frame_peer", n, 0)) return std::unique_ptr<Setup>();
        I_PVXModel& m = s->Model();
        s->field = ReadField(*s->doc.GetMDBCtrl()->GetDBPost(), m.m_pDeformEngine->m_pContourEngine);
        return s;
    });
}

void BM_Mode2Frame(benchmark::State& state) {
    Setup* s = GetSetup();
    if (!s) return state.SkipWithError("the sample project could not be made");
    I_PVXModel& m = s->Model();
    for (auto _ : state) {
        pvxbench::StartDispContour(m, 0);
        if (!m.m_pDeformEngine->InitEngine()) return state.SkipWithError("no displacement data");
        m.PVXRender();
        benchmark::DoNotOptimize(s->Ctrl()->IsImageValid());
    }
    state.counters["plates"] = static_cast<double>(s->field.cells.size());
}
BENCHMARK(BM_Mode2Frame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The sample's project file, made once for the first-frame timings and removed at exit.
struct ProjectFile {
    std::string path;
    ProjectFile() {
        const char* t = getenv("TMPDIR");
        path = std::string(t && *t ? t : "/tmp") + "/bench_frame_peer_" + std::to_string(getpid()) + ".pvxdb";
        std::string cmd = "'";
        cmd += pvxbench::ProgramDir();
        cmd += "/pvxhost' --quiet make-sample --size ";
        cmd += std::to_string(kPlates);
        cmd += " --out '";
        cmd += path;
        cmd += "' >/dev/null";
        if (std::system(cmd.c_str()) != 0) path.clear();
    }
    ~ProjectFile() {
        if (!path.empty()) std::remove(path.c_str());
    }
};

const ProjectFile& SampleFile() {
    static ProjectFile file;
    return file;
}

int Runs() {
    const char* r = getenv("PVX_BENCH_RUNS");
    return r && atoi(r) > 0 ? atoi(r) : 5;
}

// The commands of a pair (or more) timed once per round, in turn, each round starting one
// command later (a command's place in the round tells on its time: what the one before it freed,
// the caches it left); their medians in ms, or nothing when one failed; least, when given, gets
// each command's least time.
std::vector<double> Alternate(const std::vector<std::function<double()>>& cmds, std::vector<double>* least = nullptr) {
    std::vector<std::vector<double>> times(cmds.size());
    for (int r = 0; r < Runs(); ++r)
        for (size_t k = 0; k < cmds.size(); ++k) {
            const size_t i = (k + static_cast<size_t>(r)) % cmds.size();
            const double ms = cmds[i]();
            if (ms < 0) return {};
            times[i].push_back(ms);
        }
    return pvxbench::Medians(times, least);
}

void BM_Mode2FirstFrame(benchmark::State& state) {
    const ProjectFile& file = SampleFile();
    Setup* s = GetSetup();
    if (file.path.empty() || !s) return state.SkipWithError("the sample project could not be made");
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<pvxbench::Project>();
        if (!p->doc.OpenDocument(file.path.c_str())) return state.SkipWithError("the project did not open");
        CDBDoc::m_pDBDoc = &p->doc;
        state.ResumeTiming();
        p->model = std::make_unique<I_PVXModel>();
        I_PVXModel& m = p->Model();
        m.GetAttrCtrl()->ConnectToPostDB();
        m.GetGeomCtrl()->ConnectToPostDB();
        m.Link_I_RDXModel(p->Ctrl());
        m.SetView(&p->view);
        m.m_pDispOpt->m_bWireFrame = 0;
        pvxbench::ShowAll(m, p->Ctrl());
        pvxbench::Frame(p->Ctrl(), GViewCamera::VIEW_ISO);
        pvxbench::StartDispContour(m, 0);
        if (!m.m_pDeformEngine->InitEngine()) return state.SkipWithError("no displacement data");
        m.PVXRender();
        benchmark::DoNotOptimize(p->Ctrl()->IsImageValid());
        state.PauseTiming();
        p.reset();
        CDBDoc::m_pDBDoc = &s->doc;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Mode2FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

#ifdef PVX_HAVE_VTK
// The plates with DZ at their points, as VTK data.
vtkSmartPointer<vtkPolyData> MakePlates(const Field& f) {
    vtkNew<vtkPoints> points;
    points->SetNumberOfPoints(static_cast<vtkIdType>(f.dz.size()));
    vtkNew<vtkDoubleArray> values;
    values->SetName("DZ");
    values->SetNumberOfValues(static_cast<vtkIdType>(f.dz.size()));
    for (size_t i = 0; i < f.dz.size(); ++i) {
        points->SetPoint(static_cast<vtkIdType>(i), &f.xyz[3 * i]);
        values->SetValue(static_cast<vtkIdType>(i), f.dz[i]);
    }
    vtkNew<vtkCellArray> polys;
    for (const auto& c : f.cells) {
        std::vector<vtkIdType> ids(c.begin(), c.end());
        polys->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
    }
    auto plates = vtkSmartPointer<vtkPolyData>::New();
    plates->SetPoints(points);
    plates->SetPolys(polys);
    plates->GetPointData()->SetScalars(values);
    return plates;
}

// The banded filter with as many bands as the legend, its colours, every plate's outline (as the
// contour draws the element edges), in an offscreen window without multisampling.
struct VtkFrame {
    vtkNew<vtkBandedPolyDataContourFilter> bands;
    vtkNew<vtkRenderWindow> window;
    vtkNew<vtkWindowToImageFilter> picture;

    VtkFrame(vtkPolyData* plates, const Field& f) {
        bands->SetInputData(plates);
        bands->GenerateValues(f.bands + 1, f.lo, f.hi);
        bands->SetScalarModeToIndex();
        bands->Update();
        vtkNew<vtkLookupTable> colours;
        colours->SetNumberOfTableValues(f.bands);
        colours->SetHueRange(0.667, 0.0);
        colours->Build();
        vtkNew<vtkPolyDataMapper> bandMapper;
        bandMapper->SetInputConnection(bands->GetOutputPort());
        bandMapper->SetLookupTable(colours);
        bandMapper->SetScalarRange(0, f.bands - 1);
        bandMapper->SetScalarModeToUseCellData();
        vtkNew<vtkActor> bandActor;
        bandActor->SetMapper(bandMapper);
        vtkNew<vtkPolyDataMapper> edgeMapper;
        edgeMapper->SetInputData(plates);
        edgeMapper->ScalarVisibilityOff();
        vtkNew<vtkActor> edgeActor;
        edgeActor->SetMapper(edgeMapper);
        edgeActor->GetProperty()->SetRepresentationToWireframe();
        edgeActor->GetProperty()->SetColor(0.5, 0.5, 0.0);
        vtkNew<vtkRenderer> renderer;
        renderer->AddActor(bandActor);
        renderer->AddActor(edgeActor);
        renderer->SetBackground(1, 1, 1);
        window->SetOffScreenRendering(1);
        window->SetMultiSamples(0);
        window->SetSize(pvxbench::kWidth, pvxbench::kHeight);
        window->AddRenderer(renderer);
        renderer->GetActiveCamera()->Elevation(35.0);
        renderer->GetActiveCamera()->Azimuth(-45.0);
        renderer->ResetCamera();
        window->Render();
        picture->SetInput(window);
        picture->ShouldRerenderOff();
        picture->Update();
    }
    // The frame rendered again and read back once.
    void Again() {
        bands->Modified();
        window->Render();
        picture->Modified();
        picture->Update();
    }
};

const char* VtkSetupError() {
    if (!getenv("DISPLAY")) return "no X display for VTK's render window (run under xvfb-run)";
    if (!GetSetup()) return "the sample project could not be made";
    return nullptr;
}

void BM_VtkBandedFrame(benchmark::State& state) {
    if (const char* e = VtkSetupError()) return state.SkipWithError(e);
    const Field& f = GetSetup()->field;
    vtkSmartPointer<vtkPolyData> plates = MakePlates(f);
    VtkFrame frame(plates, f);
    for (auto _ : state) {
        frame.Again();
        benchmark::DoNotOptimize(frame.picture->GetOutput()->GetScalarPointer());
    }
    state.counters["band polygons"] = static_cast<double>(frame.bands->GetOutput()->GetNumberOfCells());
    state.counters["plates"] = static_cast<double>(f.cells.size());
}
BENCHMARK(BM_VtkBandedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_VtkBandedFirstFrame(benchmark::State& state) {
    if (const char* e = VtkSetupError()) return state.SkipWithError(e);
    const Field& f = GetSetup()->field;
    vtkSmartPointer<vtkPolyData> plates = MakePlates(f);
    for (auto _ : state) {
        VtkFrame frame(plates, f);
        benchmark::DoNotOptimize(frame.picture->GetOutput()->GetScalarPointer());
    }
    state.counters["plates"] = static_cast<double>(f.cells.size());
}
BENCHMARK(BM_VtkBandedFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The field in a file, as this program run again reads it for VTK's first frame.
constexpr const char* kChildTimeEnv = "PVX_FRAME_PEER_TIME_FILE";
constexpr const char* kChildFieldEnv = "PVX_FRAME_PEER_FIELD_FILE";

template <class V> void WriteVector(std::ofstream& out, const V& v) {
    const size_t n = v.size();
    out.write(reinterpret_cast<const char*>(&n), sizeof n);
    out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(n * sizeof(v[0])));
}
template <class V> bool ReadVector(std::ifstream& in, V& v) {
    size_t n = 0;
    if (!in.read(reinterpret_cast<char*>(&n), sizeof n) || n > (size_t{1} << 32)) return false;
    v.resize(n);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(n * sizeof(v[0]))));
}

bool WriteField(const Field& f, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    WriteVector(out, f.xyz);
    WriteVector(out, f.dz);
    std::vector<int> cells;  // corner count, then the corners, per cell
    for (const auto& c : f.cells) {
        cells.push_back(static_cast<int>(c.size()));
        cells.insert(cells.end(), c.begin(), c.end());
    }
    WriteVector(out, cells);
    const double scale[3] = {f.lo, f.hi, static_cast<double>(f.bands)};
    out.write(reinterpret_cast<const char*>(scale), sizeof scale);
    return static_cast<bool>(out);
}

bool ReadFieldFile(const std::string& path, Field& f) {
    std::ifstream in(path, std::ios::binary);
    std::vector<int> cells;
    double scale[3];
    if (!ReadVector(in, f.xyz) || !ReadVector(in, f.dz) || !ReadVector(in, cells) ||
        !in.read(reinterpret_cast<char*>(scale), sizeof scale))
        return false;
    for (size_t i = 0; i < cells.size(); i += 1 + static_cast<size_t>(cells[i]))
        f.cells.emplace_back(cells.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                             cells.begin() + static_cast<std::ptrdiff_t>(i) + 1 + cells[i]);
    f.lo = scale[0];
    f.hi = scale[1];
    f.bands = static_cast<int>(scale[2]);
    return true;
}

// This program run again: VTK's first frame of the field in the file, its ms written to the
// time file.
void VtkFreshChild(benchmark::State& state) {
    Field f;
    if (!ReadFieldFile(getenv(kChildFieldEnv), f)) return state.SkipWithError("the field file could not be read");
    vtkSmartPointer<vtkPolyData> plates = MakePlates(f);
    double ms = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        VtkFrame frame(plates, f);
        benchmark::DoNotOptimize(frame.picture->GetOutput()->GetScalarPointer());
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    std::ofstream(getenv(kChildTimeEnv)) << ms << "\n";
}
[[maybe_unused]] const bool g_bChild = [] {
    if (getenv(kChildTimeEnv) && getenv(kChildFieldEnv))
        benchmark::RegisterBenchmark("VtkFreshChild", VtkFreshChild)->Iterations(1)->Unit(benchmark::kMillisecond);
    return true;
}();

// A file of this run, removed when it ends.
struct TempPath {
    std::string path;
    explicit TempPath(const char* what) {
        const char* t = getenv("TMPDIR");
        path = std::string(t && *t ? t : "/tmp") + "/bench_frame_peer_" + std::to_string(getpid()) + what;
    }
    ~TempPath() { std::remove(path.c_str()); }
};

void BM_FirstFrameRatio(benchmark::State& state) {
    if (getenv(kChildTimeEnv)) return state.SkipWithError("a child run times only VTK's frame");
    if (const char* e = VtkSetupError()) return state.SkipWithError(e);
    const ProjectFile& file = SampleFile();
    if (file.path.empty()) return state.SkipWithError("the sample project could not be made");
    const TempPath field(".field"), time(".ms"), picture(".bmp");
    if (!WriteField(GetSetup()->field, field.path)) return state.SkipWithError("the field file could not be written");
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) return state.SkipWithError("this program's path is unknown");
    const std::string program(self, static_cast<size_t>(n)), host = pvxbench::ProgramDir() + "/pvxhost";
    const char* base = getenv("PVX_BENCH_BASE");
    const std::string baseHost = base && *base ? std::string(base) + "/bin/pvxhost" : "";
    // The base's program with the base's libraries (a copied build's program would find ours).
    const auto run = [&](const std::string& program, std::vector<std::string> args) {
        args.insert(args.begin(), {program, "--quiet", "--db", file.path});
        if (program == baseHost) return TimeProcess(args, {"LD_LIBRARY_PATH=" + std::string(base) + "/lib"});
        return TimeProcess(args);
    };
    const std::vector<std::string> render = {"render", "--mode", "2", "--component", "DZ", "--size",
                                             std::to_string(pvxbench::kWidth) + "x" + std::to_string(pvxbench::kHeight),
                                             "--out", picture.path};
    const auto vtk = [&]() -> double {
        std::remove(time.path.c_str());
        if (TimeProcess({program, "--benchmark_filter=^VtkFreshChild/"},
                        {std::string(kChildTimeEnv) + "=" + time.path, std::string(kChildFieldEnv) + "=" + field.path}) < 0)
            return -1;
        double ms = -1;
        std::ifstream(time.path) >> ms;
        return ms;
    };
    std::vector<std::function<double()>> cmds = {[&] { return run(host, {"info"}); }, [&] { return run(host, render); },
                                                 vtk};
    if (!baseHost.empty()) {
        cmds.push_back([&] { return run(baseHost, {"info"}); });
        cmds.push_back([&] { return run(baseHost, render); });
    }
    for (auto _ : state) {
        std::vector<double> least;
        const std::vector<double> m = Alternate(cmds, &least);
        if (m.empty()) return state.SkipWithError("a command failed");
        state.counters["ours_ms"] = m[1] - m[0];
        state.counters["vtk_ms"] = m[2];
        state.counters["ratio"] = (m[1] - m[0]) / std::max(1e-3, m[2]);
        state.counters["ratio_least"] = (least[1] - least[0]) / std::max(1e-3, least[2]);
        if (!baseHost.empty()) {
            state.counters["base_ms"] = m[4] - m[3];
            state.counters["base_ratio"] = (m[4] - m[3]) / std::max(1e-3, m[2]);
        }
    }
}
BENCHMARK(BM_FirstFrameRatio)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Warm against warm: in each round a few frames of ours, then as many of VTK's.
void BM_WarmFrameRatio(benchmark::State& state) {
    if (getenv(kChildTimeEnv)) return state.SkipWithError("a child run times only VTK's frame");
    if (const char* e = VtkSetupError()) return state.SkipWithError(e);
    Setup* s = GetSetup();
    I_PVXModel& m = s->Model();
    vtkSmartPointer<vtkPolyData> plates = MakePlates(s->field);
    VtkFrame frame(plates, s->field);
    constexpr int kFrames = 3;
    const auto timed = [](auto&& draw) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) draw();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kFrames;
    };
    bool ok = true;
    const auto ours = [&] {
        return timed([&] {
            pvxbench::StartDispContour(m, 0);
            ok = ok && m.m_pDeformEngine->InitEngine();
            m.PVXRender();
            benchmark::DoNotOptimize(s->Ctrl()->IsImageValid());
        });
    };
    const auto vtk = [&] {
        return timed([&] {
            frame.Again();
            benchmark::DoNotOptimize(frame.picture->GetOutput()->GetScalarPointer());
        });
    };
    ours();  // each side warm before the rounds
    vtk();
    for (auto _ : state) {
        const std::vector<double> t = Alternate({ours, vtk});
        if (!ok || t.empty()) return state.SkipWithError("no displacement data");
        state.counters["ours_ms"] = t[0];
        state.counters["vtk_ms"] = t[1];
        state.counters["ratio"] = t[0] / std::max(1e-3, t[1]);
    }
}
BENCHMARK(BM_WarmFrameRatio)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
