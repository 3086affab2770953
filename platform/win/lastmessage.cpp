#include "win/lastmessage.h"

#include <mutex>

#include "win/transcript.h"

namespace platform {
namespace {

constexpr size_t kMostBytes = 200;
// A printed line longer than this is cut as it is kept: the message is told
// by its start.
constexpr size_t kKeptLineBytes = 4096;

struct LastMessage {
  std::mutex mutex;
  std::string printing;  // the printed line still open
  std::string last;
};

LastMessage& state() {
  static LastMessage* s = new LastMessage();  // lives for the whole process
  return *s;
}

bool hasText(std::string_view s) { return s.find_first_not_of(" \t\r") != std::string_view::npos; }

}  // namespace

std::string oneLineText(std::string_view text, size_t most) {
  std::string flat;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n' || c == '\t') {
      if (!flat.empty() && flat.back() != ' ') flat += ' ';
      continue;
    }
    flat += c;
  }
  if (flat.size() > most) {
    size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(flat[cut]) & 0xC0) == 0x80) --cut;
    flat = flat.substr(0, cut) + "...";
  }
  return flat;
}

void notePrintedText(std::string_view text) {
  LastMessage& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (char c : text) {
    if (c == '\n') {
      if (hasText(s.printing)) s.last = s.printing;
      s.printing.clear();
    } else if (s.printing.size() < kKeptLineBytes) {
      s.printing += c;
    }
  }
  // A line still open is the last message already, so that one a run stops
  // after is named too.
  if (hasText(s.printing)) s.last = s.printing;
}

void noteShownMessage(std::string_view text) {
  if (!hasText(text)) return;
  LastMessage& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.last = text;
  s.printing.clear();
}

void transcriptMessage(std::string_view line) {
  transcriptLine(line);
  noteShownMessage(line);
}

std::string lastShownMessage() {
  LastMessage& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::string_view text = s.last;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return oneLineText(text, kMostBytes);
}

void forgetShownMessages() {
  LastMessage& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.last.clear();
  s.printing.clear();
}

}  // namespace platform
