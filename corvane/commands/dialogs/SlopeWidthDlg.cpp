// The slope and width dialog (EDITBP).

#include "SlopeWidthDlg.h"

#include <algorithm>

#include "TableNumbers.h"
#include "mfc/app.h"
#include "mfc/ddx.h"
#include "project/LineBounds.h"
#include "resources/CorvaneResources.h"

using namespace corvane_rc;

namespace {
// Formats one double with a printf format: "%0.2lf" and 1.5 give "1.50".
CString Number(const char* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

// Every column gets this width, and every row this height, whenever SizeRow runs.
constexpr int kColumnWidth = 70;
constexpr int kRowHeight = 20;
}  // namespace

void CSlopeGradeGrid::SelectWholeRows(const std::set<int>& rows) {
  ResetSelection();
  // Only grade rows are selected, each one whole. Indices in the fixed header or past the last row
  // are skipped, so {0, 5} on a grid of 3 grades selects nothing.
  for (int r : rows)
    if (r >= GetFixedRowCount() && r < GetRowCount())
      for (int c = 0; c < GetColumnCount(); ++c) SetSelectedCell(r, c, true);
  // The grid is redrawn only once it has a window, so a selection can be set before the dialog
  // shows.
  if (GetSafeHwnd()) Invalidate();
}

CSlopeWidthDlg::CSlopeWidthDlg(CWnd* parent) : CDialog(kSlopeWidthDlg, parent) {}

CString CSlopeWidthDlg::CellText(int row, int column) const {
  // Reads may include the header row 0. A cell outside the grid gives an empty text.
  if (row < 0 || row >= GridRowCount() || column < 0 || column >= kColumns) return CString();
  return m_grid.GetItemText(row, column);
}

void CSlopeWidthDlg::SetCellText(int row, int column, const CString& text) {
  // Writes start at row 1, so the header cannot be changed through here.
  if (row < 1 || row >= GridRowCount() || column < 0 || column >= kColumns) return;
  m_grid.SetItemText(row, column, text.GetString());
  if (m_grid.GetSafeHwnd()) m_grid.RedrawCell(row, column);
}

void CSlopeWidthDlg::SelectRows(const std::set<int>& rows) { m_grid.SelectWholeRows(rows); }

std::set<int> CSlopeWidthDlg::SelectedRows() const {
  std::set<int> rows;
  // A grade row counts as selected when any of its cells is; the break stops at the first one
  // found.
  for (int r = 1; r < GridRowCount(); ++r)
    for (int c = 0; c < kColumns; ++c)
      if (m_grid.IsCellSelected(r, c)) {
        rows.insert(r);
        break;
      }
  return rows;
}

void CSlopeWidthDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_GridCtrl(pDX, kSwGrid, m_grid);
  DDX_Text(pDX, kSwWidth, m_width);
}

// Each row sizing also resets all column widths to kColumnWidth.
void CSlopeWidthDlg::SizeRow(int row) {
  m_grid.SetRowHeight(row, kRowHeight);
  for (int c = 0; c < kColumns; ++c) m_grid.SetColumnWidth(c, kColumnWidth);
}

BOOL CSlopeWidthDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDefID(kSwOk);
  // m_rowCount is clamped to 0 through kMaxGrades before it sizes the grid, since rows 1 to
  // m_rowCount read elements 0 to m_rowCount-1 of m_ratio, m_height and m_berm.
  if (m_rowCount < 0) m_rowCount = 0;
  if (m_rowCount > kMaxGrades) m_rowCount = kMaxGrades;
  // A grid of the grades and a fixed header row; a showing starts afresh.
  m_grid.SetRowCount(0);
  m_grid.SetColumnCount(kColumns);
  // The grid holds the grade rows plus the header: 3 grades make 4 rows, with row 0 fixed.
  m_grid.SetRowCount(m_rowCount + 1);
  m_grid.SetFixedRowCount(1);
  const char* header[kColumns] = {"边坡级数", "边坡系数", "限制高(m)", "平台宽(m)"};
  for (int c = 0; c < kColumns; ++c) m_grid.SetItemText(0, c, header[c]);
  for (int i = 1; i <= m_rowCount; ++i) {
    CString number;
    number.Format("%d", i);
    m_grid.SetItemText(i, 0, number.GetString());
    // Grade i sits in row i and takes element i-1 of each array, with two decimals.
    m_grid.SetItemText(i, 1, Number("%0.2lf", m_ratio[i - 1]).GetString());
    m_grid.SetItemText(i, 2, Number("%0.2lf", m_height[i - 1]).GetString());
    m_grid.SetItemText(i, 3, Number("%0.2lf", m_berm[i - 1]).GetString());
  }
  // The last grade reaches to the top of the slope.
  if (m_rowCount > 0) m_grid.SetItemText(m_rowCount, 2, Number("%0.2lf", 100.0).GetString());
  for (int r = 0; r <= m_rowCount; ++r) SizeRow(r);
  m_grid.ResetSelectedRange();
  // Every showing opens on the current-section scope, whatever the three flags held before.
  SetScope(kSwCurrentSection);
  return TRUE;
}

