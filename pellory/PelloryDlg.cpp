// The ground-line input dialog: the window of GroundLineInput.

#include "PelloryDlg.h"

#include <algorithm>
#include <cstdlib>

#include "PointForms.h"
#include "resources/PelloryResources.h"

using namespace pellory_rc;

namespace {

constexpr COLORREF kComputedColour = RGB(204, 232, 207);

// The controls that move or grow with the dialog's size, and how: the share
// of the width change that moves their left edge and that widens them, and
// whether they take the height change.
struct Anchor {
  int id;
  // 0 takes none of the width change, 1 half of it, 2 all of it.
  int moveX2, growX2;  // halves of the width change
  bool growY;
};
// Widening by 100 pixels: the frame grows 100, the left group and grid grow 50 in place, and the
// right ones move 50 and grow 50, so the two sides split the new width; all of them take the whole
// height change.
constexpr Anchor kAnchors[] = {
    {kFrame, 0, 2, true},      {kLeftGroup, 0, 1, true},  {kLeftGrid, 0, 1, true},
    {kRightGroup, 1, 1, true}, {kRightGrid, 1, 1, true},
};

}  // namespace

// The handlers for list choices and edit changes check m_pushing, so notes raised while Push fills
// the window are not taken as input.
BEGIN_MESSAGE_MAP(CPelloryDlg, CDialog)
  ON_BN_CLICKED(kSaveRecord, &CPelloryDlg::OnSaveRecord)
  ON_BN_CLICKED(kDeleteRecord, &CPelloryDlg::OnDeleteRecord)
  ON_BN_CLICKED(kQuery, &CPelloryDlg::OnQueryClicked)
  ON_CBN_SELCHANGE(kStationList, &CPelloryDlg::OnQuery)
  ON_CBN_SELCHANGE(kLayer, &CPelloryDlg::OnLayerChange)
  ON_NOTIFY(UDN_DELTAPOS, kStationSpin, &CPelloryDlg::OnStationSpin)
  ON_BN_CLICKED(kWriteDatabase, &CPelloryDlg::OnWriteDatabase)
  ON_BN_CLICKED(kChooseDatabase, &CPelloryDlg::OnChooseDatabase)
  ON_BN_CLICKED(kImportText, &CPelloryDlg::OnImportText)
  ON_BN_CLICKED(kPick, &CPelloryDlg::OnPick)
  ON_BN_CLICKED(kDraw, &CPelloryDlg::OnDraw)
  ON_BN_CLICKED(kBaseLine, &CPelloryDlg::OnBaseLine)
  ON_BN_CLICKED(kLeftDetour, &CPelloryDlg::OnLeftDetour)
  ON_BN_CLICKED(kRightDetour, &CPelloryDlg::OnRightDetour)
  ON_CBN_DROPDOWN(kLineName, &CPelloryDlg::OnLineNameDropDown)
  ON_CBN_SELCHANGE(kLineName, &CPelloryDlg::OnLineNameSelChange)
  ON_CBN_CLOSEUP(kLineName, &CPelloryDlg::OnLineNameCloseUp)
  ON_EN_SETFOCUS(kChainage, &CPelloryDlg::OnChainageFocus)
  ON_EN_SETFOCUS(kElevationEdit, &CPelloryDlg::OnElevationFocus)
  ON_EN_CHANGE(kElevationEdit, &CPelloryDlg::OnElevationChange)
  ON_EN_CHANGE(kScale, &CPelloryDlg::OnScaleChange)
  ON_BN_CLICKED(kHeightDifferenceRadio, &CPelloryDlg::OnHeightDifferenceMode)
  ON_BN_CLICKED(kElevationRadio, &CPelloryDlg::OnElevationMode)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CPelloryDlg::CPelloryDlg(CWnd* parent) : CDialog(kInputDlg, parent) {}

CPelloryDlg::~CPelloryDlg() = default;

BOOL CPelloryDlg::Create(UINT templateId, CWnd* parent) { return CDialog::Create(templateId, parent); }

