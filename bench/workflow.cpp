// The user's whole scripted workflow (tools/workflow.scr) over the sample
// project, run as a user runs it: cadhost with the four modules loaded, in the
// project's folder, each run over a fresh copy of the project. The time is the
// whole run (the program's start, the modules' loads, every command, the
// unloads); the counters split it by command, as cadhost --times reports it
// ("load <module>" and each command of the script, in seconds; a command
// that runs more than once is summed). The argument is the sample's
// cross-section interval in metres (sample-project --interval): the same
// line with twice the sections at 10 as at 20, to see how each command
// grows with the sections.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "spawn.h"

namespace fs = std::filesystem;

namespace {

using bench_spawn::BinFolder;
using bench_spawn::Spawn;

// The sample project made once per interval; every run starts from a copy of it.
struct Project {
  ScratchFolder folder{"bench-workflow"};
  fs::path scratch = folder.path();
  fs::path base = scratch / "base";
  std::string error;

  explicit Project(int interval) {
    fs::create_directories(base);
    setenv("CADHOST_DRIVE_ROOT", (scratch / "drives").c_str(), 1);
    fs::copy(BinFolder().parent_path() / "install", scratch / "install", fs::copy_options::recursive);
    if (Spawn({(BinFolder() / "sample-project").string(), "--install", (scratch / "install").string(), "--workdir",
               (scratch / "sample").string(), "--interval", std::to_string(interval)},
              scratch / "sample.log", scratch / "sample.err") != 0) {
      error = "sample-project failed (" + (scratch / "sample.err").string() + ")";
      return;
    }
    for (const char* name : {"install", "sample"})
      fs::copy(scratch / name, base / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }

  void Fresh() {
    for (const char* name : {"install", "sample", "drives", "pictures"}) {
      fs::remove_all(scratch / name);
      if (fs::exists(base / name))
        fs::copy(base / name, scratch / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
  }
};

void BM_Workflow(benchmark::State& state) {
  // One project at a time: the scratch folder's drives are the process's.
  static std::unique_ptr<Project> made;
  static int madeInterval = 0;
  const int interval = static_cast<int>(state.range(0));
  if (!made || madeInterval != interval) {
    made.reset();
    made = std::make_unique<Project>(interval);
    madeInterval = interval;
  }
  Project& project = *made;
  if (!project.error.empty()) {
    state.SkipWithError(project.error.c_str());
    return;
  }
  const fs::path script = fs::path(RAIL_SOURCE_DIR) / "tools" / "workflow.scr";
  const fs::path err = project.scratch / "times";
  std::map<std::string, double> split;
  for (auto _ : state) {
    state.PauseTiming();
    project.Fresh();
    state.ResumeTiming();
    int status = Spawn({(BinFolder() / "cadhost").string(), "--install", (project.scratch / "install").string(),
                        "--load", "tamsel", "--load", "brevell", "--load", "corvane", "--load", "pellory", "--times",
                        "--pictures", (project.scratch / "pictures").string(), "--script", script.string()},
                       project.scratch / "workflow.log", err, project.scratch / "sample");
    if (status != 0) {
      state.SkipWithError(("cadhost failed: see " + (project.scratch / "workflow.log").string()).c_str());
      break;
    }
    // "time <command> <seconds>" lines; a command that runs twice counts twice.
    std::ifstream in(err);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("time ", 0) != 0) continue;
      size_t cut = line.rfind(' ');
      std::string what = line.substr(5, cut - 5);
      split[what] += std::atof(line.c_str() + cut + 1);
    }
  }
  for (const auto& [what, seconds] : split)
    state.counters[what] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Workflow)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
