// Two palettes on one scheme database: this program's and a second one run
// as a program of its own (bin/pellory-tables store). A store replaces only
// the rows its palette loaded: a palette that loaded before the other's
// store is refused, writes nothing, says so naming the table and offers to
// load the line again; the records typed stay until it does. And the two
// tables one store writes go together: a failure in the second leaves the
// first as it was too.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ado/TableState.h"
#include "fixtures/project_fixture.h"
#include "fixtures/run_command.h"
#include "input_support.h"

namespace {

using inputtest::SideOf;
using Rows = std::vector<std::vector<std::string>>;
using Points = std::vector<std::pair<double, double>>;

class TwoPalettes : public inputtest::InputTest {
 protected:
  // This palette opened on a line: it loads it as 选择数据库 does.
  void Open(int kind, const char* lineName) {
    input.lineKind = kind;
    input.lineNames.RemoveAll();
    input.lineNames.Add(lineName);
    input.lineNameSelection = 0;
    input.lineNameText = lineName;
    Load();
  }
  void Load() {
    platform::queueAnswer("file", m_db);
    input.OnChooseDatabase();
  }
  // The other palette, a program of its own: loads `lineName`, saves the
  // record lines into it and stores. Its exit status; what it showed in *shown.
  int OtherPaletteStores(const char* lineName, const std::vector<std::string>& records, std::string* shown) {
    const std::string file = m_dir + "/records.txt";
    {
      std::ofstream out(file);
      for (const std::string& r : records) out << r << '\n';
    }
    const std::string command = std::string(PELLORY_TABLES_PROGRAM) + " store '" + m_db + "' '" + lineName + "' < '" +
                                file + "'";
    return fixtures::RunCommand(command, shown);
  }
  Rows TableRows(const char* table, const std::string& condition = "") {
    return Query(std::string("select * from ") + table + (condition.empty() ? "" : " where " + condition) +
                 " order by ID");
  }
  // SQL straight to the database file by the sqlite3 program (a trigger,
  // which the scheme database's own SQL does not take).
  void Sqlite(const std::string& sql) {
    const std::string file = m_dir + "/inject.sql";
    std::ofstream(file) << sql << ";\n";
    std::string output;
    EXPECT_EQ(fixtures::RunCommand("sqlite3 '" + m_db + "' < '" + file + "'", &output), 0) << output;
  }
  std::vector<double> Chainages() const {
    std::vector<double> out;
    for (INT_PTR i = 0; i < input.db.rockLayers.GetSize(); i += 2) out.push_back(input.db.rockLayers[i].chainage);
    return out;
  }
};

// Palette A loaded the base line, palette B loaded it too, added a station
// and stored; A's store of its own edit would undo B's: it is refused and
// loses nothing, neither B's rows nor A's typed records. Loaded again, A
// stores its edit over B's rows.
TEST_F(TwoPalettes, AStaleStoreIsRefusedAndLosesNothing) {
  Open(GroundLineInput::kBaseLine, "基线");
  Save("DK25+000", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
  Save("DK25+020", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
  ASSERT_TRUE(input.OnWriteDatabase());

  std::string shown;
  ASSERT_EQ(OtherPaletteStores("基线", {"record DK - 25040 100 0 1 1 4 1.5 1 5 -0.5"}, &shown), 0) << shown;
  EXPECT_NE(shown.find("成功写入数据库"), std::string::npos) << shown;
  const Rows user = TableRows("用户横断面岩层线表"), design = TableRows("横断面岩层线表");
  ASSERT_EQ(user.size(), 6u);

  // A's edit, stored after B's store: refused, the offer to load declined.
  Save("DK25+000", "100", {{"2", "0.75"}}, {{"3", "0.2"}});
  transcript.clear();
  platform::queueAnswer("msg", "IDNO");
  EXPECT_FALSE(input.OnWriteDatabase());
  EXPECT_TRUE(transcript.contains(TableChangedText("用户横断面岩层线表").GetString())) << transcript.text();
  EXPECT_TRUE(transcript.contains("是否重新载入本线路的记录?")) << transcript.text();
  EXPECT_FALSE(transcript.contains("成功写入数据库"));
  EXPECT_EQ(TableRows("用户横断面岩层线表"), user);
  EXPECT_EQ(TableRows("横断面岩层线表"), design);
  EXPECT_EQ(Chainages(), (std::vector<double>{25000, 25020}));
  EXPECT_EQ(SideOf(input.db.rockLayers[0], true), (Points{{2, 0.75}}));

  // Refused again while the records are kept; the offer taken, B's rows are
  // A's records and nothing is written.
  transcript.clear();
  platform::queueAnswer("msg", "IDYES");
  EXPECT_FALSE(input.OnWriteDatabase());
  EXPECT_TRUE(transcript.contains(TableChangedText("用户横断面岩层线表").GetString())) << transcript.text();
  EXPECT_EQ(TableRows("用户横断面岩层线表"), user);
  EXPECT_EQ(Chainages(), (std::vector<double>{25000, 25020, 25040}));
  EXPECT_EQ(SideOf(input.db.rockLayers[0], true), (Points{{2, 0.5}}));
  EXPECT_EQ(input.stationList.GetSize(), 3);

  // Loaded again, A's edit goes through and B's station stays.
  Save("DK25+000", "100", {{"2", "0.75"}}, {{"3", "0.2"}});
  ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
  EXPECT_EQ(Query("select 中桩里程数, 点2与中桩高程差 from 用户横断面岩层线表 where 左或右='左' order by ID"),
            (Rows{{"25000", "0.75"}, {"25020", "0.5"}, {"25040", "1.5"}}));
  EXPECT_EQ(Query("select count(*) from 横断面岩层线表"), (Rows{{"6"}}));
}

// A line of more rows than one recordset adds at a time (2,060 rows in each
// table, batches of 2,048), stored: the state the store took of the rows it
// wrote is what the next store finds, so the line is stored again; a value of
// its last row changed by another program, or the whole line stored by the
// other palette, makes the next store refuse and keep both tables.
TEST_F(TwoPalettes, ALongLineStoredAgainGoesThroughAndAnotherProgramsChangeInItsLastRowIsSeen) {
  Open(GroundLineInput::kBaseLine, "基线");
  const std::string file = m_dir + "/long.txt";
  fixtures::writeTextFile(file, inputtest::StationsFileText(1030));
  platform::queueAnswer("file", file);
  input.OnImportText();
  ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
  ASSERT_EQ(Query("select count(*) from 用户横断面岩层线表"), (Rows{{"2060"}}));

  transcript.clear();
  ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
  EXPECT_FALSE(transcript.contains("其他程序")) << transcript.text();
  const Rows user = TableRows("用户横断面岩层线表"), design = TableRows("横断面岩层线表");

  struct Case {
    const char* what;
    bool otherPalette;  // else a value changed with sqlite3
  };
  for (const Case c : {Case{"the last row's value changed", false}, Case{"the line stored by the other palette", true}}) {
    SCOPED_TRACE(c.what);
    Load();  // the line as it is now
    ASSERT_EQ(input.db.rockLayers.GetSize(), 2060);
    Rows userNow = TableRows("用户横断面岩层线表"), designNow = TableRows("横断面岩层线表");
    if (c.otherPalette) {
      std::string shown;
      ASSERT_EQ(OtherPaletteStores("基线", {"record DK - 36040 100 0 1 1 4 1.5 1 5 -0.5"}, &shown), 0) << shown;
      EXPECT_NE(shown.find("成功写入数据库"), std::string::npos) << shown;
      EXPECT_EQ(Query("select count(*) from 用户横断面岩层线表"), (Rows{{"2062"}}));
    } else {
      Sqlite("update 用户横断面岩层线表 set 点2与中桩高程差 = 0.25 where ID = (select max(ID) from 用户横断面岩层线表)");
    }
    userNow = TableRows("用户横断面岩层线表");
    designNow = TableRows("横断面岩层线表");
    ASSERT_NE(userNow, user);
    transcript.clear();
    // Loaded after the first case changed its last user row, the line holds
    // a station whose rows agree in no form: the store asks about it first.
    if (c.otherPalette) platform::queueAnswer("msg", "IDYES");
    platform::queueAnswer("msg", "IDNO");
    EXPECT_FALSE(input.OnWriteDatabase());
    EXPECT_TRUE(transcript.contains(TableChangedText("用户横断面岩层线表").GetString())) << transcript.text();
    EXPECT_EQ(TableRows("用户横断面岩层线表"), userNow);
    EXPECT_EQ(TableRows("横断面岩层线表"), designNow);
  }
}

// A store that is not stale is not disturbed by the other palette's store of
// other rows: another line's tables, or another detour's rows of the same
// tables; nor B's store by A having loaded before it.
TEST_F(TwoPalettes, AStoreOfRowsNoOtherProgramChangedGoesThrough) {
  struct Case {
    const char* name;
    int kind;
    const char* held;        // the line A holds
    const char* other;       // the line B stores
    const char* userTable;   // A's user table
    const char* condition;   // A's rows in it
    const char* otherTable;  // B's user table
    const char* otherRows;   // B's rows in it
  };
  const Case cases[] = {
      {"another line", GroundLineInput::kBaseLine, "基线", "左线第1绕行段", "用户横断面岩层线表", "",
       "用户左线绕行段横断面岩层线表", "绕行段编号=1"},
      {"another detour of the same tables", GroundLineInput::kLeftDetour, "左线第2绕行段", "左线第1绕行段",
       "用户左线绕行段横断面岩层线表", "绕行段编号=2", "用户左线绕行段横断面岩层线表", "绕行段编号=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Open(c.kind, c.held);
    Save("DK25+000", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
    ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
    std::string shown;
    ASSERT_EQ(OtherPaletteStores(c.other, {"record DK 1 25040 100 0 1 1 4 1.5 1 5 -0.5"}, &shown), 0) << shown;
    const Rows others = TableRows(c.otherTable, c.otherRows);
    ASSERT_EQ(others.size(), 2u);

    Save("DK25+000", "100", {{"2", "0.75"}}, {{"3", "0.2"}});
    transcript.clear();
    EXPECT_TRUE(input.OnWriteDatabase()) << transcript.text();
    EXPECT_FALSE(transcript.contains("其他程序"));
    EXPECT_EQ(Query(std::string("select 点2与中桩高程差 from ") + c.userTable +
                    (std::string(c.condition).empty() ? "" : std::string(" where ") + c.condition) +
                    " order by ID"),
              (Rows{{"0.75"}, {"0.2"}}));
    EXPECT_EQ(TableRows(c.otherTable, c.otherRows), others);
  }
}

// A palette opened on a detour while the detour rock-layer tables did not
// exist yet; another program made them since, storing another detour. The
// palette's store was refused as if its rows had been changed (a missing
// table and one without rows of the line had two states), and so was every
// later store until a reload, which gave up what was typed. No row of its
// line was there or is there: the store goes through and the other
// detour's rows stay. Rows of its own line stored since are still a change.
TEST_F(TwoPalettes, TablesMadeSinceTheLoadWithoutRowsOfTheLineAreNoChange) {
  struct Case {
    const char* name;
    const char* other;      // the line the other palette stores
    const char* otherRows;  // its rows in the tables
    bool refused;
  };
  const Case cases[] = {
      {"another detour stored", "左线第1绕行段", "绕行段编号=1", false},
      {"this detour stored", "左线第2绕行段", "绕行段编号=2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Open(GroundLineInput::kLeftDetour, "左线第2绕行段");
    std::string tables;
    ASSERT_EQ(fixtures::RunCommand("sqlite3 '" + m_db + "' \"select count(*) from sqlite_master where name like " +
                                       "'%左线绕行段横断面岩层线表'\"",
                                   &tables),
              0);
    ASSERT_EQ(tables, "0\n");  // the detour tables are not there yet
    Save("DK25+000", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
    std::string shown;
    const std::string number = std::string(c.otherRows).substr(std::string("绕行段编号=").size());
    ASSERT_EQ(OtherPaletteStores(c.other, {"record DK " + number + " 25040 100 0 1 1 4 1.5 1 5 -0.5"}, &shown), 0)
        << shown;
    const Rows theirs = TableRows("用户左线绕行段横断面岩层线表", c.otherRows);
    const Rows theirDesign = TableRows("左线绕行段横断面岩层线表", c.otherRows);
    ASSERT_EQ(theirs.size(), 2u);

    transcript.clear();
    if (c.refused) {
      platform::queueAnswer("msg", "IDNO");
      EXPECT_FALSE(input.OnWriteDatabase());
      EXPECT_TRUE(transcript.contains(TableChangedText("用户左线绕行段横断面岩层线表").GetString())) << transcript.text();
      EXPECT_EQ(Query("select count(*) from 用户左线绕行段横断面岩层线表"), (Rows{{"2"}}));
      EXPECT_EQ(Chainages(), (std::vector<double>{25000}));
    } else {
      EXPECT_TRUE(input.OnWriteDatabase()) << transcript.text();
      EXPECT_FALSE(transcript.contains("其他程序")) << transcript.text();
      // And the next store of an edit too.
      Save("DK25+000", "100", {{"2", "0.75"}}, {{"3", "0.2"}});
      EXPECT_TRUE(input.OnWriteDatabase()) << transcript.text();
      EXPECT_FALSE(transcript.contains("其他程序")) << transcript.text();
      EXPECT_EQ(Query("select 中桩里程数, 点2与中桩高程差 from 用户左线绕行段横断面岩层线表 where 绕行段编号=2 order by ID"),
                (Rows{{"25000", "0.75"}, {"25000", "0.2"}}));
      EXPECT_EQ(Query("select count(*) from 左线绕行段横断面岩层线表 where 绕行段编号=2"), (Rows{{"2"}}));
    }
    EXPECT_EQ(TableRows("用户左线绕行段横断面岩层线表", c.otherRows), theirs);
    EXPECT_EQ(TableRows("左线绕行段横断面岩层线表", c.otherRows), theirDesign);
  }
}

// A line name typed over the one loaded: the records held are another
// detour's, and the tables hold rows of the typed one that this palette
// never loaded. They are not replaced.
TEST_F(TwoPalettes, RowsThePaletteNeverLoadedAreNotReplaced) {
  std::string shown;
  ASSERT_EQ(OtherPaletteStores("左线第2绕行段", {"record DK 2 25040 100 0 1 1 4 1.5 1 5 -0.5"}, &shown), 0) << shown;
  const Rows theirs = TableRows("用户左线绕行段横断面岩层线表", "绕行段编号=2");
  ASSERT_EQ(theirs.size(), 2u);
  Open(GroundLineInput::kLeftDetour, "左线第1绕行段");
  Save("DK25+000", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
  input.lineNameSelection = -1;
  input.lineNameText = "左线第2绕行段";
  transcript.clear();
  platform::queueAnswer("msg", "IDNO");
  EXPECT_FALSE(input.OnWriteDatabase());
  EXPECT_TRUE(transcript.contains("表“用户左线绕行段横断面岩层线表”中已有本线路的记录, 而本面板没有载入它们"))
      << transcript.text();
  EXPECT_EQ(TableRows("用户左线绕行段横断面岩层线表", "绕行段编号=2"), theirs);
  EXPECT_EQ(input.db.rockLayers.GetSize(), 2);
}

// A load that cannot read the line's rows whole (here the design table is
// one of another layout, without the ID its rows are read in the order of,
// as a table another program holds locked cannot be read either) left the
// palette without their states, silently; the next store then refused with
// "…已有本线路的记录, 而本面板没有载入它们", naming the wrong cause. The load
// says that the line cannot be stored, and the store says why until the line
// is loaded again.
TEST_F(TwoPalettes, ALineNotReadWholeIsNotStoredUntilLoadedAgain) {
  Open(GroundLineInput::kBaseLine, "基线");
  Save("DK25+000", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
  Save("DK25+020", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
  ASSERT_TRUE(input.OnWriteDatabase());
  const Rows user = TableRows("用户横断面岩层线表"), design = TableRows("横断面岩层线表");
  Sqlite("alter table 横断面岩层线表 rename to 横断面岩层线表_存");
  Sqlite("create table 横断面岩层线表 (名称 TEXT)");

  transcript.clear();
  Load();
  EXPECT_TRUE(transcript.contains("表“用户横断面岩层线表”和“横断面岩层线表”中本线路的记录不能完整读取"
                                  "(数据库可能正被其他程序使用)，不能保存!"))
      << transcript.text();
  EXPECT_TRUE(input.db.loaded.unread);
  EXPECT_EQ(Chainages(), (std::vector<double>{25000, 25020}));

  // An edit stored: refused for that cause, the offer to load declined.
  Save("DK25+000", "100", {{"2", "0.75"}}, {{"3", "0.2"}});
  transcript.clear();
  platform::queueAnswer("msg", "IDNO");
  EXPECT_FALSE(input.OnWriteDatabase());
  EXPECT_TRUE(transcript.contains("表“用户横断面岩层线表”和“横断面岩层线表”中本线路的记录不能完整读取"
                                  "(数据库可能正被其他程序使用), 本面板没有载入它们的全部记录, 本次没有写入任何数据。"))
      << transcript.text();
  EXPECT_TRUE(transcript.contains("是否重新载入本线路的记录?")) << transcript.text();
  EXPECT_FALSE(transcript.contains("而本面板没有载入它们")) << transcript.text();
  EXPECT_EQ(TableRows("用户横断面岩层线表"), user);
  EXPECT_EQ(SideOf(input.db.rockLayers[0], true), (Points{{2, 0.75}}));

  // The table sound again, the line is still refused until it is loaded.
  Sqlite("drop table 横断面岩层线表");
  Sqlite("alter table 横断面岩层线表_存 rename to 横断面岩层线表");
  transcript.clear();
  platform::queueAnswer("msg", "IDNO");
  EXPECT_FALSE(input.OnWriteDatabase());
  EXPECT_TRUE(transcript.contains("本面板没有载入它们的全部记录")) << transcript.text();
  EXPECT_EQ(TableRows("用户横断面岩层线表"), user);
  EXPECT_EQ(TableRows("横断面岩层线表"), design);

  // Loaded again: read whole, and the edit goes through.
  transcript.clear();
  Load();
  EXPECT_FALSE(transcript.contains("不能完整读取")) << transcript.text();
  EXPECT_FALSE(input.db.loaded.unread);
  Save("DK25+000", "100", {{"2", "0.75"}}, {{"3", "0.2"}});
  ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
  EXPECT_EQ(Query("select 中桩里程数, 点2与中桩高程差 from 用户横断面岩层线表 where 左或右='左' order by ID"),
            (Rows{{"25000", "0.75"}, {"25020", "0.5"}}));
}

// A database that could not be opened at the load: the palette holds no
// records of the line (none of the line it held before), and a store into
// the line, once the database opens, is refused for that cause rather than
// writing the records held into tables whose rows were never read.
TEST_F(TwoPalettes, ALineWhoseDatabaseDidNotOpenIsNotStored) {
  std::string shown;
  ASSERT_EQ(OtherPaletteStores("左线第1绕行段", {"record DK 1 25040 100 0 1 1 4 1.5 1 5 -0.5"}, &shown), 0) << shown;
  const Rows theirs = TableRows("用户左线绕行段横断面岩层线表");
  ASSERT_EQ(theirs.size(), 2u);
  Open(GroundLineInput::kBaseLine, "基线");
  Save("DK25+000", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
  ASSERT_TRUE(input.OnWriteDatabase());
  const Rows user = TableRows("用户横断面岩层线表");
  // The detour loaded from a database that is not there.
  input.dbPath = (m_dir + "/没有.mdb").c_str();
  transcript.clear();
  input.lineKind = GroundLineInput::kLeftDetour;
  input.lineNames.RemoveAll();
  input.lineNames.Add("左线第1绕行段");
  input.lineNameSelection = 0;
  input.lineNameText = "左线第1绕行段";
  input.OnLineNameCloseUp();
  EXPECT_TRUE(transcript.contains("连接数据库失败!")) << transcript.text();
  EXPECT_EQ(input.db.rockLayers.GetSize(), 0);
  EXPECT_TRUE(input.db.loaded.unread);

  input.dbPath = m_db.c_str();
  Save("DK30+000", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
  transcript.clear();
  platform::queueAnswer("msg", "IDNO");
  EXPECT_FALSE(input.OnWriteDatabase());
  EXPECT_TRUE(transcript.contains("表“用户左线绕行段横断面岩层线表”和“左线绕行段横断面岩层线表”中本线路的记录不能完整读取"))
      << transcript.text();
  EXPECT_FALSE(transcript.contains("而本面板没有载入它们")) << transcript.text();
  EXPECT_EQ(TableRows("用户左线绕行段横断面岩层线表"), theirs);
  EXPECT_EQ(TableRows("用户横断面岩层线表"), user);
}

// One store, one transaction: a failure in the design table's rewrite (the
// second table written, after the user table's rows were replaced) leaves
// both tables as they were, and the records typed; once the table takes
// rows again the store goes through.
TEST_F(TwoPalettes, AFailureInTheSecondTableKeepsBothTablesAsTheyWere) {
  struct Case {
    const char* name;
    const char* trigger;  // the step of the design table's rewrite that fails
  };
  const Case cases[] = {
      {"its old rows cannot be deleted", "before delete on 横断面岩层线表"},
      {"its new rows cannot be added", "before insert on 横断面岩层线表"},
  };
  Open(GroundLineInput::kBaseLine, "基线");
  Save("DK25+000", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
  Save("DK25+020", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
  ASSERT_TRUE(input.OnWriteDatabase());
  const Rows user = TableRows("用户横断面岩层线表"), design = TableRows("横断面岩层线表");
  Save("DK25+000", "100", {{"2", "0.75"}}, {{"3", "0.2"}});
  Save("DK25+040", "100", {{"4", "1.5"}}, {{"5", "-0.5"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sqlite(std::string("create trigger 写入故障 ") + c.trigger + " begin select raise(abort, '注入的写入故障'); end");
    transcript.clear();
    EXPECT_FALSE(input.OnWriteDatabase());
    EXPECT_TRUE(transcript.contains("写横断面岩层线表失败")) << transcript.text();
    EXPECT_TRUE(transcript.contains("用户横断面岩层线表和横断面岩层线表中原有的记录都保留不变")) << transcript.text();
    EXPECT_EQ(TableRows("用户横断面岩层线表"), user);
    EXPECT_EQ(TableRows("横断面岩层线表"), design);
    EXPECT_EQ(Chainages(), (std::vector<double>{25000, 25020, 25040}));
    Sqlite("drop trigger 写入故障");
  }
  ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
  EXPECT_EQ(Query("select count(*) from 用户横断面岩层线表"), (Rows{{"6"}}));
  EXPECT_EQ(Query("select count(*) from 横断面岩层线表"), (Rows{{"6"}}));
}

}  // namespace