// Each radio int is an index within its radio group, counted from the group's first button:
// kHeightDifferenceRadio gives elevationType 0.
void CPelloryDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_GridCtrl(pDX, kRightGrid, m_rightGrid);
  DDX_GridCtrl(pDX, kLeftGrid, m_leftGrid);
  DDX_Text(pDX, kElevationEdit, m_input.elevationText);
  DDX_Radio(pDX, kHeightDifferenceRadio, m_input.elevationType);
  DDX_Radio(pDX, kFromCentreRadio, m_input.reference);
  DDX_Radio(pDX, kBaseLine, m_input.lineKind);
  DDX_Text(pDX, kChainage, m_input.chainageText);
  DDX_Text(pDX, kScale, m_input.scaleText);
}

BOOL CPelloryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The template's client area and the anchored controls' rectangles are taken before any resize;
  // Layout always measures from them, and m_ready is set only after this so OnSize cannot lay out
  // earlier.
  GetClientRect(&m_initialClient);
  for (const Anchor& a : kAnchors) {
    if (CWnd* wnd = GetDlgItem(a.id)) {
      CRect r;
      wnd->GetWindowRect(&r);
      ScreenToClient(&r);
      m_templateRects[a.id] = r;
    }
  }
  const bool found = m_input.Initialise();
  m_ready = true;
  Push();
  if (!found) return FALSE;  // no project: the dialog shows empty lists
  FocusChainage();
  m_nFocusStep = 2;
  // FALSE tells the dialog manager that the focus was set here; step 2 makes the next PageDown go
  // to the elevation edit.
  return FALSE;
}

// ---- model and window ---------------------------------------------------------------------

void CPelloryDlg::FillList(int id, const CStringArray& items, int selection) {
  CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(id));
  if (!combo) return;
  combo->ResetContent();
  for (INT_PTR i = 0; i < items.GetSize(); ++i) combo->AddString(items[i]);
  // A sorted list puts the items in its own order: the choice is found by its text.
  if (selection >= 0 && selection < items.GetSize())
    combo->SetCurSel(combo->FindStringExact(-1, items[selection]));
  else
    combo->SetCurSel(-1);
}

namespace {
// The first exact match, or -1 when the text is not among the items.
int IndexOf(const CStringArray& items, const CString& text) {
  for (INT_PTR i = 0; i < items.GetSize(); ++i)
    if (items[i] == text) return static_cast<int>(i);
  return -1;
}

// Empty when the control is missing or nothing is chosen.
CString SelectedText(CComboBox* combo) {
  CString text;
  if (!combo) return text;
  const int sel = combo->GetCurSel();
  if (sel >= 0)
    combo->GetLBText(sel, text);
  return text;
}
}  // namespace

// The grid is rebuilt whole: a header row plus one row per model row; the typed column follows the
// mode (0: column 1, otherwise column 2), the other is shaded read-only, and at most
// GRID_MAX_POINTS points of the model's table are copied in.
void CPelloryDlg::ShowGrid(CGridCtrl& grid, const PointGrid& points) {
  if (!grid.GetSafeHwnd()) return;
  const int rows = static_cast<int>(points.rows.size());
  grid.DeleteAllItems();
  grid.SetRowCount(rows + 1);
  grid.SetColumnCount(3);
  grid.SetFixedRowCount(1);
  grid.SetItemText(0, 0, "平距");
  grid.SetItemText(0, 1, "高差");
  grid.SetItemText(0, 2, "高程");
  const int input = points.mode != 0 ? 2 : 1, computed = points.mode != 0 ? 1 : 2;
  for (int r = 1; r <= rows; ++r) {
    grid.SetItemReadOnly(r, computed, TRUE);
    grid.SetItemBkColour(r, computed, kComputedColour);
  }
  grid.ClearPointTable();
  grid.m_nPointMode = points.mode;
  grid.m_dBaseElevation = points.baseElevation;
  grid.m_nPointCount = std::clamp(points.count, 0, GRID_MAX_POINTS);
  for (int k = 0; k < grid.m_nPointCount; ++k) grid.m_Points[k] = {points.table[k].distance, points.table[k].height};
  for (int r = 1; r <= rows; ++r) {
    const PointGrid::Row& row = points.rows[static_cast<size_t>(r - 1)];
    // The row's point goes with the row when rows are inserted or deleted above it.
    grid.SetItemData(r, 0, row.point);
    // Rows with neither text stay blank; a row with a value gets its partner column recalculated
    // after the point mode and base elevation were set above.
    if (row.distance.IsEmpty() && row.value.IsEmpty()) continue;
    grid.SetItemText(r, 0, row.distance);
    grid.SetItemText(r, input, row.value);
    if (!row.value.IsEmpty()) grid.RecalcPartnerColumn(r, input);
  }
  CRect client;
  grid.GetClientRect(&client);
  // Three equal columns over the client width less 2 pixels, at least 40 each: a 302-pixel client
  // gives 100 per column.
  const int width = std::max(40, (client.Width() - 2) / 3);
  for (int c = 0; c < 3; ++c) grid.SetColumnWidth(c, width);
  grid.Invalidate();
}

