// Numbers the design takes from the scheme tables: a column the reader needs
// and the table lacks, an empty field where a value is needed and a text that
// is no finite number refuse the table, with a message naming table, row and
// column; nothing of a refused table is kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include "TableNumbers.h"
#include "XLDataBase.h"
#include "corvane/data/xldb_support.h"
#include "fixtures/run_command.h"
#include "fixtures/side_curve_rows.h"
#include "win/transcript.h"

namespace {

using fixtures::Row;
using xldb_test::SchemeDbTest;

// The count of the row table a read of `table` fills.
int RowsOf(const XLDataBase& xl, const std::string& table) {
  if (table == "曲线表") return xl.curveCount;
  if (table == "坡度表") return xl.gradeCount;
  if (table == "填挖表") return xl.fillCutCount;
  if (table == "断链表") return xl.breakCount;
  if (table == "隧道") return xl.tunnelCount;
  if (table == "大中桥") return xl.bridgeCount;
  if (table == "左线曲线表" || table == "右线曲线表") return xl.sideCurveCount;
  return -1;
}

struct TableNumbersTest : SchemeDbTest {
  // Reads `table`, which must be refused with `message` and leave no rows.
  void ExpectRefused(const char* table, const char* message) {
    platform::TranscriptCapture shown;
    EXPECT_EQ(xl.ReadTable(path.c_str(), table), 0);
    EXPECT_TRUE(xl.readRefused);
    EXPECT_TRUE(shown.contains(message)) << shown.text();
    EXPECT_EQ(RowsOf(xl, table), 0);
  }
  XLDataBase xl;
};

TEST_F(TableNumbersTest, MissingColumnsEmptyFieldsAndTextsRefuseTheTable) {
  const char* kCurveWithoutN =
      "create table 曲线表(ID INTEGER IDENTITY,交点号 VARCHAR,坐标E DOUBLE PRECISION,曲线半径 DOUBLE PRECISION,"
      "前缓和曲线 DOUBLE PRECISION,后缓和曲线 DOUBLE PRECISION)";
  const char* kGradeWithoutElevation =
      "create table 坡度表(ID INTEGER IDENTITY,变坡点里程冠号 VARCHAR,变坡点里程数 DOUBLE PRECISION,"
      "坡度 DOUBLE PRECISION)";
  const char* kFillCutWithoutGround =
      "create table 填挖表(ID INTEGER IDENTITY,加桩里程冠号 VARCHAR,加桩里程数 DOUBLE PRECISION)";
  const char* kShortBridges = "create table 大中桥(ID INTEGER IDENTITY,桥梁名称 VARCHAR,中心里程冠号 VARCHAR)";
  struct Case {
    const char* name;
    const char* table;
    const char* create;  // the table made anew without a column, or nullptr
    std::vector<Row> rows;  // put as the navigator's grid would
    const char* insert;     // or stored as it stands by another program
    const char* message;
  };
  const Case cases[] = {
      // 交点号, 坐标N, 坐标E, 偏角, 曲线半径, ...
      {"a curve row without 坐标E", "曲线表", nullptr,
       {{"JD0", "100", "200", "0", "0"}, {"JD1", "300", nullptr, "0", "800"}}, nullptr,
       "表曲线表第2行\"坐标E\"列没有值, 该表不能读入!"},
      // 变坡点里程冠号, 变坡点里程数, 设计高程
      {"a word for a design elevation", "坡度表", nullptr, {},
       "insert into 坡度表(变坡点里程冠号,变坡点里程数,设计高程) values('DK',0,'abc')",
       "表坡度表第1行\"设计高程\"列的\"abc\"不是有限的数, 该表不能读入!"},
      {"a ground elevation beyond a double", "填挖表", nullptr, {},
       "insert into 填挖表(加桩里程冠号,加桩里程数,地面高程) values('DK',100,98.5),('DK',120,1e999)",
       "表填挖表第2行\"地面高程\"列的\"inf\"不是有限的数, 该表不能读入!"},
      // A text with a group separator is twelve and a half or 125 by locale: no number.
      {"a ground elevation with a decimal comma", "填挖表", nullptr, {},
       "insert into 填挖表(加桩里程冠号,加桩里程数,地面高程) values('DK',100,98.5),('DK',120,'12,5')",
       "表填挖表第2行\"地面高程\"列的\"12,5\"不是有限的数, 该表不能读入!"},
      {"a ground elevation in groups", "填挖表", nullptr, {},
       "insert into 填挖表(加桩里程冠号,加桩里程数,地面高程) values('DK',100,'1,2,3')",
       "表填挖表第1行\"地面高程\"列的\"1,2,3\"不是有限的数, 该表不能读入!"},
      // 等号左里程冠号, 等号左里程数, 等号右里程冠号, 等号右里程数, 断链长度
      {"an empty break length", "断链表", nullptr, {{"DK", "1000", "DK", "1010", nullptr}}, nullptr,
       "表断链表第1行\"断链长度\"列没有值, 该表不能读入!"},
      // 隧道名称, 起点里程冠号, 起点里程数 (by position)
      {"a start chainage with a unit", "隧道", nullptr, {},
       "insert into 隧道(隧道名称,起点里程冠号,起点里程数,终点里程冠号,终点里程数) values('山','DK','12m','DK',50)",
       "表隧道第1行\"起点里程数\"列的\"12m\"不是有限的数, 该表不能读入!"},
      // 交点属性, 二线交点号, 一线交点号 (by position)
      {"a side-line number that is nan", "左线曲线表", nullptr,
       {{"1", "2", "nan", "5", "100", "200", "1200", "80", "90", "0"}}, nullptr,
       "表左线曲线表第1行\"一线交点号\"列的\"nan\"不是有限的数, 该表不能读入!"},
      // A radius or a transition no line can have: the alignment would hold numbers that are not finite.
      {"a radius of 1e308", "曲线表", nullptr,
       {{"JD0", "100", "200", "0", "0"}, {"JD1", "300", "400", "0", "1e308", "60", "60"}}, nullptr,
       "表曲线表第2行\"曲线半径\"列的1e+308不在-1000000到1000000之间, 该表不能读入!"},
      {"a transition of a million metres", "曲线表", nullptr,
       {{"JD0", "100", "200", "0", "0"}, {"JD1", "300", "400", "0", "800", "1e6", "60"}}, nullptr,
       "表曲线表第2行\"前缓和曲线\"列的1e+06不在0到100000之间, 该表不能读入!"},
      {"a negative transition", "曲线表", nullptr,
       {{"JD0", "100", "200", "0", "0"}, {"JD1", "300", "400", "0", "800", "60", "-5"}}, nullptr,
       "表曲线表第2行\"后缓和曲线\"列的-5不在0到100000之间, 该表不能读入!"},
      {"a side-line radius of 1e308", "左线曲线表", nullptr,
       {{"1", "2", "3", "5", "100", "200", "1e308", "80", "90", "0"}}, nullptr,
       "表左线曲线表第1行\"曲线半径\"列的1e+308不在-1000000到1000000之间, 该表不能读入!"},
      // Tables made anew without a column the reader needs.
      {"curve table without 坐标N", "曲线表", kCurveWithoutN, {{"1", "200", "0", "0", "0"}}, nullptr,
       "表曲线表缺少列\"坐标N\", 该表不能读入!"},
      {"grade table without 设计高程", "坡度表", kGradeWithoutElevation, {{"DK", "0", "3"}}, nullptr,
       "表坡度表缺少列\"设计高程\", 该表不能读入!"},
      {"fill/cut table without 地面高程", "填挖表", kFillCutWithoutGround, {{"DK", "100"}}, nullptr,
       "表填挖表缺少列\"地面高程\", 该表不能读入!"},
      {"bridge table cut short", "大中桥", kShortBridges, {{"桥", "DK"}}, nullptr,
       "表大中桥缺少列\"100年水位高程\"(第11列), 该表不能读入!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.create) {
      Sql(std::string("drop table ") + c.table);
      Sql(c.create);
    }
    if (c.insert) {
      // Through SQLite's own shell: the ADO layer refuses a text for a number.
      std::string out;
      ASSERT_EQ(fixtures::RunCommand("sqlite3 '" + path + "' \"" + c.insert + "\"", &out), 0) << out;
    } else {
      Fill(c.table, c.rows);
    }
    ExpectRefused(c.table, c.message);
    // The same table whole again reads; a table without rows is no refusal.
    Sql(std::string("delete from ") + c.table);
    EXPECT_EQ(xl.ReadTable(path.c_str(), c.table), 0);
    EXPECT_FALSE(xl.readRefused);
  }
}


// A number that reads but is no value of a line (LineBounds.h) refuses its
// table too: each kind with the message that names table, row, column, the
// value and the kind's bounds.
TEST_F(TableNumbersTest, ValuesNoLineHasRefuseTheTable) {
  struct Case {
    const char* table;
    std::vector<Row> rows;  // by the navigator's column order
    const char* message;
  };
  const Case cases[] = {
      // 交点号, 坐标N, 坐标E, 偏角, 曲线半径, 前缓和曲线 (the start's: the start chainage), 后缓和曲线
      {"曲线表", {{"JD0", "100", "200", "0", "0", "0"}, {"JD1", "1e9", "400", "0", "800", "60", "60"}},
       "曲线表第2行“坐标N”的值1e+09不是线路可有的坐标(应在-1e+08～1e+08之间), 该表不能读入!"},
      {"曲线表", {{"JD0", "100", "200", "0", "0", "2e7"}},
       "曲线表第1行“前缓和曲线”的值2e+07不是线路可有的里程(应在-1e+07～1e+07之间), 该表不能读入!"},
      // 等号左里程冠号, 等号左里程数, 等号右里程冠号, 等号右里程数, 断链长度
      {"断链表", {{"DK", "0", "DK", "0", "0"}, {"DK", "1e300", "DK", "1e300", "0"}},
       "断链表第2行“等号左里程数”的值1e+300不是线路可有的里程(应在-1e+07～1e+07之间), 该表不能读入!"},
      {"断链表", {{"DK", "0", "DK", "0", "-3e7"}},
       "断链表第1行“断链长度”的值-3e+07不是线路可有的里程(应在-1e+07～1e+07之间), 该表不能读入!"},
      // 变坡点里程冠号, 变坡点里程数, 设计高程, 坡度, 坡长, 竖曲线半径, 竖曲线长度
      {"坡度表", {{"DK", "0", "100", nullptr, nullptr, "2", "0"}, {"DK", "900", "1e300", "0", "900", "0", "0"}},
       "坡度表第2行“设计高程”的值1e+300不是线路可有的高程(应在-1000～9000之间), 该表不能读入!"},
      {"坡度表", {{"DK", "0", "100", nullptr, nullptr, "2", "0"}, {"DK", "900", "104", "0", "900", "1e300", "0"}},
       "坡度表第2行“竖曲线半径”的值1e+300不是线路可有的竖曲线半径(应在-1e+06～1e+06之间), 该表不能读入!"},
      {"坡度表", {{"DK", "-2e7", "100", nullptr, nullptr, "2", "0"}},
       "坡度表第1行“变坡点里程数”的值-2e+07不是线路可有的里程(应在-1e+07～1e+07之间), 该表不能读入!"},
      {"坡度表", {{"DK", "0", "100", nullptr, nullptr, "2", "0"}, {"DK", "900", "104", "0", "900", "8000", "-30"}},
       "坡度表第2行“竖曲线长度”的值-30不是线路可有的长度(应在0～1e+06之间), 该表不能读入!"},
      // 加桩里程冠号, 加桩里程数, 地面高程
      {"填挖表", {{"DK", "100", "98.5"}, {"DK", "120", "1e308"}},
       "填挖表第2行“地面高程”的值1e+308不是线路可有的高程(应在-1000～9000之间), 该表不能读入!"},
      {"填挖表", {{"DK", "1e308", "98.5"}},
       "填挖表第1行“加桩里程数”的值1e+308不是线路可有的里程(应在-1e+07～1e+07之间), 该表不能读入!"},
      // 隧道名称, 起点里程冠号, 起点里程数, 终点里程冠号, 终点里程数
      {"隧道", {{"山", "DK", "100", "DK", "1e300"}},
       "隧道第1行“终点里程数”的值1e+300不是线路可有的里程(应在-1e+07～1e+07之间), 该表不能读入!"},
      // 桥梁名称, 中心里程冠号, 中心里程数, 起点里程冠号, 起点里程数, 终点里程冠号, 终点里程数, 孔跨式样, 线数, 桥全长
      {"大中桥", {{"桥", "DK", "150", "DK", "100", "DK", "200", "2-32m", "1", "-100"}},
       "大中桥第1行“桥全长”的值-100不是线路可有的长度(应在0～1e+06之间), 该表不能读入!"},
      {"大中桥", {{"桥", "DK", "150", "DK", "-1e8", "DK", "200", "2-32m", "1", "100"}},
       "大中桥第1行“起点里程数”的值-1e+08不是线路可有的里程(应在-1e+07～1e+07之间), 该表不能读入!"},
      // 交点属性, 二线交点号, 一线交点号, 线间距, 坐标N, 坐标E, 曲线半径, 前缓和曲线, 后缓和曲线
      {"左线曲线表", {{"0", "0", "0", "2e4", "100", "200", "0", "0", "0"}},
       "左线曲线表第1行“线间距”的值20000不是线路可有的距离(应在-10000～10000之间), 该表不能读入!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Sql(std::string("delete from ") + c.table);
    Fill(c.table, c.rows);
    ExpectRefused(c.table, c.message);
  }
}

// A curve whose transitions are longer together than the curve refuses the
// table, by the rule the plan holds it to as well: a quarter turn at
// (1000, 0) with R = 100 and 200 m transitions each gives a curve of
// 200 + 50π = 357.080 m, shorter than its 400 m of transitions (前后缓和曲线重叠).
TEST_F(TableNumbersTest, ACurveWhoseTransitionsOverlapRefusesTheTable) {
  // 交点号, 坐标N, 坐标E, 偏角, 曲线半径, 前缓和曲线, 后缓和曲线
  Fill("曲线表", {{"JD0", "0", "0", "0", "0", "25000"},
                  {"JD1", "1000", "0", "0", "100", "200", "200"},
                  {"JD2", "1000", "1000", "0", "0", "0", "0"}});
  ExpectRefused("曲线表", "曲线表第2行“前缓和曲线”与“后缓和曲线”之和400大于曲线长357.080, 前后缓和曲线重叠, 该表不能读入!");
  Sql("delete from 曲线表");
  Fill("曲线表", {{"JD0", "0", "0", "0", "0", "25000"},
                  {"JD1", "1000", "0", "0", "100", "150", "150"},
                  {"JD2", "1000", "1000", "0", "0", "0", "0"}});
  EXPECT_EQ(xl.ReadTable(path.c_str(), "曲线表"), 1);
  EXPECT_EQ(xl.curveCount, 3);
}

// 左线曲线表 and 右线曲线表 were not held to the rule: a detour curve of
// 400 + 400 m transitions on a curve of 540 m was designed ("前后缓和曲线
// 重叠" on the command line), and 90,000 m ones drew without end. The side
// line turns a quarter at (2000, 0) (R = 100), within its detour run and
// behind a point without radius: 200 + 50π = 357.080 m against 400 m.
TEST_F(TableNumbersTest, ADetourCurveWhoseTransitionsOverlapRefusesItsSideTable) {
  for (const char* table : {"左线曲线表", "右线曲线表"}) {
    SCOPED_TRACE(table);
    Sql(std::string("delete from ") + table);
    Fill(table, fixtures::SideCurveRowsWithDetour("200"));
    ExpectRefused(table, (std::string(table) + "第3行“前缓和曲线”与“后缓和曲线”之和400大于曲线长357.080, "
                                               "前后缓和曲线重叠, 该表不能读入!")
                             .c_str());
    Sql(std::string("delete from ") + table);
    Fill(table, fixtures::SideCurveRowsWithDetour("150"));
    EXPECT_EQ(xl.ReadTable(path.c_str(), table), 1);
    EXPECT_EQ(xl.sideCurveCount, 5);
  }
}

// What a line does have reads: a start beyond 100 km (the start's
// 前缓和曲线 is its chainage, no transition), a vertical curve given by its
// tangent length (a negative 竖曲线半径), the settings row's decimals.
TEST_F(TableNumbersTest, TheValuesOfARealLineRead) {
  Fill("曲线表", {{"JD0", "3385420", "506180", "0", "0", "150000"}, {"JD1", "3386673", "507802", "0", "0", "0"}});
  EXPECT_EQ(xl.ReadTable(path.c_str(), "曲线表"), 1);
  ASSERT_EQ(xl.curveCount, 2);
  EXPECT_EQ(xl.curves[0].L1, 150000.0);
  Fill("坡度表", {{"DK", "150000", "120.5", nullptr, nullptr, "2", "0"},
                  {"DK", "151000", "125", "4.5", "1000", "-250", "500"},
                  {"DK", "152000", "121", "-4", "1000", "0", "0"}});
  EXPECT_EQ(xl.ReadTable(path.c_str(), "坡度表"), 1);
  ASSERT_EQ(xl.gradeCount, 3);
  EXPECT_EQ(xl.grades[1].verticalRadius, -250.0);
}


// A double field reads as its 8-decimal text read back. Halves (odd multiples
// of 1/512 are exact halves of the eighth decimal) go to the even digit.
TEST(RoundedToEightDecimals, TheValueItsTextReadsAs) {
  const struct {
    double value;
    bool worked;
    double expected;
  } cases[] = {
      {0.0, true, 0.0},
      {25000.0, true, 25000.0},
      {1.5, true, 1.5},
      {123.456789012345, true, 123.45678901},
      {123.456789016, true, 123.45678902},
      {-7.999999996, true, -8.0},
      {0.001953125, true, 0.00195312},   // 1/512: 195312.5 units, to even
      {0.005859375, true, 0.00585938},   // 3/512: 585937.5 units, to even
      {-0.001953125, true, -0.00195312},
      {1e-9, true, 0.0},
      // The double nearest is 89999999.9999999851...: its text .99999999 reads back as itself.
      {89999999.99999999, true, 89999999.99999999},
      {9e7, false, 0.0},
      {-1e12, false, 0.0},
      {std::numeric_limits<double>::infinity(), false, 0.0},
      {std::numeric_limits<double>::quiet_NaN(), false, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.value);
    double rounded = 0.0;
    ASSERT_EQ(RoundedToEightDecimals(c.value, rounded), c.worked);
    if (c.worked) {
      EXPECT_EQ(rounded, c.expected);
    }
  }
  // A negative value that rounds to nothing keeps its sign, as "-0.00000000" reads.
  double rounded = 1.0;
  ASSERT_TRUE(RoundedToEightDecimals(-4e-9, rounded));
  EXPECT_EQ(rounded, 0.0);
  EXPECT_TRUE(std::signbit(rounded));
}

// Against the C library's text and its reading, over values of every size
// the tables hold.
TEST(RoundedToEightDecimals, AgreesWithTheCLibrarysText) {
  uint64_t state = 12345;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  for (int i = 0; i < 200000; ++i) {
    const double scale = std::pow(10.0, -10.0 + 17.9 * next());
    const double value = (next() < 0.5 ? -1 : 1) * scale * next();
    char text[64];
    std::snprintf(text, sizeof text, "%.8f", value);
    const double expected = std::strtod(text, nullptr);
    double rounded = 0.0;
    ASSERT_TRUE(RoundedToEightDecimals(value, rounded)) << value;
    ASSERT_EQ(std::memcmp(&rounded, &expected, sizeof rounded), 0)
        << std::setprecision(17) << value << " " << text << " " << rounded;
  }
}

}  // namespace
