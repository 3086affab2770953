// The title and status lines of the modeless windows on the transcript.
#include "win/windowstatus.h"

#include <map>
#include <string>
#include <vector>

#include "crt/ascii.h"
#include "win/transcript.h"
#include "win/window_internal.h"
#include "win/window_order.h"

namespace platform::win {
namespace {

// The status texts of `hwnd`'s visible children (then theirs), in the order
// they were made.
void statusTexts(HWND hwnd, std::string& line) {
  for (HWND c : childrenInCreationOrder(hwnd)) {
    Window* cw = find(c);
    if (!cw || !IsWindowVisible(c)) continue;
    const int id = static_cast<int>(static_cast<short>(cw->id));
    if (equalNoCase(cw->cls->name, "Static") && id > 0 && !cw->text.empty()) line += "  " + cw->text;
    statusTexts(c, line);
  }
}

// A modeless window a person reads: a visible top-level dialog that runs no
// modal loop.
bool isModeless(const Window& w) {
  return !(w.style & WS_CHILD) && w.dialog && w.dialog->modalDepth == 0 && !w.dialog->ended && !w.destroying &&
         IsWindowVisible(w.handle);
}

// The line last written for each window, by its creation serial (a handle
// may come back for another window).
std::map<unsigned long long, std::string>& shownLines() {
  static std::map<unsigned long long, std::string> lines;
  return lines;
}

}  // namespace
}  // namespace platform::win

namespace platform {

void reportWindowStatus() {
  using namespace platform::win;
  std::map<unsigned long long, std::string>& shown = shownLines();
  std::map<unsigned long long, std::string> now;
  for (HWND h : allWindows()) {
    Window* w = find(h);
    if (!w || !isModeless(*w)) continue;
    std::string status;
    statusTexts(h, status);
    if (w->text.empty() && status.empty()) continue;
    std::string line = "[" + w->text + "]" + (status.empty() ? "" : " " + status.substr(2));
    auto before = shown.find(w->serial);
    if (before == shown.end() || before->second != line) transcriptLine(line);
    now.emplace(w->serial, std::move(line));
  }
  // A window closed or hidden is forgotten: shown again, it is written again.
  shown = std::move(now);
}

}  // namespace platform
