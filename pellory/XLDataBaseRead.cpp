// XLDataBase::ReadGroundLineTables: the ground-line, user rock-layer,
// second-line break and construction-line tables read into the object.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "XLDataBase.h"
#include "arx/edoutput.h"
#include "geometry/BAS_DRAW_FUN.h"
#include "project/GbkText.h"
#include "project/LineBounds.h"
#include "project/SchemeValues.h"

namespace {

// The field of the current row as text: "" for a null field or one that
// cannot be read.
CString FieldText(CAdoRecordSet& recordset, long index) {
  CString text;
  if (!recordset.GetValueText(text, index) || text == "NULL") text.Empty();
  return text;
}

CString FieldTextByName(CAdoRecordSet& recordset, const char* name) {
  CString text;
  if (!recordset.GetValueTextByName(text, name) || text == "NULL") text.Empty();
  return text;
}

double FieldNumberByName(CAdoRecordSet& recordset, const char* name) {
  return std::atof(FieldTextByName(recordset, name).GetString());
}

// GBK bytes of a refused value that a message shows.
constexpr size_t kShownGbk = 20;

// A refused value as far as a message shows it: another program's text may
// be long.
CString ShownValue(const CString& value) {
  char shown[2 * kShownGbk + 1] = {};
  const bool cut =
      CopyTextBounded(shown, sizeof shown, value.GetString(), kShownGbk) < static_cast<size_t>(value.GetLength());
  return CString(shown) + (cut ? "…" : "");
}

// The numbers of one row of a point table, each checked as it is read: a
// number column holds a finite number (a null field, a text such as "12,5"
// or "inf" hold none), a whole number where it counts or numbers something.
// The first value that is none is the row's fault, and the row is refused:
// a number made up for it would be stored over the row. Once the row has a
// fault, the later numbers are not read (0). (A number beyond the values of
// a line is read: the store refuses it, naming the record, which the user
// may mend in the palette.)
class RowNumbers {
 public:
  explicit RowNumbers(CAdoRecordSet& recordset) : m_recordset(recordset) {}

  // "“<column>”列没有值" and the like; empty while every number was read.
  const CString& Fault() const { return m_fault; }

  double Number(long index) {
    double value = 0.0;
    return Finite(index, value) ? value : 0.0;
  }

  // A whole number (层号, 岩层性质): a fraction would move the row to
  // another layer or rock type. Beyond the int range it is held at its end.
  int Whole(long index) {
    double value = 0.0;
    if (!Finite(index, value, "不是整数")) return 0;
    if (value == std::floor(value)) return TruncatedInt(value);
    Refuse(index, ShortestNumberText(value) + "不是整数");
    return 0;
  }

  // 地面点数: a whole number, not below 0; -1 when the row is refused.
  double Count(long index) {
    double value = 0.0;
    if (!Finite(index, value)) return -1.0;
    if (value >= 0.0 && value == std::floor(value)) return value;
    Refuse(index, ShortestNumberText(value) + "不是点数(应为0或正整数)");
    return -1.0;
  }

 private:
  // The field's number: a double column's value as stored, to its last bit
  // (its text keeps 8 decimals only, and a line read and stored again must
  // store what it read), an integer column's as it is, any other value
  // through its whole text. False, with the row's fault, when it holds no
  // finite number; false at once when the row has a fault already.
  bool Finite(long index, double& value, const char* notNumber = "不是有限的数") {
    if (!m_fault.IsEmpty()) return false;
    _variant_t field;
    const bool read = m_recordset.GetValueVariant(field, index);
    if (read && (field.vt == VT_I4 || field.vt == VT_I2)) {
      value = field.vt == VT_I4 ? field.lVal : field.iVal;
      return true;
    }
    if (read && (field.vt == VT_R8 || field.vt == VT_R4)) {
      value = field.vt == VT_R8 ? field.dblVal : field.fltVal;
      if (std::isfinite(value)) return true;
      Refuse(index, ShortestNumberText(value) + notNumber);
      return false;
    }
    const CString text = read ? FieldText(m_recordset, index) : CString();
    if (text.IsEmpty()) {
      m_fault = "“" + ColumnName(index) + "”列没有值";
      return false;
    }
    if (ReadsAsNumber(text.GetString(), value)) return true;
    Refuse(index, "“" + ShownValue(text) + "”" + notNumber);
    return false;
  }