// Only the distance and the typed column are read; the computed column is not kept, and a grid
// with only its header gives no rows.
void CPelloryDlg::ReadGrid(CGridCtrl& grid, PointGrid& points) const {
  if (!grid.GetSafeHwnd()) return;
  // The rows are in the elevation type the grid shows them in, the one
  // ShowGrid gave it (a radio just clicked has not converted them yet).
  points.mode = grid.m_nPointMode;
  const int input = points.mode != 0 ? 2 : 1;
  const int rows = std::max(grid.GetRowCount() - 1, 0);
  points.rows.assign(static_cast<size_t>(rows), PointGrid::Row{});
  for (int r = 1; r <= rows; ++r) {
    PointGrid::Row& row = points.rows[static_cast<size_t>(r - 1)];
    row.point = static_cast<int>(grid.GetItemData(r, 0));
    row.distance = grid.GetItemText(r, 0);
    row.distance.Trim();
    row.value = grid.GetItemText(r, input);
    row.value.Trim();
  }
}

void CPelloryDlg::Pull() {
  // UpdateData comes first, so the DDX texts and radios are in the model before the lists and
  // grids are read.
  UpdateData(TRUE);
  GetDlgItemText(kLineName, m_input.lineNameText);
  CComboBox* names = static_cast<CComboBox*>(GetDlgItem(kLineName));
  // The choice is kept as an index into the model's own list, found by its text, because a sorted
  // combo box may order the items differently.
  const int chosen = IndexOf(m_input.lineNames, SelectedText(names));
  m_input.lineNameSelection = chosen;
  CComboBox* stations = static_cast<CComboBox*>(GetDlgItem(kStationList));
  m_input.stationSelection = IndexOf(m_input.stationList, SelectedText(stations));
  // With no list item chosen, a station typed into the edit still counts if it matches an item
  // exactly.
  if (m_input.stationSelection < 0 && stations) {
    CString typed;
    stations->GetWindowText(typed);
    m_input.stationSelection = IndexOf(m_input.stationList, typed);
  }
  GetDlgItemText(kLayer, m_input.layerText);
  CComboBox* rock = static_cast<CComboBox*>(GetDlgItem(kRockType));
  m_input.rockTypeSelection = rock ? rock->GetCurSel() : -1;
  // Passing the texts through their setters again lets the model update what it keeps from them,
  // such as the grids' base elevation.
  m_input.SetElevationText(m_input.elevationText);
  m_input.SetScaleText(m_input.scaleText);
  ReadGrid(m_leftGrid, m_input.leftGrid);
  ReadGrid(m_rightGrid, m_input.rightGrid);
}

void CPelloryDlg::Push() {
  // m_pushing is held across the whole fill, so change notes raised by it are ignored.
  m_pushing = true;
  FillList(kLineName, m_input.lineNames, m_input.lineNameSelection);
  // With no line name chosen, the typed name is put back as the combo box's text after the list is
  // refilled.
  if (m_input.lineNameSelection < 0) SetDlgItemText(kLineName, m_input.lineNameText);
  FillList(kStationList, m_input.stationList, m_input.stationSelection);
  FillList(kRockType, m_input.rockTypes, m_input.rockTypeSelection);
  // The model keeps the layer by its text, so its index is looked up here.
  FillList(kLayer, m_input.layers, IndexOf(m_input.layers, m_input.layerText));
  UpdateData(FALSE);
  ShowGrid(m_leftGrid, m_input.leftGrid);
  ShowGrid(m_rightGrid, m_input.rightGrid);
  m_pushing = false;
}

