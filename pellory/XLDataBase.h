#pragma once
// XLDataBase: the scheme-database access of the ground-line input. It reads
// the ground-line and rock-layer tables into lists of earthline records, and
// the second-line break and construction-line tables for the line names; it
// writes the rock-layer tables from its rock-layer list. (The cross-section
// module has a class of the same name with other members; the two never meet
// in one program.)
//
// Use from the input dialog:
//
//   XLDataBase db;
//   db.ReadGroundLineTables(path, "用户左线绕行段横断面岩层线表", "绕行段编号=2");
//   ... edit db.rockLayers (db.rockLayerCount == db.rockLayers.GetSize()) ...
//   db.WriteRockLayerTable(path, "用户左线绕行段横断面岩层线表", "绕行段编号=2");
//   db.WriteRockLayerTable(path, "左线绕行段横断面岩层线表", "绕行段编号=2");  // a converted copy
//
// Every call opens the object's connection afresh on the database it is given
// and leaves it open; messages go to message boxes (and the command line for
// the notes of a read), or to the command line alone while
// messagesToTranscript is set. Table names are compared byte for byte.
//
// The palette keeps one line's records and stores them over the rows it
// loaded: LoadLine reads a line's user table and notes the state of the
// line's rows in its user and design table (LoadedLine); StoreLine rewrites
// both tables in one transaction, and only when, inside it, the rows are
// still as loaded, so that a palette never undoes another program's store.

#include <memory>
#include <vector>

#include "GroundTables.h"
#include "ado/AdoWrapper.h"
#include "RockLayerRows.h"
#include "ado/TableState.h"
#include "earthline.h"
#include "mfc/collections.h"
#include "mfc/cstring.h"

// One row of 二线断链表.
struct SecondLineBreakRecord {
  static constexpr int kLineNameGbkMax = 51;  // the stored field holds 51 GBK bytes
  char lineName[2 * (kLineNameGbkMax + 1)] = {};  // 线路名, cut to fit
  int lineNumber = 0;                              // 线路编号
  CString detourName;                              // 绕行段名
  double before = 0.0;                             // 等号左里程数
  double after = 0.0;                              // 等号右里程数
  CString prefixBefore;                            // 等号左里程冠号
  CString prefixAfter;                             // 等号右里程冠号
};

// One row of 施工便线信息表; every name is cut to fit its field.
struct ConstructionLineRecord {
  static constexpr int kNameGbkMax = 49;       // 线路名 and 内部线路名
  static constexpr int kEndNameGbkMax = 255;   // 起始线路名 and 终止线路名
  char lineName[2 * (kNameGbkMax + 1)] = {};
  char internalName[2 * (kNameGbkMax + 1)] = {};
  char startLineName[2 * (kEndNameGbkMax + 1)] = {};
  char endLineName[2 * (kEndNameGbkMax + 1)] = {};
};

// The rows of one line that the palette loaded: its user and design table,
// the condition of its rows ("绕行段编号=<n>", empty on the base line), and
// the state of those rows in each table as they were read (a missing table
// counting as one without rows). `unread`: a load of the line could not
// read its rows whole or take their states (the database could not be
// opened, a table could not be read, another program held it locked): the
// palette's records may lack rows the tables hold, and the line cannot be
// stored until it is loaded again.
struct LoadedLine {
  CString userTable, designTable, filter;
  CTableState user, design;
  bool unread = false;
  bool damaged = false;  // unread because rows were refused (XLDataBase::refusedRows)

  bool Names(const CString& userName, const CString& designName, const CString& condition) const {
    return userTable == userName && designTable == designName && filter == condition;
  }
  bool Holds(const CString& userName, const CString& designName, const CString& condition) const {
    return !unread && user.Taken() && design.Taken() && Names(userName, designName, condition);
  }
  bool Unread(const CString& userName, const CString& designName, const CString& condition) const {
    return unread && Names(userName, designName, condition);
  }
};

// "表“<user>”和“<design>”中本线路的记录不能完整读取(数据库可能正被其他程序使用)":
// the line's rows could not be read whole, for the messages of a load and
// of a store that it refuses; `damaged`: because rows were refused
// ("…中本线路有不能读入的行").
CString UnreadLineText(const CString& userTable, const CString& designTable, bool damaged = false);

// What StoreLine did.
enum class LineStore {
  kWritten,    // both tables rewritten
  kChanged,    // the loaded rows were changed by another program: nothing written
  kNotLoaded,  // the tables hold rows of the line that were never loaded: nothing written
  kUnread,     // the line's load could not read its rows whole: nothing written
  kFailed,     // a failure, shown with its reason: nothing written
};

