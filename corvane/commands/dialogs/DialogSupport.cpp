// Helpers of the module's dialogs.

#include "DialogSupport.h"

#include <algorithm>
#include <utility>

#include "ChainageRanges.h"
#include "DesignerGlobals.h"
#include "XLDataBase.h"
#include "arx/adscodes.h"
#include "arx/edinput.h"
#include "mfc/filedialog.h"
#include "project/ChainageText.h"
#include "project/ProjectLocation.h"

// Clears the vector first, so every false return leaves it empty, whether the project and scheme
// could not be read, the table could not be read, or the table has no rows.
bool BaselineBreakTable(std::vector<BreakRecord>& breaks) {
  breaks.clear();
  if (!ReadProjectAndScheme()) return false;
  XLDataBase db;
  if (db.ReadTable(SchemeDatabasePath(), "断链表") != 1 || db.breakCount <= 0) return false;
  // At most XLDataBase::kMaxBreaks rows are copied from db.breaks, whatever count the database
  // reports.
  const int count = db.breakCount < XLDataBase::kMaxBreaks ? db.breakCount : XLDataBase::kMaxBreaks;
  breaks.assign(db.breaks, db.breaks + count);
  return true;
}

void BaselineRangeOfBreaks(const std::vector<BreakRecord>& breaks, CString& start, CString& end) {
  // An empty table leaves both texts as they were; BaselineRangeFromBreakTable never gets here
  // with one, since BaselineBreakTable returns false for it.
  if (breaks.empty()) return;
  const BreakRecord& first = breaks.front();
  const BreakRecord& last = breaks.back();
  char text[kChainageTextSize];
  // The start is the chainage just past the first break: a break with number 1000 and length 25
  // gives 1025 under its ahead prefix.
  ChainageText3Decimals(first.prefixAfter, first.before + first.length, text);
  start = text;
  ChainageText3Decimals(last.prefixBefore, last.before, text);
  end = text;
}

bool BreakTableRangeHolds(const std::vector<BreakRecord>& breaks, const CString& start, const CString& end) {
  double startMileage = 0.0, endMileage = 0.0;
  // The parsed mileages are thrown away; only CheckedChainageRange's verdict against the line
  // built from the table is returned.
  return CheckedChainageRange(start, end, LineOfBreakTable(breaks), startMileage, endMileage);
}

bool DetourBreakTables(int side, std::vector<std::vector<BreakRecord>>& tables) {
  tables.clear();
  if (!ReadProjectAndScheme()) return false;
  XLDataBase db;
  if (db.ReadTable(SchemeDatabasePath(), side < 0 ? "左线断链表" : "右线断链表") != 1) return false;
  // A null side-break array counts as no rows and a negative count as zero, so both loops below
  // then run zero times.
  const int count = db.sideBreaks != nullptr ? std::max(db.sideBreakCount, 0) : 0;
  // Only a 编号 a detour can have counts (any int may stand in the table).
  int sections = 0;
  for (int i = 0; i < count; ++i) {
    const int number = db.sideBreaks[i].number;
    // There is one table for each number up to the highest usable one: numbers 0 and 2 give three
    // tables, the middle one built from no rows. Numbers outside 0 to kMaxDetourDesigners-1 add
    // none.
    if (number >= 0 && number < kMaxDetourDesigners) sections = std::max(sections, number + 1);
  }
  for (int section = 0; section < sections; ++section)
    tables.push_back(DetourBreakTable(db.sideBreaks, count, section));
  return true;
}

bool BaselineRangeFromBreakTable(CString& start, CString& end) {
  std::vector<BreakRecord> breaks;
  if (!BaselineBreakTable(breaks)) return false;
  BaselineRangeOfBreaks(breaks, start, end);
  return true;
}

bool PickOriginWhileHidden(CDialog& dialog, const char* prompt, double& x, double& y) {
  // The dialog is shown and re-enabled again whatever acedGetPoint returned, before its result is
  // checked.
  dialog.ShowWindow(SW_HIDE);
  ads_point p = {0.0, 0.0, 0.0};
  const int rc = acedGetPoint(nullptr, prompt, p);
  dialog.ShowWindow(SW_SHOW);
  dialog.EnableWindow(TRUE);
  if (rc != RTNORM) return false;
  // Truncation goes toward zero: 12.7 gives 12 and -3.4 gives -3.
  x = std::trunc(p[0]);
  y = std::trunc(p[1]);
  return true;
}

bool BrowseSchemeFile(CWnd* parent, const char* ext, const char* filter, CString& path) {
  // The start path is built from g_ProjectFolder and g_SchemeName as this call leaves them; its
  // result is not used.
  ReadProjectAndScheme();
  const CString start = g_ProjectFolder + "\\data\\" + g_SchemeName + "." + ext;
  CFileDialog dialog(TRUE, ext, start, OFN_CREATEPROMPT, filter, parent);
  // Flags is set after construction, so OFN_CREATEPROMPT replaces every flag the constructor set.
  dialog.m_ofn.Flags = OFN_CREATEPROMPT;
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}
