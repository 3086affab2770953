#include "win/terminal.h"

#include <utility>

#include "win/transcript.h"

namespace platform {
namespace {

struct Terminal {
  TerminalReader read;
  bool echoes = false;
  bool ended = false;  // the input has ended: nothing more is read
  int lines = 0;
  bool refused = false;  // a question was refused since the terminal was set
};

Terminal& terminal() {
  static Terminal t;
  return t;
}

// A line as the transcript shows it: a NUL byte as a terminal echoes it, ^@.
std::string shownLine(const std::string& line) {
  std::string shown;
  for (char c : line) {
    if (c == '\0')
      shown += "^@";
    else
      shown += c;
  }
  return shown;
}

}  // namespace

void setTerminal(TerminalReader read, bool echoes) {
  terminal().read = std::move(read);
  terminal().echoes = echoes;
  terminal().ended = false;
  terminal().lines = 0;
  terminal().refused = false;
}

int terminalLineNumber() { return terminal().lines; }

bool hasTerminal() { return static_cast<bool>(terminal().read); }

bool terminalInputEnded() { return hasTerminal() && terminal().ended; }

bool refuseIfInputEnded() {
  if (!terminalInputEnded()) return false;
  terminal().refused = true;
  return true;
}

bool anyQuestionRefused() { return terminal().refused; }

bool readTerminalLine(std::string_view prompt, std::string& line) {
  line.clear();
  Terminal& t = terminal();
  if (!t.read || t.ended) return false;
  for (;;) {
    if (!prompt.empty()) transcriptWrite(prompt);
    if (!t.read(line)) {
      line.clear();
      t.ended = true;
      transcriptTyped("", false);
      return false;
    }
    ++t.lines;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.find('\0') == std::string::npos) {
      transcriptTyped(line, t.echoes);
      return true;
    }
    // No text of the system holds a NUL: such a line was not meant as typed
    // (C strings would cut it short). It is refused whole and the next line
    // is read on its own.
    transcriptTyped(shownLine(line), t.echoes);
    transcriptLine("terminal:" + std::to_string(t.lines) + ": the line holds a NUL byte and is refused");
    line.clear();
  }
}

}  // namespace platform