class XLDataBase {
 public:
  XLDataBase();
  virtual ~XLDataBase();
  XLDataBase(const XLDataBase&) = delete;
  XLDataBase& operator=(const XLDataBase&) = delete;

  // Runs "select * from <table> [where <filter>] Order By ID" on the database
  // at `path` (the filter is a condition without "where", such as
  // "绕行段编号=2"; empty for all rows) and reads the rows by the table's name:
  // - a ground-line table (横断面地面线表 and its detour tables): one record
  //   per row into groundLines, layer 0 and rock type 2;
  // - a user rock-layer table (用户横断面岩层线表 and its detour tables): one
  //   record per row into rockLayers; 岩层性质 "普通土" gives rock type 2
  //   (in the baseline and the detour tables), any other text is read as an
  //   integer;
  // - 二线断链表 into secondLineBreaks, 施工便线信息表 into constructionLines
  //   (by column name);
  // - any other table: nothing is read.
  // A row fills the side its 左或右 names ("左" or "右") with 地面点数
  // points; a count above 100 is cut to 100 with a note on the command line
  // naming the table and the station. A row whose 左或右 is neither is
  // refused: it gives no record and is named (table, ID, column) in
  // refusedRows, shown in one message after the read. The list of the
  // table's kind (and its count) is emptied before the query, the other lists
  // stay as they were. Returns 1 when the query gave at least one row, 0 when
  // it gave none (a missing or empty table; the list stays empty) or the
  // database cannot be opened ("连接数据库失败!").
  int ReadGroundLineTables(CString path, CString tableName, CString filter);

  // Rewrites the rows of a rock-layer table (one of the six) from
  // records 0 .. rockLayerCount − 1 of rockLayers: the rows that match
  // `condition` are deleted ("绕行段编号=<n>" on a detour table, empty on a
  // baseline table: all rows), or the table is created when the database
  // lacks it, and each pair of records (see RockLayerRows.h) is appended as
  // its left and right row. The delete and the append are one transaction: a
  // failure keeps the rows the table held and is shown with the reason.
  // After a design table (no "用户" prefix) "成功写入数据库" is shown. A
  // list with a station and layer that has a side too long to store (more
  // than 100 points with its centre point), or with a value the design
  // cannot read (CheckRockLayerValues), writes nothing: the message names
  // them, and the table keeps its rows.
  // Returns 1 when the rows were written, 0 otherwise (callers may ignore
  // it). The list is not changed.
  int WriteRockLayerTable(CString path, CString tableName, CString condition);

  // Reads the user rock-layer table `userTable` as ReadGroundLineTables does
  // and, in the same transaction, the rows of `filter` in its design table
  // `designTable` (into designRows) and the state of those rows in both
  // tables (into `loaded`). The rock-layer list is emptied first, so that a
  // load that fails leaves no records of another line. When the rows cannot
  // be read whole (the database cannot be opened, a row of either table is
  // refused, the states cannot be taken, or the rows read differ in number
  // from the states'), `loaded` is marked unread (and damaged, for refused
  // rows) and, unless the database could not be opened at all
  // ("连接数据库失败!"), a message (naming the refused rows) says that the
  // line cannot be stored until it is loaded again.
  int LoadLine(CString path, CString userTable, CString designTable, CString filter);
  // Takes the states alone: for records that came from elsewhere (a file)
  // and will replace the line's rows. False, with `loaded` marked unread,
  // when they cannot be taken.
  bool TakeLineState(CString path, CString userTable, CString designTable, CString filter);

  // Rewrites the rows of `condition` in the user table with `userRows` and
  // in the design table with `designRows` (BuildRockLayerRows of their
  // records; as WriteRockLayerTable writes each) in one transaction. Pairs
  // BuildRockLayerRows left out (`userRefused`, `designRefused`) refuse the
  // whole store, with a message naming them (kFailed): the rewrite would
  // take their rows out of both tables. First, inside it, the rows are compared
  // with what was loaded (`loaded`, when it holds these tables and this
  // condition; otherwise the tables must hold no row of the condition):
  // rows changed since give kChanged, rows never loaded kNotLoaded, with the
  // table in `table`, and nothing is written. A line whose load could not
  // read its rows whole (`loaded` unread for these tables and this
  // condition) gives kUnread, with the user table in `table`, before the
  // database is opened. A failure rolls both tables back (kFailed, after a
  // message naming the table). Written, `loaded`
  // holds the states of the rows written, and the messages of
  // WriteRockLayerTable follow.
  LineStore StoreLine(CString path, CString userTable, CString designTable, CString condition,
                      const std::vector<RockLayerRow>& userRows, const std::vector<RefusedPair>& userRefused,
                      const std::vector<RockLayerRow>& designRows, const std::vector<RefusedPair>& designRefused,
                      CString& table);

