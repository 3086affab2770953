// CALTWB on the double-track fixture scheme (project P, scheme S1, line kind
// 2): baseline north along x from DK0 to DK4+000 without breaks; grades DK0
// 100 m, DK2+000 110 m (R 15000: tangent 75 m, ordinate 75² / 30000 =
// 0.1875 m at DK2+000), DK4+000 100 m; 填挖表 stations DK 100, 600, 1000, 2500,
// 3650 with 地面高程 100 + c/1000; the left line 5 m left of the baseline, in
// its detour 35 m left at DK1+000; the right line 5 m right, 20 m right at
// DK2+500 in its detour; 左地面线内插宽 of the baseline 30 m, the right one the
// default 60 m.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GroundLines.h"
#include "corvane/data/interp_support.h"
#include "fixtures/run_command.h"
#include "platform/test_support.h"

namespace {

using interp_test::ReadGroundTable;
using interp_test::StoredRow;

struct Row {
  double chainage, ground, grade, design, ordinate, fill, leftSpacing, rightSpacing;
};

std::vector<Row> ReadFillCut(const std::string& db) {
  std::string error;
  const auto rows = fixtures::QueryRows(
      db, "select 加桩里程数,地面高程,设计坡度,路肩设计高程,竖曲线纵距,中心填挖高度,左线间距,右线间距 from 填挖表 order by ID",
      &error);
  EXPECT_EQ(error, "");
  std::vector<Row> out;
  for (const auto& r : rows) {
    auto n = [&](size_t i) { return std::atof(r[i].c_str()); };
    out.push_back({n(0), n(1), n(2), n(3), n(4), n(5), n(6), n(7)});
  }
  return out;
}

size_t CountRows(const std::string& db, const std::string& sql) {
  std::string error;
  return fixtures::QueryRows(db, sql, &error).size();
}

class FillCutCommand : public interp_test::SchemeWithTerrain {
 protected:
  void SetUp() override {
    SchemeWithTerrain::SetUp();
    BuildDouble();
    AddRightDetourProfile();
  }
  void AddRightDetourProfile() {
    std::string error;
    ASSERT_TRUE(fixtures::AddRightDetourProfile(m_db, &error)) << error;
  }
  // The fixture scheme made anew, with the terrain model flat at 250 m.
  void RebuildScheme() {
    std::filesystem::remove(m_db);
    BuildDouble();
    AddRightDetourProfile();
    FlatTerrain();
  }
  void FlatTerrain() {
    interp_test::WritePlaneTerrain(m_dir, -100.0, 4100.0, -200.0, 200.0, 250.0, 0.0, 0.0);
  }
  static FillCutCommandOptions Options(int source, double interval, int interpolate) {
    FillCutCommandOptions o;
    o.stationSource = source;
    o.interval = interval;
    o.interpolateGroundLines = interpolate;
    return o;
  }
  void ExpectFixtureFillCut() {
    const std::vector<Row> rows = ReadFillCut(m_db);
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].design, fixtures::FixtureGroundElevation(rows[i].chainage) + 1.5);
  }
  void ExpectFixtureGroundLines() {
    const std::vector<StoredRow> rows = ReadGroundTable(m_db, "横断面地面线表");
    ASSERT_EQ(rows.size(), 10u);
    for (const StoredRow& row : rows)
      EXPECT_TRUE(interp_test::SamePoints(row.points, fixtures::FixtureGroundPoints(row.chainage, row.side == "左" ? -1 : 1)));
  }
};

