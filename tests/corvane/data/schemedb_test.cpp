// The scheme database object: line tables, chainage ranges and remarks of the
// lines, their break tables, and the rewrite of 横断面数量表.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SchemeDatabase.h"
#include "fixtures/scheme_db.h"
#include "corvane/data/schemedb_support.h"
#include "win/transcript.h"

namespace {

using schemedb_test::MessageCount;
using Rows = std::vector<std::vector<std::string>>;

// Fixture that gives every test a fresh SchemeDatabase. SetUp first runs the project's own SetUp,
// then points m_scheme at that project's database m_db.
class SchemeDatabaseTest : public schemedb_test::SchemeProject {
 protected:
  void SetUp() override {
    SchemeProject::SetUp();
    m_scheme.databasePath = m_db.c_str();
  }
  SchemeDatabase m_scheme;
};

// OpenLineTable filters the named table by the 线路性质 and 绕行段编号 columns, using the object's
// currentLine and detourNumber. It answers 1 when rows match. When none match, it answers 0 and
// leaves both the connection and the recordset closed.
TEST_F(SchemeDatabaseTest, OpenLineTableSelectsTheRowsOfTheCurrentLine) {
  // Grade rows stand in for any table with the two line columns.
  ASSERT_TRUE(fixtures::ExecuteSql(m_db, "create table 线路表(ID INTEGER identity,线路性质 INTEGER,"
                                              "绕行段编号 INTEGER,数值 DOUBLE PRECISION)"));
  // There are five rows with values 1 to 5. The row (-1, 1) with value 4 is not selected by any
  // case below. Line -1, detour 0 matches the second and third rows, so the result reads 2 then 3.
  ASSERT_TRUE(fixtures::FillTable(m_db, "线路表", {{"0", "-1", "1"}, {"-1", "0", "2"}, {"-1", "0", "3"},
                                                        {"-1", "1", "4"}, {"1", "0", "5"}}));
  struct Case {
    int line, detour;
    const char* query;
    std::vector<std::string> values;  // empty: no rows
  };
  const Case cases[] = {
      {0, -1, "select * from 线路表 where 线路性质=0 and 绕行段编号=-1", {"1.00000000"}},
      {-1, 0, "select * from 线路表 where 线路性质=-1 and 绕行段编号=0", {"2.00000000", "3.00000000"}},
      {1, 0, "select * from 线路表 where 线路性质=1 and 绕行段编号=0", {"5.00000000"}},
      {1, 1, "select * from 线路表 where 线路性质=1 and 绕行段编号=1", {}},
  };
  // Each case sets the line and detour afresh, so queryText shows the filter that was built from
  // exactly those two numbers.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    m_scheme.currentLine = c.line;
    m_scheme.detourNumber = c.detour;
    platform::TranscriptCapture capture;
    const int result = m_scheme.OpenLineTable(m_db.c_str(), "线路表");
    EXPECT_EQ(m_scheme.queryText, c.query);
    EXPECT_EQ(MessageCount(capture.text()), 0u) << capture.text();
    // An empty selection already left nothing open, so this case skips the Close calls at the
    // bottom of the loop.
    if (c.values.empty()) {
      EXPECT_EQ(result, 0);
      EXPECT_FALSE(m_scheme.connection.IsOpen());
      EXPECT_EQ(m_scheme.recordset.GetState(), 0);
      continue;
    }
    ASSERT_EQ(result, 1);
    std::vector<std::string> values;
    // Column 3 is 数值, after ID, 线路性质 and 绕行段编号. GetValueText gives doubles with eight decimals, so
    // 1 reads as "1.00000000".
    for (; !m_scheme.recordset.IsEOF(); m_scheme.recordset.MoveNext()) {
      CString text;
      m_scheme.recordset.GetValueText(text, 3);
      values.push_back(text.GetString());
    }
    EXPECT_EQ(values, c.values);
    // Closing both handles before the next case makes each OpenLineTable start from a closed
    // connection.
    m_scheme.recordset.Close();
    m_scheme.connection.Close();
  }
  // A missing table answers 0 without a message, like an empty selection.
  platform::TranscriptCapture capture;
  EXPECT_EQ(m_scheme.OpenLineTable(m_db.c_str(), "没有这张表"), 0);
  EXPECT_FALSE(m_scheme.connection.IsOpen());
  EXPECT_EQ(MessageCount(capture.text()), 0u) << capture.text();
}

