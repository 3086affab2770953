// GroundLineInput: set-up, saving, deleting and querying records, the line
// kinds and names, the database choice and the writing of the tables.

#include "GroundLineInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "InputTexts.h"
#include "PointForms.h"
#include "RecordChecks.h"
#include "RecordPairs.h"
#include "RockLayerRows.h"
#include "ado/TableState.h"
#include "arx/edoutput.h"
#include "geometry/GeoFunctions.h"
#include "mfc/app.h"
#include "mfc/filedialog.h"
#include "project/ChainageText.h"
#include "project/LineBounds.h"
#include "project/ProjectLocation.h"
#include "project/SchemeValues.h"

namespace {

struct LineTables {
  const char* user;
  const char* design;
  const char* ground;
};

const LineTables kLineTables[] = {
    {"用户横断面岩层线表", "横断面岩层线表", "横断面地面线表"},
    {"用户左线绕行段横断面岩层线表", "左线绕行段横断面岩层线表", "左线绕行段横断面地面线表"},
    {"用户右线绕行段横断面岩层线表", "右线绕行段横断面岩层线表", "右线绕行段横断面地面线表"},
};

const LineTables& TablesOf(int kind) { return kLineTables[std::clamp(kind, 0, 2)]; }

// The line kind whose design table is `table` (the base line for any other name).
int KindOfDesignTable(const CString& table) {
  for (int kind = 0; kind < 3; ++kind)
    if (table == kLineTables[kind].design) return kind;
  return GroundLineInput::kBaseLine;
}

CString Trimmed(const CString& text) {
  CString t = text;
  t.Trim();
  return t;
}

// The question of the dialog's close and of the unload.
constexpr const char* kWriteQuestion = "是否将数据写入数据库!";

CString DetourFilter(int number) {
  CString filter;
  filter.Format("绕行段编号=%d", number);
  return filter;
}

}  // namespace

// ---- PointGrid ---------------------------------------------------------------------------

void PointGrid::Reset(int n) {
  mode = 0;
  baseElevation = 0.0;
  count = 0;
  std::fill(std::begin(table), std::end(table), EarthPoint{});
  rows.assign(static_cast<size_t>(std::max(n, 0)), Row{});
}

void PointGrid::FillRows() {
  const int n = std::clamp(count, 0, kTablePoints);
  if (rows.size() < static_cast<size_t>(n)) rows.resize(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    Row& row = rows[static_cast<size_t>(k)];
    row.distance = ValueText(table[k].distance);
    row.value = ValueText(table[k].height);
    row.point = k + 1;
  }
}

void PointGrid::ConvertTo(int to, double base) {
  if (to == mode) return;
  const double shift = to == kElevation ? base : -base;
  const int n = std::clamp(count, 0, kTablePoints);
  EarthPoint converted[kTablePoints];
  for (int k = 0; k < n; ++k) converted[k] = {table[k].distance, table[k].height + shift};
  for (Row& row : rows) {
    double value = 0.0;
    if (!ReadsAsNumber(row.value.GetString(), value)) continue;
    const bool keyed = row.point >= 1 && row.point <= n;
    if (keyed && row.value == ValueText(table[row.point - 1].height)) {
      row.value = ValueText(converted[row.point - 1].height);
      continue;
    }
    // An edited value: what the computed column showed becomes the input,
    // and the row's point is that number, so that its old one never returns.
    row.value = ValueText(value + shift);
    if (keyed) converted[row.point - 1].height = std::atof(row.value.GetString());
  }
  std::copy(converted, converted + n, table);
  mode = to;
}

EarthPoint PointGrid::PointOf(const Row& row) const {
  EarthPoint point{std::atof(row.distance.GetString()), std::atof(row.value.GetString())};
  if (row.point >= 1 && row.point <= std::clamp(count, 0, kTablePoints)) {
    const EarthPoint& shown = table[row.point - 1];
    point.distance = NumberOfText(row.distance, shown.distance);
    point.height = NumberOfText(row.value, shown.height);
  }
  return point;
}

std::vector<EarthPoint> PointGrid::FilledPoints() const {
  std::vector<EarthPoint> points;
  for (const Row& row : rows)
    if (!row.distance.IsEmpty()) points.push_back(PointOf(row));
  return points;
}

// ---- Set-up ---------------------------------------------------------------------------------

GroundLineInput::GroundLineInput() {
  for (const char* name : {"Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ"}) rockTypes.Add(name);
  for (const char* name : {"0", "1", "2", "3", "4", "5"}) layers.Add(name);
  rockTypeSelection = -1;
  leftGrid.Reset(kGridRows);
  rightGrid.Reset(kGridRows);
}

