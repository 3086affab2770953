// Helpers of the module's dialogs.

#include "DialogSupport.h"

#include <cmath>

#include "GroundLines.h"
#include "XLDataBase.h"
#include "arx/adscodes.h"
#include "arx/edinput.h"
#include "mfc/filedialog.h"
#include "project/ChainageText.h"
#include "project/ProjectLocation.h"

bool BaselineBreakTable(std::vector<BreakRecord>& breaks) {
  breaks.clear();
  if (!ReadProjectAndScheme()) return false;
  XLDataBase db;
  if (db.ReadTable(SchemeDatabasePath(), "断链表") != 1 || db.breakCount <= 0) return false;
  const int count = db.breakCount < XLDataBase::kMaxBreaks ? db.breakCount : XLDataBase::kMaxBreaks;
  breaks.assign(db.breaks, db.breaks + count);
  return true;
}

void BaselineRangeOfBreaks(const std::vector<BreakRecord>& breaks, CString& start, CString& end) {
  if (breaks.empty()) return;
  const BreakRecord& first = breaks.front();
  const BreakRecord& last = breaks.back();
  char text[kChainageTextSize];
  ChainageText3Decimals(first.prefixAfter, first.before + first.length, text);
  start = text;
  ChainageText3Decimals(last.prefixBefore, last.before, text);
  end = text;
}

bool BreakTableRangeHolds(const std::vector<BreakRecord>& breaks, const CString& start, const CString& end) {
  // The mileage runs from the first break's chainage ahead and grows by the
  // chainage between each break and the next.
  double first = -HUGE_VAL, last = HUGE_VAL;
  if (!breaks.empty()) {
    first = breaks.front().before + breaks.front().length;
    last = first;
    for (size_t i = 1; i < breaks.size(); ++i) last += breaks[i].before - (breaks[i - 1].before + breaks[i - 1].length);
  }
  double startMileage = 0.0, endMileage = 0.0;
  return CheckedChainageRange(start, end, static_cast<int>(breaks.size()), breaks.data(), first, last, startMileage,
                              endMileage);
}

bool BaselineRangeFromBreakTable(CString& start, CString& end) {
  std::vector<BreakRecord> breaks;
  if (!BaselineBreakTable(breaks)) return false;
  BaselineRangeOfBreaks(breaks, start, end);
  return true;
}

bool PickOriginWhileHidden(CDialog& dialog, const char* prompt, double& x, double& y) {
  dialog.ShowWindow(SW_HIDE);
  ads_point p = {0.0, 0.0, 0.0};
  const int rc = acedGetPoint(nullptr, prompt, p);
  dialog.ShowWindow(SW_SHOW);
  dialog.EnableWindow(TRUE);
  if (rc != RTNORM) return false;
  x = std::trunc(p[0]);
  y = std::trunc(p[1]);
  return true;
}

bool BrowseSchemeFile(CWnd* parent, const char* ext, const char* filter, CString& path) {
  ReadProjectAndScheme();
  const CString start = g_ProjectFolder + "\\data\\" + g_SchemeName + "." + ext;
  CFileDialog dialog(TRUE, ext, start, OFN_CREATEPROMPT, filter, parent);
  dialog.m_ofn.Flags = OFN_CREATEPROMPT;
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}
