// XLDataBase: construction, the connection, the table lister and the reading
// of the scheme's tables (ReadTable).

#include "XLDataBase.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "XLDataBaseRows.h"
#include "arx/edoutput.h"
#include "geometry/CurveTableRule.h"
#include "mfc/app.h"
#include "project/SchemeValues.h"
#include "project/TableList.h"

namespace {

// Connect appends the database path directly after this prefix, so the path is used exactly as the
// caller gives it.
const char kConnectPrefix[] = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";

// The chainage texts of a bridge or station row from its prefixes and numbers.
void SetCentredSpanTexts(CentredSpanRow& row) {
  // The texts are built from fields that ReadCentredSpan has already filled, so this must run
  // after it, once per row.
  ChainageText3Decimals(row.centrePrefix, row.centreChainage, row.centreText);
  ChainageText3Decimals(row.startPrefix, row.startChainage, row.startText);
  ChainageText3Decimals(row.endPrefix, row.endChainage, row.endText);
}

}  // namespace

// Binding the recordset here means that every later query runs over whichever connection Connect
// has opened on this object.
XLDataBase::XLDataBase() { recordset.SetAdoConnection(&connection); }

XLDataBase::~XLDataBase() {
  // Each row array is freed together with its count. Curves go by curveWriteCount, the count
  // ReadRows fills, while curveCount is a separate count. The recordset is closed before the
  // connection it runs over.
  FreeRows(tunnels, tunnelCount);
  FreeRows(bridges, bridgeCount);
  FreeRows(stations, stationCount);
  FreeRows(grades, gradeCount);
  FreeRows(groundProfiles, groundProfileCount);
  FreeRows(curves, curveWriteCount);
  FreeRows(fillCuts, fillCutCount);
  FreeRows(quantities, quantityCount);
  FreeRows(trackStructures, trackStructureCount);
  FreeRows(sideCurves, sideCurveCount);
  FreeRows(sideBreaks, sideBreakCount);
  FreeRows(widenings, wideningCount);
  recordset.Close();
  connection.Close();
}

// ---- Connection -------------------------------------------------------------

bool XLDataBase::Connect(const CString& path) {
  // A recordset left open by an earlier query is closed first. When connectionHeld is set, the
  // open connection is reused as it is and the path is ignored. A held connection that has closed
  // counts as a failure and is not reopened.
  recordset.Close();
  if (connectionHeld) {
    if (connection.IsOpen()) return true;
    AfxMessageBox("连接数据库失败!");
    return false;
  }
  // Without a held connection, each call closes and reopens, so successive ReadTable calls may
  // name different database files.
  connection.Close();
  CString text = kConnectPrefix;
  text += path;
  if (!connection.Open(text, -1)) {
    AfxMessageBox("连接数据库失败!");
    return false;
  }
  return true;
}

// This reports a closed connection to the user. OpenRows calls it before every query, so a read on
// a closed connection stops with this alert and not in the recordset.
bool XLDataBase::CheckOpen() {
  if (connection.IsOpen()) return true;
  acedAlert("数据库没有打开或已经关闭!");
  return false;
}

void XLDataBase::CloseAll() {
  recordset.Close();
  // A held connection stays open here, so the next Connect finds it open and returns at once.
  if (!connectionHeld) connection.Close();
}

bool XLDataBase::OpenRows(const CString& noRowsText) {
  // sqlText must be set by the caller before this call. Any result from Open other than 1 counts
  // as no rows: the message is printed and the recordset (and any connection that is not held) is
  // closed. On success the recordset is positioned at the first row.
  if (!CheckOpen()) return false;
  if (recordset.Open(sqlText, adCmdText, adOpenDynamic, adLockOptimistic) != 1) {
    acutPrintf("%s", noRowsText.GetString());
    CloseAll();
    return false;
  }
  recordset.MoveFirst();
  return true;
}

// ---- Table lister -------------------------------------------------------------

int XLDataBase::ListTableNames() { return ::ListTableNames(connection, tableNames); }

bool XLDataBase::HasTableName(CString name) { return ::HasTableName(tableNames, name.GetString()); }

void XLDataBase::RefreshTableNames() {
  // The list is emptied before it is filled, so it holds only the names read now.
  tableNames.RemoveAll();
  ListTableNames();
}

// ---- Columns of the current row -------------------------------------------------

