/*
 * Implements SchemeDatabase's access to the scheme database: one Jet connection on databasePath, a
 * recordset bound to it, and the reads and writes built on them. Every operation goes through
 * OpenConnection and ends in CloseQuery, and m_held decides whether the connection survives that
 * close. While a HeldReads lives, OpenConnection reuses the open connection for the same path, and
 * LoadBreakTables and GetChainageRange keep their results keyed by line, detour and path.
 * RebuildQuantityTable is the one writer: it deletes and refills 横断面数量表 inside a transaction and
 * always closes the connection afterwards.
 */
#include "SchemeDatabase.h"

#include <algorithm>
#include <cstdlib>

#include "XLDataBase.h"
#include "arx/edoutput.h"
#include "mfc/app.h"
#include "project/GbkText.h"
#include "project/TableList.h"

const char* const kQuantityTableName = "横断面数量表";

// The column order here is the order RebuildQuantityTable writes by index, 0 to 22, so a new or
// moved column must be matched there.
const char* const kQuantityTableCreateSql =
    "create table 横断面数量表("
    "序号 INTEGER IDENTITY,"
    "中桩里程冠号 VARCHAR,"
    "中桩里程数 DOUBLE PRECISION,"
    "断面性质 integer,"
    "填面积 DOUBLE PRECISION,"
    "改良土面积 DOUBLE PRECISION,"
    "渗水土面积 DOUBLE PRECISION,"
    "清表土面积 DOUBLE PRECISION,"
    "挖方面积 DOUBLE PRECISION,"
    "I类挖方面积 DOUBLE PRECISION,"
    "II类挖方面积 DOUBLE PRECISION,"
    "III类挖方面积 DOUBLE PRECISION,"
    "IV类挖方面积 DOUBLE PRECISION,"
    "V类挖方面积 DOUBLE PRECISION,"
    "VI类挖方面积 DOUBLE PRECISION,"
    "左用地宽 DOUBLE PRECISION,"
    "右用地宽 DOUBLE PRECISION,"
    "护肩面积 DOUBLE PRECISION,"
    "水沟浆砌面积 DOUBLE PRECISION,"
    "水沟填面积 DOUBLE PRECISION,"
    "水沟挖面积 DOUBLE PRECISION,"
    "草皮边坡斜长 DOUBLE PRECISION,"
    "挡墙边坡斜长 DOUBLE PRECISION"
    ")";

namespace {

const char* const kConnectFailed = "连接数据库失败!";
const char* const kNotOpen = "数据库没有打开或已经关闭!";
const char* const kDefaultStart = "k0+000";
const char* const kDefaultEnd = "k10+000";

// A null buffer or a size of 0 is skipped, so callers may pass nullptr for a text they do not
// want.
void CopyText(char* out, size_t size, const char* text) {
  if (out && size > 0) CopyTextBounded(out, size, text, kChainageTextGbkMax);
}

}  // namespace

SchemeDatabase::SchemeDatabase() { recordset.SetAdoConnection(&connection); }

SchemeDatabase::~SchemeDatabase() {
  // The recordset goes before the connection it reads from.
  recordset.Close();
  connection.Close();
}

// ---- Connection -------------------------------------------------------------

SchemeDatabase::HeldReads::HeldReads(SchemeDatabase& db) : m_db(db) { m_db.m_held = true; }

// m_held is cleared before CloseQuery so that the close also reaches the connection. Clearing the
// kept flags makes the next HeldReads read the break table and range again.
SchemeDatabase::HeldReads::~HeldReads() {
  m_db.m_held = false;
  m_db.m_breaksKept = false;
  m_db.m_rangeKept = false;
  m_db.CloseQuery();
}

// The recordset is always closed first. m_heldPath is recorded even when not held, so that a later
// held call on the same path can reuse this connection.
bool SchemeDatabase::OpenConnection(const CString& path) {
  recordset.Close();
  if (m_held && connection.IsOpen() && path == m_heldPath) return true;
  connection.Close();
  m_heldPath = path;
  CString text;
  text.Format("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s", path.GetString());
  if (!connection.Open(text, -1)) {
    AfxMessageBox(kConnectFailed);
    return false;
  }
  return true;
}