// Stations every 100 m over a terrain model flat at 250 m: 填挖表 gets 41
// stations with the terrain's elevation and the design of the grade line, the
// ground lines are level at the stations' own elevation, and both detour
// sections get their tables and ground lines.
TEST_F(FillCutCommand, GeneratedStationsFromTheTerrainModel) {
  FlatTerrain();
  CrossSectionDesigner d;
  platform::TranscriptCapture transcript;
  ASSERT_EQ(d.CmdFillCutTables(Options(kStationsGenerated, 100.0, 1)), 1);
  EXPECT_TRUE(transcript.contains("填挖表计算完毕"));

  const std::vector<Row> rows = ReadFillCut(m_db);
  ASSERT_EQ(rows.size(), 41u);
  struct Expected {
    size_t index;
    double design, grade, ordinate, leftSpacing, rightSpacing;
  };
  for (const Expected e : {Expected{0, 100.00, 5.0, 0.0, -5.0, 5.0}, Expected{10, 105.00, 5.0, 0.0, -35.0, 5.0},
                           Expected{20, 109.81, 5.0, -0.19, -5.0, 5.0}, Expected{25, 107.50, -5.0, 0.0, -5.0, 20.0},
                           Expected{40, 100.00, -5.0, 0.0, -5.0, 5.0}}) {
    SCOPED_TRACE(e.index);
    const Row& r = rows[e.index];
    EXPECT_NEAR(r.chainage, 100.0 * e.index, 1e-6);
    EXPECT_NEAR(r.ground, 250.0, 1e-9);
    EXPECT_NEAR(r.design, e.design, 1e-9);
    EXPECT_NEAR(r.fill, e.design - 250.0, 1e-9);
    EXPECT_NEAR(r.grade, e.grade, 1e-9);
    EXPECT_NEAR(r.ordinate, e.ordinate, 1e-9);
    EXPECT_NEAR(r.leftSpacing, e.leftSpacing, 1e-6);
    EXPECT_NEAR(r.rightSpacing, e.rightSpacing, 1e-6);
  }

  const std::vector<StoredRow> lines = ReadGroundTable(m_db, "横断面地面线表");
  ASSERT_EQ(lines.size(), 82u);
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    const bool left = i % 2 == 0;
    EXPECT_NEAR(lines[i].chainage, 100.0 * (i / 2), 1e-6);
    EXPECT_EQ(lines[i].side, left ? "左" : "右");
    EXPECT_NEAR(lines[i].points.back().first, left ? 30.0 : 60.0, 1e-6);
    for (const auto& p : lines[i].points) EXPECT_NEAR(p.second, 0.0, 1e-6);
  }

  for (const char* line : {"左线", "右线"}) {
    SCOPED_TRACE(line);
    const std::string fillCut = std::string(line) + "绕行段填挖表";
    const size_t stations = CountRows(m_db, "select ID from " + fillCut + " where 绕行段编号=0");
    EXPECT_GT(stations, 10u);
    EXPECT_EQ(CountRows(m_db, "select ID from " + fillCut + " where 绕行段编号=0 and 地面高程=250"), stations);
    const std::vector<StoredRow> detourLines = ReadGroundTable(m_db, std::string(line) + "绕行段横断面地面线表", 0);
    EXPECT_EQ(detourLines.size(), 2 * stations);
  }
}

// Without a terrain model, generated stations and ground lines cannot be
// had: the command says so and writes nothing.
TEST_F(FillCutCommand, NoTerrainModelWritesNothing) {
  struct Case {
    int source;
    int interpolate;
    const char* message;
  };
  for (const Case c : {Case{kStationsGenerated, 0, "没有数字地面模型，不能计算桩号系列！"},
                       Case{kStationsExisting, 1, "没有数字地面模型，不能内插横断面地面线！"}}) {
    SCOPED_TRACE(c.source);
    CrossSectionDesigner d;
    platform::TranscriptCapture transcript;
    EXPECT_EQ(d.CmdFillCutTables(Options(c.source, 100.0, c.interpolate)), 0);
    EXPECT_TRUE(transcript.contains(c.message));
    EXPECT_FALSE(transcript.contains("填挖表计算完毕"));
    ExpectFixtureFillCut();
    ExpectFixtureGroundLines();
  }
}

// A source other than 0, 1 and 2 is refused before anything is read.
TEST_F(FillCutCommand, UnknownSourceIsRefused) {
  FlatTerrain();
  CrossSectionDesigner d;
  platform::TranscriptCapture transcript;
  EXPECT_EQ(d.CmdFillCutTables(Options(7, 100.0, 1)), 0);
  EXPECT_TRUE(transcript.contains("桩号来源7无效"));
  ExpectFixtureFillCut();
  ExpectFixtureGroundLines();
}

// The stations of the table, recomputed without ground lines (no terrain
// model needed): chainages and order stay, elevations come to centimetres,
// the design and the spacings to the side lines are worked out again; the
// ground-line tables are not touched.
TEST_F(FillCutCommand, ExistingStationsWithoutGroundLines) {
  CrossSectionDesigner d;
  ASSERT_EQ(d.CmdFillCutTables(Options(kStationsExisting, 0.0, 0)), 1);
  const std::vector<Row> rows = ReadFillCut(m_db);
  struct Expected {
    double chainage, ground, design, leftSpacing, rightSpacing;
  };
  const std::vector<Expected> expected = {{100, 100.10, 100.50, -5, 5},
                                          {600, 100.60, 103.00, -5, 5},
                                          {1000, 101.00, 105.00, -35, 5},
                                          {2500, 102.50, 107.50, -5, 20},
                                          {3650, 103.65, 101.75, -5, 5}};
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].chainage);
    EXPECT_NEAR(rows[i].chainage, expected[i].chainage, 1e-9);
    EXPECT_NEAR(rows[i].ground, expected[i].ground, 1e-9);
    EXPECT_NEAR(rows[i].design, expected[i].design, 1e-9);
    EXPECT_NEAR(rows[i].fill, expected[i].design - expected[i].ground, 1e-9);
    EXPECT_NEAR(rows[i].leftSpacing, expected[i].leftSpacing, 1e-6);
    EXPECT_NEAR(rows[i].rightSpacing, expected[i].rightSpacing, 1e-6);
  }
  ExpectFixtureGroundLines();
  EXPECT_EQ(CountRows(m_db, "select ID from 左线绕行段填挖表 where 绕行段编号=0"), 9u);
  EXPECT_EQ(CountRows(m_db, "select ID from 右线绕行段填挖表 where 绕行段编号=0"), 5u);
}