  // The row's fault: "“<column>”列的值<what>".
  void Refuse(long index, const CString& what) { m_fault = "“" + ColumnName(index) + "”列的值" + what; }

  // How a message names field `index`: its name, or its position ("第7列",
  // counted from 0 as the reader counts) when it has none.
  CString ColumnName(long index) {
    CString name = m_recordset.GetFieldName(index);
    if (name.IsEmpty()) name.Format("第%ld列", index);
    return name;
  }

  CAdoRecordSet& m_recordset;
  CString m_fault;
};

// Replaces `rows` by `walked` new records (none, null, for 0) and fills them
// from the recordset's rows in order, `fill` taking one row; stops at the end
// of the rows or when the recordset cannot move on.
template <class Record, class Fill>
void ReadNamedRows(CAdoRecordSet& recordset, long walked, std::unique_ptr<Record[]>& rows, int& count, Fill fill) {
  rows.reset();
  count = static_cast<int>(std::clamp<long>(walked, 0, INT_MAX));
  if (count > 0) rows = std::make_unique<Record[]>(static_cast<size_t>(count));
  recordset.MoveFirst();
  for (int i = 0; i < count && !recordset.IsEOF(); ++i) {
    fill(rows[static_cast<size_t>(i)]);
    if (!recordset.MoveNext()) break;
  }
}

// "select * from <table> [where <filter>] Order By ID".
CString QueryText(const CString& tableName, const CString& filter) {
  CString sql = "select * from " + tableName;
  if (!filter.IsEmpty()) sql += " where " + filter;
  return sql + " Order By ID";
}

}  // namespace

int XLDataBase::ReadTable(const CString& path, const CString& tableName, const CString& filter) {
  sqlText = QueryText(tableName, filter);
  refusedRows.Empty();
  refusedRowCount = 0;
  if (!Connect(path)) return 0;
  return QueryTable(tableName);
}

int XLDataBase::ReadGroundLineTables(CString path, CString tableName, CString filter) {
  const int result = ReadTable(path, tableName, filter);
  if (refusedRowCount > 0) Tell(RefusedRowsText() + "\n这些行没有读入。");
  return result;
}

int XLDataBase::LoadGroundLine(CString path, CString groundTable, CString filter) {
  const int result = ReadTable(path, groundTable, filter);
  if (refusedRowCount > 0) {
    loaded.unread = loaded.damaged = true;
    loaded.groundTable = groundTable;
    Tell(RefusedRowsText() + "\n" + loaded.DamagedText() + "，不能保存!\n请改正这些行后重新载入本线路(选择数据库)。");
  }
  return result;
}

CString XLDataBase::RefusedRowsText() const {
  CString text;
  text.Format("有%d行不能读入:%s", refusedRowCount, refusedRows.GetString());
  if (refusedRowCount > kRefusedRowsShown) text += "\n……";
  return text;
}

int XLDataBase::LoadLine(CString path, CString userTable, CString designTable, CString filter) {
  // Unread until the rows and their states are read whole.
  loaded = LoadedLine{userTable, designTable, filter, {}, {}, true};
  designRows.RemoveAll();
  rockLayers.RemoveAll();
  rockLayerCount = 0;
  refusedRows.Empty();
  refusedRowCount = 0;
  sqlText = QueryText(userTable, filter);
  if (!Connect(path)) return 0;
  // The rows and the states are read in one transaction: the states are
  // those of the rows the list receives.
  const bool transaction = connection.BeginTrans() >= 0;
  const int result = QueryTable(userTable);
  // The design rows beside them, which tell a centre point the store put in
  // front from one the user entered where the rows alone cannot.
  int designCount = 0;
  sqlText = QueryText(designTable, filter);
  recordset.SetAdoConnection(&connection);
  const GroundTable design = ClassifyGroundTable(designTable.GetString());
  if (design.IsRockLayer() && recordset.Open(sqlText, adCmdText, adOpenDynamic, adLockOptimistic) == 1)
    ReadPointRows(designTable, design, designRows, designCount);
  recordset.Close();
  LoadedLine line{userTable, designTable, filter, {}, {}};
  // Whole: no row refused, the states taken, and as many rows read from
  // each table as they count.
  const bool damaged = refusedRowCount > 0;
  const bool whole = !damaged && ReadLineState(line) && line.user.Rows() == rockLayerCount &&
                     line.design.Rows() == designCount;
  if (transaction) connection.CommitTrans();
  if (whole) {
    loaded = line;
  } else if (damaged) {
    // Stored, the records would write over the rows that could not be read.
    loaded.damaged = true;
    Tell(RefusedRowsText() + "\n" + loaded.DamagedText() + "，不能保存!\n请改正这些行后重新载入本线路(选择数据库)。");
  } else {
    Tell(UnreadLineText(userTable, designTable) +
         "，不能保存!\n请在其他程序用完数据库后重新载入本线路(选择数据库)。");
  }
  return result;
}

