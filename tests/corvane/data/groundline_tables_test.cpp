// The cross-section ground-line tables: their creation (layout and column
// positions) and the reading of their rows into the sections, matched by
// station and side.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SectionTables.h"
#include "corvane/data/import_support.h"
#include "fixtures/run_command.h"
#include "win/transcript.h"

namespace {

using import_test::PointsOf;
using import_test::SectionTablesTest;
using import_test::Stake;
using fixtures::GroundPoints;

// The column names of a table, in order.
std::vector<std::string> ColumnsOf(const std::string& db, const std::string& table) {
  // The helper opens its own connection. It returns an empty list when that connection fails or
  // the table does not exist, and it uses the query only for the field names.
  CAdoConnection connection;
  CAdoRecordSet rs(&connection);
  std::vector<std::string> names;
  if (!connection.Open(fixtures::ConnectionString(db).c_str(), -1)) return names;
  rs.Open(("select * from " + table).c_str());
  for (long i = 0; i < rs.GetFieldCount(); ++i) names.emplace_back(rs.GetFieldName(i).GetString());
  rs.Close();
  connection.Close();
  return names;
}

using GroundLineCreateTest = SectionTablesTest;

// The baseline table has 1 + 5 + 200 + 1 = 207 columns: ID, the five head columns, the 100
// offset/height pairs and 附注. Pair k lies at 6 + 2(k − 1), so pair 100 takes columns 204 and 205
// and 附注 takes 206. The detour table shifts all of this by one.
TEST_F(GroundLineCreateTest, TablesHaveTheHundredPairsAtTheirPositions) {
  const std::string connect = fixtures::ConnectionString(m_db);
  // Both create methods work through d.connection, which must be open first; see
  // NoTableWithoutAnOpenConnection.
  ASSERT_TRUE(d.connection.Open(connect.c_str(), -1));
  EXPECT_TRUE(d.CreateGroundLineTable());
  EXPECT_TRUE(d.CreateDetourGroundLineTable("左线"));
  d.connection.Close();

  struct Case {
    std::string table;
    int shift;  // 1 for the detour table's 绕行段编号
  };
  for (const Case& c : {Case{"横断面地面线表", 0}, Case{"左线绕行段横断面地面线表", 1}}) {
    SCOPED_TRACE(c.table);
    const std::vector<std::string> columns = ColumnsOf(m_db, c.table);
    ASSERT_EQ(columns.size(), 207u + c.shift);
    EXPECT_EQ(columns[0], "ID");
    if (c.shift) {
      EXPECT_EQ(columns[1], "绕行段编号");
    }
    const std::vector<std::string> head = {"中桩里程冠号", "中桩里程数", "地面高程", "左或右", "地面点数"};
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(columns[1 + c.shift + i], head[i]);
    for (int k : {1, 2, 50, 100}) {
      EXPECT_EQ(columns[6 + 2 * (k - 1) + c.shift], "点" + std::to_string(k) + "距中桩距离");
      EXPECT_EQ(columns[7 + 2 * (k - 1) + c.shift], "点" + std::to_string(k) + "与中桩高程差");
    }
    EXPECT_EQ(columns[206 + c.shift], "附注");
  }
}

TEST_F(GroundLineCreateTest, AnExistingTableIsKeptAndAStaleListDoesNotHideAMissingOne) {
  const std::string connect = fixtures::ConnectionString(m_db);
  ASSERT_TRUE(d.connection.Open(connect.c_str(), -1));
  ASSERT_TRUE(d.CreateGroundLineTable());
  d.connection.Close();
  GroundRows({Side("DK", 100, "左", {{0, 0}})}, false);

  // Again, with the table present: nothing is created or deleted.
  ASSERT_TRUE(d.connection.Open(connect.c_str(), -1));
  EXPECT_TRUE(d.CreateGroundLineTable());
  // A list that names a table the database does not have any more.
  d.xlDataBase.tableNames.RemoveAll();
  d.xlDataBase.tableNames.Add("右线绕行段横断面地面线表");
  EXPECT_TRUE(d.CreateDetourGroundLineTable("右线"));
  d.connection.Close();
  // The row written before the second call is still there, so an existing table is neither dropped
  // nor recreated.
  EXPECT_EQ(fixtures::QueryRows(m_db, "select 中桩里程数 from 横断面地面线表").size(), 1u);
  EXPECT_EQ(ColumnsOf(m_db, "右线绕行段横断面地面线表").size(), 208u);
}

// With no connection open the call returns false and the database gains no table.
TEST_F(GroundLineCreateTest, NoTableWithoutAnOpenConnection) {
  EXPECT_FALSE(d.CreateGroundLineTable());
  EXPECT_TRUE(ColumnsOf(m_db, "横断面地面线表").empty());
}

TEST(GroundLineCreateSql, StatementTextOfTheBaselineTable) {
  const std::string sql = GroundLineTableCreateSql("横断面地面线表", false).GetString();
  // An rfind at position 0 that returns 0 tests that the text starts with this statement head.
  EXPECT_EQ(sql.rfind("create table 横断面地面线表(ID INTEGER IDENTITY,中桩里程冠号 VARCHAR,", 0), 0u);
  EXPECT_NE(sql.find("地面点数 integer,点1距中桩距离 DOUBLE PRECISION,点1与中桩高程差 DOUBLE PRECISION,点2距"),
            std::string::npos);
  EXPECT_NE(sql.find("点100与中桩高程差 DOUBLE PRECISION,附注 VARCHAR)"), std::string::npos);
  const std::string detour = GroundLineTableCreateSql("左线绕行段横断面地面线表", true).GetString();
  // The flag true puts 绕行段编号 INTEGER right after ID.
  EXPECT_EQ(detour.rfind("create table 左线绕行段横断面地面线表(ID INTEGER IDENTITY,绕行段编号 INTEGER,中桩", 0), 0u);
}

// ---- Reading -----------------------------------------------------------------------

using GroundLineReadTest = SectionTablesTest;

// It gives n points starting at (0, 0), with x = step·k and y = slope·k.
GroundPoints Ramp(int n, double step, double slope) {
  GroundPoints points;
  for (int k = 0; k < n; ++k) points.emplace_back(step * k, slope * k);
  return points;
}

// Each ground row lands in block zero of its section, with layer 0 and rock type 2.
TEST_F(GroundLineReadTest, EachSideLandsInBlockZeroOfItsStation) {
  FillCut({{"DK", 100}, {"DK", 120}});
  GroundRows({Side("DK", 100, "左", {{0, 0}, {2.5, -0.25}, {6, -0.75}}),
              Side("DK", 100, "右", {{0, 0}, {3, 0.5}}),
              Side("DK", 120, "左", Ramp(100, 1.0, 0.01)),
              Side("DK", 120, "右", Ramp(100, 2.0, -0.02))});
  ASSERT_EQ(d.ReadBaselineSectionTables(), 1);
  ASSERT_EQ(d.SectionCount(), 2);
  for (const SectionRecord& s : d.sections) {
    ASSERT_EQ(s.GroundBlockCount(), 1);
    EXPECT_EQ(s.groundBlocks[0].layer, 0);
    EXPECT_EQ(s.groundBlocks[0].rockType, 2);
  }
  EXPECT_EQ(PointsOf(d.sections[0].groundBlocks[0], -1), (GroundPoints{{0, 0}, {2.5, -0.25}, {6, -0.75}}));
  EXPECT_EQ(PointsOf(d.sections[0].groundBlocks[0], 1), (GroundPoints{{0, 0}, {3, 0.5}}));
  // All 100 pairs, the last from the columns before 附注.
  const GroundBlock& full = d.sections[1].groundBlocks[0];
  ASSERT_EQ(full.leftCount, 100);
  ASSERT_EQ(full.rightCount, 100);
  // Point 99 of Ramp(100, 1.0, 0.01) is (99, 0.99), and point 57 of Ramp(100, 2.0, −0.02) is (114,
  // −1.14).
  EXPECT_DOUBLE_EQ(full.left[99].x, 99.0);
  EXPECT_DOUBLE_EQ(full.left[99].y, 0.99);
  EXPECT_DOUBLE_EQ(full.right[57].x, 114.0);
  EXPECT_DOUBLE_EQ(full.right[57].y, -1.14);
  // The baseline keeps the fill/cut table's ground elevation.
  EXPECT_DOUBLE_EQ(d.sections[1].groundElevation, 100.12);
}

TEST_F(GroundLineReadTest, PointCountsAreBoundedToTheTable) {
  FillCut({{"DK", 100}, {"DK", 200}});
  // A declared count above 100 is cut to the 100 stored points and reported. A count of 0 reads no
  // points even though two are stored.
  GroundRows({Side("DK", 100, "左", Ramp(100, 1.0, 0.1), 120),  // 120 declared, 100 stored
              Side("DK", 100, "右", {{0, 0}, {1, 1}}, 0),  // points stored beyond the count are not read
              Side("DK", 200, "左", {{0, 0}, {4, 0.4}}),
              Side("DK", 200, "右", {{0, 0}, {5, 0.5}})});
  platform::TranscriptCapture transcript;
  ASSERT_EQ(d.ReadBaselineSectionTables(), 1);
  EXPECT_EQ(d.sections[0].groundBlocks[0].leftCount, 100);
  // The value 9.9 is 0.1 × 99, the last stored point.
  EXPECT_DOUBLE_EQ(d.sections[0].groundBlocks[0].left[99].y, 9.9);
  EXPECT_EQ(d.sections[0].groundBlocks[0].rightCount, 0);
  EXPECT_NE(transcript.text().find("地面点数120超过100"), std::string::npos);
  // The next station is read as it stands.
  EXPECT_EQ(PointsOf(d.sections[1].groundBlocks[0], -1), (GroundPoints{{0, 0}, {4, 0.4}}));
}

// Rows are matched by station and side, never by position.
TEST_F(GroundLineReadTest, RowsFindTheirStationsWhateverTheirOrder) {
  struct Case {
    const char* name;
    std::vector<fixtures::CrossSectionRow> rows;
    // Expected left and right second points of the three stations; (-1, -1)
    // for a side left empty.
    std::vector<std::pair<double, double>> left, right;
  };
  auto row = [](double chainage, const char* side, double x) {
    return SectionTablesTest::Side("DK", chainage, side, {{0, 0}, {x, x / 10}});
  };
  // A lone row leaves only the other side empty. Order in the table does not matter. A row of
  // station 150, which the fill/cut table lacks, shifts no other station.
  const std::vector<Case> cases = {
      {"in order", {row(100, "左", 1), row(100, "右", 2), row(200, "左", 3), row(200, "右", 4), row(300, "左", 5),
                    row(300, "右", 6)},
       {{1, 0.1}, {3, 0.3}, {5, 0.5}}, {{2, 0.2}, {4, 0.4}, {6, 0.6}}},
      {"a lone left row", {row(100, "左", 1), row(100, "右", 2), row(200, "左", 3), row(300, "左", 5),
                           row(300, "右", 6)},
       {{1, 0.1}, {3, 0.3}, {5, 0.5}}, {{2, 0.2}, {-1, -1}, {6, 0.6}}},
      {"a lone right row", {row(100, "右", 2), row(200, "左", 3), row(200, "右", 4), row(300, "左", 5),
                            row(300, "右", 6)},
       {{-1, -1}, {3, 0.3}, {5, 0.5}}, {{2, 0.2}, {4, 0.4}, {6, 0.6}}},
      {"right before left, stations shuffled", {row(300, "右", 6), row(300, "左", 5), row(100, "右", 2),
                                                row(200, "右", 4), row(100, "左", 1), row(200, "左", 3)},
       {{1, 0.1}, {3, 0.3}, {5, 0.5}}, {{2, 0.2}, {4, 0.4}, {6, 0.6}}},
      {"a station the fill/cut table lacks", {row(100, "左", 1), row(100, "右", 2), row(150, "左", 9),
                                              row(150, "右", 9), row(200, "左", 3), row(200, "右", 4),
                                              row(300, "左", 5), row(300, "右", 6)},
       {{1, 0.1}, {3, 0.3}, {5, 0.5}}, {{2, 0.2}, {4, 0.4}, {6, 0.6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    FillCut({{"DK", 100}, {"DK", 200}, {"DK", 300}});
    GroundRows(c.rows);
    ASSERT_EQ(d.ReadBaselineSectionTables(), 1);
    ASSERT_EQ(d.SectionCount(), 3);
    for (int i = 0; i < 3; ++i) {
      for (int side : {-1, 1}) {
        // The expected pair is picked from the left or right list according to the side.
        const auto expected = (side < 0 ? c.left : c.right)[static_cast<size_t>(i)];
        const GroundPoints got = PointsOf(d.sections[static_cast<size_t>(i)].groundBlocks[0], side);
        if (expected.first < 0) {
          EXPECT_TRUE(got.empty()) << "station " << i << " side " << side;
        } else {
          ASSERT_EQ(got.size(), 2u) << "station " << i << " side " << side;
          EXPECT_DOUBLE_EQ(got[1].first, expected.first);
          EXPECT_DOUBLE_EQ(got[1].second, expected.second);
        }
      }
    }
  }
}

// The two DK560 sections each take their own rows, in the order they occur, and AK560 takes its
// own. The second point's offset, i + 1, shows that section i got its own rows.
TEST_F(GroundLineReadTest, RepeatedChainagesOfALongChainAndPrefixesAreKeptApart) {
  // DK0+560 occurs twice (a long chain), AK0+560 once.
  FillCut({{"DK", 540}, {"DK", 560}, {"DK", 580}, {"DK", 560}, {"AK", 560}});
  auto row = [](const char* prefix, double chainage, const char* side, double x) {
    return SectionTablesTest::Side(prefix, chainage, side, {{0, 0}, {x, 0}});
  };
  GroundRows({row("DK", 540, "左", 1), row("DK", 540, "右", 1), row("DK", 560, "左", 2), row("DK", 560, "右", 2),
              row("DK", 580, "左", 3), row("DK", 580, "右", 3), row("DK", 560, "左", 4), row("DK", 560, "右", 4),
              row("AK", 560, "左", 5), row("AK", 560, "右", 5)});
  ASSERT_EQ(d.ReadBaselineSectionTables(), 1);
  ASSERT_EQ(d.SectionCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const GroundBlock& b = d.sections[static_cast<size_t>(i)].groundBlocks[0];
    ASSERT_EQ(b.leftCount, 2);
    ASSERT_EQ(b.rightCount, 2);
    EXPECT_DOUBLE_EQ(b.left[1].x, i + 1.0);
    EXPECT_DOUBLE_EQ(b.right[1].x, i + 1.0);
  }
}

// The 中 row is counted as an unknown side. The second right row of DK100 and the DK900 row find no
// section and make the two rows reported. The first right row is kept, not the later one.
TEST_F(GroundLineReadTest, UnknownSidesAndStrayRowsAreReportedAndLeftOut) {
  FillCut({{"DK", 100}});
  GroundRows({Side("DK", 100, "左", {{0, 0}, {1, 0}}), Side("DK", 100, "中", {{0, 0}, {9, 9}}),
              Side("DK", 100, "右", {{0, 0}, {2, 0}}), Side("DK", 100, "右", {{0, 0}, {8, 8}}),
              Side("DK", 900, "左", {{0, 0}, {7, 7}})});
  platform::TranscriptCapture transcript;
  ASSERT_EQ(d.ReadBaselineSectionTables(), 1);
  EXPECT_EQ(PointsOf(d.sections[0].groundBlocks[0], -1), (GroundPoints{{0, 0}, {1, 0}}));
  EXPECT_EQ(PointsOf(d.sections[0].groundBlocks[0], 1), (GroundPoints{{0, 0}, {2, 0}}));
  EXPECT_NE(transcript.text().find("横断面地面线表有1行的左或右"), std::string::npos);
  EXPECT_NE(transcript.text().find("横断面地面线表有2行找不到对应的横断面"), std::string::npos);
}

// A station without ground rows still gets one ground block, with both counts 0.
TEST_F(GroundLineReadTest, SectionsWithoutRowsKeepAnEmptyGroundLine) {
  FillCut({{"DK", 100}, {"DK", 200}});
  GroundRows({Side("DK", 200, "左", {{0, 0}, {1, 0}}), Side("DK", 200, "右", {{0, 0}, {1, 0}})});
  ASSERT_EQ(d.ReadBaselineSectionTables(), 1);
  ASSERT_EQ(d.sections[0].GroundBlockCount(), 1);
  EXPECT_EQ(d.sections[0].groundBlocks[0].leftCount, 0);
  EXPECT_EQ(d.sections[0].groundBlocks[0].rightCount, 0);
  EXPECT_EQ(d.sections[1].groundBlocks[0].leftCount, 2);
}

// A 地面点数 that is no count of points refuses the table, naming it, the
// row and the column: the design never takes it as no points, nor as its
// whole part. Each value is stored as another program would store it (SQLite's
// own shell) in the right row of DK100, the table's second row; a count that
// is a whole number reads.
TEST_F(GroundLineReadTest, APointCountThatIsNoCountRefusesTheTable) {
  struct Case {
    const char* stored;   // the SQL value put into 地面点数
    const char* message;  // the refusal, or "" when the count reads
  };
  const Case cases[] = {
      {"NULL", "表横断面地面线表第2行\"地面点数\"列没有值, 该表不能读入!"},
      {"-5", "表横断面地面线表第2行\"地面点数\"列的-5不是点数(应为0或正整数), 该表不能读入!"},
      {"-4294967289", "表横断面地面线表第2行\"地面点数\"列的-4294967289不是点数(应为0或正整数), 该表不能读入!"},
      {"3.7", "表横断面地面线表第2行\"地面点数\"列的3.7不是点数(应为0或正整数), 该表不能读入!"},
      {"'3,7'", "表横断面地面线表第2行\"地面点数\"列的\"3,7\"不是有限的数, 该表不能读入!"},
      {"'two'", "表横断面地面线表第2行\"地面点数\"列的\"two\"不是有限的数, 该表不能读入!"},
      {"2", ""},
      {"2.0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Removing the folder before SetUp gives each case a new database.
    fixtures::RemoveFolder(m_dir);
    SetUp();
    FillCut({{"DK", 100}, {"DK", 200}});
    GroundRows({Side("DK", 100, "左", {{0, 0}, {2, 0.2}}), Side("DK", 100, "右", {{0, 0}, {3, 0.3}}),
                Side("DK", 200, "左", {{0, 0}, {4, 0.4}}), Side("DK", 200, "右", {{0, 0}, {5, 0.5}})});
    std::string out;
    // The sqlite3 shell stores each value with SQLite's own typing: quoted values as text, bare
    // numbers as integer or real. The read therefore sees the value as another program would have
    // left it.
    ASSERT_EQ(fixtures::RunCommand("sqlite3 '" + m_db + "' \"update 横断面地面线表 set 地面点数=" + c.stored +
                                       " where ID=2\"",
                                   &out),
              0)
        << out;
    platform::TranscriptCapture transcript;
    // A non-empty message means the table must be refused.
    if (*c.message) {
      EXPECT_EQ(d.ReadBaselineSectionTables(), 0);
      EXPECT_TRUE(transcript.contains(c.message)) << transcript.text();
    } else {
      ASSERT_EQ(d.ReadBaselineSectionTables(), 1) << transcript.text();
      // The right side of DK100 reads its two points, so 2 and 2.0 both count as two.
      EXPECT_EQ(PointsOf(d.sections[0].groundBlocks[0], 1), (GroundPoints{{0, 0}, {3, 0.3}}));
    }
  }
}

// A ground-line or rock-layer table without a column its rows are read by
// position from is refused, naming the column: without 地面点数 the first
// point's offset would be read as the count (0: flat ground).
TEST_F(GroundLineReadTest, ATableWithoutAColumnReadByPositionIsRefused) {
  struct Case {
    const char* table;
    const char* dropped;  // the column the table is made without
    const char* message;
  };
  // The column numbers in the messages count from ID as 0, the same as the indices in the creation
  // test. In the ground-line table 左或右 is 4 and 地面点数 is 5; in the rock-layer table 岩层性质 is 5 and
  // 地面点数 is 7.
  const Case cases[] = {
      {"横断面地面线表", "地面点数", "表横断面地面线表缺少列\"地面点数\"(第5列), 该表不能读入!"},
      {"横断面地面线表", "左或右", "表横断面地面线表缺少列\"左或右\"(第4列), 该表不能读入!"},
      {"横断面岩层线表", "地面点数", "表横断面岩层线表缺少列\"地面点数\"(第7列), 该表不能读入!"},
      {"横断面岩层线表", "岩层性质", "表横断面岩层线表缺少列\"岩层性质\"(第5列), 该表不能读入!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " without " + c.dropped);
    fixtures::RemoveFolder(m_dir);
    SetUp();
    FillCut({{"DK", 100}});
    GroundRows({Side("DK", 100, "左", {{0, 0}, {2, 0.2}}), Side("DK", 100, "右", {{0, 0}, {3, 0.3}})});
    std::string error;
    // Rock-layer rows are added on both sides so that the rock-layer table exists with data, and
    // one of its columns can be dropped.
    ASSERT_TRUE(fixtures::AppendRockLayerRows(m_db, "横断面岩层线表", false,
                                              {Layer("DK", 100, 0, 2, "左", {{0, 0}, {2, 0.2}}),
                                               Layer("DK", 100, 0, 2, "右", {{0, 0}, {3, 0.3}})},
                                              true, &error))
        << error;
    std::string out;
    // The column is dropped after the rows are written, so the table keeps its data but loses one
    // position.
    ASSERT_EQ(fixtures::RunCommand("sqlite3 '" + m_db + "' 'alter table " + c.table + " drop column " + c.dropped +
                                       "'",
                                   &out),
              0)
        << out;
    platform::TranscriptCapture transcript;
    // A missing positional column in either table refuses the whole read.
    EXPECT_EQ(d.ReadBaselineSectionTables(), 0);
    EXPECT_TRUE(transcript.contains(c.message)) << transcript.text();
  }
}

}  // namespace