// A null field is no text: it reads as "" rather than as the text "NULL",
// so that an empty prefix stays empty in the chainage texts.
CString XLDataBase::ColumnText(long index) {
  CString text;
  // A field whose value cannot be read also gives an empty text.
  if (!recordset.GetValueText(text, index) || text == "NULL") text.Empty();
  return text;
}

CString XLDataBase::ColumnTextByName(const char* name) {
  CString text;
  if (!recordset.GetValueTextByName(text, name) || text == "NULL") text.Empty();
  return text;
}

// This number is not checked: an empty or non-numeric text gives 0.0, and "12.5abc" gives 12.5.
// The checked readers go through m_numbers instead.
double XLDataBase::ColumnNumber(long index) { return std::atof(ColumnText(index).GetString()); }

long XLDataBase::ColumnIndex(const char* name) {
  // Field names must match exactly, and the first match wins. The result is -1 when no field has
  // the name, and callers test for a negative index.
  const long count = recordset.GetFieldCount();
  for (long i = 0; i < count; ++i) {
    if (recordset.GetFieldName(i) == name) return i;
  }
  return -1;
}

// ---- Checked numbers -------------------------------------------------------------

void XLDataBase::BeginChecks(const CString& tableName) {
  // readRefused and the checker are reset here, so that nothing is carried over from the previous
  // table and messages name this table.
  readRefused = false;
  m_numbers.Begin(tableName);
}

double XLDataBase::NeededNumber(long index) { return m_numbers.NeededAt(recordset, index); }
double XLDataBase::NeededNumberByName(const char* name) { return m_numbers.NeededByName(recordset, name); }
double XLDataBase::OptionalNumber(long index) { return m_numbers.OptionalAt(recordset, index); }
double XLDataBase::OptionalNumberByName(const char* name) { return m_numbers.OptionalByName(recordset, name); }

// ---- ReadTable ------------------------------------------------------------------

int XLDataBase::ReadTable(CString path, CString tableName) {
  // Checks begin before the connection is made. A failed connection or an empty table therefore
  // returns 0 with readRefused already false and without calling EndChecks.
  BeginChecks(tableName);
  if (!Connect(path)) return 0;
  // Every column is selected, and the readers pick columns by position or by name.
  sqlText = "select * from " + tableName;
  // The message names its table: a command reads several, and some may be
  // empty.
  if (!OpenRows(tableName + "没有记录!\n")) return 0;
  // The table is chosen by its exact name. A name not listed here reads no rows but still passes
  // through EndChecks, so it returns 1. Main tables are read with offset 0, and stations without a
  // required end chainage.
  if (tableName == "隧道") {
    ReadTunnels(0);
  } else if (tableName == "基线轨道结构" || tableName == "左线轨道结构" || tableName == "右线轨道结构") {
    ReadTrackStructures();
  } else if (tableName == "大中桥") {
    ReadBridges(0);
  } else if (tableName == "车站") {
    ReadStations(0, false);
  } else if (tableName == "断链表") {
    ReadBreaks(tableName);
  } else if (tableName == "曲线表") {
    ReadCurves();
  } else if (tableName == "左线曲线表" || tableName == "右线曲线表") {
    ReadSideCurves(tableName);
  } else if (tableName == "左线断链表" || tableName == "右线断链表") {
    ReadSideBreaks();
  } else if (tableName == "坡度表") {
    ReadGrades(true);
  } else if (tableName == "地面线表") {
    ReadGroundProfiles();
  } else if (tableName == "填挖表") {
    ReadFillCuts();
  } else if (tableName == "横断面数量表") {
    ReadQuantities();
  } else if (tableName == "主要技术标准") {
    ReadTechStandards();
  } else if (tableName == "曲线加宽") {
    ReadWidenings();
  }
  // The recordset is released before the result is worked out, so it is closed whether or not the
  // table was refused.
  CloseAll();
  return EndChecks(tableName);
}