// Each button operation reads the window, runs, then shows the result, so the model works on what
// is on screen and the screen shows what it changed.
template <typename Op>
void CPelloryDlg::Run(Op op) {
  Pull();
  op();
  Push();
}

// ---- buttons and lists --------------------------------------------------------------------------

void CPelloryDlg::OnSaveRecord() {
  Run([this] { m_input.OnSaveRecord(); });
  // After a save the focus goes back to the chainage edit for the next record, and PageDown then
  // continues from the elevation edit.
  FocusChainage();
  m_nFocusStep = 2;
}

void CPelloryDlg::OnDeleteRecord() {
  Run([this] { m_input.OnDeleteRecord(); });
}

void CPelloryDlg::OnQuery() {
  if (m_pushing) return;
  Run([this] { m_input.OnQuery(); });
}

void CPelloryDlg::OnQueryClicked() {
  Run([this] { m_input.OnQueryClicked(); });
}

void CPelloryDlg::OnLayerChange() {
  if (m_pushing) return;
  Pull();
  // The layer chosen, which the list's text may not show yet.
  CComboBox* layers = static_cast<CComboBox*>(GetDlgItem(kLayer));
  const CString chosen = SelectedText(layers);
  // An empty choice keeps the text Pull read.
  if (!chosen.IsEmpty()) m_input.layerText = chosen;
  m_input.OnLayerChange();
  Push();
}

void CPelloryDlg::OnStationSpin(NMHDR* nm, LRESULT* result) {
  *result = 0;  // the step is allowed; the control's own position is not used
  const int delta = reinterpret_cast<NMUPDOWN*>(nm)->iDelta;
  // Only the direction of the step is used: any positive delta gives +1, any other -1.
  Run([this, delta] { m_input.OnStationSpin(delta > 0 ? 1 : -1); });
}

void CPelloryDlg::OnWriteDatabase() {
  Run([this] { m_input.OnWriteDatabase(); });
}

void CPelloryDlg::OnChooseDatabase() {
  Run([this] { m_input.OnChooseDatabase(); });
}

void CPelloryDlg::OnImportText() {
  Run([this] { m_input.OnImportText(); });
}

void CPelloryDlg::OnPick() {
  Run([this] { m_input.OnPick(); });
}

void CPelloryDlg::OnDraw() {
  Run([this] { m_input.OnDraw(); });
}

void CPelloryDlg::SwitchLine(void (GroundLineInput::*op)()) {
  // The line being left is the one the model still holds, not the radio just clicked.
  const int kind = m_input.lineKind;
  Pull();
  // Pull's radio exchange has already set lineKind to the clicked radio; restoring it lets op see
  // the line being left.
  m_input.lineKind = kind;
  (m_input.*op)();
  Push();
}

void CPelloryDlg::OnBaseLine() { SwitchLine(&GroundLineInput::OnBaseLine); }
void CPelloryDlg::OnLeftDetour() { SwitchLine(&GroundLineInput::OnLeftDetour); }
void CPelloryDlg::OnRightDetour() { SwitchLine(&GroundLineInput::OnRightDetour); }

void CPelloryDlg::OnLineNameDropDown() {
  if (m_pushing) return;
  Pull();
  // No Push follows while the list is dropped down; the close-up runs the full Run.
  m_input.OnLineNameDropDown();
}

void CPelloryDlg::OnLineNameSelChange() {
  if (m_pushing) return;
  // A selection change only updates the model; the operation waits for the close-up.
  Pull();
}

void CPelloryDlg::OnLineNameCloseUp() {
  if (m_pushing) return;
  Run([this] { m_input.OnLineNameCloseUp(); });
}

void CPelloryDlg::OnCancel() {
  Pull();
  // A write asked for that did not happen keeps the dialog open, with what
  // was typed, for the records to be mended.
  if (!m_input.OnCancel()) {
    Push();
    return;
  }
  CDialog::OnCancel();
}

void CPelloryDlg::OnUnload() {
  // No Push follows, since the window is not shown again after unload.
  Pull();
  m_input.OnUnload();
}

// ---- edits and radios ----------------------------------------------------------------------------

void CPelloryDlg::OnChainageFocus() { m_input.lastField = GroundLineInput::kChainageField; }