bool SchemeDatabase::Connect() { return OpenConnection(databasePath); }

void SchemeDatabase::CloseQuery() {
  recordset.Close();
  if (!m_held) connection.Close();
}

int SchemeDatabase::OpenLineTable(CString path, CString tableName) {
  if (!OpenConnection(path)) return 0;
  queryText.Format("select * from %s where 线路性质=%d and 绕行段编号=%d", tableName.GetString(), currentLine,
                   detourNumber);
  if (!connection.IsOpen()) {
    AfxMessageBox(kNotOpen);
    return 0;
  }
  recordset.SetAdoConnection(&connection);
  // On 1 the recordset stays open on the first row and the connection stays open; the caller reads
  // and then closes.
  if (recordset.Open(queryText, adCmdText, adOpenDynamic, adLockOptimistic) == 1) return 1;
  // Under HeldReads this closes only the recordset, and the shared connection stays open.
  CloseQuery();
  return 0;
}

bool SchemeDatabase::HasTableName(CString name) { return ::HasTableName(tableNames, name); }

// ---- Cells of the current row ---------------------------------------------------

CString SchemeDatabase::CellText(long position) {
  CString text;
  if (!recordset.GetValueText(text, position)) text.Empty();
  return text;
}

double SchemeDatabase::CellNumber(long position) { return numbers.OptionalAt(recordset, position); }

double SchemeDatabase::CellLineNumber(long position, LineValue kind) {
  return numbers.OptionalLineAt(recordset, position, kind);
}