int XLDataBase::EndChecks(const CString& tableName) {
  // The result is 1 when the checker refused nothing. Otherwise only the rows of the refused table
  // are dropped, and 0 is returned.
  readRefused = m_numbers.Refused();
  if (!readRefused) return 1;
  // Nothing of a refused table stays to be built from.
  auto is = [&](const char* kind) { return tableName.Find(kind) >= 0; };
  if (is("隧道")) FreeRows(tunnels, tunnelCount);
  if (is("大中桥")) FreeRows(bridges, bridgeCount);
  if (is("车站")) FreeRows(stations, stationCount);
  if (is("轨道结构")) FreeRows(trackStructures, trackStructureCount);
  // Breaks are cleared only by resetting their count: ReadBreaks fills the breaks array in place
  // and frees nothing.
  if (tableName == "断链表") breakCount = 0;
  if (tableName == "曲线表") {
    FreeRows(curves, curveWriteCount);
    curveCount = 0;
  }
  // Side tables are matched by contained name. "左线曲线表" contains "曲线表" but is not equal to it, so
  // it drops sideCurves and keeps curves. "曲线表" itself drops the curves and resets curveCount, but
  // leaves sideCurves alone.
  if (tableName != "曲线表" && is("曲线表")) FreeRows(sideCurves, sideCurveCount);
  if (tableName != "断链表" && is("断链表")) FreeRows(sideBreaks, sideBreakCount);
  if (is("坡度表")) FreeRows(grades, gradeCount);
  if (tableName == "地面线表") FreeRows(groundProfiles, groundProfileCount);
  if (is("填挖表")) FreeRows(fillCuts, fillCutCount);
  if (tableName == "横断面数量表") FreeRows(quantities, quantityCount);
  if (tableName == "曲线加宽") FreeRows(widenings, wideningCount);
  return 0;
}

// ---- Readers of one table ---------------------------------------------------------
//
// Positions are those of the main tables; a detour table has 绕行段编号 in
// column 1, so its readers pass an offset of 1.

void XLDataBase::ReadTunnels(int offset) {
  // The table is refused before any row is read when it has too few columns. The name passed is
  // the name of the last column read, here column 6 + offset.
  if (!m_numbers.RequireColumnCount(recordset, 6 + offset, "插旗方式")) return;
  // The lambda fills one row. It returns true to keep the row; a station returns false to be
  // passed over.
  ReadRows(recordset, tunnels, tunnelCount, m_numbers, [&](TunnelRow& row) {
    row.name = ColumnText(1 + offset);
    row.startPrefix = ColumnText(2 + offset);
    row.startChainage = NeededLine(3 + offset, LineValue::Chainage);
    row.endPrefix = ColumnText(4 + offset);
    row.endChainage = NeededLine(5 + offset, LineValue::Chainage);
    row.flagStyle = ColumnText(6 + offset);
    ChainageText3Decimals(row.startPrefix, row.startChainage, row.startText);
    ChainageText3Decimals(row.endPrefix, row.endChainage, row.endText);
    return true;
  });
}

void XLDataBase::ReadCentredSpan(CentredSpanRow& row, int offset) {
  // These are the fields that bridges and stations share, read from columns 1 to 7 + offset. The
  // centre chainage is optional, while the start and end chainages are needed.
  row.name = ColumnText(1 + offset);
  row.centrePrefix = ColumnText(2 + offset);
  row.centreChainage = OptionalLine(3 + offset, LineValue::Chainage);
  row.startPrefix = ColumnText(4 + offset);
  row.startChainage = NeededLine(5 + offset, LineValue::Chainage);
  row.endPrefix = ColumnText(6 + offset);
  row.endChainage = NeededLine(7 + offset, LineValue::Chainage);
}

void XLDataBase::ReadBridges(int offset) {
  if (!m_numbers.RequireColumnCount(recordset, 11 + offset, "100年水位高程")) return;
  ReadRows(recordset, bridges, bridgeCount, m_numbers, [&](BridgeRow& row) {
    ReadCentredSpan(row, offset);
    row.span = ColumnText(8 + offset);
    row.totalLength = OptionalLine(10 + offset, LineValue::Length);
    // The flood level is kept as text cut to two decimals rather than as a checked number.
    row.floodLevel = CutToTwoDecimals(ColumnText(11 + offset));
    SetCentredSpanTexts(row);
    return true;
  });
}

