// XLDataBase::WriteRockLayerTable: a rock-layer table rewritten from the
// rock-layer list in one transaction.

#include <algorithm>

#include "InputTexts.h"
#include "RecordChecks.h"
#include "RockLayerRows.h"
#include "XLDataBase.h"
#include "arx/edoutput.h"
#include "ado/TableState.h"

namespace {

CString IntText(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// "DK1+234.50 层1: 左侧100个点" for the message about a pair left out.
CString RefusedPairText(const RefusedPair& pair) {
  CString text, side;
  text.Format("%s 层%d:", StationText(pair.record->prefix, pair.record->chainage).GetString(), pair.record->layer);
  if (pair.leftTooLong) {
    side.Format(" 左侧%d个点", pair.leftCount);
    text += side;
  }
  if (pair.rightTooLong) {
    side.Format(" 右侧%d个点", pair.rightCount);
    text += side;
  }
  return text;
}

// Rows one recordset adds before it is closed and the next opened.
constexpr size_t kRowsPerBatch = 2048;

// Faults listed in one message before the rest are only counted.
constexpr int kFaultsShown = 10;

// The message of a store refused because a station and layer has a side
// too long for its row: the pairs, and that nothing was written.
CString TooLongText(const std::vector<RefusedPair>& refused, const CString& kept) {
  CString text;
  text.Format("以下桩号和层有一侧加上中桩点后超过%d个点, 不能存入:", kEarthPointsMax);
  for (const RefusedPair& pair : refused) text += "\n" + RefusedPairText(pair);
  return text + "\n本次没有写入任何数据, " + kept + "请查询这些桩号和层, 删去一些点或使第1点位于中桩上, 保存记录后再存入。";
}

// The tables of a rewrite, for the message that says they stay as they were.
CString KeptText(const CString& first, const CString& second = CString()) {
  if (second.IsEmpty()) return "表中原有的记录保留不变。";
  return first + "和" + second + "中原有的记录都保留不变。";
}

// The centre point the writer puts in front of a row, when its height is
// none a line has: "DK1+000.00 层1: 由两侧第1点算得的中桩点“与中桩高程差”的值…".
CString CentrePointFault(const RockLayerRow& row, bool elevations) {
  if (row.points.empty()) return CString();
  const CString fault = PointHeightFault(row.points.front().height, elevations);
  if (fault.IsEmpty()) return fault;
  const earthline& record = *row.record;
  CString text;
  text.Format("%s 层%d: 由两侧第1点算得的中桩点", StationText(record.prefix, record.chainage).GetString(),
              record.layer);
  return text + fault;
}

}  // namespace

int XLDataBase::WriteRockLayerTable(CString path, CString tableName, CString condition) {
  const GroundTable table = ClassifyGroundTable(tableName.GetString());
  if (!table.IsRockLayer()) {
    Tell("写" + tableName + "失败: 不是岩层线表!");
    return 0;
  }
  std::vector<RefusedPair> refused;
  const int count = std::clamp(rockLayerCount, 0, static_cast<int>(rockLayers.GetSize()));
  const std::vector<RockLayerRow> rows = BuildRockLayerRows(rockLayers.GetData(), count, refused);
  const CString kept = KeptText(tableName);
  // The rewrite deletes the rows of the condition: a station it could not
  // write would go from the table.
  if (!refused.empty()) {
    Tell("写" + tableName + "失败: " + TooLongText(refused, kept));
    return 0;
  }
  if (!CheckRockLayerValues(tableName, rows)) return 0;
  if (!Connect(path)) return 0;
  ListTablesOfDatabase();

  if (connection.BeginTrans() < 0) return FailWrite(tableName, "无法开始数据库事务", kept);
  if (!RewriteRows(tableName, condition, rows, kept)) return 0;
  if (!connection.CommitTrans()) return FailWrite(tableName, "无法提交写入的记录", kept);
  ReportWrite(tableName);
  return 1;
}

LineStore XLDataBase::StoreLine(CString path, CString userTable, CString designTable, CString condition,
                                const std::vector<RockLayerRow>& userRows, const std::vector<RefusedPair>& userRefused,
                                const std::vector<RockLayerRow>& designRows,
                                const std::vector<RefusedPair>& designRefused, CString& table) {
  table.Empty();
  for (const CString* name : {&userTable, &designTable}) {
    if (!ClassifyGroundTable(name->GetString()).IsRockLayer()) {
      Tell("写" + *name + "失败: 不是岩层线表!");
      return LineStore::kFailed;
    }
  }
  // Both tables' rows of the condition are replaced: a station and layer
  // that one of them cannot hold would go from both. Neither conversion
  // changes a point count or a first distance, so the two lists name the
  // same pairs (the user table's are named).
  if (!userRefused.empty() || !designRefused.empty()) {
    Tell(TooLongText(userRefused.empty() ? designRefused : userRefused, KeptText(userTable, designTable)));
    return LineStore::kFailed;
  }
  // Records of a line that was not read whole may lack rows the tables
  // hold: stored, they would delete them.
  if (loaded.Unread(userTable, designTable, condition)) {
    table = userTable;
    return LineStore::kUnread;
  }
  if (!Connect(path)) return LineStore::kFailed;
  ListTablesOfDatabase();

  const CString kept = KeptText(userTable, designTable);
  if (connection.BeginTrans() < 0) {
    FailWrite(userTable, "无法开始数据库事务", kept);
    return LineStore::kFailed;
  }
  // Inside the transaction, before anything is replaced: the rows are still
  // those the palette loaded (or, for a line it never loaded, there are none).
  const bool held = loaded.Holds(userTable, designTable, condition);
  for (const CString* name : {&userTable, &designTable}) {
    TableCheck check = TableCheck::Failed;
    if (held) {
      check = CheckTableUnchanged(connection, *name, name == &userTable ? loaded.user : loaded.design, "ID",
                                  condition, true);
    } else {
      // The rows as they are, held still (the check takes the write lock)
      // while the store goes on; the store may go on when there are none.
      CTableState now;
      if (now.Read(connection, *name, "ID", condition, true))
        check = CheckTableUnchanged(connection, *name, now, "ID", condition, true);
      if (check == TableCheck::Unchanged && now.Rows() > 0) check = TableCheck::Changed;
    }
    if (check == TableCheck::Failed) {
      FailWrite(*name, "无法核对该表中的记录(可能正被其他程序使用)", kept);
      return LineStore::kFailed;
    }
    if (check == TableCheck::Changed) {
      recordset.Close();
      connection.RollbackTrans();
      table = *name;
      return held ? LineStore::kChanged : LineStore::kNotLoaded;
    }
  }
  if (!RewriteRows(userTable, condition, userRows, kept) || !RewriteRows(designTable, condition, designRows, kept))
    return LineStore::kFailed;
  // The states of the rows as written: what the palette now holds.
  LoadedLine line{userTable, designTable, condition, {}, {}};
  if (!ReadLineState(line)) {
    FailWrite(designTable, "无法读回写入的记录", kept);
    return LineStore::kFailed;
  }
  if (!connection.CommitTrans()) {
    FailWrite(designTable, "无法提交写入的记录", kept);
    return LineStore::kFailed;
  }
  loaded = line;
  ReportWrite(designTable);
  return LineStore::kWritten;
}

void XLDataBase::ReportWrite(const CString& tableName) {
  if (ClassifyGroundTable(tableName.GetString()).kind == GroundTableKind::kDesignRockLayer) Tell("成功写入数据库");
}

bool XLDataBase::RewriteRows(const CString& tableName, const CString& condition,
                             const std::vector<RockLayerRow>& rows, const CString& kept) {
  const GroundTable table = ClassifyGroundTable(tableName.GetString());
  if (!BeginRewrite(tableName, table, condition, kept)) return false;
  // A long line takes a while: the meter says how far the rows are.
  acedSetStatusBarProgressMeter("写" + tableName, 0, 100);
  const size_t total = rows.size();
  for (size_t k = 0; k < total; ++k) {
    acedSetStatusBarProgressMeterPos(static_cast<int>(k * 100 / total));
    // The recordset keeps every row it added: a long line's rows go in
    // batches, each one's recordset closed (its rows updated first) before
    // the next opens, so that it holds one batch at a time.
    if (k > 0 && k % kRowsPerBatch == 0) {
      if (!recordset.Update()) {
        acedRestoreStatusBar();
        return FailWrite(tableName, "写入记录出错", kept);
      }
      recordset.Close();
      if (!OpenForAppend(tableName, table, kept)) {
        acedRestoreStatusBar();
        return false;
      }
    }
    if (!recordset.AddNew()) {
      acedRestoreStatusBar();
      return FailWrite(tableName, "写入记录出错", kept);
    }
    PutRow(table, rows[k]);
  }
  const bool updated = rows.empty() || recordset.Update();
  if (total > 0) acedSetStatusBarProgressMeterPos(100);
  acedRestoreStatusBar();
  if (!updated) return FailWrite(tableName, "写入记录出错", kept);
  recordset.Close();
  return true;
}

bool XLDataBase::BeginRewrite(const CString& tableName, const GroundTable& table, const CString& condition,
                              const CString& kept) {
  if (HasTableName(tableName)) {
    CString sql = " delete from " + tableName;
    if (!condition.IsEmpty()) sql += " where " + condition;
    if (!connection.ExecuteWhenOpen(sql)) {
      FailWrite(tableName, "无法删除表中原有的记录", kept);
      return false;
    }
  } else if (!connection.ExecuteWhenOpen(RockLayerTableCreateSql(tableName, table.detour))) {
    FailWrite(tableName, "无法创建该表", kept);
    return false;
  }
  return OpenForAppend(tableName, table, kept);
}

bool XLDataBase::OpenForAppend(const CString& tableName, const GroundTable& table, const CString& kept) {
  // No row is read: the rows are only added.
  sqlText = "select * from " + tableName + " where 1 = 0";
  recordset.SetAdoConnection(&connection);
  if (recordset.Open(sqlText, adCmdText, adOpenDynamic, adLockOptimistic) < 0) {
    FailWrite(tableName, "无法打开该表", kept);
    return false;
  }
  // The values go by column position: a table of another layout would take
  // them into the wrong columns.
  const long columns = recordset.GetFieldCount();
  if (columns != table.ColumnCount()) {
    CString reason;
    reason.Format("该表有%ld列, 应有%ld列", columns, table.ColumnCount());
    FailWrite(tableName, reason, kept);
    return false;
  }
  return true;
}

int XLDataBase::FailWrite(const CString& tableName, const char* reason, const CString& kept) {
  const CString detail = connection.GetLastErrorDescription();
  recordset.Close();
  connection.RollbackTrans();
  CString text;
  text.Format("写%s失败: %s!\n%s", tableName.GetString(), reason, kept.GetString());
  if (!detail.IsEmpty()) text += "\n" + detail;
  Tell(text);
  return 0;
}

void XLDataBase::PutRow(const GroundTable& table, const RockLayerRow& row) {
  const earthline& record = *row.record;
  recordset.PutCollectByIndex(0, _variant_t(IntText(row.id)));
  if (table.detour) recordset.PutCollectByIndex(table.DetourColumn(), _variant_t(record.detourNumber));
  recordset.PutCollectByIndex(table.PrefixColumn(), _variant_t(record.prefix));
  recordset.PutCollectByIndex(table.ChainageColumn(), _variant_t(record.chainage));
  recordset.PutCollectByIndex(table.ElevationColumn(), _variant_t(record.elevation));
  recordset.PutCollectByIndex(table.LayerColumn(), _variant_t(static_cast<long>(record.layer)));
  recordset.PutCollectByIndex(table.RockTypeColumn(), _variant_t(static_cast<long>(record.rockType)));
  recordset.PutCollectByIndex(table.SideColumn(), _variant_t(row.left ? "左" : "右"));
  recordset.PutCollectByIndex(table.CountColumn(), _variant_t(IntText(static_cast<int>(row.points.size()))));
  for (size_t k = 0; k < row.points.size(); ++k) {
    const long column = table.DistanceColumn(static_cast<int>(k));
    recordset.PutCollectByIndex(column, _variant_t(row.points[k].distance));
    recordset.PutCollectByIndex(column + 1, _variant_t(row.points[k].height));
  }
}

bool XLDataBase::CheckRockLayerValues(const CString& tableName, const std::vector<RockLayerRow>& rows,
                                      bool elevations, const RecordForm& form) {
  const GroundTable table = ClassifyGroundTable(tableName.GetString());
  const int count = std::clamp(rockLayerCount, 0, static_cast<int>(rockLayers.GetSize()));
  CString listed;
  int faults = 0;
  earthline converted;
  for (int i = 0; i < count; ++i) {
    const earthline* record = &rockLayers[i];
    if (form) {
      CopyCountedPoints(*record, converted);
      form(converted);
      record = &converted;
    }
    const CString fault = RecordFault(*record, table.detour, elevations);
    if (fault.IsEmpty()) continue;
    if (++faults <= kFaultsShown) listed += "\n" + fault;
  }
  // The records' own values fit: the rows may still hold a centre point
  // whose height, computed from the first points of the two sides, does not.
  if (faults == 0) {
    CString last;
    for (const RockLayerRow& row : rows) {
      const CString fault = CentrePointFault(row, elevations);
      if (fault.IsEmpty() || fault == last) continue;  // the pair's other row has the same point
      last = fault;
      if (++faults <= kFaultsShown) listed += "\n" + fault;
    }
  }
  if (faults == 0) return true;
  CString text;
  text.Format("写%s失败: %d条记录的数值不能存入, 未写入任何记录:%s", tableName.GetString(), faults,
              listed.GetString());
  if (faults > kFaultsShown) text += "\n……";
  text += "\n表中原有的记录保留不变。查询所列的桩号和层, 改正后保存记录, 即可写入。";
  Tell(text);
  return false;
}
