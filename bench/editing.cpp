// The editor's commands over a drawing of many entities, at two sizes (the
// second twice the first), so that a command whose time grows faster than the
// drawing shows: ERASE ALL, GRIPMOVE picking its entity by a point, and the
// drawing view painted (as the editor's picture paints it) zoomed to one
// small part of the drawing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "arx/dbdatabase.h"
#include "arx/dbents.h"
#include "arx/dbsymtb.h"
#include "arx/edcmdline.h"
#include "arx/preview.h"
#include "win/gdiimage.h"
#include "win/transcript.h"
#include "win/wingdi.h"

namespace {

// A fresh working drawing of `count` entities: rows of lines and texts, 100
// to a row, each in a cell of 10 x 10 drawing units.
AcDbDatabase* freshDrawing(int count) {
  platform::setCurrentDrawing(nullptr);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < count; ++i) {
    const double x = (i % 100) * 10.0, y = (i / 100) * 10.0;
    AcDbEntity* e;
    if (i % 4 == 3) {
      char text[32];
      std::snprintf(text, sizeof text, "K%d 断面", i);
      e = new AcDbText(AcGePoint3d(x + 1, y + 1, 0), text, AcDbObjectId(), 2.0, 0.0);
    } else {
      e = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 8, y + 6, 0));
    }
    ms->appendAcDbEntity(e);
    e->close();
  }
  ms->close();
  return db;
}

void quietly(const std::string& script) {
  platform::setTranscriptSink([](std::string_view) {});
  platform::RunResult r = platform::runScriptText(script, "bench");
  platform::setTranscriptSink(nullptr);
  if (!r.ok) std::fprintf(stderr, "bench-editing: %s\n", r.error.c_str());
}

void BM_EraseAll(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    freshDrawing(count);
    state.ResumeTiming();
    quietly("ERASE ALL \n");
  }
  state.SetItemsProcessed(state.iterations() * count);
  platform::setCurrentDrawing(nullptr);
}
BENCHMARK(BM_EraseAll)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One grip of the line in the middle of the drawing dragged by 1 unit.
void BM_GripMoveByPoint(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  freshDrawing(count);
  const int middle = (count / 2 / 100) * 100 + 50;
  const double x = (middle % 100) * 10.0, y = (middle / 100) * 10.0;
  char script[128];
  std::snprintf(script, sizeof script, "GRIPMOVE %g,%g %g,%g @0,0\n", x + 4, y + 3, x, y);
  for (auto _ : state) quietly(script);
  platform::setCurrentDrawing(nullptr);
}
BENCHMARK(BM_GripMoveByPoint)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The drawing view of a window 60 x 40 units wide in the middle of the
// drawing, painted into a picture of 800 x 600 pixels.
void BM_DrawingViewOfOnePart(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  AcDbDatabase* db = freshDrawing(count);
  HDC dc = platform::createImageDC(800, 600);
  const RECT rect{0, 0, 800, 600};
  const AcGePoint2d centre(500, count / 100 * 5.0);
  for (auto _ : state) benchmark::DoNotOptimize(platform::drawDrawingView(dc, rect, *db, centre, 60, 40));
  DeleteDC(dc);
  platform::setCurrentDrawing(nullptr);
}
BENCHMARK(BM_DrawingViewOfOnePart)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
