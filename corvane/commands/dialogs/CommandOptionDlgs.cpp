// The option dialogs of CALTWB, CALTSF and the drawing run.

#include "CommandOptionDlgs.h"

#include <cmath>

#include "ChainageRanges.h"
#include "DialogSupport.h"
#include "mfc/ddx.h"
#include "resources/CorvaneResources.h"

using namespace corvane_rc;

// ---- 205: CALTWB ----------------------------------------------------------------

CFillCutOptionsDlg::CFillCutOptionsDlg(CWnd* parent) : CDialog(kFillCutDlg, parent) {}

// Runs both ways: on init the base class shows m_options in the controls, and on OK
// UpdateData(TRUE) reads them back. stationSource is the index of the checked button in the radio
// group that starts at kFcMeasured.
void CFillCutOptionsDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, kFcMeasured, m_options.stationSource);
  DDX_Text(pDX, kFcInterval, m_options.interval);
  DDX_Check(pDX, kFcInterpolate, m_options.interpolateGroundLines);
  DDX_Text(pDX, kFcStart, m_options.startChainage);
  DDX_Text(pDX, kFcEnd, m_options.endChainage);
}

// The break table is read before CDialog::OnInitDialog, whose UpdateData(FALSE) then shows the
// proposed range. m_breaks is kept so that OK checks a range against the same table.
BOOL CFillCutOptionsDlg::OnInitDialog() {
  if (BaselineBreakTable(m_breaks)) BaselineRangeOfBreaks(m_breaks, m_options.startChainage, m_options.endChainage);
  return CDialog::OnInitDialog();
}

// The station source is checked in every case. The chainage range matters only when ground lines
// are interpolated; otherwise its texts are not looked at.
bool CFillCutOptionsDlg::OptionsHold() const {
  if (!CheckStationSource(m_options.stationSource, m_options.interval)) return false;
  if (!m_options.interpolateGroundLines) return true;
  return BreakTableRangeHolds(m_breaks, m_options.startChainage, m_options.endChainage);
}

// A failed exchange or a failed check leaves the dialog open with the user's entries. EndDialog is
// reached only when both pass.
void CFillCutOptionsDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!OptionsHold()) return;
  EndDialog(IDOK);
}

// ---- 2484: CALTSF ---------------------------------------------------------------

CEarthworkDlg::CEarthworkDlg(CWnd* parent) : CDialog(kEarthworkDlg, parent) {}

// On save the radio index becomes wholeLine (button 0, kEwWhole, means the whole line), and the
// three checks become a bit mask. For example, baseline and right checked give kBaseline |
// kRightDetours.
void CEarthworkDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, kEwWhole, m_range);
  DDX_Text(pDX, kEwStart, m_choice.startText);
  DDX_Text(pDX, kEwEnd, m_choice.endText);
  DDX_Check(pDX, kEwBaseline, m_baseline);
  DDX_Check(pDX, kEwLeft, m_left);
  DDX_Check(pDX, kEwRight, m_right);
  if (pDX->m_bSaveAndValidate) {
    m_choice.wholeLine = m_range == 0 ? 1 : 0;
    m_choice.lines = (m_baseline ? EarthworkChoice::kBaseline : 0) | (m_left ? EarthworkChoice::kLeftDetours : 0) |
                     (m_right ? EarthworkChoice::kRightDetours : 0);
  }
}

// Maps m_choice onto the control members before the base class shows them. EnableRange must follow
// CDialog::OnInitDialog, because it reads the radio state that the exchange has just set.
BOOL CEarthworkDlg::OnInitDialog() {
  m_range = m_choice.wholeLine ? 0 : 1;
  m_baseline = (m_choice.lines & EarthworkChoice::kBaseline) != 0;
  m_left = (m_choice.lines & EarthworkChoice::kLeftDetours) != 0;
  m_right = (m_choice.lines & EarthworkChoice::kRightDetours) != 0;
  if (BaselineBreakTable(m_breaks)) BaselineRangeOfBreaks(m_breaks, m_choice.startText, m_choice.endText);
  CDialog::OnInitDialog();
  EnableRange();
  return TRUE;
}