void CSlopeWidthDlg::SetScope(int id) {
  CheckDlgButton(kSwCurrentSection, id == kSwCurrentSection ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSwWorkPoint, id == kSwWorkPoint ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSwWholeLine, id == kSwWholeLine ? BST_CHECKED : BST_UNCHECKED);
  // The three flags mirror the radio buttons, exactly one of them true for a known id. Any other
  // id unchecks all three buttons and clears all three flags.
  m_currentSection = id == kSwCurrentSection;
  m_workPoint = id == kSwWorkPoint;
  m_wholeLine = id == kSwWholeLine;
}

void CSlopeWidthDlg::OnCurrentSection() { SetScope(kSwCurrentSection); }
void CSlopeWidthDlg::OnWorkPoint() { SetScope(kSwWorkPoint); }
void CSlopeWidthDlg::OnWholeLine() { SetScope(kSwWholeLine); }

void CSlopeWidthDlg::Renumber(int from) {
  // Numbers are rewritten from `from` on, never below 1, so the header keeps its titles. After an
  // insert at row 2, rows 2 onward read 2, 3 and so on.
  for (int r = from < 1 ? 1 : from; r < GridRowCount(); ++r) {
    CString number;
    number.Format("%d", r);
    m_grid.SetItemText(r, 0, number.GetString());
  }
  if (m_grid.GetSafeHwnd()) m_grid.Invalidate();
}

void CSlopeWidthDlg::OnAdd() {
  // GridRowCount() - 1 is the grade count; adding is refused once it reaches kMaxGrades.
  if (GridRowCount() - 1 >= kMaxGrades) {
    AfxMessageBox("边坡最多30级，不能再添加!");
    return;
  }
  int at = 1;
  // An empty grid takes its first grade at row 1. Otherwise a row must be selected, and the new
  // row goes just below the first selected one: with rows 2 and 4 selected it goes in at 3. With
  // none selected nothing is added.
  if (GridRowCount() > 1) {
    const std::set<int> selected = SelectedRows();
    if (selected.empty()) return;
    at = *selected.begin() + 1;
  }
  m_grid.InsertRow(" ", at);
  // The new row's value cells hold a blank, which OnOK reads as 0.
  for (int c = 1; c < kColumns; ++c) m_grid.SetItemText(at, c, " ");
  SizeRow(at);
  Renumber(at);
  SelectRows({at});
}

void CSlopeWidthDlg::OnDelete() {
  const std::set<int> selected = SelectedRows();  // the header is never among them
  if (selected.empty()) return;
  const int first = *selected.begin();
  // Rows are deleted from the highest down, so each deletion leaves the lower indices still to
  // delete in place: {2, 4} deletes row 4, then row 2.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) m_grid.DeleteRow(*it);
  Renumber(1);
  // The selection moves to the row now at the first deleted index, or to the last row when that
  // index is past the end. With 3 grades, deleting row 3 selects row 2; deleting every grade
  // selects nothing.
  const int at = first < GridRowCount() ? first : GridRowCount() - 1;
  SelectRows(at >= 1 ? std::set<int>{at} : std::set<int>{});
}