// Ground lines over part of the line: the stations of DK0+500 .. DK2+600 get
// new (level) lines; DK0+100 and DK3+650 keep theirs, in place.
TEST_F(FillCutCommand, PartialRangeOfGroundLines) {
  FlatTerrain();
  CrossSectionDesigner d;
  FillCutCommandOptions o = Options(kStationsExisting, 0.0, 1);
  o.startChainage = "DK0+500";
  o.endChainage = "DK2+600";
  ASSERT_EQ(d.CmdFillCutTables(o), 1);
  const std::vector<StoredRow> rows = ReadGroundTable(m_db, "横断面地面线表");
  ASSERT_EQ(rows.size(), 10u);
  const double order[] = {100, 600, 1000, 2500, 3650};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].chainage, order[i / 2]);
    EXPECT_EQ(rows[i].side, i % 2 == 0 ? "左" : "右");
    const bool kept = rows[i].chainage == 100 || rows[i].chainage == 3650;
    const bool fixturePoints =
        interp_test::SamePoints(rows[i].points, fixtures::FixtureGroundPoints(rows[i].chainage, i % 2 == 0 ? -1 : 1));
    EXPECT_EQ(fixturePoints, kept);
    if (!kept) {
      for (size_t k = 1; k < rows[i].points.size(); ++k)
        EXPECT_NEAR(rows[i].ground + rows[i].points[k].second, 250.0, 1e-6);
    }
  }
}

// A station of 填挖表 beyond the line's end (DK4+000, the last row of 断链表)
// keeps its row in 填挖表 but can get no ground line: CALTWB says so, naming
// it, instead of leaving it out unsaid; the stations on the line get theirs.
// (The profile reaches the station, so that it has a design elevation.)
TEST_F(FillCutCommand, AStationBeyondTheLinesEndIsNamed) {
  std::string error;
  ASSERT_TRUE(fixtures::ExecuteSql(m_db, "insert into 填挖表 (加桩里程冠号, 加桩里程数, 地面高程) values ('DK', 4200, 104.2)",
                                   &error))
      << error;
  ASSERT_TRUE(fixtures::ExecuteSql(
      m_db, "insert into 坡度表 (变坡点里程冠号, 变坡点里程数, 设计高程, 竖曲线半径) values ('DK', 4300, 98.5, 0)", &error))
      << error;
  FlatTerrain();
  CrossSectionDesigner d;
  platform::TranscriptCapture transcript;
  ASSERT_EQ(d.CmdFillCutTables(Options(kStationsExisting, 0.0, 1)), 1);
  // Named as the ground lines are laid; their being saved is said once the
  // command's tables are stored.
  const std::string& t = transcript.text();
  const size_t named = t.find("基线: 填挖表中有1个桩号在断链表所定的线路终点DK4+000之后"
                              "(DK4+200.000～DK4+200.000), 不在线路上, 没有内插地面线\n");
  ASSERT_NE(named, std::string::npos) << t;
  EXPECT_NE(t.find("基线横断面地面线数据已保存在数据库中!", named), std::string::npos) << t;
  EXPECT_EQ(ReadFillCut(m_db).size(), 6u);
  const std::vector<StoredRow> rows = ReadGroundTable(m_db, "横断面地面线表");
  ASSERT_EQ(rows.size(), 10u);
  for (const StoredRow& row : rows) EXPECT_LT(row.chainage, 4000.0);
}