// GetChainageRange turns the first and last break into "prefix + kilometres + metres" texts. For
// example, before = 1200.5 gives ZK1+200.500. A line or detour without breaks gets k0+000 ..
// k10+000.
TEST_F(SchemeDatabaseTest, ChainageRangesOfEveryLine) {
  struct Case {
    int line, detour;
    const char* start;
    const char* end;
  };
  const Case cases[] = {
      {0, -1, "DK0+100.000", "DK5+123.400"},  // first break's after, last break's before
      {0, 7, "DK0+100.000", "DK5+123.400"},   // the baseline ignores the detour number
      {-1, 0, "ZK1+200.500", "ZK2+300.250"},  // number before of the first and last rows
      {-1, 1, "ZK3+000", "ZK4+100.000"},
      {1, 0, "YK0+800.000", "YK1+500.750"},
      {1, 1, "k0+000", "k10+000"},  // a detour without breaks
      {-1, 5, "k0+000", "k10+000"},
      {2, 0, "untouched", "untouched"},  // no such line: the buffers stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << " detour " << c.detour);
    // The buffers are prefilled so that a call that writes nothing shows up as "untouched".
    char start[kChainageTextSize] = "untouched";
    char end[kChainageTextSize] = "untouched";
    platform::TranscriptCapture capture;
    m_scheme.GetChainageRange(c.line, c.detour, start, end);
    EXPECT_STREQ(start, c.start);
    EXPECT_STREQ(end, c.end);
    EXPECT_EQ(MessageCount(capture.text()), 0u) << capture.text();
  }
  // The dialogs call the side-line range directly.
  char start[kChainageTextSize] = "-";
  char end[kChainageTextSize] = "-";
  // Left-line detour 1 has breaks, so the lookup answers true and fills both texts.
  EXPECT_TRUE(m_scheme.GetLineChainageRange("左线断链表", 1, start, end));
  EXPECT_STREQ(start, "ZK3+000");
  EXPECT_STREQ(end, "ZK4+100.000");
  // The right line has no detour 1, so the lookup answers false and writes neither buffer.
  EXPECT_FALSE(m_scheme.GetLineChainageRange("右线断链表", 1, start, end));
  EXPECT_STREQ(start, "ZK3+000");  // a failed lookup leaves the buffers
}

// With 断链表 emptied, the baseline lookup fails. GetChainageRange then falls back to the same k0+000
// .. k10+000 pair used for lines without breaks.
TEST_F(SchemeDatabaseTest, BaselineRangeNeedsABreakTableWithRows) {
  ASSERT_TRUE(fixtures::ExecuteSql(m_db, "delete from 断链表"));
  char start[kChainageTextSize] = "-";
  char end[kChainageTextSize] = "-";
  EXPECT_FALSE(m_scheme.GetBaselineChainageRange("断链表", start, end));
  m_scheme.GetChainageRange(0, -1, start, end);
  EXPECT_STREQ(start, "k0+000");
  EXPECT_STREQ(end, "k10+000");
}

// GetLineRemark reads the remark of a detour's rows. Both a NULL and an empty remark come back as
// a single space, and a detour with no rows leaves the CString as it was. The connection is closed
// again after every call.
TEST_F(SchemeDatabaseTest, RemarksOfDetourSections) {
  struct Case {
    const char* table;
    int detour;
    const char* remark;
  };
  const Case cases[] = {
      {"左线断链表", 0, "左线绕行段一"},  // the first row's remark
      {"左线断链表", 1, " "},             // NULL
      {"右线断链表", 0, " "},             // empty
      {"右线断链表", 3, "before"},        // no rows: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.table << " " << c.detour);
    CString remark = "before";
    m_scheme.GetLineRemark(c.table, c.detour, remark);
    EXPECT_EQ(remark, c.remark);
    EXPECT_FALSE(m_scheme.connection.IsOpen());
  }
}