bool GroundLineInput::Initialise() {
  if (ReadProjectAndScheme() != 1) return false;
  dbPath = SchemeDatabasePath();
  lastField = kNoField;
  lineKind = kBaseLine;
  elevationType = kHeightDifference;
  reference = 0;
  importedLines = 0;
  elevationText.Empty();
  chainageText.Empty();
  leftCount = rightCount = 0;
  layer = 0;
  scaleText = "1";
  scaleFactor = 1.0;
  lineNames.RemoveAll();
  lineNames.Add("基线");
  lineNameSelection = 0;
  lineNameText = "基线";
  ReadLine(kBaseLine, CString());
  ResetLeftGrid(kGridRows);
  ResetRightGrid(kGridRows);
  return true;
}

void GroundLineInput::SetRecords(const EarthLineList& records) {
  db.rockLayers.RemoveAll();
  db.rockLayers.Append(records);
  db.rockLayerCount = static_cast<int>(db.rockLayers.GetSize());
}

void GroundLineInput::ReadLine(int kind, const CString& filter) {
  const LineTables& tables = TablesOf(kind);
  db.LoadLine(dbPath, tables.user, tables.design, filter);
  MakePairs(db.rockLayers);
  // The rows hold the centre points the store put in front: the records
  // are as entered again, so that a store without an edit stores the same.
  // The design rows are wanted in pairs for that alone: they are paired
  // where they are.
  MakePairs(db.designRows);
  // The forms the rows were entered in, as far as the design rows tell.
  unsigned forms = RemoveCentrePoints(db.rockLayers, &db.designRows);
  db.rockLayerCount = static_cast<int>(db.rockLayers.GetSize());
  // A line without rows starts from its ground-line table, whose points are
  // in the design tables' form; one whose rows could not be read has none
  // to show, nor a form to tell (it cannot be stored until read again).
  if (db.loaded.unread) {
    forms = kAllForms;
  } else if (db.rockLayers.GetSize() == 0 && db.ReadGroundLineTables(dbPath, tables.ground, filter) == 1) {
    MergeGroundLineRecords();
    for (INT_PTR i = 0; i < db.rockLayers.GetSize(); ++i) {
      earthline& record = db.rockLayers[i];
      record.forms = FormsKeepingPoints(record);
      forms &= record.forms;
    }
  }
  TakeFormOfLine(forms);
  unstored = false;
  RefillStationList();
}

void GroundLineInput::TakeFormOfLine(unsigned forms) {
  if (forms == 0 || (forms & FormBit(reference, elevationType)) != 0) return;
  for (int f = 0; f < 4; ++f) {
    if ((forms & (1u << f)) == 0) continue;
    reference = (f & 1) != 0 ? kFromPrevious : kFromCentre;
    SetElevationType((f & 2) != 0 ? kElevation : kHeightDifference);
    return;
  }
}