  // True when records 0 .. rockLayerCount − 1 hold only values the design
  // reads (RecordChecks.h) for `tableName`, and so do the centre points the
  // writer computes for `rows`, the rows BuildRockLayerRows gives for them
  // (under 高程, for them with the centre elevation in front,
  // RecordToUserTableForm); otherwise false, after one message naming the
  // table and each record at fault (the first ten). `elevations`: the
  // points' heights are elevations (a user table entered under 高程).
  // `form`: each record is checked with its points in that form (a copy
  // of it converted; the list stays as it is).
  bool CheckRockLayerValues(const CString& tableName, const std::vector<RockLayerRow>& rows,
                            bool elevations = false, const RecordForm& form = {});

  // Appends the table names of the open connection to tableNames (never
  // clears it); 1 when the connection was open.
  int ListTableNames();
  // The table names of the database just connected, alone: a writer that
  // went by names listed from another database (an earlier one, before
  // 选择数据库) would delete from a table that is not there.
  void ListTablesOfDatabase();
  // True when `name` equals an entry of tableNames byte for byte.
  bool HasTableName(CString name);

  // A message of the object: a message box, or a line of the command line
  // (the transcript) while messagesToTranscript is set.
  void Tell(const CString& text) const;

  // The rows of point tables the last read or load refused, one line each
  // ("\n表“…”ID为7的行: “左或右”列的值“中”既不是“左”也不是“右”", the first
  // kRefusedRowsShown), and their number.
  static constexpr int kRefusedRowsShown = 10;
  CString refusedRows;
  int refusedRowCount = 0;
  // "有<n>行不能读入:" and the lines of refusedRows.
  CString RefusedRowsText() const;

  // ---- Database access ----------------------------------------------------
  // Set where no window stays to show a message box (a store at unload).
  bool messagesToTranscript = false;
  CAdoConnection connection;
  CString sqlText;  // the last query text
  CAdoRecordSet recordset;
  CStringArray tableNames;

  // ---- Records --------------------------------------------------------------
  earthline working;          // the record the input dialog edits
  EarthLineList rockLayers;   // from the user rock-layer tables; written by WriteRockLayerTable
  EarthLineList groundLines;  // from the ground-line tables
  int rockLayerCount = 0;     // records in use in rockLayers (kept equal to its size)
  int groundLineCount = 0;    // records in use in groundLines

  std::unique_ptr<SecondLineBreakRecord[]> secondLineBreaks;  // null when none
  int secondLineBreakCount = 0;
  std::unique_ptr<ConstructionLineRecord[]> constructionLines;  // null when none
  int constructionLineCount = 0;

  LoadedLine loaded;        // the line the palette loaded (LoadLine, TakeLineState, StoreLine)
  // The design table's rows of the line LoadLine read, one record per row
  // (the ground-line input pairs them, RecordPairs.h, once they are read).
  EarthLineList designRows;

 private:
  // Closes the recordset and the connection and opens the connection on
  // `path`; false, after "连接数据库失败!", when it cannot be opened.
  bool Connect(const CString& path);

  // Steps 4 to 8 of a read on the open connection: the query of sqlText,
  // the list of the table's kind emptied and filled.
  int QueryTable(const CString& tableName);
  // Reads the states of a line's rows into `line` on the open connection.
  bool ReadLineState(LoadedLine& line);

  // Readers of one table; the recordset is open on at least one row.
  void ReadPointRows(const CString& tableName, const GroundTable& table, EarthLineList& list, int& count);
  void ReadSecondLineBreaks();
  void ReadConstructionLines();

  // Writing, inside the connection's open transaction: the rows of
  // `condition` deleted (or the table created) and `rows` appended. False on
  // a failure, after FailWrite.
  bool RewriteRows(const CString& tableName, const CString& condition, const std::vector<RockLayerRow>& rows,
                   const CString& kept);
  bool BeginRewrite(const CString& tableName, const GroundTable& table, const CString& condition,
                    const CString& kept);
  // Opens the recordset on `tableName` for rows to be added, reading none;
  // false, after FailWrite, when it cannot be opened or its columns are not
  // the table's.
  bool OpenForAppend(const CString& tableName, const GroundTable& table, const CString& kept);
  // Rolls the transaction back and shows "写<table>失败: <reason>!" and that
  // the rows of `kept` (the tables of the transaction) stay as they were.
  int FailWrite(const CString& tableName, const char* reason, const CString& kept);
  void PutRow(const GroundTable& table, const RockLayerRow& row);
  // The message after a write: the success of a design table.
  void ReportWrite(const CString& tableName);
};