namespace {

// A typed value: a blank is 0, as an empty new grade row has it; any other
// text must be a number within the bounds of its kind. "" when it is, else
// what is wrong with it, naming `place` and `column`.
CString TypedValueFault(const CString& text, const CString& place, const char* column, LineValue kind,
                        double& value) {
  CString trimmed = text;
  trimmed.Trim();
  // The value is zeroed first, so a blank, and any refused text, leave 0.
  value = 0.0;
  if (trimmed.IsEmpty()) return CString();
  if (!ParseFiniteNumber(trimmed, value)) return place + "“" + column + "”的\"" + trimmed + "\"不是数";
  if (WithinLineBounds(kind, value)) return CString();
  return place + LineValueFault(column, kind, value);
}

}  // namespace

void CSlopeWidthDlg::OnOK() {
  // A cell still being typed in counts.
  m_grid.EndEditing();
  // UpdateData reads 路面宽 into m_width; when it fails the dialog stays open.
  if (!UpdateData(TRUE)) return;
  // Every value is checked before any is taken: a refused OK leaves the
  // dialog open with what was typed, and the members as they were.
  const int rows = std::min(GridRowCount() - 1, static_cast<int>(kMaxGrades));
  struct Column {
    int index;
    const char* name;
    LineValue kind;
    double* values;
  };
  // Unread slots stay 0 and are copied too, so grades past the new count are cleared in the
  // members.
  double ratio[kMaxGrades] = {}, height[kMaxGrades] = {}, berm[kMaxGrades] = {};
  const Column columns[] = {{1, "边坡系数", LineValue::SlopeRatio, ratio},
                            {2, "限制高(m)", LineValue::Height, height},
                            {3, "平台宽(m)", LineValue::Offset, berm}};
  CString fault;
  double width = 0.0;
  // Checking stops at the first refused value, so the message names the first bad cell, row by row
  // and left to right within a row.
  for (int i = 1; i <= rows && fault.IsEmpty(); ++i) {
    CString place;
    place.Format("第%d级边坡", i);
    for (const Column& c : columns) {
      fault = TypedValueFault(m_grid.GetItemText(i, c.index), place, c.name, c.kind, c.values[i - 1]);
      if (!fault.IsEmpty()) break;
    }
  }
  // 路面宽 is checked only once every grade has passed.
  if (fault.IsEmpty()) fault = TypedValueFault(m_width, CString(), "路面宽", LineValue::Offset, width);
  // A formation is no narrower than nothing; 0 (or a blank) keeps the
  // picked line's width.
  if (fault.IsEmpty() && width < 0.0)
    fault = "“路面宽”的值" + ShortestNumberText(width) + "小于0(为0或空时取原路面宽)";
  if (!fault.IsEmpty()) {
    AfxMessageBox(fault + ", 未修改!");
    return;
  }
  m_rowCount = rows < 0 ? 0 : rows;
  // All kMaxGrades slots are copied, not only the rows read.
  std::copy(ratio, ratio + kMaxGrades, m_ratio);
  std::copy(height, height + kMaxGrades, m_height);
  std::copy(berm, berm + kMaxGrades, m_berm);
  EndDialog(IDOK);
}

// The OK and Cancel buttons reach the dialog's OnOK and OnCancel through these handlers;
// OnInitDialog makes kSwOk the default button.
void CSlopeWidthDlg::OnOkButton() { OnOK(); }
void CSlopeWidthDlg::OnCancelButton() { OnCancel(); }

BEGIN_MESSAGE_MAP(CSlopeWidthDlg, CDialog)
  ON_BN_CLICKED(kSwCurrentSection, &CSlopeWidthDlg::OnCurrentSection)
  ON_BN_CLICKED(kSwWorkPoint, &CSlopeWidthDlg::OnWorkPoint)
  ON_BN_CLICKED(kSwWholeLine, &CSlopeWidthDlg::OnWholeLine)
  ON_BN_CLICKED(kSwAdd, &CSlopeWidthDlg::OnAdd)
  ON_BN_CLICKED(kSwDelete, &CSlopeWidthDlg::OnDelete)
  ON_BN_CLICKED(kSwOk, &CSlopeWidthDlg::OnOkButton)
  ON_BN_CLICKED(kSwCancel, &CSlopeWidthDlg::OnCancelButton)
END_MESSAGE_MAP()