void CPelloryDlg::OnElevationFocus() { m_input.lastField = GroundLineInput::kElevationField; }

void CPelloryDlg::OnElevationChange() {
  if (m_pushing || !m_ready) return;
  CString text;
  GetDlgItemText(kElevationEdit, text);
  m_input.SetElevationText(text);
  // Both grid controls take the base elevation that SetElevationText gave the left model grid, so
  // they follow the elevation as it is typed.
  m_leftGrid.m_dBaseElevation = m_rightGrid.m_dBaseElevation = m_input.leftGrid.baseElevation;
}

void CPelloryDlg::OnScaleChange() {
  if (m_pushing || !m_ready) return;
  CString text;
  GetDlgItemText(kScale, text);
  // The scale text goes into the model on every change, with no Push.
  m_input.SetScaleText(text);
}

void CPelloryDlg::SetElevationType(int type) {
  // The rows are read in the type the grids show; the model converts them.
  Pull();
  m_input.SetElevationType(type);
  Push();
}

void CPelloryDlg::OnHeightDifferenceMode() { SetElevationType(::kHeightDifference); }
void CPelloryDlg::OnElevationMode() { SetElevationType(::kElevation); }

// ---- focus keys --------------------------------------------------------------------------------------

void CPelloryDlg::FocusChainage() {
  if (CWnd* edit = GetDlgItem(kChainage)) edit->SetFocus();
  m_input.lastField = GroundLineInput::kChainageField;
}

void CPelloryDlg::FocusGrid(CGridCtrl& grid) {
  grid.SetFocus();
  // The focus cell is set only when the grid has a data row below its header.
  if (grid.GetRowCount() > 1) grid.SetFocusCell(1, 0);
}

BOOL CPelloryDlg::PreTranslateMessage(MSG* msg) {
  // Keys pressed with Ctrl held down go straight to the dialog.
  if (msg->message == WM_KEYDOWN && (GetKeyState(VK_CONTROL) & 0x8000) == 0) {
    if (msg->wParam == VK_PRIOR) {
      // PageUp saves and still passes the key on, because no TRUE is returned here.
      OnSaveRecord();
    } else if (msg->wParam == VK_NEXT) {
      // PageDown moves through steps 1 to 4 and swallows the key; an unknown step is reset to 1
      // and the key passes on.
      switch (m_nFocusStep) {
        case 1:
          FocusChainage();
          m_nFocusStep = 2;
          return TRUE;
        case 2:
          if (CWnd* edit = GetDlgItem(kElevationEdit)) edit->SetFocus();
          m_input.lastField = GroundLineInput::kElevationField;
          m_nFocusStep = 3;
          return TRUE;
        case 3:
          FocusGrid(m_leftGrid);
          m_nFocusStep = 4;
          return TRUE;
        case 4:
          FocusGrid(m_rightGrid);
          m_nFocusStep = 1;
          return TRUE;
        default:
          m_nFocusStep = 1;
          break;
      }
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

// ---- size -------------------------------------------------------------------------------------------

void CPelloryDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // OnSize arrives while the dialog is still being created, before the template rectangles are
  // recorded; m_ready keeps Layout from running then.
  if (m_ready) Layout(cx, cy);
}

void CPelloryDlg::Layout(int cx, int cy) {
  // Not smaller than the template: below that the controls would overlap.
  const int dx = std::max(cx, m_initialClient.Width()) - m_initialClient.Width();
  const int dy = std::max(cy, m_initialClient.Height()) - m_initialClient.Height();
  for (const Anchor& a : kAnchors) {
    CWnd* wnd = GetDlgItem(a.id);
    if (!wnd) continue;
    auto it = m_templateRects.find(a.id);
    if (it == m_templateRects.end()) continue;
    CRect r = it->second;
    // The frame's full share is dx itself, with no halving: with dx 101 each side gets 50 and 50
    // while the frame grows 101.
    const int move = dx * a.moveX2 / 2, grow = a.growX2 == 2 ? dx : dx * a.growX2 / 2;
    r.OffsetRect(move, 0);
    r.right += grow;
    // Each rectangle starts from its template place, so repeated resizes do not add up.
    if (a.growY) r.bottom += dy;
    wnd->MoveWindow(&r);
  }
}