// One expected row of scheme.breaks: the chainage before the break, its length, and the prefixes
// on either side.
struct Break {
  double before, length;
  const char* prefixBefore;
  const char* prefixAfter;
};
// The expected break table for one (line, detour) pair. An empty vector means LoadBreakTables must
// report zero breaks.
struct LineBreaks {
  int line, detour;
  std::vector<Break> breaks;
};
// The break tables of the project's lines.
const std::vector<LineBreaks> kLineBreaks = {
    {0, -1, {{100, 0, "DK", "DK"}, {2000, 50, "DK", "DK"}, {5123.4, 0, "DK", "DK"}}},
    {-1, 0, {{1200.5, 0, "ZK", "ZK"}, {2300.25, 10, "ZK", "ZK"}}},
    {1, 0, {{800, 0, "YK", "YK"}, {1500.75, 0, "YK", "YK"}}},
    {1, 4, {}},
};

// breakCount is set to 99 first, so a load that forgot to write the count fails the ASSERT. That
// ASSERT also keeps the loop from indexing past what was loaded.
void ExpectBreaksOf(SchemeDatabase& scheme, const LineBreaks& c) {
  SCOPED_TRACE(testing::Message() << "line " << c.line << " detour " << c.detour);
  scheme.breakCount = 99;
  scheme.currentLine = c.line;
  scheme.detourNumber = c.detour;
  scheme.LoadBreakTables();
  ASSERT_EQ(scheme.breakCount, static_cast<int>(c.breaks.size()));
  for (size_t i = 0; i < c.breaks.size(); ++i) {
    EXPECT_DOUBLE_EQ(scheme.breaks[i].before, c.breaks[i].before) << i;
    EXPECT_DOUBLE_EQ(scheme.breaks[i].length, c.breaks[i].length) << i;
    EXPECT_STREQ(scheme.breaks[i].prefixBefore, c.breaks[i].prefixBefore) << i;
    EXPECT_STREQ(scheme.breaks[i].prefixAfter, c.breaks[i].prefixAfter) << i;
  }
}

// The same object loads the tables in turn, so each load must replace whatever the previous line
// left behind.
TEST_F(SchemeDatabaseTest, BreakTableOfTheCurrentLine) {
  for (const LineBreaks& c : kLineBreaks) ExpectBreaksOf(m_scheme, c);
  // Another line code changes nothing.
  m_scheme.currentLine = 3;
  m_scheme.LoadBreakTables();
  EXPECT_EQ(m_scheme.breakCount, 0);
}

// While reads are held (a line's twenty-two standard tables) they share one
// connection, and a line's break table is read once: each line still gets
// its own, whichever was read before it; one changed meanwhile by another
// program is read afresh by the next held reads, not by these.
TEST_F(SchemeDatabaseTest, HeldReadsShareOneConnectionAndReadEachLinesBreakTableOnce) {
  {
    // HeldReads is scoped: the connection stays open while it lives and is closed when it goes, as
    // the check after the block shows.
    const SchemeDatabase::HeldReads held(m_scheme);
    // Two passes, each forward and then in reverse, check that every line gets its own table
    // whichever line was read just before it.
    for (int pass = 0; pass < 2; ++pass) {
      for (const LineBreaks& c : kLineBreaks) ExpectBreaksOf(m_scheme, c);
      for (auto c = kLineBreaks.rbegin(); c != kLineBreaks.rend(); ++c) ExpectBreaksOf(m_scheme, *c);
    }
    m_scheme.currentLine = 0;
    m_scheme.detourNumber = -1;
    // The query fails on a table without line columns, yet the held connection stays open.
    EXPECT_EQ(m_scheme.OpenLineTable(m_db.c_str(), "断链表"), 0);  // the table has no line columns
    EXPECT_TRUE(m_scheme.connection.IsOpen());
    // The database is changed mid-hold. The next check expects the old before = 100, because the
    // table already read is kept until the hold ends.
    ASSERT_TRUE(fixtures::ExecuteSql(m_db, "update 断链表 set 等号左里程数 = 150 where 等号左里程数 = 100"));
    ExpectBreaksOf(m_scheme, kLineBreaks[0]);  // kept as it was read
  }
  EXPECT_FALSE(m_scheme.connection.IsOpen());
  LineBreaks changed = kLineBreaks[0];
  changed.breaks[0].before = 150;
  // Outside the hold, and in a new hold, the break table is read afresh and shows 150.
  ExpectBreaksOf(m_scheme, changed);
  const SchemeDatabase::HeldReads again(m_scheme);
  ExpectBreaksOf(m_scheme, changed);
}