// Builds one chainage line per chosen line and asks whether the trimmed range lies on every one of
// them.
bool CEarthworkDlg::RangeHolds() const {
  // Each chosen line judges the range on its own chainages, as the command
  // does; here the lines are the scheme's break tables.
  std::vector<std::vector<BreakRecord>> tables;
  // The baseline uses the table read at init; detour tables are read now for each chosen side.
  if (m_choice.lines & EarthworkChoice::kBaseline) tables.push_back(m_breaks);
  for (int side : {-1, 1}) {
    if (!(m_choice.lines & (side < 0 ? EarthworkChoice::kLeftDetours : EarthworkChoice::kRightDetours))) continue;
    std::vector<std::vector<BreakRecord>> detours;
    DetourBreakTables(side, detours);
    // A detour whose break table is empty is not added, so it does not judge the range.
    for (std::vector<BreakRecord>& t : detours)
      if (!t.empty()) tables.push_back(std::move(t));
  }
  std::vector<LineChainages> lines;
  for (const std::vector<BreakRecord>& t : tables) lines.push_back(LineOfBreakTable(t));
  if (lines.empty()) lines.emplace_back();  // no line to judge by: the texts are checked
  // Trims copies, so m_choice keeps the texts as typed.
  CString start = m_choice.startText, end = m_choice.endText;
  start.Trim();
  end.Trim();
  std::vector<RangeOnLine> findings;
  const CString problem = RangeOverLines(
      start, end, lines, [](size_t, const RangeOnLine& r) { return r.finding == RangeFinding::kOnLine; },
      "里程范围" + start + "～" + end + "不在线路上", findings);
  // An empty problem text means the predicate accepted the range on each line; any other text is
  // shown with the earthwork note, and the dialog stays open.
  if (problem.IsEmpty()) return true;
  AfxMessageBox(problem + ", 土石方数量未计算!");
  return false;
}

void CEarthworkDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The range is checked only when a range was chosen; a whole-line run needs no chainages.
  if (!m_choice.wholeLine && !RangeHolds()) return;
  EndDialog(IDOK);
}

// Reads the radio button itself, not m_range, because a click arrives before any UpdateData. The
// range texts and line checks are enabled only while kEwRange is checked.
void CEarthworkDlg::EnableRange() {
  const BOOL range = IsDlgButtonChecked(kEwRange) == BST_CHECKED;
  for (int id : {kEwStart, kEwEnd, kEwBaseline, kEwLeft, kEwRight}) GetDlgItem(id)->EnableWindow(range);
}

void CEarthworkDlg::OnScope() { EnableRange(); }

BEGIN_MESSAGE_MAP(CEarthworkDlg, CDialog)
  ON_BN_CLICKED(kEwWhole, &CEarthworkDlg::OnScope)
  ON_BN_CLICKED(kEwRange, &CEarthworkDlg::OnScope)
END_MESSAGE_MAP()

// ---- 2463: the drawing run --------------------------------------------------------

CDrawLinesDlg::CDrawLinesDlg(CWnd* parent) : CDialog(kDrawLinesDlg, parent) {}

// A failing DDV stops the exchange before the save block below, so m_choice is written only from
// values within their bounds.
void CDrawLinesDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, kDlAll, m_all);
  DDX_Text(pDX, kDlOriginX, m_choice.originX);
  DDV_MinMaxDouble(pDX, m_choice.originX, -kMaxOrigin, kMaxOrigin);
  DDX_Text(pDX, kDlOriginY, m_choice.originY);
  DDV_MinMaxDouble(pDX, m_choice.originY, -kMaxOrigin, kMaxOrigin);
  DDX_Text(pDX, kDlScale, m_choice.scaleDenominator);
  DDV_MinMaxDouble(pDX, m_choice.scaleDenominator, 1.0, kMaxScaleDenominator);
  DDX_Check(pDX, kDlBaseline, m_baseline);
  DDX_Text(pDX, kDlBaseStart, m_choice.baselineStart);
  DDX_Text(pDX, kDlBaseEnd, m_choice.baselineEnd);
  DDX_Check(pDX, kDlLeft, m_left);
  DDX_Text(pDX, kDlLeftIndex, m_leftNumber);
  DDV_MinMaxInt(pDX, m_leftNumber, 1, 100);
  DDX_Text(pDX, kDlLeftStart, m_choice.leftStart);
  DDX_Text(pDX, kDlLeftEnd, m_choice.leftEnd);
  DDX_Check(pDX, kDlRight, m_right);
  DDX_Text(pDX, kDlRightIndex, m_rightNumber);
  DDV_MinMaxInt(pDX, m_rightNumber, 1, 100);
  DDX_Text(pDX, kDlRightStart, m_choice.rightStart);
  DDX_Text(pDX, kDlRightEnd, m_choice.rightEnd);
  if (pDX->m_bSaveAndValidate) {
    m_choice.drawAll = m_all;
    m_choice.baseline = m_baseline != 0;
    m_choice.leftDetour = m_left != 0;
    m_choice.rightDetour = m_right != 0;
    // The dialog numbers detours from 1, the choice from 0. For example, an entry of 3 gives
    // leftIndex 2.
    m_choice.leftIndex = m_leftNumber - 1;
    m_choice.rightIndex = m_rightNumber - 1;
  }
}

