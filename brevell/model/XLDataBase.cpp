// XLDataBase of the plan module: the connection, the table lister and
// LoadSchemeTables, which reads one curve, break or structure table.

#include "XLDataBase.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "arx/edoutput.h"
#include "geometry/CurveTableRule.h"
#include "mfc/app.h"
#include "project/GbkText.h"
#include "project/SchemeValues.h"
#include "project/TableList.h"

namespace {

// A plain file path becomes this prefix followed by the path; LoadSchemeTables uses the path as it
// stands when told it is already a whole connection string.
const char kConnectPrefix[] = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";

// A tunnel end is blank when its prefix is one of these and its mileage is
// below kBlankMileage.
bool IsBlankPrefix(const CString& prefix) { return prefix == "" || prefix == " " || prefix == "  "; }
// A tunnel end with an empty or blank prefix and a mileage of 0.05 counts as blank, so the row is
// dropped; 0.1 or a non-blank prefix keeps it.
constexpr double kBlankMileage = 0.1;

// The leading integer of a text (atoi), held within the 16-bit range.
short LeadingShort(const CString& text) {
  // strtol reads the leading digits and stops at the first other character, so "12号" gives 12 and
  // a text with no number gives 0.
  const long value = std::strtol(text.GetString(), nullptr, 10);
  // The long is clamped before the cast, so 70000 becomes 32767 rather than wrapping to a negative
  // short.
  if (value > std::numeric_limits<short>::max()) return std::numeric_limits<short>::max();
  if (value < std::numeric_limits<short>::min()) return std::numeric_limits<short>::min();
  return static_cast<short>(value);
}

}  // namespace

// The recordset is tied to this object's own connection from construction; LoadSchemeTables ties
// it again after each reopen.
XLDataBase::XLDataBase() { recordset.SetAdoConnection(&connection); }

// The recordset is closed before the connection it reads through.
XLDataBase::~XLDataBase() {
  Clear();
  recordset.Close();
  connection.Close();
}

// Empties the record arrays; tableNames and m_refusals are left as they are.
void XLDataBase::Clear() {
  traverse.clear();
  stations.clear();
  benchMarks.clear();
  tunnels.clear();
  bridges.clear();
  culverts.clear();
  curves.clear();
  intersectionPoints.clear();
  breaks.clear();
  sideCurves.clear();
  sideBreaks.clear();
}

// Fills tableNames from the open connection; HasTableName only sees the names from the last such
// call.
int XLDataBase::ListTableNames() { return ::ListTableNames(connection, tableNames); }

bool XLDataBase::HasTableName(const CString& name) const { return ::HasTableName(tableNames, name.GetString()); }

// ---- Which table ---------------------------------------------------------------

XLDataBase::TableInfo XLDataBase::Recognise(const CString& tableName) {
  // In the order in which the names are tested.
  struct Name {
    const char* base;
    TableKind kind;
  };
  // Each base name is tested, with its 左线绕行段 and 右线绕行段 forms, before the next; a detour form sets
  // the detour flag so the reader also takes 绕行段编号.
  static const Name kStructureTables[] = {
      {"隧道", TableKind::kTunnel},      {"大中桥", TableKind::kBridge},   {"小桥涵", TableKind::kCulvert},
      {"水准点表", TableKind::kBenchMark}, {"导线表", TableKind::kTraverse}, {"车站", TableKind::kStation},
  };
  for (const Name& n : kStructureTables) {
    if (tableName == n.base) return {n.kind, false};
    if (tableName == CString("左线绕行段") + n.base || tableName == CString("右线绕行段") + n.base) {
      return {n.kind, true};
    }
  }
  // Curve and break tables never count as detour tables; the left and right side tables share one
  // kind and so one array.
  if (tableName == "曲线表") return {TableKind::kCurve, false};
  if (tableName == "断链表") return {TableKind::kBreak, false};
  if (tableName == "左线曲线表" || tableName == "右线曲线表") return {TableKind::kSideCurve, false};
  if (tableName == "左线断链表" || tableName == "右线断链表") return {TableKind::kSideBreak, false};
  return {TableKind::kNone, false};
}

