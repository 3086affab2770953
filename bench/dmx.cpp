// The ground-line palette over a long line: a ground-line file (.dmx) of N
// stations, each with one ground line of kSidePoints points a side,
// imported into the palette's record list (导入文件) and stored in the
// scheme database's base-line tables (存入数据库), as HDMDMX does for a file
// of CALHDMDMX.
//
//   BM_ImportDmx/N: the import of the file into an empty palette.
//   BM_StoreDmx/N:  the store of the imported records (both tables, one
//                   transaction), the import done outside the timing.
//   BM_ImportAndStoreDmx/N: both, as the user waits for them.
// The counter "peak MB" is the process's peak resident size so far: run one
// size at a time (--benchmark_filter=BM_ImportDmx/50000) to read it for that
// size alone. The program runs with the allocator set up as cadhost's.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "GroundLineInput.h"
#include "fixtures/project_fixture.h"
#include "fixtures/scheme_db.h"
#include "host/memory_tuning.h"
#include "scratch_folder.h"
#include "win/answers.h"
#include "win/transcript.h"

namespace {

constexpr int kSidePoints = 12;

// "基线", then per station "DK<km>+<m> <elevation> 1" and its one layer.
std::string DmxText(int stations) {
  std::string text = "基线\n";
  char line[128];
  for (int s = 0; s < stations; ++s) {
    const double chainage = 10000.0 + 20.0 * s;
    const int km = static_cast<int>(chainage / 1000.0);
    std::snprintf(line, sizeof line, "DK%d+%06.2f %.2f 1\n", km, chainage - 1000.0 * km,
                  100.0 + 5.0 * std::sin(s * 0.01));
    text += line;
    text += "2";
    for (int side = 0; side < 2; ++side) {
      for (int k = 1; k <= kSidePoints; ++k) {
        std::snprintf(line, sizeof line, " %.2f %.3f", 4.5 * k, 0.3 * std::sin(0.7 * k + s * 0.003 + side));
        text += line;
      }
      text += " 999";
    }
    text += "\n";
  }
  return text + "999\n";
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A scheme database and a palette on it, as the palette opens on the base line.
struct Palette {
  ScratchFolder folder{"bench-dmx"};
  std::string db = folder.file("S1.mdb");
  std::string dmx = folder.file("S1.dmx");
  std::unique_ptr<GroundLineInput> input;
  std::string error;

  explicit Palette(int stations) {
    platform::setTranscriptSink([](std::string_view) {});
    if (!fixtures::CreateSchemeDatabase(db, &error)) return;
    fixtures::writeTextFile(dmx, DmxText(stations));
    input = std::make_unique<GroundLineInput>();
    input->dbPath = db.c_str();
    input->lineNames.Add("基线");
    input->lineNameSelection = 0;
    input->lineNameText = "基线";
  }
  ~Palette() {
    if (input) {
      input->db.recordset.Close();
      input->db.connection.Close();
      input->connection.Close();
    }
  }
  // The file imported into the palette (as 导入文件 does); false when it was not.
  bool Import() {
    if (!error.empty() || !input) return false;
    platform::queueAnswer("file", dmx);
    input->OnImportText();
    return input->db.rockLayers.GetSize() > 0;
  }
};

void Counters(benchmark::State& state, int stations) {
  state.counters["stations"] = stations;
  state.counters["peak MB"] = PeakMegabytes();
}

// Times `step` on a palette made (and imported into, when `imported`) outside
// the timing, the palette removed outside it too.
template <class Step>
void TimePalette(benchmark::State& state, bool imported, Step step) {
  const int stations = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto palette = std::make_unique<Palette>(stations);
    if (imported && !palette->Import()) {
      state.SkipWithError("the file was not imported");
      return;
    }
    state.ResumeTiming();
    if (const char* failed = step(*palette)) {
      state.SkipWithError(failed);
      return;
    }
    state.PauseTiming();
    palette.reset();
    state.ResumeTiming();
  }
  Counters(state, stations);
}

void BM_ImportDmx(benchmark::State& state) {
  TimePalette(state, false, [](Palette& p) { return p.Import() ? nullptr : "the file was not imported"; });
}

void BM_StoreDmx(benchmark::State& state) {
  TimePalette(state, true,
              [](Palette& p) { return p.input->OnWriteDatabase() ? nullptr : "the tables were not written"; });
}

// The user's whole wait: the file imported and the tables written.
void BM_ImportAndStoreDmx(benchmark::State& state) {
  TimePalette(state, false, [](Palette& p) {
    return p.Import() && p.input->OnWriteDatabase() ? nullptr : "the file was not imported and stored";
  });
}

BENCHMARK(BM_ImportDmx)->Arg(12500)->Arg(25000)->Arg(50000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StoreDmx)->Arg(12500)->Arg(25000)->Arg(50000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportAndStoreDmx)->Arg(50000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// The allocator set up as cadhost sets it up for itself (its large blocks
// taken from its heap), so that the figures are those a user waits for.
int main(int argc, char** argv) {
  tuneMemory();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
