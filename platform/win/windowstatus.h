#pragma once
// What the open modeless windows (a browser, an editor) show in their title
// and status texts, written to the transcript as it changes, so that a person
// at a terminal, and a script's transcript, follow them as they step.

#include "platform_api.h"

namespace platform {

// Writes "[<title>] <status>" for each visible modeless top-level window whose
// title or status texts changed since the last call (one that opened counts
// as changed). A window's status texts are its static texts with an id of
// their own (texts with no id are fixed labels), joined by two blanks.
PLATFORM_API void reportWindowStatus();

}  // namespace platform
