/*
 * Formats command-line text once into a string and hands it both to the transcript and to the note
 * of the last printed text. Alerts and the status-bar progress meter pass straight to the
 * platform's message box and progress calls, with null text taken as empty.
 */
#include "arx/edoutput.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "arx/adscodes.h"
#include "mfc/app.h"
#include "win/lastmessage.h"
#include "win/msgbox.h"
#include "win/transcript.h"

int acutPrintf(const char* format, ...) {
  if (!format) return 0;
  va_list ap;
  va_start(ap, format);
  va_list copy;
  va_copy(copy, ap);
  // A copy of the argument list measures the length first, because `ap` cannot be reused once
  // vsnprintf has consumed it; a negative result (a bad format) is returned before anything is
  // written.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) {
    va_end(ap);
    return n;
  }
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, ap);
  va_end(ap);
  text.resize(static_cast<size_t>(n));
  platform::transcriptWrite(text);
  platform::notePrintedText(text);
  return n;
}

int acedAlert(const char* message) {
  platform::showMessageBox(message ? message : "", platform::applicationName(), MB_OK | MB_ICONEXCLAMATION);
  return RTNORM;
}

int acedSetStatusBarProgressMeter(const char* label, int minPos, int maxPos) {
  platform::progressBegin(label ? label : "", minPos, maxPos);
  return 0;
}

int acedSetStatusBarProgressMeterPos(int pos) {
  platform::progressSet(pos);
  return 0;
}

void acedRestoreStatusBar() { platform::progressEnd(); }