// Inputs that cannot be designed from stop the command before anything is
// written: a curve table without a coordinate column, a design elevation that
// is no number, a fill/cut station without ground, a technical parameter file
// that is missing or damaged. 填挖表 and the ground lines stay as they were.
TEST_F(FillCutCommand, DamagedInputsStopTheCommandBeforeAnythingIsWritten) {
  const std::string techFile = m_projects.linuxPath("P/data/jishucanshu.dat");
  auto sqlite = [this](const std::string& sql) {
    std::string out;
    ASSERT_EQ(fixtures::RunCommand("sqlite3 '" + m_db + "' \"" + sql + "\"", &out), 0) << out;
  };
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* message;
  };
  const Case cases[] = {
      {"curve table without 坐标N", [&] { sqlite("alter table 曲线表 drop column 坐标N"); },
       "表曲线表缺少列\"坐标N\", 该表不能读入!"},
      {"a design elevation that is a word", [&] { sqlite("update 坡度表 set 设计高程='x' where ID=(select min(ID) from 坡度表)"); },
       "表坡度表第1行\"设计高程\"列的\"x\"不是有限的数, 该表不能读入!"},
      {"a station without ground", [&] { sqlite("update 填挖表 set 地面高程=NULL where 加桩里程数=1000"); },
       "表填挖表第3行\"地面高程\"列没有值, 该表不能读入!"},
      {"no technical parameters", [&] { std::filesystem::remove(techFile); },
       "没有技术参数文件"},
      {"technical parameters with a spacing that is not finite",
       [&] {
         fixtures::TechParamsData data;
         data.lineKind = 2;
         data.doubleSpacing[1] = std::numeric_limits<float>::quiet_NaN();
         fixtures::writeTechParamsFile(techFile, data);
       },
       "已损坏(双线线间距(右)不是有限的数), 未读入"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RebuildScheme();
    c.damage();
    CrossSectionDesigner d;
    platform::TranscriptCapture transcript;
    EXPECT_EQ(d.CmdFillCutTables(Options(kStationsExisting, 0.0, 1)), 0);
    EXPECT_TRUE(transcript.contains(c.message)) << transcript.text();
    EXPECT_FALSE(transcript.contains("填挖表计算完毕"));
    ExpectFixtureFillCut();
    ExpectFixtureGroundLines();
  }
}

// A scheme database whose integrity check fails (a page of 填挖表's tree
// damaged) is refused as damaged, naming the file: the command fails, says
// nothing of a finished table and leaves the file's bytes as they were.
TEST_F(FillCutCommand, ADamagedSchemeDatabaseStopsTheCommandWritingNothing) {
  FlatTerrain();
  std::string error;
  ASSERT_TRUE(fixtures::DamageTableTree(m_db, "填挖表", &error)) << error;
  const std::string before = testsupport::readBytes(m_db);
  for (const FillCutCommandOptions& options : {Options(kStationsExisting, 0.0, 1), Options(kStationsGenerated, 100.0, 0)}) {
    SCOPED_TRACE(options.stationSource);
    CrossSectionDesigner d;
    platform::TranscriptCapture transcript;
    EXPECT_EQ(d.CmdFillCutTables(options), 0);
    EXPECT_TRUE(transcript.contains("S1.mdb' is damaged: its integrity check reports")) << transcript.text();
    EXPECT_FALSE(transcript.contains("填挖表计算完毕"));
    EXPECT_TRUE(testsupport::readBytes(m_db) == before) << "the scheme database was changed";
  }
}

// Stations generated off the terrain model take its outside marker as ground
// and are reported with their line: the first five by name, then the count.
TEST_F(FillCutCommand, StationsOffTheTerrainModelAreReported) {
  interp_test::WritePlaneTerrain(m_dir, 950.0, 4100.0, -200.0, 200.0, 250.0, 0.0, 0.0);
  CrossSectionDesigner d;
  platform::TranscriptCapture transcript;
  ASSERT_EQ(d.CmdFillCutTables(Options(kStationsGenerated, 100.0, 0)), 1);
  for (const char* station : {"DK0+000", "DK0+100.000", "DK0+200.000", "DK0+300.000", "DK0+400.000"})
    EXPECT_TRUE(transcript.contains(std::string("基线 ") + station + " 在数字地面模型范围之外, 地面高程取-100.0"))
        << station << "\n" << transcript.text();
  EXPECT_FALSE(transcript.contains("基线 DK0+500.000 在数字地面模型范围之外"));
  // The detours' own stations are reported under their line.
  EXPECT_TRUE(transcript.contains("左线绕行段0 DK0+500.000 在数字地面模型范围之外")) << transcript.text();
  EXPECT_TRUE(transcript.contains("基线有10个桩号在数字地面模型范围之外, 其地面高程为-100.0(只显示了前5条)"))
      << transcript.text();
  const std::vector<Row> rows = ReadFillCut(m_db);
  ASSERT_EQ(rows.size(), 41u);
  EXPECT_EQ(rows[9].ground, -100.0);
  EXPECT_EQ(rows[10].ground, 250.0);
}

}  // namespace

