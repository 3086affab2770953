#pragma once
// A person at a terminal (cadhost's terminal mode): asked for what nothing
// queued answers (a prompt past the line typed, a message box, a dialog). With
// no terminal set nothing ever waits: scripts and tests never have one.

#include <functional>
#include <string>
#include <string_view>

#include "platform_api.h"

namespace platform {

// Reads one line without its line end; false when the input has ended.
using TerminalReader = std::function<bool(std::string& line)>;

// `echoes`: the terminal shows what is typed, so the transcript (when it goes
// to the screen) does not repeat it. An empty `read` takes the terminal away.
PLATFORM_API void setTerminal(TerminalReader read, bool echoes);
PLATFORM_API bool hasTerminal();
// Shows `prompt`, reads a line and puts it on the transcript. False when there
// is no terminal or its input has ended (once it has, nothing more is read).
// A line holding a NUL byte is refused (the transcript names it) and the
// prompt reads the next line.
PLATFORM_API bool readTerminalLine(std::string_view prompt, std::string& line);
// True once the input of the terminal that is set has ended. A question put
// to such a terminal is refused: a message box takes its Cancel (No where it
// has none), a dialog is cancelled, a prompt gets no answer.
PLATFORM_API bool terminalInputEnded();
// terminalInputEnded(), asked by a question that is refused when it is true:
// the refusal is noted, and anyQuestionRefused() says whether there was one
// since the terminal was set, so that the session can say something was
// dropped (also of the questions its modules ask as they unload).
PLATFORM_API bool refuseIfInputEnded();
PLATFORM_API bool anyQuestionRefused();
// The number of the last line read from the terminal (commands, prompt
// answers, words and buttons alike, from 1), so that a message can name it.
PLATFORM_API int terminalLineNumber();

// A line typed at a terminal, with its line end: written to the transcript
// unless `shownByTerminal` (the terminal echoed it onto the screen, where the
// transcript goes when no sink is installed).
PLATFORM_API void transcriptTyped(std::string_view line, bool shownByTerminal);

}  // namespace platform
