// The pictures a run saves: a window the size of the editor's main window
// (1920 x 1040, most of it one colour, with the lines and texts of a
// drawing and a dialog's frames) saved as a PNG file, as cadhost saves each
// window it pictures, and a dialog-sized one (400 x 300).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "scratch_folder.h"
#include "win/gdiimage.h"
#include "win/paint.h"
#include "win/wingdi.h"

namespace {

HDC drawnPicture(int width, int height) {
  HDC dc = platform::createImageDC(width, height);
  RECT all{0, 0, width, height};
  HBRUSH face = CreateSolidBrush(RGB(0xD4, 0xD0, 0xC8));
  FillRect(dc, &all, face);
  RECT client{8, 30, width - 8, height - 30};
  HBRUSH white = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
  FillRect(dc, &client, white);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x20, 0x40, 0xA0));
  SelectObject(dc, pen);
  for (int i = 0; i < width / 4; ++i) {
    MoveToEx(dc, 10 + (i * 37) % (width - 20), 40 + (i * 53) % (height - 80), nullptr);
    LineTo(dc, 10 + (i * 91) % (width - 20), 40 + (i * 29) % (height - 80));
  }
  for (int y = 50; y < height - 40; y += 40) {
    char text[32];
    std::snprintf(text, sizeof text, "DK25+%03d.00", y % 1000);
    TextOut(dc, 20 + (y * 7) % (width / 2), y, text, static_cast<int>(std::char_traits<char>::length(text)));
  }
  DeleteObject(pen);
  DeleteObject(white);
  DeleteObject(face);
  return dc;
}

void BM_SavePicture(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  HDC dc = drawnPicture(width, height);
  ScratchFolder folder("bench-pictures");
  const std::string file = folder.file("picture.png");
  for (auto _ : state)
    if (!platform::saveImagePng(dc, file)) state.SkipWithError("the picture was not saved");
  std::error_code ec;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
  DeleteDC(dc);
}
BENCHMARK(BM_SavePicture)->Args({1920, 1040})->Args({400, 300})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