bool GroundLineInput::ConvertAsChosen() {
  const unsigned chosen = FormBit(reference, elevationType);
  const unsigned forms = FormsOfList(db.rockLayers);
  if ((forms & chosen) != 0) return true;
  bool unknown = false;  // a record whose stored rows agree in no form
  for (INT_PTR i = 0; i < db.rockLayers.GetSize() && !unknown; ++i) unknown = db.rockLayers[i].forms == 0;
  CString text;
  if (unknown) {
    text = "本线路有记录与设计表中的数据不合于任何一种录入方式(相对中桩或相对前点、高差或高程)";
  } else if (forms == 0) {
    text = "本线路的记录是按不同的录入方式录入的";
  } else {
    CString names;
    for (int f = 0; f < 4; ++f) {
      if ((forms & (1u << f)) == 0) continue;
      if (!names.IsEmpty()) names += "或";
      names += FormName(f & 1, f >> 1);
    }
    text = "本线路的记录是按“" + names + "”录入的";
  }
  const CString form = FormName(reference, elevationType);
  text += ", 而当前选择的是“" + form + "”: 按“" + form + "”换算存入, 设计表中这些记录的数据将改变。\n是否按“" + form +
          "”换算存入?(选“否”则不存入, 可改选录入方式后再存入)";
  return AfxMessageBox(text, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

// ---- Grids and edits ---------------------------------------------------------------------------

double GroundLineInput::CentreElevation() const {
  return queried.shown ? NumberOfText(elevationText, queried.elevation) : std::atof(elevationText.GetString());
}

void GroundLineInput::ResetLeftGrid(int n) {
  leftGrid.Reset(n);
  leftGrid.mode = elevationType;
  leftGrid.baseElevation = rightGrid.baseElevation = CentreElevation();
}

void GroundLineInput::ResetRightGrid(int n) {
  rightGrid.Reset(n);
  rightGrid.mode = elevationType;
  leftGrid.baseElevation = rightGrid.baseElevation = CentreElevation();
}

void GroundLineInput::SetElevationText(const CString& text) {
  elevationText = text;
  leftGrid.baseElevation = rightGrid.baseElevation = CentreElevation();
}

void GroundLineInput::SetScaleText(const CString& text) {
  scaleText = text;
  scaleFactor = std::atof(text.GetString()) * 0.001;
}

void GroundLineInput::SetElevationType(int type) {
  elevationType = type == kElevation ? kElevation : kHeightDifference;
  const double base = CentreElevation();
  leftGrid.baseElevation = rightGrid.baseElevation = base;
  leftGrid.ConvertTo(elevationType, base);
  rightGrid.ConvertTo(elevationType, base);
}

// ---- Station list --------------------------------------------------------------------------------

void GroundLineInput::RebuildStationList() {
  const CString selected =
      stationSelection >= 0 && stationSelection < stationList.GetSize() ? stationList[stationSelection] : CString();
  StationTexts(db.rockLayers, stationList);
  stationSelection = -1;
  for (INT_PTR i = 0; i < stationList.GetSize() && !selected.IsEmpty(); ++i)
    if (stationList[i] == selected) stationSelection = static_cast<int>(i);
}

void GroundLineInput::RefillStationList() {
  stationSelection = -1;
  RebuildStationList();
  chainageText.Empty();
  shownChainage.Empty();
  elevationText.Empty();
  queried = QueriedHead();
}

void GroundLineInput::MergeGroundLineRecords() {
  // The ground-line list is paired where it is (as read, it is in pairs
  // already), not copied.
  EarthLineList& ground = db.groundLines;
  MakePairs(ground);
  db.groundLineCount = static_cast<int>(ground.GetSize());
  acedSetStatusBarProgressMeter("初始化数据", 0, 100);
  const INT_PTR total = ground.GetSize();
  // Whether a pair is there already is asked of an index (which knows the
  // pairs, not where they stand); where a new pair goes is the end of the
  // list while no pair there has a key above it by more than the margin
  // (a list filled in chainage order), else found as PairInsertIndex does.
  PairFinder present(db.rockLayers);
  int known = static_cast<int>(db.rockLayers.GetSize() / 2);
  // Room for every pair to come, taken once when the first one is added: a
  // list grown pair by pair would move (and touch fresh memory) again and again.
  db.rockLayers.SetSize(db.rockLayers.GetSize(), total);
  double highestKey = -std::numeric_limits<double>::infinity();  // a key that is no number never exceeds one
  for (INT_PTR i = 0; i + 1 < db.rockLayers.GetSize(); i += 2)
    highestKey = std::max(highestKey, db.rockLayers[i].chainage + 0.01 * db.rockLayers[i].layer);
  for (INT_PTR i = 0; i + 1 < total; i += 2) {
    acedSetStatusBarProgressMeterPos(static_cast<int>(i * 100 / total));
    const earthline& left = ground[i];
    if (present.Find(left.prefix, left.chainage, left.layer, nullptr) >= 0) continue;
    const double key = left.chainage + 0.01 * left.layer;
    const int at = highestKey > key + 0.001 ? PairInsertIndex(db.rockLayers, left.chainage, left.layer)
                                            : static_cast<int>(db.rockLayers.GetSize() & ~INT_PTR{1});
    InsertPair(db.rockLayers, at, left, ground[i + 1]);
    present.Set(2 * known++, left);
    highestKey = std::max(highestKey, key);
  }
  acedRestoreStatusBar();
  db.rockLayers.SetSize(db.rockLayers.GetSize(), 0);  // later edits grow the list as before
  db.rockLayerCount = static_cast<int>(db.rockLayers.GetSize());
  // The ground lines are in the record list now: their own list, as long as
  // the line, is not kept beside it.
  ground.RemoveAll();
  ground.FreeExtra();
  db.groundLineCount = 0;
}

// ---- Detours -------------------------------------------------------------------------------------

bool GroundLineInput::CurrentDetourText(bool byKind, CString& detour) {
  detour.Empty();
  const CString name = Trimmed(lineNameText);
  if (byKind ? lineKind == kBaseLine : name == "基线") return true;
  int number = 0;
  if (!DetourNumberOfLabel(name, number)) {
    CString text;
    text.Format("线路名\"%s\"不是绕行段名(如\"左线第1绕行段\")!", name.GetString());
    AfxMessageBox(text);
    return false;
  }
  detour = DetourText(number);
  return true;
}

bool GroundLineInput::TableOfLine(int kind, const CString& name, CString& table, CString& filter) {
  table = TablesOf(kind).design;
  filter.Empty();
  if (kind == kBaseLine) return true;
  int number = 0;
  if (!DetourNumberOfLabel(name, number)) {
    CString text;
    text.Format("线路名\"%s\"不是绕行段名(如\"左线第1绕行段\")!", Trimmed(name).GetString());
    db.Tell(text);
    return false;
  }
  filter = DetourFilter(number);
  return true;
}

bool GroundLineInput::ConnectDatabase() {
  connection.Close();
  if (!connection.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dbPath, -1)) {
    AfxMessageBox("连接数据库失败!");
    return false;
  }
  return true;
}

int GroundLineInput::ReadDetourNumbers(const CString& table) {
  if (!ConnectDatabase()) return 0;
  CAdoRecordSet rs(&connection);
  if (rs.Open("select distinct 编号 from " + table) != 1) return 0;
  const long n = rs.CountRecords();
  rs.Close();
  return static_cast<int>(std::clamp<long>(n, 0, 100000));
}

CString GroundLineInput::ReadDetourNames(const CString& table, int side, int index) {
  connection.Close();
  if (!connection.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dbPath, -1)) {
    AfxMessageBox("数据库连接不成功!");
    return CString();
  }
  CString sql;
  sql.Format("select * from %s where 编号=%d", table.GetString(), index);
  CAdoRecordSet rs(&connection);
  if (rs.Open(sql) != 1) return CString();
  CString remark;
  if (!rs.GetValueTextByName(remark, "附注") || remark.IsEmpty() || remark == "NULL") remark = " ";
  rs.Close();
  CString label;
  label.Format("%s第%d绕行段%s", side < 0 ? "左线" : "右线", index, remark.GetString());
  return label;
}