bool XLDataBase::TakeLineState(CString path, CString userTable, CString designTable, CString filter) {
  loaded = LoadedLine{userTable, designTable, filter, {}, {}, true};
  if (!Connect(path)) return false;
  const bool transaction = connection.BeginTrans() >= 0;
  LoadedLine line{userTable, designTable, filter, {}, {}};
  const bool taken = ReadLineState(line);
  if (taken) loaded = line;
  if (transaction) connection.CommitTrans();
  return taken;
}

bool XLDataBase::ReadLineState(LoadedLine& line) {
  return line.user.Read(connection, line.userTable, "ID", line.filter, true) &&
         line.design.Read(connection, line.designTable, "ID", line.filter, true);
}

int XLDataBase::QueryTable(const CString& tableName) {
  recordset.SetAdoConnection(&connection);

  const GroundTable table = ClassifyGroundTable(tableName.GetString());
  if (table.kind == GroundTableKind::kUserRockLayer) {
    rockLayerCount = 0;
    rockLayers.RemoveAll();
  } else if (table.IsGroundLine()) {
    groundLineCount = 0;
    groundLines.RemoveAll();
  }

  if (recordset.Open(sqlText, adCmdText, adOpenDynamic, adLockOptimistic) != 1) {
    recordset.Close();
    return 0;
  }
  switch (table.kind) {
    case GroundTableKind::kSecondLineBreaks: ReadSecondLineBreaks(); break;
    case GroundTableKind::kGroundLine: ReadPointRows(tableName, table, groundLines, groundLineCount); break;
    case GroundTableKind::kUserRockLayer: ReadPointRows(tableName, table, rockLayers, rockLayerCount); break;
    case GroundTableKind::kConstructionLines: ReadConstructionLines(); break;
    default: break;  // the design rock-layer tables and any other table are not read here
  }
  recordset.Close();
  return 1;
}

