// The state a writer takes of a table as it loads it, and the check before
// its store that no other program changed the table since: another
// connection to the same database file stands for the other program.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ado/AdoWrapper.h"
#include "ado/TableState.h"
#include "fixtures/scheme_db.h"

namespace {

struct TableStateTest : ::testing::Test {
  std::string dir = fixtures::MakeTempFolder("table-state");
  std::string path = dir + "/方案1.mdb";
  CAdoConnection mine, other;

  void SetUp() override {
    std::filesystem::copy_file(fixtures::TemplateDatabasePath(), path);
    ASSERT_TRUE(mine.Open(fixtures::ConnectionString(path).c_str(), -1));
    ASSERT_TRUE(other.Open(fixtures::ConnectionString(path).c_str(), -1));
    mine.Execute("create table 表 (ID INTEGER identity,名称 VARCHAR,值 DOUBLE PRECISION)");
    mine.Execute("insert into 表 (名称,值) values ('甲',1.5)");
    mine.Execute("insert into 表 (名称,值) values ('乙',2.25)");
  }
  void TearDown() override {
    mine.Close();
    other.Close();
    fixtures::RemoveFolder(dir);
  }
  // The check as a store makes it: inside its own transaction, rolled back.
  TableCheck check(const CTableState& loaded, const CString& table = "表", bool missingIsEmpty = false) {
    EXPECT_GE(mine.BeginTrans(), 1);
    TableCheck result = CheckTableUnchanged(mine, table, loaded, "ID", CString(), missingIsEmpty);
    mine.RollbackTrans();
    return result;
  }
};

TEST_F(TableStateTest, AnyChangeByAnotherProgramIsSeen) {
  struct Case {
    const char* what;
    std::vector<const char*> sql;  // run by the other program after the load
    TableCheck expected;
  };
  const Case cases[] = {
      {"nothing changed", {}, TableCheck::Unchanged},
      {"a value rewritten as it was", {"update 表 set 值 = 1.5 where 名称 = '甲'"}, TableCheck::Unchanged},
      {"a number changed", {"update 表 set 值 = 2.5 where 名称 = '乙'"}, TableCheck::Changed},
      {"a number changed in its last digit", {"update 表 set 值 = 1.5000000000000002 where 名称 = '甲'"},
       TableCheck::Changed},
      {"a number's sign changed (its highest bit alone)", {"update 表 set 值 = -1.5 where 名称 = '甲'"},
       TableCheck::Changed},
      {"two numbers swapped between rows",
       {"update 表 set 值 = 2.25 where 名称 = '甲'", "update 表 set 值 = 1.5 where 名称 = '乙'"}, TableCheck::Changed},
      {"two texts swapped between rows",
       {"update 表 set 名称 = '丙' where 名称 = '甲'", "update 表 set 名称 = '甲' where 名称 = '乙'",
        "update 表 set 名称 = '乙' where 名称 = '丙'"},
       TableCheck::Changed},
      {"a text changed", {"update 表 set 名称 = '丙' where 名称 = '甲'"}, TableCheck::Changed},
      {"a value emptied", {"update 表 set 值 = NULL where 名称 = '甲'"}, TableCheck::Changed},
      {"a row added", {"insert into 表 (名称,值) values ('丁',3)"}, TableCheck::Changed},
      {"a row deleted", {"delete from 表 where 名称 = '乙'"}, TableCheck::Changed},
      // Deleted and added again: the row comes back under a new ID.
      {"a row deleted and added again",
       {"delete from 表 where 名称 = '甲'", "insert into 表 (名称,值) values ('甲',1.5)"},
       TableCheck::Changed},
      // Every row rewritten as it was (an emptied table numbers from 1
      // again): what the store would replace is what it loaded.
      {"the rows rewritten as they were",
       {"delete from 表", "insert into 表 (名称,值) values ('甲',1.5)", "insert into 表 (名称,值) values ('乙',2.25)"},
       TableCheck::Unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mine.Execute("delete from 表");
    mine.Execute("insert into 表 (名称,值) values ('甲',1.5)");
    mine.Execute("insert into 表 (名称,值) values ('乙',2.25)");
    CTableState loaded;
    ASSERT_TRUE(loaded.Read(mine, "表"));
    EXPECT_EQ(loaded.Rows(), 2);
    for (const char* sql : c.sql) EXPECT_TRUE(other.ExecuteWhenOpen(sql));
    EXPECT_EQ(check(loaded), c.expected);
  }
}

TEST_F(TableStateTest, AConditionLimitsTheRowsCompared) {
  CTableState loaded;
  ASSERT_TRUE(loaded.Read(mine, "表", "ID", "名称 = '甲'"));
  EXPECT_EQ(loaded.Rows(), 1);
  other.ExecuteWhenOpen("update 表 set 值 = 9 where 名称 = '乙'");
  EXPECT_GE(mine.BeginTrans(), 1);
  EXPECT_EQ(CheckTableUnchanged(mine, "表", loaded, "ID", "名称 = '甲'"), TableCheck::Unchanged);
  mine.RollbackTrans();
  other.ExecuteWhenOpen("update 表 set 值 = 9 where 名称 = '甲'");
  EXPECT_GE(mine.BeginTrans(), 1);
  EXPECT_EQ(CheckTableUnchanged(mine, "表", loaded, "ID", "名称 = '甲'"), TableCheck::Changed);
  mine.RollbackTrans();
}

TEST_F(TableStateTest, AMissingTableIsEmptyOnlyWhenAsked) {
  CTableState loaded;
  EXPECT_FALSE(loaded.Read(mine, "没有的表"));
  EXPECT_FALSE(loaded.Taken());
  EXPECT_EQ(check(loaded, "没有的表"), TableCheck::Failed);  // nothing loaded: no store

  ASSERT_TRUE(loaded.Read(mine, "没有的表", "ID", CString(), true));
  EXPECT_EQ(loaded.Rows(), 0);
  EXPECT_EQ(check(loaded, "没有的表", true), TableCheck::Unchanged);
  // Another program made it, with a row: changed.
  other.ExecuteWhenOpen("create table 没有的表 (ID INTEGER identity,名称 VARCHAR)");
  other.ExecuteWhenOpen("insert into 没有的表 (名称) values ('甲')");
  EXPECT_EQ(check(loaded, "没有的表", true), TableCheck::Changed);
}

// A writer that loaded a missing table (its rows read as none) was refused
// once another program had made the table, although no row of its
// condition had been added: a missing table and one without rows for the
// condition had two states. They are one; rows of the condition are a change.
TEST_F(TableStateTest, AMissingTableAndOneWithoutRowsOfTheConditionAreOneState) {
  struct Case {
    const char* what;
    bool existsAtLoad;             // the table exists, without rows of the condition, at the load
    std::vector<const char*> sql;  // run by the other program after the load
    TableCheck expected;
  };
  const Case cases[] = {
      {"made without rows", false, {"create table 新表 (ID INTEGER identity,段 INTEGER,名称 VARCHAR)"},
       TableCheck::Unchanged},
      {"made with rows of another condition",
       false,
       {"create table 新表 (ID INTEGER identity,段 INTEGER,名称 VARCHAR)", "insert into 新表 (段,名称) values (1,'甲')"},
       TableCheck::Unchanged},
      {"made with a row of the condition",
       false,
       {"create table 新表 (ID INTEGER identity,段 INTEGER,名称 VARCHAR)", "insert into 新表 (段,名称) values (2,'甲')"},
       TableCheck::Changed},
      {"made with other columns", false, {"create table 新表 (ID INTEGER identity,段 INTEGER)"}, TableCheck::Unchanged},
      {"still missing", false, {}, TableCheck::Unchanged},
      {"dropped", true, {"drop table 新表"}, TableCheck::Unchanged},
      {"given rows of another condition", true, {"insert into 新表 (段,名称) values (1,'乙')"}, TableCheck::Unchanged},
      {"given a row of the condition", true, {"insert into 新表 (段,名称) values (2,'乙')"}, TableCheck::Changed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mine.ExecuteWhenOpen("drop table 新表");  // the last case's, if it made one
    if (c.existsAtLoad) {
      mine.Execute("create table 新表 (ID INTEGER identity,段 INTEGER,名称 VARCHAR)");
      mine.Execute("insert into 新表 (段,名称) values (1,'甲')");
    }
    CTableState loaded;
    ASSERT_TRUE(loaded.Read(mine, "新表", "ID", "段=2", true));
    EXPECT_EQ(loaded.Rows(), 0);
    for (const char* sql : c.sql) EXPECT_TRUE(other.ExecuteWhenOpen(sql)) << sql;
    EXPECT_GE(mine.BeginTrans(), 1);
    EXPECT_EQ(CheckTableUnchanged(mine, "新表", loaded, "ID", "段=2", true), c.expected);
    mine.RollbackTrans();
  }
}

TEST_F(TableStateTest, TheCheckHoldsTheDatabaseUntilTheStoreEnds) {
  CTableState loaded;
  ASSERT_TRUE(loaded.Read(mine, "表"));
  ASSERT_GE(mine.BeginTrans(), 1);
  ASSERT_EQ(CheckTableUnchanged(mine, "表", loaded), TableCheck::Unchanged);
  // Between the check and the commit no other program can write.
  other.SetConnectionTimeout(0);
  EXPECT_FALSE(other.ExecuteWhenOpen("insert into 表 (名称,值) values ('丁',3)"));
  mine.Execute("update 表 set 值 = 4 where 名称 = '甲'");
  ASSERT_TRUE(mine.CommitTrans());
  EXPECT_TRUE(other.ExecuteWhenOpen("insert into 表 (名称,值) values ('丁',3)"));
  // And a check while the other program holds the database fails.
  CTableState again;
  ASSERT_TRUE(again.Read(mine, "表"));
  ASSERT_GE(other.BeginTrans(), 1);
  ASSERT_TRUE(other.ExecuteWhenOpen("delete from 表 where 1 = 0"));
  mine.SetConnectionTimeout(0);
  EXPECT_EQ(check(again), TableCheck::Failed);
  other.RollbackTrans();
  EXPECT_EQ(check(again), TableCheck::Unchanged);
}

TEST_F(TableStateTest, TheCheckChangesNothing) {
  CTableState loaded;
  ASSERT_TRUE(loaded.Read(mine, "表"));
  ASSERT_GE(mine.BeginTrans(), 1);
  ASSERT_EQ(CheckTableUnchanged(mine, "表", loaded), TableCheck::Unchanged);
  ASSERT_TRUE(mine.CommitTrans());
  CTableState after;
  ASSERT_TRUE(after.Read(other, "表"));
  EXPECT_EQ(after, loaded);
}

}  // namespace