void GroundLineInput::ListDetours(const char* breakTable, int side) {
  lineNames.RemoveAll();
  const int n = ReadDetourNumbers(breakTable);
  for (int i = 0; i < n; ++i) {
    const CString label = ReadDetourNames(breakTable, side, i);
    if (!label.IsEmpty()) lineNames.Add(label);
  }
  lineNameSelection = lineNames.GetSize() > 0 ? 0 : -1;
  lineNameText = lineNameSelection >= 0 ? lineNames[0] : CString();
}

// ---- Saving, deleting, querying -------------------------------------------------------------------

void GroundLineInput::FillWorkingHead(const CString& detour) {
  earthline& w = db.working;
  if (queried.shown && chainageText == StationText(queried.prefix, queried.chainage)) {
    w.prefix = queried.prefix;
    w.chainage = queried.chainage;
  } else {
    char prefix[kChainPrefixSize] = {};
    double chainage = 0.0;
    ParseChainageText(chainageText.GetString(), chainage, prefix);
    w.prefix = prefix;
    w.chainage = chainage;
  }
  w.detourNumber = detour;
  w.elevation = CentreElevation();
  layer = std::atoi(layerText.GetString());
  w.layer = layer;
  w.rockType = rockTypeSelection + 1;
  w.leftCount = w.rightCount = 0;
}

void GroundLineInput::ReadGridSide(const PointGrid& grid, bool left, earthline& record) {
  const std::vector<EarthPoint> points = grid.FilledPoints();
  const int n = std::min(static_cast<int>(points.size()), kEarthPointsMax);
  if (static_cast<int>(points.size()) > kEarthPointsMax)
    acutPrintf("\n%s侧有%d个地面点, 一条记录只能存%d个, 只保存了离中桩最近的%d个。\n", left ? "左" : "右",
               static_cast<int>(points.size()), kEarthPointsMax, kEarthPointsMax);
  EarthPoint* out = left ? record.left : record.right;
  for (int k = 0; k < n; ++k) out[k] = points[static_cast<size_t>(k)];
  (left ? record.leftCount : record.rightCount) = n;
  (left ? record.rightCount : record.leftCount) = 0;
}

