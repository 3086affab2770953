#pragma once
// What the module's dialogs share: the baseline's chainage range from the
// scheme's break table, the origin picked in the drawing, and the file
// dialog of the "浏览..." buttons.

#include <vector>

#include "mfc/afxwin.h"
#include "project/BreakTable.h"

// The bounds of a section drawing's placement in the dialogs that draw: the
// scale denominator (1:1 to 1:100000) and each origin coordinate (within a
// billion metres of 0, where a double still holds a millimetre).
inline constexpr int kMaxScaleDenominator = 100000;
inline constexpr double kMaxOrigin = 1e9;

// The baseline's start and end chainage texts from "断链表" of the current
// scheme's database (XLDataBase::ReadTable): the start is the ahead prefix of
// the first break with its number plus its length, the end the back prefix of
// the last break with its number. False (texts unchanged) when the table
// cannot be read or has no rows.
bool BaselineRangeFromBreakTable(CString& start, CString& end);

// The rows of "断链表" that BaselineRangeFromBreakTable reads (at most
// XLDataBase::kMaxBreaks); false, and none, when the table cannot be read or
// has no rows. BaselineRangeOfBreaks gives their start and end texts.
bool BaselineBreakTable(std::vector<BreakRecord>& breaks);
void BaselineRangeOfBreaks(const std::vector<BreakRecord>& breaks, CString& start, CString& end);

// Whether a command can take the chainage range `start`～`end` (empty for
// the line's start or end) on the line of `breaks`, as its dialog's OK asks
// before the command loads anything: CheckedChainageRange between the line's
// ends as the break table gives them (without a table only the texts and
// their order are checked; the command names what is missing). Its message
// is shown when not.
bool BreakTableRangeHolds(const std::vector<BreakRecord>& breaks, const CString& start, const CString& end);

// The break table of each detour section of a side (-1 left, 1 right) from
// the scheme's 左线断链表 or 右线断链表, by its number (编号, from 0; a
// number without points has an empty table). False, and none, when the
// table cannot be read.
bool DetourBreakTables(int side, std::vector<std::vector<BreakRecord>>& tables);

// Hides `dialog`, asks for a point with `prompt` and shows the dialog again.
// The point's X and Y are truncated toward zero to whole numbers. False when
// no point was given.
bool PickOriginWhileHidden(CDialog& dialog, const char* prompt, double& x, double& y);

// An open-file dialog at "<project>\data\<scheme>.<ext>" of the current
// scheme (read from the project's `project` file) with the filter `filter`
// and default extension `ext`, its option flags the create-prompt flag alone.
// True with the chosen path on OK.
bool BrowseSchemeFile(CWnd* parent, const char* ext, const char* filter, CString& path);