namespace {

// The tables CALTWB writes, each as it stands now (every column, by ID).
using TableRows = std::vector<std::vector<std::string>>;
const char* const kWrittenTables[] = {"填挖表",           "横断面地面线表",           "左线绕行段填挖表",
                                      "左线绕行段横断面地面线表", "右线绕行段填挖表", "右线绕行段横断面地面线表"};

std::vector<TableRows> Snapshot(const std::string& db) {
  std::vector<TableRows> tables;
  for (const char* table : kWrittenTables) {
    std::string error;
    tables.push_back(fixtures::QueryRows(db, std::string("select * from ") + table + " order by ID", &error));
    EXPECT_EQ(error, "") << table;
  }
  return tables;
}

void ExpectUnchanged(const std::vector<TableRows>& before, const std::string& db) {
  const std::vector<TableRows> after = Snapshot(db);
  for (size_t t = 0; t < before.size(); ++t) EXPECT_TRUE(after[t] == before[t]) << kWrittenTables[t] << " was changed";
}

void Sqlite(const std::string& db, const std::string& sql) {
  std::string error;
  ASSERT_TRUE(fixtures::RunSqliteShell(db, sql, &error)) << error;
}

// Runs CALTWB with `options` after `damage` (SQL; none when empty), which
// must stop it with `message`, not saying it finished, every table it writes
// as it was.
void ExpectStoppedWritingNothing(const std::string& db, const std::string& damage,
                                 const FillCutCommandOptions& options, const char* message) {
  if (!damage.empty()) Sqlite(db, damage);
  const std::vector<TableRows> before = Snapshot(db);
  CrossSectionDesigner d;
  platform::TranscriptCapture transcript;
  EXPECT_EQ(d.CmdFillCutTables(options), 0);
  EXPECT_TRUE(transcript.contains(message)) << transcript.text();
  EXPECT_FALSE(transcript.contains("填挖表计算完毕"));
  ExpectUnchanged(before, db);
}

// A write into `table` that fails at its first row.
std::string FailingInsert(const std::string& table) {
  return "create trigger refuse before insert on " + table + " begin select raise(abort, 'injected'); end";
}

}  // namespace