bool GroundLineInput::TypedValuesFit() {
  CString fault;
  CString prefix;
  double chainage = 0.0, value = 0.0;
  if (!ReadStationText(chainageText.GetString(), prefix, chainage)) {
    fault.Format("中桩里程\"%s\"不是里程(如DK12+345.67)", chainageText.GetString());
  } else if (!WithinLineBounds(LineValue::Chainage, chainage)) {
    fault = LineValueFault("中桩里程", LineValue::Chainage, chainage);
  } else if (!ReadsAsNumber(elevationText.GetString(), value)) {
    fault.Format("中桩高程\"%s\"不是有限的数", elevationText.GetString());
  } else if (!WithinLineBounds(LineValue::Elevation, value)) {
    fault = LineValueFault("中桩高程", LineValue::Elevation, value);
  } else if (!ReadsAsNumber(layerText.GetString(), value) || value != std::floor(value) || value < 0.0 ||
             value >= kLayersMax) {
    fault.Format("层号\"%s\"不是0到%d的整数", layerText.GetString(), kLayersMax - 1);
  } else if (!IsKnownRockType(rockTypeSelection + 1)) {
    fault = "请选择岩性";
  } else {
    const char* valueName = elevationType == kElevation ? "高程" : "高差";
    const LineValue valueKind = elevationType == kElevation ? LineValue::Elevation : LineValue::Height;
    for (int s = 0; s < 2 && fault.IsEmpty(); ++s) {
      const PointGrid& grid = s == 0 ? leftGrid : rightGrid;
      const char* side = s == 0 ? "左侧" : "右侧";
      for (size_t r = 0; r < grid.rows.size() && fault.IsEmpty(); ++r) {
        const PointGrid::Row& row = grid.rows[r];
        if (row.distance.IsEmpty()) continue;  // a row without its distance is not taken
        const int shown = static_cast<int>(r) + 1;
        CString place;
        place.Format("%s第%d行", side, shown);
        if (!ReadsAsNumber(row.distance.GetString(), value))
          fault.Format("%s的平距\"%s\"不是有限的数", place.GetString(), row.distance.GetString());
        else if (!WithinLineBounds(LineValue::Offset, value))
          fault = place + LineValueFault("平距", LineValue::Offset, value);
        else if (row.value.IsEmpty())
          fault.Format("%s没有%s", place.GetString(), valueName);
        else if (!ReadsAsNumber(row.value.GetString(), value))
          fault.Format("%s的%s\"%s\"不是有限的数", place.GetString(), valueName, row.value.GetString());
        else if (!WithinLineBounds(valueKind, value))
          fault = place + LineValueFault(valueName, valueKind, value);
      }
      if (fault.IsEmpty()) fault = DecreasingDistanceFault(grid, side);
    }
  }
  if (fault.IsEmpty()) return true;
  AfxMessageBox(fault + ", 未保存!");
  return false;
}

CString GroundLineInput::DecreasingDistanceFault(const PointGrid& grid, const char* side) const {
  // The points go from the centre outward: a distance that falls back
  // (under 相对前点, a step back) would put a point inside the one before
  // it. Equal distances are a vertical step, and stay.
  double previous = 0.0;
  int previousRow = 0;
  for (size_t r = 0; r < grid.rows.size(); ++r) {
    const PointGrid::Row& row = grid.rows[r];
    if (row.distance.IsEmpty()) continue;
    const double typed = grid.PointOf(row).distance;
    const double fromCentre = reference == kFromPrevious && previousRow > 0 ? previous + typed : typed;
    if (previousRow > 0 && fromCentre < previous) {
      CString fault;
      fault.Format("%s第%d行离中桩的距离%g小于第%d行的%g(各点应由中桩向外依次排列)", side, static_cast<int>(r) + 1,
                   fromCentre, previousRow, previous);
      return fault;
    }
    previous = fromCentre;
    previousRow = static_cast<int>(r) + 1;
  }
  return CString();
}

void GroundLineInput::OnSaveRecord() {
  leftCount = rightCount = 0;
  if (chainageText.IsEmpty()) {
    AfxMessageBox("请输入里程！");
    return;
  }
  if (elevationText.IsEmpty()) {
    AfxMessageBox("请输入高程!");
    return;
  }
  if (Trimmed(lineNameText).IsEmpty()) {
    AfxMessageBox("请输入线路名!");
    return;
  }
  CString detour;
  if (!CurrentDetourText(true, detour)) return;
  if (!TypedValuesFit()) return;
  FillWorkingHead(detour);
  earthline left = db.working, right = db.working;
  ReadGridSide(leftGrid, true, left);
  ReadGridSide(rightGrid, false, right);
  // The points are in the form the radios show.
  left.forms = right.forms = FormBit(reference, elevationType);
  leftCount = left.leftCount;
  rightCount = right.rightCount;
  db.working = right;

  EarthLineList& list = db.rockLayers;
  const int at = FindPair(list, left.prefix, left.chainage, left.layer, &detour);
  if (at >= 0 && leftCount == 0 && rightCount == 0) {
    // Both grids empty over a stored station and layer (a second PageUp
    // after a save, say): the empty layer would write no row, and the store
    // would take the layer out of the tables. 删除记录 does that, when asked.
    CString text;
    text.Format("桩号%s第%d层左右两侧都没有地面点, 未保存!\n要删除该层的记录请用“删除记录”。",
                StationText(left.prefix, left.chainage).GetString(), left.layer);
    AfxMessageBox(text);
    return;
  }
  if (at >= 0) {
    list[at] = left;
    list[at + 1] = right;
    unstored = true;
  } else if (leftCount > 0 || rightCount > 0) {
    InsertPair(list, PairInsertIndex(list, left.chainage, left.layer), left, right);
    unstored = true;
  }
  db.rockLayerCount = static_cast<int>(list.GetSize());
  RebuildStationList();
  ResetLeftGrid(kGridRows);
  ResetRightGrid(kGridRows);
}