// Inverse of the save block. The indices are shown plus one, so leftIndex 0 appears as 1.
BOOL CDrawLinesDlg::OnInitDialog() {
  m_all = m_choice.drawAll;
  m_baseline = m_choice.baseline;
  m_left = m_choice.leftDetour;
  m_right = m_choice.rightDetour;
  m_leftNumber = m_choice.leftIndex + 1;
  m_rightNumber = m_choice.rightIndex + 1;
  if (BaselineBreakTable(m_breaks)) BaselineRangeOfBreaks(m_breaks, m_choice.baselineStart, m_choice.baselineEnd);
  CDialog::OnInitDialog();
  EnableLines();
  return TRUE;
}

void CDrawLinesDlg::EnableLines() {
  // The per-line controls are enabled only while "all" is unchecked, since drawing everything
  // needs no line or range.
  const BOOL chosen = IsDlgButtonChecked(kDlAll) != BST_CHECKED;
  for (int id : {kDlBaseline, kDlBaseStart, kDlBaseEnd, kDlLeft, kDlLeftIndex, kDlLeftStart, kDlLeftEnd, kDlRight,
                 kDlRightIndex, kDlRightStart, kDlRightEnd})
    GetDlgItem(id)->EnableWindow(chosen);
}

// Only reached from OK, after the exchange. Each chosen line's range is judged on its own break
// table, and the first failure is shown and stops the check.
bool CDrawLinesDlg::RangesHold() const {
  const SectionDrawingChoice& c = m_choice;
  if (c.drawAll) return true;
  // Each chosen line's range on that line, as the drawing run judges it.
  auto holds = [](const CString& name, const CString& start, const CString& end,
                  const std::vector<BreakRecord>& table) {
    const RangeOnLine r = FindRangeOnLine(start, end, LineOfBreakTable(table), kDrawingRange);
    if (r.finding == RangeFinding::kOnLine) return true;
    AfxMessageBox(name + r.problem + "!");
    return false;
  };
  // The baseline message has no name prefix, so it starts with the problem text.
  if (c.baseline && !holds(CString(), c.baselineStart, c.baselineEnd, m_breaks)) return false;
  for (int side : {-1, 1}) {
    if (!(side < 0 ? c.leftDetour : c.rightDetour)) continue;
    // A detour the scheme does not have is left to the drawing run, which
    // names it; its texts must still read.
    const int index = side < 0 ? c.leftIndex : c.rightIndex;
    std::vector<std::vector<BreakRecord>> detours;
    DetourBreakTables(side, detours);
    const bool known = index >= 0 && index < static_cast<int>(detours.size());
    // Worked case: with two left detours and leftIndex 2, known is false and the range is judged
    // against an empty table.
    const std::vector<BreakRecord> table = known ? detours[static_cast<size_t>(index)] : std::vector<BreakRecord>();
    if (!holds(DetourLineName(side, index) + ": ", side < 0 ? c.leftStart : c.rightStart,
               side < 0 ? c.leftEnd : c.rightEnd, table))
      return false;
  }
  return true;
}

void CDrawLinesDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!RangesHold()) return;
  EndDialog(IDOK);
}

void CDrawLinesDlg::OnAll() { EnableLines(); }

void CDrawLinesDlg::OnPick() {
  // Reads every field first, so that UpdateData(FALSE) below re-shows the user's other edits
  // rather than older values. If the pick fails, the origin keeps the typed values.
  if (!UpdateData(TRUE)) return;
  double x = 0.0, y = 0.0;
  if (PickOriginWhileHidden(*this, "\n请在屏幕上采集绘图原点", x, y)) {
    m_choice.originX = x;
    m_choice.originY = y;
  }
  UpdateData(FALSE);
}

BEGIN_MESSAGE_MAP(CDrawLinesDlg, CDialog)
  ON_BN_CLICKED(kDlAll, &CDrawLinesDlg::OnAll)
  ON_BN_CLICKED(kDlPick, &CDrawLinesDlg::OnPick)
END_MESSAGE_MAP()