void XLDataBase::ReadStations(int offset, bool needEnd) {
  if (!m_numbers.RequireColumnCount(recordset, 9 + offset, "插旗图块名")) return;
  ReadRows(recordset, stations, stationCount, m_numbers, [&](StationRow& row) {
    // A station without a start chainage (or, in a detour table, without an
    // end chainage) is passed over.
    if (ColumnText(5 + offset).IsEmpty()) return false;
    // In a detour table (offset 1), the start chainage is column 6 and the end chainage is column
    // 8.
    if (needEnd && ColumnText(7 + offset).IsEmpty()) return false;
    ReadCentredSpan(row, offset);
    // The station type is read unchecked. flagBlock is the block name read as a number, which is 0
    // when the name is not numeric.
    row.stationType = ColumnNumber(8 + offset);
    row.flagBlockName = ColumnText(9 + offset);
    row.flagBlock = std::atof(row.flagBlockName.GetString());
    SetCentredSpanTexts(row);
    return true;
  });
}

void XLDataBase::ReadTrackStructures() {
  // The navigator names the height column 结构高度, the older tables 结构高度(mm).
  long height = ColumnIndex("结构高度(mm)");
  // When neither name is present, height stays -1 and every row gets a height of 0.
  if (height < 0) height = ColumnIndex("结构高度");
  ReadRows(recordset, trackStructures, trackStructureCount, m_numbers, [&](TrackStructureRow& row) {
    // The end chainage is read by column name through the checker.
    row.endChainage = m_numbers.ChainageTextByName(recordset, "分段终里程");
    row.structureType = ColumnTextByName("结构类型");
    // Millimetres: the bounds of a height difference in metres are ample.
    row.height = height >= 0 ? OptionalLine(height, LineValue::Height) : 0.0;
    return true;
  });
}

void XLDataBase::ReadBreaks(const CString& tableName) {
  // Rows fill the breaks array in place, up to kMaxBreaks. The loop also stops on a refusal, and
  // breakCount keeps the rows read so far, which EndChecks then zeroes.
  if (!m_numbers.RequireColumns(recordset, {"等号左里程数", "断链长度"})) return;
  int count = 0;
  while (!recordset.IsEOF() && count < kMaxBreaks && !m_numbers.Refused()) {
    // Rows are numbered from 1 for the checker's messages.
    m_numbers.SetRow(count + 1);
    ChainBreakRow& row = breaks[count];
    SetBreakPrefixes(row, ColumnTextByName("等号左里程冠号").GetString(),
                     ColumnTextByName("等号右里程冠号").GetString());
    row.before = NeededLineByName("等号左里程数", LineValue::Chainage);
    // The jump of the chainage, either way: bounded as a chainage is.
    row.length = NeededLineByName("断链长度", LineValue::Chainage);
    ++count;
    // A failed move ends the table just as reaching the end does.
    if (!recordset.MoveNext()) break;
  }
  breakCount = count;
  // The warning appears only when the limit was reached and rows remain. A table of exactly
  // kMaxBreaks rows reaches the end on its last move and gives no warning.
  if (count == kMaxBreaks && !recordset.IsEOF()) {
    acutPrintf("\n%s的记录超过%d条,只读入了前%d条!\n", tableName.GetString(), kMaxBreaks, kMaxBreaks);
  }
}

void XLDataBase::ReadCurves() {
  // The alignment is built from the coordinates, radii and transitions: a
  // table without one of them is refused before any row is read.
  if (!m_numbers.RequireColumns(recordset, {"坐标N", "坐标E", "曲线半径", "前缓和曲线", "后缓和曲线"})) return;
  ReadRows(recordset, curves, curveCount, m_numbers, [&](CurveRow& row) {
    // The intersection number is read unchecked, so a missing or empty field gives 0.
    row.number = std::atoi(ColumnTextByName("交点号").GetString());
    row.x = NeededLineByName("坐标N", LineValue::Coordinate);
    row.y = NeededLineByName("坐标E", LineValue::Coordinate);
    row.L1 = StartOrTransition(OptionalNumberByName("前缓和曲线"), "前缓和曲线");
    row.R = CurveRadius(OptionalNumberByName("曲线半径"), "曲线半径");
    row.L2 = CurveLength(OptionalNumberByName("后缓和曲线"), "后缓和曲线");
    row.startPrefix = ColumnTextByName("起点里程冠号");
    row.startChainage = OptionalLineByName("起点里程", LineValue::Chainage);
    row.endPrefix = ColumnTextByName("终点里程冠号");
    row.endChainage = OptionalLineByName("终点里程", LineValue::Chainage);
    row.deflection = OptionalNumberByName("偏角");
    row.T1 = OptionalNumberByName("前切线长");
    row.T2 = OptionalNumberByName("后切线长");
    row.curveLength = OptionalNumberByName("曲线长");
    row.straightAfter = OptionalNumberByName("夹直线长");
    row.officeBreak = OptionalNumberByName("内业断链");
    return true;
  });
  // The overlap check runs only on a table read without refusal that stored rows.
  if (m_numbers.Refused() || curves == nullptr) return;
  RefuseOverlappingCurve("曲线表", curves, curveCount, nullptr);
}