void GroundLineInput::OnDeleteRecord() {
  if (AfxMessageBox("确认删除数据!", MB_YESNO) != IDYES) return;
  CString detour;
  if (!CurrentDetourText(false, detour)) return;
  if (stationSelection < 0 || stationSelection >= stationList.GetSize()) return;
  char prefix[kChainPrefixSize] = {};
  double chainage = 0.0;
  ParseChainageText(stationList[stationSelection].GetString(), chainage, prefix);
  layer = std::atoi(layerText.GetString());
  EarthLineList& list = db.rockLayers;
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
    const earthline& r = list[i];
    if (std::fabs(r.chainage - chainage) < 0.0001 && IsSameStation(r.prefix, r.chainage, prefix, chainage) &&
        r.layer == layer && Trimmed(r.detourNumber) == detour) {
      list.RemoveAt(i);
      unstored = true;
    }
  }
  db.rockLayerCount = static_cast<int>(list.GetSize());
  ResetLeftGrid(kGridRows);
  ResetRightGrid(kGridRows);
  RefillStationList();
}

bool GroundLineInput::QueryDetour(CString& detour) {
  if (Trimmed(lineNameText).IsEmpty()) {
    AfxMessageBox("请输入线路名");
    return false;
  }
  return CurrentDetourText(false, detour);
}

bool GroundLineInput::ShowStation(const CString& prefix, double chainage, const CString& detour) {
  ResetLeftGrid(kGridRows);
  ResetRightGrid(kGridRows);
  layer = std::atoi(layerText.GetString());
  leftCount = rightCount = 0;
  const EarthLineList& list = db.rockLayers;
  // The station's head values: those of its record of the current layer,
  // else of its first record (a layer not entered yet has none of its own).
  const earthline* head = nullptr;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    const earthline& r = list[i];
    if (!IsSameStation(r.prefix, r.chainage, prefix, chainage) || Trimmed(r.detourNumber) != detour) continue;
    if (head == nullptr) head = &r;
    if (r.layer != layer) continue;
    if (head->layer != layer) head = &r;
    const int nLeft = std::clamp(r.leftCount, 0, kEarthPointsMax);
    const int nRight = std::clamp(r.rightCount, 0, kEarthPointsMax);
    if (nLeft > 0) {
      ResetLeftGrid(nLeft + 1);
      leftGrid.count = nLeft;
      std::copy(r.left, r.left + nLeft, leftGrid.table);
      leftCount = nLeft;
    }
    if (nRight > 0) {
      ResetRightGrid(nRight + 1);
      rightGrid.count = nRight;
      std::copy(r.right, r.right + nRight, rightGrid.table);
      rightCount = nRight;
    }
    // A rock type outside the list (one an earlier version stored unchosen)
    // shows none chosen, so that a save of the station asks for one.
    rockTypeSelection = r.rockType >= 1 && r.rockType <= rockTypes.GetSize() ? r.rockType - 1 : -1;
  }
  leftGrid.FillRows();
  rightGrid.FillRows();
  if (head == nullptr) return false;
  elevationText = ValueText(head->elevation);
  chainageText = shownChainage = StationText(head->prefix, head->chainage);
  queried = {true, head->prefix, head->chainage, head->elevation};
  leftGrid.baseElevation = rightGrid.baseElevation = CentreElevation();
  // The station's entry of the list is the one chosen.
  stationSelection = -1;
  for (INT_PTR i = 0; i < stationList.GetSize() && stationSelection < 0; ++i)
    if (stationList[i] == chainageText) stationSelection = static_cast<int>(i);
  CString entryPrefix;
  double entryChainage = 0.0;
  for (INT_PTR i = 0; i < stationList.GetSize() && stationSelection < 0; ++i)
    if (ReadStationText(stationList[i].GetString(), entryPrefix, entryChainage) &&
        IsSameStation(entryPrefix, entryChainage, head->prefix, head->chainage))
      stationSelection = static_cast<int>(i);
  return true;
}

void GroundLineInput::OnQuery() {
  const CString station =
      stationSelection >= 0 && stationSelection < stationList.GetSize() ? stationList[stationSelection] : CString();
  CString detour;
  if (!QueryDetour(detour)) return;
  char prefix[kChainPrefixSize] = {};
  double chainage = 0.0;
  ParseChainageText(station.GetString(), chainage, prefix);
  if (ShowStation(prefix, chainage, detour) || station.IsEmpty()) return;
  // An entry without records (the list shows none such): its text is the
  // working chainage, with no elevation of another station's.
  chainageText = shownChainage = station;
  elevationText.Empty();
  queried = QueriedHead();
}