void XLDataBase::ReadPointRows(const CString& tableName, const GroundTable& table, EarthLineList& list, int& count) {
  acedSetStatusBarProgressMeter("读" + tableName, 0, 100);
  const long rows = recordset.CountRecords();
  const int total = static_cast<int>(std::clamp<long>(rows, 0, INT_MAX));
  list.SetSize(total);
  count = 0;  // the records filled
  recordset.MoveFirst();
  for (int i = 0; i < total && !recordset.IsEOF(); ++i) {
    acedSetStatusBarProgressMeterPos(static_cast<int>(static_cast<long long>(i) * 100 / total));
    // A row that cannot be read whole is refused, named by its table, its
    // ID and the column: a side that is neither left nor right leaves the
    // row's points nowhere (read as a record without points, its partner's
    // centre point would be taken for a point of the user's), and a number
    // made up for a value that is none ("12,5" read as 12, a count of -5 as
    // none) would be stored over the row.
    const CString side = FieldText(recordset, table.SideColumn());
    CString fault;
    if (side != "左" && side != "右") {
      fault = "“左或右”列的值“" + ShownValue(side) + "”既不是“左”也不是“右”";
    } else {
      earthline& record = list[count];
      RowNumbers numbers(recordset);
      record.detourNumber = table.detour ? FieldText(recordset, table.DetourColumn()) : CString();
      record.prefix = FieldText(recordset, table.PrefixColumn());
      record.chainage = numbers.Number(table.ChainageColumn());
      record.elevation = numbers.Number(table.ElevationColumn());
      if (table.IsGroundLine()) {
        record.layer = 0;
        record.rockType = kRockTypeOrdinarySoil;
      } else {
        record.layer = numbers.Whole(table.LayerColumn());
        // A text column of an earlier table may hold "普通土", in the baseline
        // and the detour tables alike; the tables are written with numbers.
        record.rockType = FieldText(recordset, table.RockTypeColumn()) == "普通土"
                              ? kRockTypeOrdinarySoil
                              : numbers.Whole(table.RockTypeColumn());
      }
      const double declared = numbers.Count(table.CountColumn());
      const int points = declared > kEarthPointsMax ? kEarthPointsMax : static_cast<int>(std::max(declared, 0.0));
      const bool left = side == "左";
      EarthPoint* pairs = left ? record.left : record.right;
      for (int k = 0; k < points; ++k) {
        pairs[k].distance = numbers.Number(table.DistanceColumn(k));
        pairs[k].height = numbers.Number(table.DistanceColumn(k) + 1);
      }
      fault = numbers.Fault();
      if (fault.IsEmpty()) {
        record.leftCount = left ? points : 0;
        record.rightCount = left ? 0 : points;
        ++count;
        if (declared > kEarthPointsMax) {
          char station[64] = {};
          BAS_DRAW_FUN::ChainageToText(record.prefix, record.chainage, station);
          acutPrintf("\n%s %s %s侧: 地面点数%s超过%d, 只读入前%d个点\n", tableName.GetString(), station,
                     side.GetString(), ShortestNumberText(declared).GetString(), kEarthPointsMax, kEarthPointsMax);
        }
      }
    }
    if (!fault.IsEmpty() && ++refusedRowCount <= kRefusedRowsShown)
      refusedRows += "\n表“" + tableName + "”ID为" + FieldText(recordset, 0) + "的行: " + fault;
    if (!recordset.MoveNext()) break;
  }
  // The rows that could not be read leave no record; a read that ended
  // early keeps the new, empty records after the ones filled.
  if (refusedRowCount > 0) list.SetSize(count);
  count = static_cast<int>(list.GetSize());
  acedRestoreStatusBar();
}

void XLDataBase::ReadSecondLineBreaks() {
  ReadNamedRows(recordset, recordset.CountRecords(), secondLineBreaks, secondLineBreakCount,
                [this](SecondLineBreakRecord& record) {
                  CopyTextBounded(record.lineName, sizeof record.lineName, FieldTextByName(recordset, "线路名"),
                                  SecondLineBreakRecord::kLineNameGbkMax);
                  record.lineNumber = TruncatedInt(FieldNumberByName(recordset, "线路编号"));
                  record.detourName = FieldTextByName(recordset, "绕行段名");
                  record.before = FieldNumberByName(recordset, "等号左里程数");
                  record.after = FieldNumberByName(recordset, "等号右里程数");
                  record.prefixBefore = FieldTextByName(recordset, "等号左里程冠号");
                  record.prefixAfter = FieldTextByName(recordset, "等号右里程冠号");
                });
}

void XLDataBase::ReadConstructionLines() {
  ReadNamedRows(recordset, recordset.GetRecordCount(), constructionLines, constructionLineCount,
                [this](ConstructionLineRecord& record) {
                  auto copy = [this](char* field, size_t size, const char* column, size_t gbkMax) {
                    CopyTextBounded(field, size, FieldTextByName(recordset, column), gbkMax);
                  };
                  copy(record.lineName, sizeof record.lineName, "线路名", ConstructionLineRecord::kNameGbkMax);
                  copy(record.internalName, sizeof record.internalName, "内部线路名",
                       ConstructionLineRecord::kNameGbkMax);
                  copy(record.startLineName, sizeof record.startLineName, "起始线路名",
                       ConstructionLineRecord::kEndNameGbkMax);
                  copy(record.endLineName, sizeof record.endLineName, "终止线路名",
                       ConstructionLineRecord::kEndNameGbkMax);
                });
}