// Values that are no values of a line, and tables that do not cover it, stop
// CALTWB before anything is written: each with the message naming the table,
// the row and the column; every table it writes stays as it was.
TEST_F(FillCutCommand, ValuesNoLineHasStopTheCommandBeforeAnythingIsWritten) {
  struct Case {
    const char* damage;  // SQL on the fixture scheme
    const char* message;
  };
  const Case cases[] = {
      // Values beyond a line's bounds.
      {"update 坡度表 set 设计高程=1e300 where 变坡点里程数=2000",
       "坡度表第2行“设计高程”的值1e+300不是线路可有的高程(应在-1000～9000之间), 该表不能读入!"},
      {"update 坡度表 set 竖曲线半径=1e300 where 变坡点里程数=2000",
       "坡度表第2行“竖曲线半径”的值1e+300不是线路可有的竖曲线半径(应在-1e+06～1e+06之间), 该表不能读入!"},
      {"update 填挖表 set 地面高程=1e308 where 加桩里程数=1000",
       "填挖表第3行“地面高程”的值1e+308不是线路可有的高程(应在-1000～9000之间), 该表不能读入!"},
      {"update 填挖表 set 加桩里程数=1e308 where 加桩里程数=2500",
       "填挖表第4行“加桩里程数”的值1e+308不是线路可有的里程(应在-1e+07～1e+07之间), 该表不能读入!"},
      {"update 曲线表 set 坐标E=-1e300 where 坐标N=4000",
       "曲线表第2行“坐标E”的值-1e+300不是线路可有的坐标(应在-1e+08～1e+08之间), 该表不能读入!"},
      // Tables that do not cover the line (DK0+000 .. DK4+000).
      {"update 坡度表 set 变坡点里程数=3900 where 变坡点里程数=4000",
       "坡度表第3行“变坡点里程数”的DK3+900.000在线路终点DK4+000之前, 坡度表没有覆盖到线路终点, 该表不能读入!"},
      {"update 坡度表 set 变坡点里程数=100 where 变坡点里程数=0",
       "坡度表第1行“变坡点里程数”的DK0+100.000在线路起点DK0+000之后, 坡度表没有覆盖线路起点, 该表不能读入!"},
      {"delete from 坡度表 where 变坡点里程数>0",
       "坡度表第1行“变坡点里程数”的DK0+000在线路终点DK4+000之前, 坡度表没有覆盖到线路终点, 该表不能读入!"},
      {"update 断链表 set 等号左里程数=3800, 等号右里程数=3800 where 等号左里程数=4000",
       "断链表第2行“等号左里程数”的线路终点DK3+800.000在曲线表所定的线路终点DK4+000之前, 断链表没有到达线路终点, "
       "该表不能读入!"},
      // Stations the profile gives no design elevation.
      {"insert into 填挖表 (加桩里程冠号, 加桩里程数, 地面高程) values ('DK', 4200, 104.2)",
       "填挖表第6行“加桩里程数”: 桩号DK4+200.000不在坡度表的范围(DK0+000～DK4+000)之内, 没有设计高程, "
       "填挖表未计算!"},
      {"delete from 右线绕行段坡度表",
       "右线绕行段填挖表第1行“加桩里程数”: 右线绕行段坡度表没有变坡点, 没有设计高程, 填挖表未计算!"},
      // The design-standard tables, the baseline's and a detour's: a cell
      // that is no number gave the default row, and 填挖表 was stored.
      {"update 左地面线内插宽 set 内插宽='abc' where 线路性质=0",
       "表左地面线内插宽第1行\"内插宽\"列的\"abc\"不是有限的数, 该表不能读入!"},
      {"insert into 右用地加宽 (线路性质, 绕行段编号, 终点里程冠号, 终点里程数, 加宽1, 加宽2) "
       "values (0, -1, 'DK', 4000, 1, 5e6)",
       "右用地加宽第1行“加宽2”的值5e+06不是线路可有的距离(应在-10000～10000之间), 该表不能读入!"},
      {"insert into 左路堤边坡 (线路性质, 绕行段编号, 终点里程冠号, 终点里程数, 边坡级数, 坡率1, 高度1, 平台宽1, 参数1) "
       "values (-1, 0, 'ZK', 1703.372, 1, 1e3, 8, 1, 0)",
       "左路堤边坡第1行“坡率1”的值1000不是线路可有的坡率(应在0～100之间), 该表不能读入!"},
      // A detour's track structure.
      {"update 左线轨道结构 set 分段终里程='ZK1e308'",
       "表左线轨道结构第1行\"分段终里程\"列的\"ZK1e308\"不是里程, 该表不能读入!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    RebuildScheme();
    ExpectStoppedWritingNothing(m_db, c.damage, Options(kStationsExisting, 0.0, 1), c.message);
  }
}

// A kill or a failure between 填挖表 and 横断面地面线表 left the first new and
// the second old, and the next design matched no ground line to its
// sections. Both are written in one transaction: a ground-line write that
// fails leaves 填挖表 as it was too.
TEST_F(FillCutCommand, AFailedGroundLineWriteLeavesTheFillCutTableAsItWas) {
  FlatTerrain();
  ExpectStoppedWritingNothing(m_db, FailingInsert("横断面地面线表"), Options(kStationsGenerated, 100.0, 1),
                              "地面线表生成不成功");
  ExpectFixtureFillCut();
}

// CALTWB said "填挖表计算完毕" after a detour's computation had failed. It
// names the detour that failed and does not say it finished.
TEST_F(FillCutCommand, AFailedDetourIsNamedAndTheCommandDoesNotSayItFinished) {
  Sqlite(m_db, FailingInsert("左线绕行段填挖表"));
  CrossSectionDesigner d;
  platform::TranscriptCapture transcript;
  EXPECT_EQ(d.CmdFillCutTables(Options(kStationsExisting, 0.0, 0)), 0);
  EXPECT_TRUE(transcript.contains("左线绕行段0的填挖表计算失败, 填挖表及地面线表都保持原有的记录!")) << transcript.text();
  EXPECT_FALSE(transcript.contains("填挖表计算完毕"));
}

// CALTWB said "横断面地面线表中有2行的桩号不在填挖表中, 已删除" before a detour
// failed and the command stored nothing: the rows were still there. It is
// said once the tables are stored, never when they are not. DK3+650 is taken
// out of 填挖表, so that its two ground-line rows (左, 右) belong to no station.
TEST_F(FillCutCommand, DeletedGroundRowsAreSaidOnlyOnceTheTablesAreStored) {
  struct Case {
    const char* name;
    std::string damage;
    int result;
    bool deletedSaid;
  };
  const Case cases[] = {
      {"a detour fails", FailingInsert("左线绕行段填挖表"), 0, false},
      {"every table stored", "", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RebuildScheme();
    Sqlite(m_db, "delete from 填挖表 where 加桩里程数=3650");
    if (!c.damage.empty()) Sqlite(m_db, c.damage);
    const std::vector<TableRows> before = Snapshot(m_db);
    CrossSectionDesigner d;
    platform::TranscriptCapture transcript;
    EXPECT_EQ(d.CmdFillCutTables(Options(kStationsExisting, 0.0, 1)), c.result);
    EXPECT_EQ(transcript.contains("横断面地面线表中有2行的桩号不在填挖表中, 已删除"), c.deletedSaid) << transcript.text();
    if (c.result == 0) {
      EXPECT_TRUE(transcript.contains("左线绕行段0的填挖表计算失败, 填挖表及地面线表都保持原有的记录!"))
          << transcript.text();
      ExpectUnchanged(before, m_db);
    } else {
      EXPECT_EQ(CountRows(m_db, "select ID from 横断面地面线表 where 加桩里程数=3650"), 0u);
    }
  }
}

// A 填挖表 above the section limit (100,000 rows) was refused only after every
// row had been converted, with a message box for each station that lies off
// the line ("…在线路上没有其位置…"): 23,125 boxes before the refusal in the
// audit. The row count is checked first: the refusal is the only box, and
// every table stays as it was. Here every row is "QQ0+100", a prefix the
// break table does not know.
TEST_F(FillCutCommand, AFillCutTableAboveTheSectionLimitIsRefusedBeforeAnyRowIsConverted) {
  Sqlite(m_db,
         "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100001) "
         "insert into 填挖表 (加桩里程冠号, 加桩里程数, 地面高程) select 'QQ', 100, 100 from n; "
         "delete from 填挖表 where 加桩里程冠号<>'QQ'");
  const std::vector<TableRows> before = Snapshot(m_db);
  CrossSectionDesigner d;
  platform::TranscriptCapture transcript;
  EXPECT_EQ(d.CmdFillCutTables(Options(kStationsExisting, 0.0, 0)), 0);
  EXPECT_TRUE(transcript.contains("填挖表有100001行, 超过横断面数的上限100000行, 不能读入!")) << transcript.text();
  EXPECT_FALSE(transcript.contains("在线路上没有其位置"));
  size_t boxes = 0;
  for (size_t at = transcript.text().find("by default]"); at != std::string::npos;
       at = transcript.text().find("by default]", at + 1))
    ++boxes;
  EXPECT_EQ(boxes, 1u);
  ExpectUnchanged(before, m_db);
}

// Whichever of the tables fails to be written, the baseline's or a detour's,
// every table of the run keeps the rows it had.
TEST_F(FillCutCommand, AWriteThatFailsLeavesEveryTableOfTheRunAsItWas) {
  struct Case {
    const char* table;    // whose write fails
    const char* message;  // what the command says
  };
  const Case cases[] = {
      {"填挖表", "写填挖表失败"},
      {"横断面地面线表", "地面线表生成不成功: 横断面地面线表"},
      {"左线绕行段填挖表", "左线绕行段0的填挖表计算失败"},
      {"左线绕行段横断面地面线表", "左线绕行段0的填挖表计算失败"},
      {"右线绕行段填挖表", "右线绕行段0的填挖表计算失败"},
      {"右线绕行段横断面地面线表", "右线绕行段0的填挖表计算失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    RebuildScheme();
    ExpectStoppedWritingNothing(m_db, FailingInsert(c.table), Options(kStationsGenerated, 100.0, 1), c.message);
  }
}

// Values CALTWB computes from sound tables and a terrain model whose
// elevations no line has (a plane at 20,000 m) are not written either: the
// generated stations' ground elevations, the ground lines' height differences
// against the stations' own elevations (about 100 m).
TEST_F(FillCutCommand, ComputedValuesNoLineHasAreNeverWritten) {
  struct Case {
    FillCutCommandOptions options;
    const char* message;
  };
  const Case cases[] = {
      {Options(kStationsGenerated, 100.0, 0),
       "计算得到的填挖表第1行“地面高程”的值20000不是线路可有的高程(应在-1000～9000之间), 填挖表未写入!"},
      {Options(kStationsExisting, 0.0, 1),
       "地面线表生成不成功: 横断面地面线表中DK0+100.000的地面线有不是线路可有的距离或高差!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    RebuildScheme();
    interp_test::WritePlaneTerrain(m_dir, -100.0, 4100.0, -200.0, 200.0, 20000.0, 0.0, 0.0);
    ExpectStoppedWritingNothing(m_db, "", c.options, c.message);
  }
}

// CALTWB stores its tables in one transaction. A detour for which nothing
// was entered yet (its source table holds no row of it, or is not in the
// scheme at all) is no failure: it is named and left as it is, and the
// baseline and the other detours are stored, the closing message naming the
// detour it did not compute. Existing stations: the right detour's rows
// deleted; 填挖表 gets DK0+100's design 100.50 (5 ‰ from 100 m), the left
// detour its ZK0+625 ground 100.625 to the centimetre, 100.63. Measured
// stations: 横断面岩层线表 gets DK0+600, the left detour keeps its ZK0+700,
// and the right detour has no rock-layer table.
TEST_F(FillCutCommand, ADetourWithoutStationsIsNamedAndTheRestIsStored) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    int source;
    const char* named;
    size_t baselineRows;
    size_t leftRows;
  };
  const Case cases[] = {
      {"existing stations", [this] { Sqlite(m_db, "delete from 右线绕行段填挖表"); }, kStationsExisting,
       "右线绕行段0在右线绕行段填挖表中没有桩号, 未计算其填挖表, 其填挖表和地面线表保持原有的记录", 5, 9},
      {"measured stations",
       [this] {
         std::vector<fixtures::CrossSectionRow> rows;
         for (const char* side : {"左", "右"}) {
           fixtures::CrossSectionRow r = fixtures::SideRow("DK", 600, side, {{0, 0}, {5, 0.5}});
           r.rockType = 2;
           rows.push_back(r);
         }
         std::string error;
         ASSERT_TRUE(fixtures::AppendRockLayerRows(m_db, "横断面岩层线表", false, rows, true, &error)) << error;
       },
       kStationsMeasured,
       "右线绕行段0在右线绕行段横断面岩层线表中没有桩号, 未计算其填挖表, 其填挖表和地面线表保持原有的记录", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RebuildScheme();
    c.setup();
    const std::vector<TableRows> before = Snapshot(m_db);
    CrossSectionDesigner d;
    platform::TranscriptCapture transcript;
    EXPECT_EQ(d.CmdFillCutTables(Options(c.source, 0.0, 0)), 1);
    EXPECT_TRUE(transcript.contains(c.named)) << transcript.text();
    EXPECT_TRUE(transcript.contains("填挖表计算完毕, 但右线绕行段0没有桩号, 其填挖表未计算!")) << transcript.text();
    EXPECT_FALSE(transcript.contains("[cadhost] 填挖表计算完毕 [")) << transcript.text();

    const std::vector<Row> baseline = ReadFillCut(m_db);
    ASSERT_EQ(baseline.size(), c.baselineRows);
    const std::vector<TableRows> after = Snapshot(m_db);
    EXPECT_EQ(CountRows(m_db, "select ID from 左线绕行段填挖表 where 绕行段编号=0"), c.leftRows);
    // The right detour's tables are as they were; the ground lines were not asked for.
    for (size_t t : {1u, 3u, 4u, 5u}) EXPECT_TRUE(after[t] == before[t]) << kWrittenTables[t];
  }
  // The values stored for the existing stations.
  RebuildScheme();
  Sqlite(m_db, "delete from 右线绕行段填挖表");
  CrossSectionDesigner d;
  ASSERT_EQ(d.CmdFillCutTables(Options(kStationsExisting, 0.0, 0)), 1);
  EXPECT_NEAR(ReadFillCut(m_db)[0].design, 100.50, 1e-9);
  std::string error;
  const auto left = fixtures::QueryRows(m_db, "select 地面高程 from 左线绕行段填挖表 where 加桩里程数=625", &error);
  ASSERT_EQ(left.size(), 1u) << error;
  EXPECT_NEAR(std::atof(left[0][0].c_str()), 100.63, 1e-9);
}

// A detour left out for want of stations does not let a real failure of
// another through: the left detour has no rows, the right one's write fails,
// and every table of the run keeps the rows it had, 填挖表 too.
TEST_F(FillCutCommand, ADetourWithoutStationsBesideAFailedOneStoresNothing) {
  Sqlite(m_db, "delete from 左线绕行段填挖表; " + FailingInsert("右线绕行段填挖表"));
  const std::vector<TableRows> before = Snapshot(m_db);
  CrossSectionDesigner d;
  platform::TranscriptCapture transcript;
  EXPECT_EQ(d.CmdFillCutTables(Options(kStationsExisting, 0.0, 0)), 0);
  EXPECT_TRUE(transcript.contains("左线绕行段0在左线绕行段填挖表中没有桩号")) << transcript.text();
  EXPECT_TRUE(transcript.contains("右线绕行段0的填挖表计算失败, 填挖表及地面线表都保持原有的记录!")) << transcript.text();
  EXPECT_FALSE(transcript.contains("填挖表计算完毕"));
  ExpectUnchanged(before, m_db);
  ExpectFixtureFillCut();
}