void GroundLineInput::OnQueryClicked() {
  if (chainageText.IsEmpty() || chainageText == shownChainage) {
    OnQuery();
    return;
  }
  CString detour;
  if (!QueryDetour(detour)) return;
  CString prefix;
  double chainage = 0.0;
  if (!ReadStationText(chainageText.GetString(), prefix, chainage)) {
    AfxMessageBox("中桩里程\"" + chainageText + "\"不是里程(如DK12+345.67)!");
    return;
  }
  if (ShowStation(prefix, chainage, detour)) return;
  // A new station: the typed chainage stays for the record a save adds,
  // and the elevation a query showed of another station goes.
  stationSelection = -1;
  if (queried.shown && elevationText == ValueText(queried.elevation)) elevationText.Empty();
  queried = QueriedHead();
  leftGrid.baseElevation = rightGrid.baseElevation = CentreElevation();
  AfxMessageBox("中桩里程" + chainageText + "与本线路已有的桩号都不相符(相差0.01米以上), 保存记录时将新建该桩号。");
}

void GroundLineInput::OnLayerChange() {
  layer = std::atoi(layerText.GetString());
  // The working station: the one shown, else the chainage typed.
  CString prefix = queried.prefix;
  double chainage = queried.chainage;
  const bool station = !chainageText.IsEmpty() && ((queried.shown && chainageText == shownChainage) ||
                                                   ReadStationText(chainageText.GetString(), prefix, chainage));
  CString detour;
  if (station && QueryDetour(detour)) {
    ShowStation(prefix, chainage, detour);
    return;
  }
  ResetLeftGrid(kGridRows);
  ResetRightGrid(kGridRows);
}

void GroundLineInput::OnStationSpin(int step) {
  const int n = static_cast<int>(stationList.GetSize());
  if (n == 0) return;
  stationSelection = step == 1 ? std::min(stationSelection + 1, n - 1) : std::max(stationSelection - 1, 0);
  OnQuery();
}

// ---- Writing and switching lines --------------------------------------------------------------------

bool GroundLineInput::WriteLineTables(const CString& table, const CString& filter) {
  SortPairs(db.rockLayers, 0.01);
  db.rockLayerCount = static_cast<int>(db.rockLayers.GetSize());

  // The user table: the records as entered, a ground line of elevations
  // with the centre elevation in front of its sides (RecordToUserTableForm;
  // RemoveCentrePoints takes it off when the line is read). The design
  // table: the records converted once. Both forms are taken pair by pair
  // as the rows are made, the list staying as entered. A station and layer
  // that a table cannot hold refuses the whole store (StoreLine).
  const int type = elevationType;
  const int pointReference = reference;
  const RecordForm userForm = [type](earthline& r) { RecordToUserTableForm(r, type); };
  const RecordForm designForm = [type, pointReference](earthline& r) { RecordToTableForm(r, pointReference, type); };
  std::vector<RefusedPair> userRefused, designRefused;
  const std::vector<RockLayerRow> userRows =
      BuildRockLayerRows(db.rockLayers.GetData(), db.rockLayerCount, userRefused, userForm);
  const std::vector<RockLayerRow> designRows =
      BuildRockLayerRows(db.rockLayers.GetData(), db.rockLayerCount, designRefused, designForm);

  // Both lists are checked before either table is written: a value one of
  // them cannot hold leaves both tables as they were. The user table's
  // records are checked as entered, so that a point is named by its row in
  // the grid (the centre elevation in front is checked as the record's).
  const CString userTable = "用户" + table;
  const bool fit = db.CheckRockLayerValues(userTable, userRows, elevationType == kElevation) &&
                   db.CheckRockLayerValues(table, designRows, false, designForm);
  if (!fit) return false;
  // Records not in the form chosen would get other design rows: asked
  // last, so that a store refused for another reason asks nothing.
  const bool refused = !userRefused.empty() || !designRefused.empty() || db.loaded.Unread(userTable, table, filter);
  if (!refused && !ConvertAsChosen()) return false;

  // Both tables in one transaction, over the rows this palette loaded.
  CString stale;
  const LineStore stored =
      db.StoreLine(dbPath, userTable, table, filter, userRows, userRefused, designRows, designRefused, stale);
  if (stored == LineStore::kChanged || stored == LineStore::kNotLoaded || stored == LineStore::kUnread)
    OfferToReload(stored, stale, table, filter);
  if (stored != LineStore::kWritten) return false;
  unstored = false;
  // Stored, every record's rows are in the form chosen.
  const unsigned chosen = FormBit(reference, elevationType);
  for (INT_PTR i = 0; i < db.rockLayers.GetSize(); ++i) db.rockLayers[i].forms = chosen;
  return true;
}