int SchemeDatabase::CellInteger(long position, LineValue kind) {
  const double value = CellLineNumber(position, kind);
  // The value is clamped before the cast because converting a double outside int's range is
  // undefined. For example, 3e9 becomes 2147483647 and 2.7 truncates to 2.
  return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

void SchemeDatabase::ReadKey(ChainageKey& key, long position, bool checked) {
  key.prefix = CellText(position);
  // The prefix sits at `position` and its number in the next column. When `checked`, the number is
  // also held to chainage bounds and can refuse the table.
  key.number = checked ? CellLineNumber(position + 1, LineValue::Chainage) : CellNumber(position + 1);
  ChainageText3Decimals(key.prefix, key.number, key.text, sizeof key.text);
}

// ---- Chainage ranges and remarks --------------------------------------------------

bool SchemeDatabase::GetBaselineChainageRange(CString tableName, char* start, char* end, size_t size) {
  XLDataBase table;
  // XLDataBase reads the table on a connection of its own, so this neither uses nor disturbs
  // `connection`.
  if (!table.ReadTable(databasePath, tableName) || table.breakCount <= 0) return false;
  const int last = std::min(table.breakCount, XLDataBase::kMaxBreaks) - 1;
  const BreakRecord& first = table.breaks[0];
  const BreakRecord& final = table.breaks[last];
  char text[kChainageTextSize];
  // The start lies just after the first break. For example, a break with before 100 and length 5
  // gives 105 with the prefix after.
  ChainageText3Decimals(first.prefixAfter, first.before + first.length, text, sizeof text);
  CopyText(start, size, text);
  ChainageText3Decimals(final.prefixBefore, final.before, text, sizeof text);
  CopyText(end, size, text);
  return true;
}

bool SchemeDatabase::GetLineChainageRange(CString tableName, int detour, char* start, char* end, size_t size) {
  if (!Connect()) return false;
  recordset.SetAdoConnection(&connection);
  CString sql;
  sql.Format("select * from %s where 编号=%d", tableName.GetString(), detour);
  // The refusal state is reset for this table, so that a refusal by an earlier table does not fail
  // this read.
  numbers.Begin(tableName);
  bool found = recordset.Open(sql, adCmdText, adOpenDynamic, adLockOptimistic) == 1;
  if (found) {
    ChainageKey key;
    recordset.MoveFirst();
    // Column 2 holds the prefix and column 3 the number. The query has no order by, so the first
    // and last rows are taken in the order the recordset returns them.
    ReadKey(key, 2);
    CopyText(start, size, key.text);
    recordset.MoveLast();
    ReadKey(key, 2);
    CopyText(end, size, key.text);
    found = !numbers.Refused();
  }
  CloseQuery();
  return found;
}

void SchemeDatabase::GetChainageRange(int line, int detour, char* start, char* end, size_t size) {
  const LineKey key{line, detour, databasePath};
  // databasePath is part of the key, so switching databases under one HeldReads reads the range
  // again.
  if (m_held && m_rangeKept && m_rangeOf == key) {
    CopyText(start, size, m_rangeStart);
    CopyText(end, size, m_rangeEnd);
    return;
  }
  bool found;
  if (line == 0) found = GetBaselineChainageRange("断链表", start, end, size);
  else if (line == -1) found = GetLineChainageRange("左线断链表", detour, start, end, size);
  else if (line == 1) found = GetLineChainageRange("右线断链表", detour, start, end, size);
  else return;
  // The default texts are also kept when held, so a line without rows is not asked again.
  if (!found) {
    CopyText(start, size, kDefaultStart);
    CopyText(end, size, kDefaultEnd);
  }
  if (m_held) {
    CopyText(m_rangeStart, sizeof m_rangeStart, start);
    CopyText(m_rangeEnd, sizeof m_rangeEnd, end);
    m_rangeOf = key;
    m_rangeKept = true;
  }
}

void SchemeDatabase::GetLineRemark(CString tableName, int detour, CString& remark) {
  if (!Connect()) return;
  recordset.SetAdoConnection(&connection);
  CString sql;
  sql.Format("select 编号,附注 from %s where 编号=%d", tableName.GetString(), detour);
  if (recordset.Open(sql, adCmdText, adOpenDynamic, adLockOptimistic) == 1) {
    recordset.MoveFirst();
    CString text;
    if (!recordset.GetValueTextByName(text, "附注")) text.Empty();
    // A cell holding the text "NULL" is treated like an empty one.
    remark = text.IsEmpty() || text == "NULL" ? CString(" ") : text;
  }
  CloseQuery();
}

// ---- Break table of the current line ------------------------------------------------

void SchemeDatabase::LoadBreakTables() {
  // Reuses the copy kept for this exact line, detour and path, instead of querying again.
  if (m_held && m_breaksKept && m_breaksOf == CurrentLineKey()) {
    breakCount = m_keptBreakCount;
    std::copy(m_keptBreaks, m_keptBreaks + m_keptBreakCount, breaks);
    return;
  }
  ReadBreakTables();
  // Only these three lines are kept, because ReadBreakTables changes nothing for any other line.
  if (m_held && (currentLine == 0 || currentLine == -1 || currentLine == 1)) {
    m_breaksKept = true;
    m_breaksOf = CurrentLineKey();
    m_keptBreakCount = std::clamp(breakCount, 0, kMaxBreaks);
    std::copy(breaks, breaks + m_keptBreakCount, m_keptBreaks);
  }
}

void SchemeDatabase::ReadBreakTables() {
  if (currentLine == 0) {
    XLDataBase table;
    table.ReadTable(databasePath, "断链表");
    // The baseline's count is clamped to this class's kMaxBreaks before the copy, so that the copy
    // stays within `breaks`.
    breakCount = std::clamp(table.breakCount, 0, kMaxBreaks);
    for (int i = 0; i < breakCount; ++i) breaks[i] = table.breaks[i];
    return;
  }
  if (currentLine != -1 && currentLine != 1) return;

  const char* tableName = currentLine == -1 ? "左线断链表" : "右线断链表";
  // The count is reset before connecting, so a failed connection or an empty section leaves 0
  // breaks.
  breakCount = 0;
  if (!Connect()) return;
  recordset.SetAdoConnection(&connection);
  CString sql;
  sql.Format("select * from %s where 编号=%d", tableName, detourNumber);
  if (recordset.Open(sql, adCmdText, adOpenDynamic, adLockOptimistic) == 1) {
    recordset.MoveFirst();
    int rows = 0;
    // Rows past kMaxBreaks are still walked so that `rows` counts them all for the note below.
    for (; !recordset.IsEOF(); recordset.MoveNext(), ++rows) {
      if (rows >= kMaxBreaks) continue;  // counted for the note below
      CString before, beforeNumber, after, afterNumber;
      recordset.GetValueTextByName(before, "等号左里程冠号");
      recordset.GetValueTextByName(beforeNumber, "等号左里程数");
      recordset.GetValueTextByName(after, "等号右里程冠号");
      recordset.GetValueTextByName(afterNumber, "等号右里程数");
      BreakRecord& record = breaks[rows];
      record = BreakRecord();
      record.before = std::atof(beforeNumber);
      // The length is the jump across the equation. For example, 1200.5 before and 1210.5 after
      // gives 10; a missing number reads as 0 through atof.
      record.length = std::atof(afterNumber) - record.before;
      SetBreakPrefixes(record, before, after);
    }
    breakCount = std::min(rows, kMaxBreaks);
    if (rows > kMaxBreaks)
      acutPrintf("\n%s中%d号绕行段的断链超过%d条,只读入了前%d条!\n", tableName, detourNumber, kMaxBreaks, kMaxBreaks);
  }
  CloseQuery();
}

// ---- 横断面数量表 -------------------------------------------------------------------

int SchemeDatabase::RebuildQuantityTable(const std::function<bool(CAdoConnection&)>& alongside) {
  if (!Connect()) return 0;
  // The list is refreshed from this database so HasTableName sees its current tables.
  tableNames.RemoveAll();
  ListTableNames(connection, tableNames);

  // Emptying the table and writing the new rows is one transaction, so that a
  // failure on the way leaves the rows the table held.
  bool ok = connection.BeginTrans() >= 0;
  // A create that fails (a table the list missed) is not an error: the delete
  // below fails when there is no table to write.
  if (ok && !HasTableName(kQuantityTableName)) connection.ExecuteWhenOpen(kQuantityTableCreateSql);
  if (ok) ok = connection.ExecuteWhenOpen(CString("delete from ") + kQuantityTableName);
  recordset.SetAdoConnection(&connection);
  // Success is >= 0 rather than == 1 because the table was just emptied, so an open without rows
  // is expected.
  if (ok) ok = recordset.Open(CString("select * from ") + kQuantityTableName, adCmdText, adOpenDynamic,
                              adLockOptimistic) >= 0;
  for (int i = 0; ok && i < quantities.count; ++i) {
    const QuantityResultRow& q = quantities.rows[i];
    if (!recordset.AddNew()) {
      ok = false;
      break;
    }
    // Columns 4 to 22, in the order of the table.
    const double reals[19] = {q.fillArea,         q.improvedSoilArea, q.permeableSoilArea, q.strippedTopsoilArea,
                              q.cutArea,          q.cutClassArea[0],  q.cutClassArea[1],   q.cutClassArea[2],
                              q.cutClassArea[3],  q.cutClassArea[4],  q.cutClassArea[5],   q.leftLandWidth,
                              q.rightLandWidth,   q.shoulderProtectionArea, q.ditchMasonryArea, q.ditchFillArea,
                              q.ditchCutArea,     q.turfSlopeLength,  q.wallSlopeLength};
    // Column 0 is 序号, written as i + 1 so the rows are numbered from 1 in the order of
    // `quantities`.
    recordset.PutCollectByIndex(0, _variant_t(static_cast<long>(i + 1)));
    recordset.PutCollectByIndex(1, _variant_t(q.stakePrefix.GetString()));
    recordset.PutCollectByIndex(2, _variant_t(q.stakeMileage));
    recordset.PutCollectByIndex(3, _variant_t(static_cast<long>(q.sectionKind)));
    for (long c = 0; c < 19; ++c) recordset.PutCollectByIndex(4 + c, _variant_t(reals[c]));
  }
  // One Update follows the last AddNew. With no rows there is nothing to update, and the table is
  // left empty.
  if (ok && quantities.count > 0) ok = recordset.Update();
  recordset.Close();
  // `alongside` runs after the recordset is closed but before the commit, so its writes stand or
  // fall with the rows.
  if (ok && alongside) ok = alongside(connection);
  if (ok) ok = connection.CommitTrans();
  else connection.RollbackTrans();
  // The connection is closed whether or not a HeldReads lives.
  connection.Close();

  if (!ok) {
    CString text;
    text.Format("写入%s的%s失败,表中原有的数据未作改动!", databasePath.GetString(), kQuantityTableName);
    AfxMessageBox(text);
    return 0;
  }
  return 1;
}