template <class Row>
void XLDataBase::RefuseOverlappingCurve(const CString& tableName, const Row* rows, int count, const int* kinds) {
  // Every curve's transitions fit within it, by the rule the plan holds the
  // table to as well (rows are stored one for one).
  std::vector<CurveTableRow> rule(static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < rule.size(); ++i) rule[i] = {rows[i].x, rows[i].y, rows[i].R, rows[i].L1, rows[i].L2};
  double length = 0.0;
  const int curve = FirstOverlappingSideCurve(rule.data(), kinds, static_cast<int>(rule.size()), length);
  if (curve >= 0)
    m_numbers.Refuse(
        OverlappingTransitionsFault(tableName, IntText(curve + 1), rule[static_cast<size_t>(curve)], length));
}

void XLDataBase::ReadSideCurves(const CString& tableName) {
  // The side table is read by position, with its nine columns starting at the kind in column 1.
  if (!m_numbers.RequireColumnCount(recordset, 9, "后缓和曲线")) return;
  ReadRows(recordset, sideCurves, sideCurveCount, m_numbers, [&](SideCurveRow& row) {
    // The kind and both intersection numbers are optional numbers rounded to whole numbers.
    row.kind = RoundedInt(OptionalNumber(1));
    row.secondLineIp = RoundedInt(OptionalNumber(2));
    row.baselineIp = RoundedInt(OptionalNumber(3));
    row.spacing = OptionalLine(4, LineValue::Offset);
    row.x = NeededLine(5, LineValue::Coordinate);
    row.y = NeededLine(6, LineValue::Coordinate);
    row.R = CurveRadius(OptionalNumber(7), "曲线半径");
    row.L1 = StartOrTransition(OptionalNumber(8), "前缓和曲线");
    row.L2 = CurveLength(OptionalNumber(9), "后缓和曲线");
    return true;
  });
  if (m_numbers.Refused() || sideCurves == nullptr) return;
  // The side line and each of its detours hold to the curve table's rule.
  std::vector<int> kinds(static_cast<size_t>(std::max(sideCurveCount, 0)));
  // The kinds go with the rows so that the check can tell the side line and each detour apart.
  for (size_t i = 0; i < kinds.size(); ++i) kinds[i] = sideCurves[i].kind;
  RefuseOverlappingCurve(tableName, sideCurves, sideCurveCount, kinds.data());
}

void XLDataBase::ReadSideBreaks() {
  // The remark in column 6 is the last column read. The two chainages are needed and the number is
  // optional.
  if (!m_numbers.RequireColumnCount(recordset, 6, "附注")) return;
  ReadRows(recordset, sideBreaks, sideBreakCount, m_numbers, [&](SideBreakRow& row) {
    row.number = RoundedInt(OptionalNumber(1));
    row.prefixBefore = ColumnText(2);
    row.before = NeededLine(3, LineValue::Chainage);
    row.prefixAfter = ColumnText(4);
    row.after = NeededLine(5, LineValue::Chainage);
    row.remark = ColumnText(6);
    return true;
  });
}

void XLDataBase::ReadGrades(bool withLength) {
  // Only the chainage and the design elevation must exist as columns. The other columns read here
  // come through the optional readers.
  if (!m_numbers.RequireColumns(recordset, {"变坡点里程数", "设计高程"})) return;
  ReadRows(recordset, grades, gradeCount, m_numbers, [&](GradeRow& row) {
    row.prefix = ColumnTextByName("变坡点里程冠号");
    row.chainage = NeededLineByName("变坡点里程数", LineValue::Chainage);
    row.elevation = NeededLineByName("设计高程", LineValue::Elevation);
    // The first row is the settings row: its 竖曲线半径 and 竖曲线长度 hold
    // the decimals and the grade design type, no curve.
    const bool settings = m_numbers.Row() == 1;
    row.verticalRadius = settings ? OptionalNumberByName("竖曲线半径")
                                  : OptionalLineByName("竖曲线半径", LineValue::VerticalRadius);
    // When withLength is false, the vertical curve length is not read at all.
    if (withLength)
      row.verticalLength = settings ? OptionalNumberByName("竖曲线长度")
                                    : OptionalLineByName("竖曲线长度", LineValue::Length);
    row.grade = OptionalNumberByName("坡度");
    row.gradeLength = OptionalNumberByName("坡长");
    return true;
  });
}