void GroundLineInput::OfferToReload(LineStore why, const CString& staleTable, const CString& designTable,
                                    const CString& filter) {
  CString text;
  if (why == LineStore::kChanged)
    text = TableChangedText(staleTable);
  else if (why == LineStore::kUnread)
    text = UnreadLineText(staleTable, designTable, db.loaded.damaged) +
           ", 本面板没有载入它们的全部记录, 本次没有写入任何数据。";
  else
    text = "表“" + staleTable + "”中已有本线路的记录, 而本面板没有载入它们, 本次没有写入任何数据。";
  if (db.messagesToTranscript) {
    db.Tell(text);  // at unload: nothing is left to load the line into
    return;
  }
  text += "\n是否重新载入本线路的记录?(选“否”则保留面板中的记录)";
  if (AfxMessageBox(text, MB_YESNO) != IDYES) return;
  // Loaded again as 选择数据库 loads the line: the records typed since are given up.
  ReadLine(KindOfDesignTable(designTable), filter);
  ResetLeftGrid(kGridRows);
  ResetRightGrid(kGridRows);
}

bool GroundLineInput::OnWriteDatabase() {
  const CString name =
      lineNameSelection >= 0 && lineNameSelection < lineNames.GetSize() ? lineNames[lineNameSelection] : lineNameText;
  CString table, filter;
  if (!TableOfLine(lineKind, name, table, filter)) return false;
  return WriteLineTables(table, filter);
}

bool GroundLineInput::OfferToSave(const CString& lineName) {
  if (Trimmed(lineName).IsEmpty()) return true;
  if (AfxMessageBox("是否保存" + lineName + "?", MB_YESNO) != IDYES) return true;
  CString table, filter;
  // A save asked for and not done keeps the line and its records: the
  // message said why, and the records are there to be mended.
  return TableOfLine(lineKind, lineName, table, filter) && WriteLineTables(table, filter);
}

void GroundLineInput::OnBaseLine() {
  if (!OfferToSave(lineNameText)) return;
  lineKind = kBaseLine;
  lineNames.RemoveAll();
  lineNames.Add("基线");
  lineNameSelection = 0;
  lineNameText = "基线";
  ReadLine(kBaseLine, CString());
}

void GroundLineInput::OnLeftDetour() {
  if (!OfferToSave(lineNameText)) return;
  lineKind = kLeftDetour;
  ListDetours("左线断链表", -1);
  CString table, filter;
  if (lineNameSelection < 0 || !TableOfLine(lineKind, lineNameText, table, filter)) {
    SetRecords(EarthLineList());
    unstored = false;
    RefillStationList();
    return;
  }
  ReadLine(kLeftDetour, filter);
}

void GroundLineInput::OnRightDetour() {
  if (!OfferToSave(lineNameText)) return;
  lineKind = kRightDetour;
  ListDetours("右线断链表", +1);
  CString table, filter;
  if (lineNameSelection < 0 || !TableOfLine(lineKind, lineNameText, table, filter)) {
    SetRecords(EarthLineList());
    unstored = false;
    RefillStationList();
    return;
  }
  ReadLine(kRightDetour, filter);
}

void GroundLineInput::OnLineNameDropDown() { rememberedLineName = lineNameText; }

void GroundLineInput::OnLineNameCloseUp() {
  if (lineNameSelection < 0 || lineNameSelection >= lineNames.GetSize()) return;
  const CString chosen = lineNames[lineNameSelection];
  if (chosen == rememberedLineName) return;
  if (!OfferToSave(rememberedLineName)) {
    // The list shows the line still held again.
    lineNameText = rememberedLineName;
    lineNameSelection = -1;
    for (INT_PTR i = 0; i < lineNames.GetSize(); ++i)
      if (lineNames[i] == rememberedLineName) lineNameSelection = static_cast<int>(i);
    return;
  }
  lineNameText = chosen;
  CString table, filter;
  if (!TableOfLine(lineKind, chosen, table, filter)) return;
  ReadLine(lineKind, filter);
}

void GroundLineInput::OnChooseDatabase() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "(*.MDB)|*.mdb||");
  if (dialog.DoModal() != IDOK) return;
  dbPath = dialog.GetPathName();
  CString table, filter;
  if (!TableOfLine(lineKind, lineNameText, table, filter)) return;
  ReadLine(lineKind, filter);
  ResetLeftGrid(kGridRows);
  ResetRightGrid(kGridRows);
}

bool GroundLineInput::OnCancel() {
  if (AfxMessageBox(kWriteQuestion, MB_YESNO) != IDYES) {
    unstored = false;  // given up with the dialog: the unload does not ask again
    return true;
  }
  return OnWriteDatabase();
}

void GroundLineInput::OnUnload() {
  if (!unstored || AfxMessageBox(kWriteQuestion, MB_YESNO) != IDYES) return;
  // No window stays to show a message box, nor a line to load again.
  db.messagesToTranscript = true;
  if (!OnWriteDatabase())
    acutPrintf("\n地面线录入面板中线路“%s”的记录没有写入数据库。\n", Trimmed(lineNameText).GetString());
  db.messagesToTranscript = false;
}