TEST_F(SchemeDatabaseTest, SideLineBreakTableKeepsFiftyRows) {
  std::vector<fixtures::Row> rows;
  std::vector<std::string> numbers;
  // All numbers are made before any pointers are taken. Pushing into numbers later could
  // reallocate it and leave earlier c_str pointers dangling.
  for (int i = 0; i < 52; ++i) numbers.push_back(std::to_string(100 * (i + 1)));
  // Each row carries 2 in its first cell, matching detourNumber 2 set below. The before and after
  // numbers are 100, 200 .. 5200.
  for (const std::string& n : numbers) rows.push_back({"2", "ZK", n.c_str(), "ZK", n.c_str(), nullptr});
  ASSERT_TRUE(fixtures::FillTable(m_db, "左线断链表", rows));
  m_scheme.currentLine = -1;
  m_scheme.detourNumber = 2;
  platform::TranscriptCapture capture;
  // Fifty-two rows are stored but only fifty are kept. breaks[49].before is 5000 = 100 × 50, so
  // the first fifty rows in insertion order survive, and the transcript names the table.
  m_scheme.LoadBreakTables();
  EXPECT_EQ(m_scheme.breakCount, 50);
  EXPECT_DOUBLE_EQ(m_scheme.breaks[49].before, 5000.0);
  EXPECT_TRUE(capture.contains("左线断链表")) << capture.text();
}

// ---- 横断面数量表 -------------------------------------------------------------

QuantityResultRow Quantity(const char* prefix, double mileage, int kind, double base) {
  // Every field gets base plus its own offset, so a value read back names its field. With base
  // 100: fill 101, cut 105, class I 111, left land width 121, wall slope 128.
  QuantityResultRow q;
  q.stakePrefix = prefix;
  q.stakeMileage = mileage;
  q.sectionKind = kind;
  q.fillArea = base + 1;
  q.improvedSoilArea = base + 2;
  q.permeableSoilArea = base + 3;
  q.strippedTopsoilArea = base + 4;
  for (int c = 0; c < 6; ++c) q.cutClassArea[c] = base + 11 + c;  // I .. VI: +11 .. +16
  q.cutArea = base + 5;
  q.leftLandWidth = base + 21;
  q.rightLandWidth = base + 22;
  q.shoulderProtectionArea = base + 23;
  q.ditchFillArea = base + 24;
  q.ditchCutArea = base + 25;
  q.ditchMasonryArea = base + 26;
  q.turfSlopeLength = base + 27;
  q.wallSlopeLength = base + 28;
  return q;
}

void SetQuantities(SchemeDatabase& scheme, const std::vector<QuantityResultRow>& rows) {
  // SetQuantityRowCount sizes the object's result rows and returns where to write them.
  QuantityResultRow* out = scheme.SetQuantityRowCount(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) out[i] = rows[i];
}

Rows QuantityTable(const std::string& db) {
  return fixtures::QueryRows(db, "select * from 横断面数量表");
}

