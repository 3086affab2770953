#pragma once
// The last message shown to the user: the last line of command-line output
// with text in it, or the text of the last message box. A script run that
// stops names it, since it is most often the cause (a database that could
// not be opened, a table that was refused).

#include <string>
#include <string_view>

#include "platform_api.h"

namespace platform {

// Command-line output as it is printed: a line can come in several writes;
// every line with text in it becomes the last message.
PLATFORM_API void notePrintedText(std::string_view text);
// A message shown whole (a message box's text, a failure the platform says).
PLATFORM_API void noteShownMessage(std::string_view text);
// Writes a message the platform itself has for the user (a database that
// cannot be opened, a file that cannot be written) as one transcript line and
// keeps it as the last message.
PLATFORM_API void transcriptMessage(std::string_view line);
// The last message since forgetShownMessages, on one line (oneLineText,
// blanks around it trimmed, at most 200 bytes); empty when none.
PLATFORM_API std::string lastShownMessage();
// Starts anew: a new line of a script begins.
PLATFORM_API void forgetShownMessages();

// `text` on one line: carriage returns dropped, each line end or tab one
// blank (none at the start, none after a blank), cut after `most` bytes at a
// character's start with "..." added.
PLATFORM_API std::string oneLineText(std::string_view text, size_t most);

}  // namespace platform