// Empties only the array the kind reads into; a curve table also drops its intersection points,
// which are built from it; kNone leaves every array alone.
void XLDataBase::EmptyArrayOf(TableKind kind) {
  switch (kind) {
    case TableKind::kTunnel: tunnels.clear(); break;
    case TableKind::kBridge: bridges.clear(); break;
    case TableKind::kCulvert: culverts.clear(); break;
    case TableKind::kBenchMark: benchMarks.clear(); break;
    case TableKind::kTraverse: traverse.clear(); break;
    case TableKind::kStation: stations.clear(); break;
    case TableKind::kCurve:
      curves.clear();
      intersectionPoints.clear();
      break;
    case TableKind::kBreak: breaks.clear(); break;
    case TableKind::kSideCurve: sideCurves.clear(); break;
    case TableKind::kSideBreak: sideBreaks.clear(); break;
    case TableKind::kNone: break;
  }
}

// ---- LoadSchemeTables -------------------------------------------------------------

bool XLDataBase::LoadSchemeTables(const CString& path, const CString& tableName, bool isConnectionString) {
  // Refusals from an earlier load are dropped, so m_refusals holds only this table's.
  m_refusals.clear();
  // Each call opens its own connection, so any earlier recordset and connection are closed first.
  recordset.Close();
  if (connection.IsOpen()) connection.Close();
  const CString connect = isConnectionString ? path : CString(kConnectPrefix) + path;
  // A failed connection returns false with every array kept as it was.
  if (!connection.Open(connect, -1)) {
    AfxMessageBox("连接数据库失败!");
    return false;
  }
  sqlText = "select * from " + tableName;
  if (!connection.IsOpen()) {
    acedAlert("数据库没有打开或已经关闭!");
    return false;
  }
  // Bound again because the connection was reopened above.
  recordset.SetAdoConnection(&connection);
  const TableInfo table = Recognise(tableName);
  // A result of 1 means rows are there to read, 0 an empty table; any other value leaves the
  // arrays untouched.
  const int opened = recordset.Open(sqlText, adCmdText, adOpenDynamic, adLockOptimistic);
  if (opened != 1) {
    // Named, as a command loads several tables and some may be empty.
    acutPrintf("%s没有记录!\n", tableName.GetString());
    // A table that holds no rows now has no records; a query that failed
    // (no such table) leaves the arrays as they were.
    if (opened == 0) EmptyArrayOf(table.kind);
  } else {
    // m_table and m_cut are set before reading, so messages name this table and at most one
    // truncation is reported per load.
    recordset.MoveFirst();
    m_table = tableName;
    m_cut = false;
    ReadTable(table.kind, table.detour);
  }
  // Both are closed whether rows were read or not, and true is returned even when the query found
  // nothing.
  recordset.Close();
  connection.Close();
  return true;
}

// ---- Columns of the current row -------------------------------------------------

// A null value reads as an empty text, so that an absent prefix stays empty in
// the chainage texts.
CString XLDataBase::Text(const char* column) {
  CString text;
  // A failed read and the literal text "NULL" both give an empty text.
  if (!recordset.GetValueTextByName(text, column) || text == "NULL") text.Empty();
  return text;
}

// As Text, but by column position, for the side tables read by position.
CString XLDataBase::TextAt(long index) {
  CString text;
  if (!recordset.GetValueText(text, index) || text == "NULL") text.Empty();
  return text;
}

// atof gives 0 for empty or non-numeric text, so a missing column or a null reads as 0.
double XLDataBase::Number(const char* column) { return std::atof(Text(column).GetString()); }

double XLDataBase::NumberAt(long index) { return std::atof(TextAt(index).GetString()); }

// Called only for detour tables, whose rows carry 绕行段编号.
int XLDataBase::DetourIndex() { return RoundedInt(Number("绕行段编号")); }

// A null text copies as empty; a copy shorter than the source means it was cut, and only the first
// cut of a load is printed, since m_cut stays set until the next load.
void XLDataBase::CopyField(char* field, size_t fieldSize, size_t gbkWidth, const char* text) {
  const char* source = text != nullptr ? text : "";
  const size_t copied = CopyTextBounded(field, fieldSize, source, gbkWidth - 1);
  if (copied < std::strlen(source) && !m_cut) {
    m_cut = true;
    acutPrintf("\n%s第%d行的文字\"%s\"超过%d个字节,已截断为\"%s\"!\n", m_table.GetString(), m_row + 1, source,
               static_cast<int>(gbkWidth - 1), field);
  }
}