// The rows stay in the given order, not in mileage order: 1200 comes before 1100.5, and 序号 counts
// from 1. In table order the masonry area (+26) comes before the ditch fill (+24) and ditch cut
// (+25) areas.
TEST_F(SchemeDatabaseTest, QuantityTableIsCreatedAndWrittenInOrder) {
  SetQuantities(m_scheme, {Quantity("DK", 1200, 0, 100), Quantity("DK", 1100.5, 2, 200)});
  platform::TranscriptCapture capture;
  ASSERT_EQ(m_scheme.RebuildQuantityTable(), 1);
  EXPECT_EQ(MessageCount(capture.text()), 0u) << capture.text();

  // Columns in the order of the created table.
  const Rows columns = fixtures::QueryRows(
      m_db, "select 序号,中桩里程冠号,中桩里程数,断面性质,填面积,改良土面积,渗水土面积,清表土面积,挖方面积,"
            "I类挖方面积,II类挖方面积,III类挖方面积,IV类挖方面积,V类挖方面积,VI类挖方面积,左用地宽,右用地宽,"
            "护肩面积,水沟浆砌面积,水沟填面积,水沟挖面积,草皮边坡斜长,挡墙边坡斜长 from 横断面数量表");
  const Rows expected = {
      {"1", "DK", "1200", "0", "101", "102", "103", "104", "105", "111", "112", "113", "114", "115", "116", "121",
       "122", "123", "126", "124", "125", "127", "128"},
      {"2", "DK", "1100.5", "2", "201", "202", "203", "204", "205", "211", "212", "213", "214", "215", "216", "221",
       "222", "223", "226", "224", "225", "227", "228"},
  };
  EXPECT_EQ(columns, expected);
  // Exactly those 23 columns.
  const Rows all = QuantityTable(m_db);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].size(), 23u);
}

TEST_F(SchemeDatabaseTest, EveryRebuildNumbersFromOne) {
  SetQuantities(m_scheme, {Quantity("DK", 1000, 0, 0), Quantity("DK", 1020, 0, 0), Quantity("DK", 1040, 0, 0)});
  // A second rebuild replaces the first three rows, and its numbering starts again at 1.
  ASSERT_EQ(m_scheme.RebuildQuantityTable(), 1);
  SetQuantities(m_scheme, {Quantity("AK", 500, 1, 0), Quantity("AK", 520, 1, 0)});
  ASSERT_EQ(m_scheme.RebuildQuantityTable(), 1);
  EXPECT_EQ(fixtures::QueryRows(m_db, "select 序号,中桩里程冠号,中桩里程数 from 横断面数量表"),
            (Rows{{"1", "AK", "500"}, {"2", "AK", "520"}}));

  // No rows: the table stays, empty.
  SetQuantities(m_scheme, {});
  // With zero rows the rebuild still answers 1. The select succeeds with no error and no rows, so
  // the table exists but is empty.
  ASSERT_EQ(m_scheme.RebuildQuantityTable(), 1);
  std::string error;
  EXPECT_TRUE(QuantityTable(m_db).empty());
  fixtures::QueryRows(m_db, "select * from 横断面数量表", &error);
  EXPECT_TRUE(error.empty()) << error;
}

TEST_F(SchemeDatabaseTest, QuantityTableKeepsItsLayoutWhenPresent) {
  // A table that is already there (with rows of an earlier run) is emptied
  // and rewritten, never created again.
  ASSERT_TRUE(fixtures::ExecuteSql(m_db, std::string(kQuantityTableCreateSql)));
  ASSERT_TRUE(fixtures::FillTable(m_db, "横断面数量表", {{"OLD", "1"}, {"OLD", "2"}}));
  SetQuantities(m_scheme, {Quantity("DK", 10, 0, 0)});
  ASSERT_EQ(m_scheme.RebuildQuantityTable(), 1);
  EXPECT_EQ(fixtures::QueryRows(m_db, "select 序号,中桩里程冠号 from 横断面数量表"), (Rows{{"1", "DK"}}));
  // HasTableName matches the whole name, so a prefix of the table's name is not found.
  EXPECT_TRUE(m_scheme.HasTableName("横断面数量表"));
  EXPECT_FALSE(m_scheme.HasTableName("横断面数量"));
}