template <class Row>
void XLDataBase::ReadGroundPoints(Row*& rows, int& count, const char* prefixColumn, const char* chainageColumn,
                                  double Row::*elevation) {
  // This reader is shared by the ground-profile and fill-cut tables. The member pointer picks the
  // field that gets the elevation. The prefix column is not required and reads empty when it is
  // missing.
  if (!m_numbers.RequireColumns(recordset, {chainageColumn, "地面高程"})) return;
  ReadRows(recordset, rows, count, m_numbers, [&](Row& row) {
    row.prefix = ColumnTextByName(prefixColumn);
    row.chainage = NeededLineByName(chainageColumn, LineValue::Chainage);
    row.*elevation = NeededLineByName("地面高程", LineValue::Elevation);
    return true;
  });
}

void XLDataBase::ReadGroundProfiles() {
  ReadGroundPoints(groundProfiles, groundProfileCount, "中桩里程冠号", "中桩里程数", &GroundProfileRow::elevation);
}

void XLDataBase::ReadFillCuts() {
  ReadGroundPoints(fillCuts, fillCutCount, "加桩里程冠号", "加桩里程数", &FillCutRow::groundElevation);
}

void XLDataBase::ReadQuantities() {
  if (!m_numbers.RequireColumnCount(recordset, 16, "右用地宽")) return;
  ReadRows(recordset, quantities, quantityCount, m_numbers, [&](QuantityRow& row) {
    row.prefix = ColumnText(1);
    // The chainage here comes through NeededNumber, not a chainage-bounded reader.
    row.chainage = NeededNumber(2);
    row.sectionKind = std::atoi(ColumnText(3).GetString());
    // The thirteen fields take columns 4 to 16 in array order, so reordering this array changes
    // which column fills which field.
    double* const inOrder[] = {&row.fillArea, &row.improvedArea, &row.drainArea, &row.stripArea,
                               &row.cutArea,  &row.cutI,         &row.cutII,     &row.cutIII,
                               &row.cutIV,    &row.cutV,         &row.cutVI,     &row.leftLandWidth,
                               &row.rightLandWidth};
    long column = 4;
    for (double* field : inOrder) *field = OptionalNumber(column++);
    return true;
  });
}

void XLDataBase::ReadTechStandards() {
  // No columns are required here. Each row overwrites the same members, so the values of the last
  // row read remain. The row number counts on from the checker's current row.
  while (!recordset.IsEOF() && !m_numbers.Refused()) {
    m_numbers.SetRow(m_numbers.Row() + 1);
    railwayClass = ColumnTextByName("铁路等级");
    mainTrackCount = ColumnTextByName("正线数目");
    trackType = ColumnTextByName("轨道类型");
    tractionType = ColumnTextByName("牵引种类");
    targetSpeed = OptionalNumberByName("速度目标");
    standardSpacing = OptionalNumberByName("标准线间距");
    recommendedRadiusMin = OptionalNumberByName("推荐半径小");
    recommendedRadiusMax = OptionalNumberByName("推荐半径大");
    rulingGrade = OptionalNumberByName("限制坡度");
    downRulingGrade = OptionalNumberByName("下行限坡");
    usefulLength = OptionalNumberByName("有效长");
    generalMinRadius = OptionalNumberByName("一般最小曲线半径");
    hardMinRadius = OptionalNumberByName("困难最小曲线半径");
    if (!recordset.MoveNext()) break;
  }
}

void XLDataBase::ReadWidenings() {
  // All three columns must exist and every value is needed: the two radii are bounded as radii and
  // jk as an offset.
  if (!m_numbers.RequireColumns(recordset, {"r1", "r2", "jk"})) return;
  ReadRows(recordset, widenings, wideningCount, m_numbers, [&](WideningRow& row) {
    row.r1 = NeededLineByName("r1", LineValue::Radius);
    row.r2 = NeededLineByName("r2", LineValue::Radius);
    row.jk = NeededLineByName("jk", LineValue::Offset);
    return true;
  });
}