void XLDataBase::ChainageField(char* field, size_t fieldSize, size_t gbkWidth, const CString& prefix,
                               double mileage) {
  // Room for the prefix and any number the text may show.
  std::string text(static_cast<size_t>(prefix.GetLength()) + 400, '\0');
  // The buffer holds the prefix plus 400 bytes for the number's text, before that text is cut to
  // the field's width.
  ChainageToText(prefix, mileage, text.data(), text.size());
  CopyField(field, fieldSize, gbkWidth, text.c_str());
}

CString XLDataBase::RowName() {
  // The row by its ID, as the table editors number it; by its place when it has none.
  CString row = Text("ID");
  // m_row is zero-based, so the fifth row read without an ID is named "5".
  if (row.IsEmpty()) row.Format("%d", m_row + 1);
  return row;
}

// Values are checked in the order given and the first out of bounds is recorded as the row's only
// refusal; false makes the reader drop the row.
bool XLDataBase::RowWithinBounds(std::initializer_list<BoundedValue> values) {
  for (const BoundedValue& v : values) {
    if (WithinLineBounds(v.kind, v.value)) continue;
    m_refusals.push_back(LineValueRefusal(m_table, RowName(), v.column, v.kind, v.value));
    return false;
  }
  return true;
}

template <class Record>
void XLDataBase::RefuseOverlappingCurve(const std::vector<Record>& rows, const std::vector<CString>& rowNames,
                                        const int* kinds) {
  // Every curve's transitions fit within it, by the rule the sections hold
  // the table to as well.
  std::vector<CurveTableRow> rule(rows.size());
  // Only N, E, R, L1 and L2 of each record go into the rule's rows.
  for (size_t i = 0; i < rows.size(); ++i)
    rule[i] = CurveTableRow{rows[i].N, rows[i].E, rows[i].R, rows[i].L1, rows[i].L2};
  double length = 0.0;
  // A negative index means no curve broke the rule; only the first curve found is recorded, with
  // the length the rule filled in. rowNames must be in step with rows, which the readers keep by
  // naming only kept rows.
  const int curve = FirstOverlappingSideCurve(rule.data(), kinds, static_cast<int>(rule.size()), length);
  if (curve >= 0)
    m_refusals.push_back(OverlappingTransitionsFault(m_table, rowNames[static_cast<size_t>(curve)],
                                                     rule[static_cast<size_t>(curve)], length));
}

// ---- Readers --------------------------------------------------------------------------

template <class Record, class Fill>
void XLDataBase::ReadRows(std::vector<Record>& records, int limit, Fill fill) {
  // A table longer than limit is cut to its first limit rows, with a message naming the table.
  long count = recordset.GetRecordCount();
  if (count > limit) {
    acutPrintf("\n%s的记录超过%d条,只读入了前%d条!\n", m_table.GetString(), limit, limit);
    count = limit;
  }
  // A count of zero or less gives no slots, so no row is read.
  records.assign(static_cast<size_t>(count > 0 ? count : 0), Record{});
  recordset.MoveFirst();
  size_t stored = 0;
  // m_row counts every row visited, refused ones too, so RowName and messages give the row's place
  // in the table; stored counts only kept rows. The loop ends when the slots are full, at the end
  // of the table, or when MoveNext fails.
  for (m_row = 0; stored < records.size() && !recordset.IsEOF(); ++m_row) {
    // A refused row leaves its slot to be overwritten, which is why each fill first resets its
    // record.
    if (fill(records[stored])) ++stored;
    if (!recordset.MoveNext()) break;
  }
  // Trims the slots that refused rows left unfilled.
  records.resize(stored);
}