TEST_F(SchemeDatabaseTest, FailedRebuildKeepsTheOldRows) {
  // A table whose stake mileage is a key refuses the third row (a repeated
  // mileage) after the old rows were deleted and two new ones written.
  std::string sql = kQuantityTableCreateSql;
  // Making the mileage UNIQUE causes the third row (10 again) to fail. By then the old rows have
  // been deleted and two new rows written.
  sql.replace(sql.find("中桩里程数 DOUBLE PRECISION"), std::string("中桩里程数 DOUBLE PRECISION").size(),
              "中桩里程数 DOUBLE PRECISION UNIQUE");
  ASSERT_TRUE(fixtures::ExecuteSql(m_db, sql));
  ASSERT_TRUE(fixtures::FillTable(m_db, "横断面数量表", {{"OLD", "1"}, {"OLD", "2"}}));

  SetQuantities(m_scheme, {Quantity("DK", 10, 0, 0), Quantity("DK", 20, 0, 0), Quantity("DK", 10, 0, 0)});
  platform::TranscriptCapture capture;
  // The rebuild answers 0, names the database in its message, and restores both OLD rows. Its
  // connection is closed afterwards.
  EXPECT_EQ(m_scheme.RebuildQuantityTable(), 0);
  EXPECT_TRUE(capture.contains("写入" + m_db + "的横断面数量表失败,表中原有的数据未作改动!")) << capture.text();
  EXPECT_EQ(fixtures::QueryRows(m_db, "select 序号,中桩里程冠号,中桩里程数 from 横断面数量表"),
            (Rows{{"1", "OLD", "1"}, {"2", "OLD", "2"}}));
  EXPECT_FALSE(m_scheme.connection.IsOpen());

  // The same object writes again once the rows are sound.
  SetQuantities(m_scheme, {Quantity("DK", 10, 0, 0)});
  // After a failure the same object can rebuild again without being reset.
  EXPECT_EQ(m_scheme.RebuildQuantityTable(), 1);
  EXPECT_EQ(fixtures::QueryRows(m_db, "select 中桩里程冠号 from 横断面数量表"), (Rows{{"DK"}}));
}

TEST_F(SchemeDatabaseTest, MissingDatabaseIsReportedByEveryOperation) {
  m_scheme.databasePath = (m_db + ".none").c_str();
  const std::string message = "连接数据库失败!";
  char start[kChainageTextSize] = "-";
  char end[kChainageTextSize] = "-";
  {
    platform::TranscriptCapture capture;
    // Each block captures its own transcript, so each operation must report the connection failure
    // by itself.
    EXPECT_FALSE(m_scheme.Connect());
    EXPECT_TRUE(capture.contains(message)) << capture.text();
  }
  {
    platform::TranscriptCapture capture;
    // OpenLineTable and RebuildQuantityTable each print exactly one message, the connection
    // failure, and nothing else.
    EXPECT_EQ(m_scheme.OpenLineTable(m_scheme.databasePath, "左路堤边坡"), 0);
    EXPECT_EQ(MessageCount(capture.text()), 1u) << capture.text();
    EXPECT_TRUE(capture.contains(message)) << capture.text();
  }
  {
    platform::TranscriptCapture capture;
    EXPECT_FALSE(m_scheme.GetLineChainageRange("左线断链表", 0, start, end));
    EXPECT_TRUE(capture.contains(message)) << capture.text();
  }
  {
    // The defaults follow the message.
    platform::TranscriptCapture capture;
    // Even when the connection fails, the range falls back to its defaults, and this happens after
    // the message.
    m_scheme.GetChainageRange(-1, 0, start, end);
    EXPECT_STREQ(start, "k0+000");
    EXPECT_STREQ(end, "k10+000");
    EXPECT_TRUE(capture.contains(message)) << capture.text();
  }
  {
    platform::TranscriptCapture capture;
    CString remark = "kept";
    // On failure the remark is left as given.
    m_scheme.GetLineRemark("左线断链表", 0, remark);
    EXPECT_EQ(remark, "kept");
    EXPECT_TRUE(capture.contains(message)) << capture.text();
  }
  {
    platform::TranscriptCapture capture;
    SetQuantities(m_scheme, {Quantity("DK", 10, 0, 0)});
    EXPECT_EQ(m_scheme.RebuildQuantityTable(), 0);
    EXPECT_EQ(MessageCount(capture.text()), 1u) << capture.text();
    EXPECT_TRUE(capture.contains(message)) << capture.text();
  }
}

}  // namespace