void XLDataBase::ReadTable(TableKind kind, bool detour) {
  switch (kind) {
    case TableKind::kTunnel:
      ReadRows(tunnels, kMaxStructureRows, [&](TunnelRecord& r) {
        r = TunnelRecord{};
        r.name = Text("隧道名称");
        r.startPrefix = Text("起点里程冠号");
        r.endPrefix = Text("终点里程冠号");
        r.flagMode = Text("插旗方式");
        r.startMileage = Number("起点里程数");
        r.endMileage = Number("终点里程数");
        // Only the leading integer of 附注 is kept.
        r.noteNumber = LeadingShort(Text("附注"));
        if (!RowWithinBounds({{"起点里程数", LineValue::Chainage, r.startMileage},
                              {"终点里程数", LineValue::Chainage, r.endMileage}}))
          return false;
        if (detour) r.detourIndex = DetourIndex();
        ChainageField(r.startText, sizeof r.startText, TunnelRecord::kStartTextGbk, r.startPrefix, r.startMileage);
        ChainageField(r.endText, sizeof r.endText, TunnelRecord::kEndTextGbk, r.endPrefix, r.endMileage);
        const bool blankStart = IsBlankPrefix(r.startPrefix) && r.startMileage < kBlankMileage;
        const bool blankEnd = IsBlankPrefix(r.endPrefix) && r.endMileage < kBlankMileage;
        // A row with a blank start or end is dropped without a refusal, unlike one out of bounds.
        return !(blankStart || blankEnd);
      });
      break;
    case TableKind::kBridge:
      ReadRows(bridges, kMaxStructureRows, [&](BridgeRecord& r) {
        r = BridgeRecord{};
        r.name = Text("桥梁名称");
        r.startPrefix = Text("起点里程冠号");
        r.endPrefix = Text("终点里程冠号");
        r.centrePrefix = Text("中心里程冠号");
        r.centreMileage = Number("中心里程数");
        r.startMileage = Number("起点里程数");
        r.endMileage = Number("终点里程数");
        r.span = Text("孔跨式样");
        r.waterLevel = Text("100年水位高程");
        r.fullLength = Number("桥全长");
        // 线数 is read as a number and rounded to an integer.
        r.trackCount = RoundedInt(Number("线数"));
        if (!RowWithinBounds({{"中心里程数", LineValue::Chainage, r.centreMileage},
                              {"起点里程数", LineValue::Chainage, r.startMileage},
                              {"终点里程数", LineValue::Chainage, r.endMileage},
                              {"桥全长", LineValue::Length, r.fullLength}}))
          return false;
        if (detour) r.detourIndex = DetourIndex();
        // The water level text is cut to two decimals only after the row passed its bounds.
        r.waterLevel = CutToTwoDecimals(r.waterLevel);
        ChainageField(r.centreText, sizeof r.centreText, BridgeRecord::kCentreTextGbk, r.centrePrefix,
                      r.centreMileage);
        ChainageField(r.startText, sizeof r.startText, BridgeRecord::kTextGbk, r.startPrefix, r.startMileage);
        ChainageField(r.endText, sizeof r.endText, BridgeRecord::kTextGbk, r.endPrefix, r.endMileage);
        return true;
      });
      break;
    case TableKind::kCulvert:
      ReadRows(culverts, kMaxStructureRows, [&](CulvertRecord& r) {
        r = CulvertRecord{};
        r.centrePrefix = Text("中心里程冠号");
        r.centreMileage = Number("中心里程数");
        r.span = Text("孔跨式样");
        r.leftLength = Number("左横向长度");
        r.rightLength = Number("右横向长度");
        r.crossingAngle = Number("交角");
        // 用途 and 插旗方式 are read as numbers here, unlike the tunnel's 插旗方式, which stays text.
        r.use = Number("用途");
        r.flagMode = Number("插旗方式");
        r.note = Text("附注");
        // The schema's culvert tables have no outlet levels: a missing column reads as 0.
        r.leftOutletLevel = Number("左涵口标高");
        r.rightOutletLevel = Number("右涵口标高");
        if (!RowWithinBounds({{"中心里程数", LineValue::Chainage, r.centreMileage},
                              {"左横向长度", LineValue::Length, r.leftLength},
                              {"右横向长度", LineValue::Length, r.rightLength},
                              {"交角", LineValue::Angle, r.crossingAngle},
                              {"左涵口标高", LineValue::Elevation, r.leftOutletLevel},
                              {"右涵口标高", LineValue::Elevation, r.rightOutletLevel}}))
          return false;
        if (detour) r.detourIndex = DetourIndex();
        return true;
      });
      break;
    case TableKind::kBenchMark:
      ReadRows(benchMarks, kMaxStructureRows, [&](BenchMarkRecord& r) {
        r = BenchMarkRecord{};
        r.number = Text("水准点编号");
        r.prefix = Text("里程冠号");
        r.elevation = Number("高程");
        r.mileage = Number("里程数");
        r.offset = Number("距中线距离");
        r.N = Number("坐标N");
        r.E = Number("坐标E");
        if (!RowWithinBounds({{"高程", LineValue::Elevation, r.elevation},
                              {"里程数", LineValue::Chainage, r.mileage},
                              {"距中线距离", LineValue::Offset, r.offset},
                              {"坐标N", LineValue::Coordinate, r.N},
                              {"坐标E", LineValue::Coordinate, r.E}}))
          return false;
        if (detour) r.detourIndex = DetourIndex();
        return true;
      });
      break;
    case TableKind::kTraverse:
      ReadRows(traverse, kMaxStructureRows, [&](TraverseRecord& r) {
        r = TraverseRecord{};
        r.station = Text("桩号");
        r.elevation = Number("高程");
        // 纬距 goes into N and 经距 into E.
        r.N = Number("纬距");
        r.E = Number("经距");
        r.bearing = Number("方位角");
        if (!RowWithinBounds({{"高程", LineValue::Elevation, r.elevation},
                              {"纬距", LineValue::Coordinate, r.N},
                              {"经距", LineValue::Coordinate, r.E},
                              {"方位角", LineValue::Angle, r.bearing}}))
          return false;
        if (detour) r.detourIndex = DetourIndex();
        return true;
      });
      break;
    case TableKind::kStation:
      ReadRows(stations, kMaxStructureRows, [&](StationRecord& r) {
        r = StationRecord{};
        r.centrePrefix = Text("站房中心里程冠号");
        r.name = Text("车站名称");
        r.flagBlockName = Text("插旗图块名");
        r.centreMileage = Number("站房中心里程数");
        if (!RowWithinBounds({{"站房中心里程数", LineValue::Chainage, r.centreMileage}})) return false;
        if (detour) r.detourIndex = DetourIndex();
        ChainageField(r.centreText, sizeof r.centreText, StationRecord::kTextGbk, r.centrePrefix, r.centreMileage);
        return true;
      });
      break;
    case TableKind::kCurve: {
      std::vector<CString> rowNames;  // how a refusal names each row kept
      ReadRows(curves, kMaxCurveRows, [&](PlanCurveRecord& r) {
        r = PlanCurveRecord{};
        // The intersection number is truncated, so 3.9 becomes 3.
        r.ipNumber = TruncatedInt(Number("交点号"));
        r.N = Number("坐标N");
        r.E = Number("坐标E");
        r.deflection = Number("偏角");
        r.R = Number("曲线半径");
        r.L1 = Number("前缓和曲线");
        r.L2 = Number("后缓和曲线");
        r.T1 = Number("前切线长");
        r.T2 = Number("后切线长");
        r.curveLength = Number("曲线长");
        r.startPrefix = Text("起点里程冠号");
        r.endPrefix = Text("终点里程冠号");
        r.startMileage = Number("起点里程");
        r.endMileage = Number("终点里程");
        r.officeBreak = Number("内业断链");
        // The first row's 前缓和曲线 holds the line's start chainage.
        if (!RowWithinBounds({{"坐标N", LineValue::Coordinate, r.N},
                              {"坐标E", LineValue::Coordinate, r.E},
                              {"曲线半径", LineValue::Radius, r.R},
                              {"前缓和曲线", m_row == 0 ? LineValue::Chainage : LineValue::Length, r.L1},
                              {"后缓和曲线", LineValue::Length, r.L2}}))
          return false;
        // The name is pushed only once the row passes, so rowNames[i] stays in step with
        // curves[i].
        rowNames.push_back(RowName());
        return true;
      });
      // Intersection points are rebuilt from the kept curves alone, in the same order, with the
      // number as a double and L1, R, L2 in that order.
      intersectionPoints.resize(curves.size());
      for (size_t i = 0; i < curves.size(); ++i) {
        const PlanCurveRecord& c = curves[i];
        intersectionPoints[i] = IntersectionPoint{static_cast<double>(c.ipNumber), c.N, c.E, c.L1, c.R, c.L2};
      }
      // With no kinds, the whole curve table is checked as one line.
      RefuseOverlappingCurve(curves, rowNames, nullptr);
      break;
    }
    case TableKind::kBreak:
      ReadRows(breaks, kMaxBreakRows, [&](BreakRecord& r) {
        r = BreakRecord{};
        r.before = Number("等号左里程数");
        r.length = Number("断链长度");
        // A break is long or short: its length is a chainage difference either way.
        if (!RowWithinBounds({{"等号左里程数", LineValue::Chainage, r.before},
                              {"断链长度", LineValue::Chainage, r.length}}))
          return false;
        // The prefixes are copied only after the bounds pass; a width of kChainPrefixGbkMax + 1
        // keeps at most kChainPrefixGbkMax bytes.
        CopyField(r.prefixBefore, sizeof r.prefixBefore, kChainPrefixGbkMax + 1, Text("等号左里程冠号").GetString());
        CopyField(r.prefixAfter, sizeof r.prefixAfter, kChainPrefixGbkMax + 1, Text("等号右里程冠号").GetString());
        return true;
      });
      break;
    case TableKind::kSideCurve: {
      // By position: 1 交点属性, 2 二线交点号, 3 一线交点号, 4 线间距, 5 坐标N,
      // 6 坐标E, 7 曲线半径, 8 前缓和曲线, 9 后缓和曲线, 10 内业断链.
      std::vector<CString> rowNames;
      ReadRows(sideCurves, kMaxCurveRows, [&](SideLineRecord& r) {
        r = SideLineRecord{};
        // Columns are read by position, as listed above, so a table whose columns are in another
        // order reads the wrong values.
        r.kind = TruncatedInt(NumberAt(1));
        r.secondLineIp = TruncatedInt(NumberAt(2));
        r.N = NumberAt(5);
        r.E = NumberAt(6);
        r.L1 = NumberAt(8);
        r.R = NumberAt(7);
        r.L2 = NumberAt(9);
        r.firstLineIp = TruncatedInt(NumberAt(3));
        r.spacing = NumberAt(4);
        r.officeBreak = NumberAt(10);
        if (!RowWithinBounds({{"线间距", LineValue::Offset, r.spacing},
                              {"坐标N", LineValue::Coordinate, r.N},
                              {"坐标E", LineValue::Coordinate, r.E},
                              {"曲线半径", LineValue::Radius, r.R},
                              {"前缓和曲线", m_row == 0 ? LineValue::Chainage : LineValue::Length, r.L1},
                              {"后缓和曲线", LineValue::Length, r.L2},
                              {"内业断链", LineValue::Chainage, r.officeBreak}}))
          return false;
        rowNames.push_back(RowName());
        return true;
      });
      // The side line and each of its detours hold to the same rule.
      std::vector<int> kinds(sideCurves.size());
      // Each row's 交点属性 goes with it, so the rule can tell the side line's rows from each
      // detour's.
      for (size_t i = 0; i < sideCurves.size(); ++i) kinds[i] = sideCurves[i].kind;
      RefuseOverlappingCurve(sideCurves, rowNames, kinds.data());
      break;
    }
    case TableKind::kSideBreak:
      // By position: 1 编号, 2 等号左里程冠号, 3 等号左里程数, 4 等号右里程冠号,
      // 5 等号右里程数, 6 附注.
      ReadRows(sideBreaks, kMaxBreakRows, [&](PlanBreakRecord& r) {
        r = PlanBreakRecord{};
        // 编号 is read as a number and rounded.
        r.segment = RoundedInt(NumberAt(1));
        r.text = TextAt(6);
        r.before = NumberAt(3);
        r.after = NumberAt(5);
        r.prefixBefore = TextAt(2);
        r.prefixAfter = TextAt(4);
        // Side breaks keep their prefixes as CString, so they are never cut or reported, and a
        // refused row stores nothing.
        return RowWithinBounds({{"等号左里程数", LineValue::Chainage, r.before},
                                {"等号右里程数", LineValue::Chainage, r.after}});
      });
      break;
    case TableKind::kNone:
      // An unrecognised table reads no rows, though its query was opened and its name recorded.
      break;
  }
}
