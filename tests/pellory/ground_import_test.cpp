// The text import of ground lines: the token layout, the ends of a side,
// overwriting on a second import, the order of stations and layers, the
// pairs, and files outside the layout, which change nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "PointForms.h"
#include "RecordPairs.h"
#include "fixtures/run_command.h"
#include "fixtures/project_fixture.h"
#include "input_support.h"

namespace {

using inputtest::InPairs;
using inputtest::SideOf;
using Points = std::vector<std::pair<double, double>>;

const char* const kExample =
    "基线\n"
    "DK12+345.00 101.25 1\n"
    "1 2.5 0.3 6.0 -0.4 999 3.0 0.2 999\n"
    "999\n";

class Import : public inputtest::InputTest {
 protected:
  // Writes `text` as a text file (GBK with CRLF, as the Windows programs do)
  // and imports it.
  void ImportText(const std::string& text, const char* name = "ground.txt") {
    const std::string path = m_dir + "/" + name;
    fixtures::writeTextFile(path, text);
    platform::queueAnswer("file", path);
    input.OnImportText();
  }
  // Writes `bytes` as they are (a NUL byte too) and imports the file.
  void ImportBytes(const std::string& bytes, const char* name = "bytes.txt") {
    const std::string path = m_dir + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    platform::queueAnswer("file", path);
    input.OnImportText();
  }
  bool Said(const char* what) const { return transcript.text().find(what) != std::string::npos; }
  bool Said(const std::string& what) const { return Said(what.c_str()); }
  // Two stations of the base line typed and stored: four rows in each table.
  void StoreTwoStations() {
    Save("DK25+000", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
    Save("DK25+020", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
    ASSERT_TRUE(input.OnWriteDatabase());
  }
  std::vector<std::vector<std::string>> StoredRows(const char* table) {
    return Query(std::string("select * from ") + table + " order by ID");
  }
};

TEST_F(Import, TheExampleFileGivesOneStationWithItsTwoSides) {
  ImportText(kExample);
  EXPECT_TRUE(Said("成功导入文件"));
  ASSERT_EQ(input.db.rockLayers.GetSize(), 2);
  EXPECT_TRUE(InPairs(input.db.rockLayers));
  const earthline& left = input.db.rockLayers[0];
  EXPECT_STREQ(left.prefix.GetString(), "DK");
  EXPECT_DOUBLE_EQ(left.chainage, 12345.0);
  EXPECT_DOUBLE_EQ(left.elevation, 101.25);
  EXPECT_EQ(left.layer, 0);
  EXPECT_EQ(left.rockType, 1);
  EXPECT_TRUE(left.detourNumber.IsEmpty());
  EXPECT_EQ(SideOf(left, true), (Points{{2.5, 0.3}, {6.0, -0.4}}));
  EXPECT_EQ(SideOf(input.db.rockLayers[1], false), (Points{{3.0, 0.2}}));
  ASSERT_EQ(input.stationList.GetSize(), 1);
  EXPECT_STREQ(input.stationList[0].GetString(), "DK12+345.00");
  // The line name goes to the top of the list and is chosen.
  ASSERT_EQ(input.lineNames.GetSize(), 2);
  EXPECT_STREQ(input.lineNames[0].GetString(), "基线");
  EXPECT_EQ(input.lineNameSelection, 0);
  EXPECT_EQ(input.importedLines, 1);
}

TEST_F(Import, ADistanceWithinOneCentimetreOf999EndsTheSide) {
  struct Case {
    const char* side;
    Points left, right;
  };
  const Case cases[] = {
      {"1 2 0.5 998.995 3 0.1 999", {{2, 0.5}}, {{3, 0.1}}},
      {"1 2 0.5 999.01 3 0.1 999", {{2, 0.5}}, {{3, 0.1}}},
      {"1 2 0.5 998.98 0.7 999 3 0.1 999", {{2, 0.5}, {998.98, 0.7}}, {{3, 0.1}}},
      {"1 999 3 0.1 999", {}, {{3, 0.1}}},  // an empty left side keeps its record in the pair
      {"1 2 0.5 999 999", {{2, 0.5}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    input.importedLines = 0;  // every file a new line
    ImportText(std::string("基线\nK0+010 100 1\n") + c.side + "\n999\n");
    ASSERT_EQ(input.db.rockLayers.GetSize(), 2);
    EXPECT_EQ(SideOf(input.db.rockLayers[0], true), c.left);
    EXPECT_EQ(SideOf(input.db.rockLayers[1], false), c.right);
    EXPECT_TRUE(InPairs(input.db.rockLayers));
    EXPECT_EQ(input.stationList.GetSize(), 1);
  }
}

TEST_F(Import, ASecondImportOfTheLineOverwritesItsStations) {
  ImportText(kExample);
  ImportText(kExample);
  EXPECT_EQ(input.db.rockLayers.GetSize(), 2);
  EXPECT_EQ(input.lineNames.GetSize(), 2);  // the name is known now
  EXPECT_EQ(input.importedLines, 1);
  // New points for the station (0.005 m off: the same station) and a new station before it.
  ImportText("基线\nDK12+345.005 101.25 1\n1 4 1 999 5 2 999\nDK12+300 100 1\n2 1 1 999 1 1 999\n999\n");
  ASSERT_EQ(input.db.rockLayers.GetSize(), 4);
  EXPECT_DOUBLE_EQ(input.db.rockLayers[0].chainage, 12300.0);
  EXPECT_EQ(SideOf(input.db.rockLayers[2], true), (Points{{4, 1}}));
  EXPECT_EQ(SideOf(input.db.rockLayers[3], false), (Points{{5, 2}}));
  EXPECT_EQ(input.stationList.GetSize(), 2);
  // Another line's file (of the line kind chosen) empties the list first.
  input.lineKind = GroundLineInput::kLeftDetour;
  ImportText("左线第12绕行段\nDK1+000 90 1\n2 1 1 999 1 1 999\n999\n");
  ASSERT_EQ(input.db.rockLayers.GetSize(), 2);
  EXPECT_STREQ(input.db.rockLayers[0].detourNumber.GetString(), "12");
  EXPECT_STREQ(input.lineNames[0].GetString(), "左线第12绕行段");
  EXPECT_EQ(input.importedLines, 2);
}

TEST_F(Import, StationsComeInChainageOrderAndLayersAscending) {
  ImportText(
      "基线\n"
      "K0+200 100 1\n2 1 1 999 1 1 999\n"
      "K0+100 100 3\n2 1 1 999 1 1 999\n3 2 2 999 2 2 999\n4 3 3 999 3 3 999\n"
      "999\n");
  ASSERT_EQ(input.db.rockLayers.GetSize(), 8);
  EXPECT_TRUE(InPairs(input.db.rockLayers));
  const double chainages[] = {100, 100, 100, 200};
  const int layers[] = {0, 1, 2, 0};
  const int rocks[] = {2, 3, 4, 2};
  for (int p = 0; p < 4; ++p) {
    EXPECT_DOUBLE_EQ(input.db.rockLayers[2 * p].chainage, chainages[p]) << p;
    EXPECT_EQ(input.db.rockLayers[2 * p].layer, layers[p]) << p;
    EXPECT_EQ(input.db.rockLayers[2 * p + 1].rockType, rocks[p]) << p;
  }
  ASSERT_EQ(input.stationList.GetSize(), 2);
  EXPECT_STREQ(input.stationList[0].GetString(), "K0+100.00");
}

// A long chain break repeats chainages under the next prefix: DK40+260 and
// D1K40+260 are two stations, in the list, in the station list and in the
// rows written (the sample project has three of them).
TEST_F(Import, TheTwoStationsOfALongChainStayApart) {
  ImportText(
      "基线\n"
      "DK40+260 100 1\n2 5 1 999 999\n"
      "D1K40+260 120 1\n2 6 2 999 7 3 999\n"
      "999\n");
  ASSERT_EQ(input.db.rockLayers.GetSize(), 4);
  EXPECT_TRUE(InPairs(input.db.rockLayers));
  ASSERT_EQ(input.stationList.GetSize(), 2);
  EXPECT_STREQ(input.stationList[0].GetString(), "DK40+260.00");
  EXPECT_STREQ(input.stationList[1].GetString(), "D1K40+260.00");
  input.OnWriteDatabase();
  const auto rows = Query("select 中桩里程冠号, 左或右, 地面点数, 点2距中桩距离 from 横断面岩层线表 order by ID");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"DK", "右", "1", "NULL"}));  // its empty side: the centre point
  EXPECT_EQ(rows[3], (std::vector<std::string>{"D1K", "右", "2", "7"}));
  // The query of each shows its own points.
  input.stationSelection = 1;
  input.OnQuery();
  EXPECT_STREQ(input.elevationText.GetString(), "120.00");
  EXPECT_EQ(input.rightCount, 1);
}

TEST_F(Import, AFileOutsideTheLayoutChangesNothing) {
  std::string longToken(300, '1');
  struct Case {
    const char* what;
    std::string text;
  };
  std::string tooMany = "基线\nK0+010 100 1\n1";
  for (int k = 1; k <= 101; ++k) tooMany += " " + std::to_string(k) + " 0.5";
  tooMany += " 999 999\n999\n";
  const Case cases[] = {
      {"more than 100 pairs", tooMany},
      {"truncated in a side", "基线\nK0+010 100 1\n1 2 0.5 3"},
      {"truncated before the end", "基线\nK0+010 100 1\n1 2 0.5 999 3 0.1 999\n"},
      {"not a number", "基线\nK0+010 100 1\n1 2 abc 999 999\n999\n"},
      {"not an integer layer count", "基线\nK0+010 100 1.5\n1 999 999\n999\n"},
      {"a negative layer count", "基线\nK0+010 100 -1\n999\n"},
      {"a token too long", "基线\nK0+010 100 1\n1 " + longToken + " 0.5 999 999\n999\n"},
      {"not a detour label", "方案线\nK0+010 100 1\n1 999 999\n999\n"},
      {"an empty file", ""},
      // A line name and the end mark alone: importing nothing would leave
      // the line without stations, and its next write would empty its tables.
      {"no station", "基线\r\n999\r\n"},
      {"an infinite chainage", "基线\nDKinf 100 1\n1 999 999\n999\n"},
      {"a chainage beyond the doubles", "基线\nDK1e400 100 1\n1 999 999\n999\n"},
      {"a chainage that is no number", "基线\nDKnan 100 1\n1 999 999\n999\n"},
      {"a station that is no chainage", "基线\nabc 100 1\n1 999 999\n999\n"},
      {"a chainage with letters after it", "基线\nDK1+000abc 100 1\n1 999 999\n999\n"},
      {"a prefix without a number", "基线\nDK 100 1\n1 999 999\n999\n"},
      {"an infinite elevation", "基线\nK0+010 1e999 1\n1 999 999\n999\n"},
      {"rock type 0", "基线\nK0+010 100 1\n0 2 0.5 999 999\n999\n"},
      {"rock type 99", "基线\nK0+010 100 1\n99 2 0.5 999 999\n999\n"},
      {"rock type -7", "基线\nK0+010 100 1\n-7 2 0.5 999 999\n999\n"},
      {"more layers than a station holds", "基线\nK0+010 100 21\n999\n"},
  };
  ImportText(kExample);
  ASSERT_EQ(input.db.rockLayers.GetSize(), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    transcript.clear();
    ImportText(c.text, "bad.txt");
    EXPECT_TRUE(Said("不符合地面线文件的格式")) << transcript.text();
    EXPECT_TRUE(Said("bad.txt"));
    EXPECT_FALSE(Said("成功导入文件"));
    EXPECT_EQ(input.db.rockLayers.GetSize(), 2);
    EXPECT_EQ(SideOf(input.db.rockLayers[0], true), (Points{{2.5, 0.3}, {6.0, -0.4}}));
    EXPECT_EQ(input.lineNames.GetSize(), 2);
    EXPECT_EQ(input.importedLines, 1);
    EXPECT_EQ(input.stationList.GetSize(), 1);
  }
}

// A file of a line name and 999 alone imported as success and emptied the
// record list, so that the next write emptied both tables of the line.
TEST_F(Import, AFileWithoutStationsLeavesTheTablesAsTheyWere) {
  input.rockTypeSelection = 0;
  Save("DK1+000", "100", {{"2", "0.5"}}, {{"3", "0.2"}});
  input.OnWriteDatabase();
  ImportText("基线\r\n999\r\n");
  EXPECT_TRUE(Said("文件中没有桩号")) << transcript.text();
  EXPECT_FALSE(Said("成功导入文件"));
  input.OnWriteDatabase();
  EXPECT_EQ(Query("select count(*) from 用户横断面岩层线表"), (std::vector<std::vector<std::string>>{{"2"}}));
  EXPECT_EQ(Query("select count(*) from 横断面岩层线表"), (std::vector<std::vector<std::string>>{{"2"}}));
}

// A side of 100 points whose first lies off the centre was imported; its
// row needs the centre point in front, 101 points, and 存入数据库 then took
// the station's rows out of both tables and wrote neither. The import
// refuses such a side naming the station, as it refuses 101 pairs, and
// changes nothing; 100 points from the centre and 99 off it are imported.
TEST_F(Import, AHundredPointsOffTheCentreAreRefusedNamingTheStation) {
  auto side = [](int count, int first) {
    std::string text;
    for (int k = 0; k < count; ++k) text += " " + std::to_string(first + k) + " 0.25";
    return text + " 999";
  };
  struct Case {
    const char* what;
    std::string left, right;
    const char* message;  // empty: imported
  };
  const Case cases[] = {
      {"100 off the centre on the left", side(100, 1), side(1, 3),
       "桩号DK25+000的左侧有100个点而第1点不在中桩上, 加上中桩点超过100个点"},
      {"100 off the centre on the right", side(1, 2), side(100, 1),
       "桩号DK25+000的右侧有100个点而第1点不在中桩上, 加上中桩点超过100个点"},
      {"100 from the centre", side(100, 0), side(1, 3), ""},
      {"99 off the centre", side(99, 1), side(1, 3), ""},
  };
  ImportText(kExample);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    transcript.clear();
    ImportText("基线\nDK25+000 100 1\n1" + c.left + c.right + "\n999\n", "hundred.txt");
    if (*c.message != '\0') {
      EXPECT_TRUE(Said(c.message)) << transcript.text();
      EXPECT_FALSE(Said("成功导入文件"));
      EXPECT_EQ(input.db.rockLayers.GetSize(), 2);
      EXPECT_EQ(input.stationList.GetSize(), 1);
      continue;
    }
    EXPECT_TRUE(Said("成功导入文件")) << transcript.text();
    ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
    EXPECT_EQ(Query("select 左或右, 地面点数 from 用户横断面岩层线表 where 中桩里程数 = 25000 order by ID"),
              (std::vector<std::vector<std::string>>{{"左", "100"}, {"右", "2"}}));
  }
}

// The reason of a refusal names what is wrong and where.
TEST_F(Import, ARefusedFileSaysWhy) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"基线\n999\n", "文件中没有桩号"},
      {"基线\nDKinf 100 1\n1 999 999\n999\n", "第2个词\"DKinf\"不是桩号"},
      {"基线\nabc 100 1\n1 999 999\n999\n", "第2个词\"abc\"不是桩号"},
      {"基线\nK0+010 100 2\n2 999 999\n99 999 999\n999\n", "桩号K0+010第1层的岩层性质99不是已知的岩性(1到6)"},
      {"基线\nK0+010 100 21\n999\n", "桩号K0+010的层数21不在1到20之间"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    transcript.clear();
    ImportText(c.text);
    EXPECT_TRUE(Said(c.reason)) << transcript.text();
    EXPECT_EQ(input.db.rockLayers.GetSize(), 0);
    EXPECT_EQ(input.lineNames.GetSize(), 1);
  }
  // Twenty layers, rock types 1 and 6, and a chainage before the start are taken.
  std::string twenty = "基线\nK-0+050.000 100 20\n";
  for (int l = 0; l < 20; ++l) twenty += (l % 2 == 0 ? "1" : "6") + std::string(" 2 0.5 999 3 0.1 999\n");
  ImportText(twenty + "999\n");
  EXPECT_TRUE(Said("成功导入文件")) << transcript.text();
  ASSERT_EQ(input.db.rockLayers.GetSize(), 40);
  EXPECT_DOUBLE_EQ(input.db.rockLayers[0].chainage, -50.0);
  EXPECT_EQ(input.db.rockLayers[38].layer, 19);
  EXPECT_EQ(input.db.rockLayers[38].rockType, 6);
}

// A value that reads as a number but is none a line has was imported, and
// the store wrote it: 地面高程 1e300, a point 20 km off the centre. The file
// is refused with the place and the bounds, and the palette's records (and
// the tables they were stored in) stay as they were.
TEST_F(Import, AValueNoLineHasIsRefusedAndChangesNothing) {
  struct Case {
    const char* what;
    int elevationType;
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"the centre elevation 1e300", kHeightDifference, "基线\nDK25+000 1e300 1\n1 20000 5 999 3 0.2 999\n999\n",
       "桩号DK25+000的“中桩高程”的值1e+300不是线路可有的高程(应在-1000～9000之间)"},
      {"a centre elevation above the highest", kHeightDifference, "基线\nDK25+000 9000.5 1\n1 2 0.5 999 999\n999\n",
       "桩号DK25+000的“中桩高程”的值9000.5不是线路可有的高程(应在-1000～9000之间)"},
      {"a centre elevation below the lowest", kHeightDifference, "基线\nDK25+000 -1001 1\n1 2 0.5 999 999\n999\n",
       "桩号DK25+000的“中桩高程”的值-1001不是线路可有的高程(应在-1000～9000之间)"},
      {"a chainage of 20,000 km", kHeightDifference, "基线\nDK20000+000 100 1\n1 2 0.5 999 999\n999\n",
       "桩号DK20000+000的“中桩里程”的值2e+07不是线路可有的里程(应在-1e+07～1e+07之间)"},
      {"a point 20 km to the left", kHeightDifference, "基线\nDK25+000 100 1\n1 20000 5 999 3 0.2 999\n999\n",
       "桩号DK25+000第0层左侧第1点“距中桩距离”的值20000不是线路可有的距离(应在-10000～10000之间)"},
      {"a point 20 km to the other side", kHeightDifference,
       "基线\nDK25+000 100 1\n1 2 0.5 999 3 0.2 -20000 1 999\n999\n",
       "桩号DK25+000第0层右侧第2点“距中桩距离”的值-20000不是线路可有的距离(应在-10000～10000之间)"},
      {"a rock layer's height difference", kHeightDifference,
       "基线\nDK25+000 100 2\n1 2 0.5 999 3 0.2 999\n2 2 0.5 999 3 0.2 4 -10000.5 999\n999\n",
       "桩号DK25+000第1层右侧第2点“与中桩高程差”的值-10000.5不是线路可有的高差(应在-10000～10000之间)"},
      {"an elevation under 高程", kElevation, "基线\nDK25+000 100 1\n1 2 9500 999 3 100.2 999\n999\n",
       "桩号DK25+000第0层左侧第1点“高程”的值9500不是线路可有的高程(应在-1000～9000之间)"},
  };
  StoreTwoStations();
  const auto user = StoredRows("用户横断面岩层线表"), design = StoredRows("横断面岩层线表");
  ASSERT_EQ(input.db.rockLayers.GetSize(), 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    transcript.clear();
    input.SetElevationType(c.elevationType);
    ImportText(c.text, "bad.txt");
    EXPECT_TRUE(Said("文件" + m_dir + "/bad.txt的数值不能导入: " + c.reason + "。未导入。")) << transcript.text();
    EXPECT_FALSE(Said("成功导入文件"));
    EXPECT_EQ(input.db.rockLayers.GetSize(), 4);
    EXPECT_EQ(SideOf(input.db.rockLayers[0], true), (Points{{2, 0.5}}));
    EXPECT_EQ(input.lineNames.GetSize(), 1);
    EXPECT_EQ(input.importedLines, 0);
    EXPECT_EQ(input.stationList.GetSize(), 2);
    EXPECT_EQ(StoredRows("用户横断面岩层线表"), user);
    EXPECT_EQ(StoredRows("横断面岩层线表"), design);
  }
}

// The values at the bounds of a line's are a line's: such a file imports.
TEST_F(Import, ValuesAtTheBoundsOfALineImport) {
  struct Case {
    const char* what;
    int elevationType;
    const char* text;
  };
  const Case cases[] = {
      {"chainage 10,000 km, elevation 9000, points 10 km out, heights ±10 km", kHeightDifference,
       "基线\nDK10000+000 9000 1\n1 10000 10000 999 -10000 -10000 999\n999\n"},
      {"chainage −10,000 km, elevation −1000", kHeightDifference, "基线\nK-10000+000 -1000 1\n1 2 0.5 999 999\n999\n"},
      // Under 高差 a value of 9500 is a height difference, which a line may have.
      {"a height difference of 9500", kHeightDifference, "基线\nDK25+000 100 1\n1 2 9500 999 999\n999\n"},
      {"elevations 9000 and −1000 under 高程", kElevation, "基线\nDK25+000 100 1\n1 2 9000 999 3 -1000 999\n999\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    transcript.clear();
    input.importedLines = 0;  // every file a new line
    input.SetElevationType(c.elevationType);
    ImportText(c.text);
    EXPECT_TRUE(Said("成功导入文件")) << transcript.text();
    EXPECT_EQ(input.db.rockLayers.GetSize(), 2);
  }
}

// The file of the report, imported and stored by the palette's program as
// 导入文件 and 存入数据库 do it, over a line stored before: refused, and
// both tables keep their rows.
TEST_F(Import, TheProgramsImportOfAValueNoLineHasWritesNothing) {
  StoreTwoStations();
  const auto user = StoredRows("用户横断面岩层线表"), design = StoredRows("横断面岩层线表");
  const std::string file = m_dir + "/far.txt";
  fixtures::writeTextFile(file, "基线\nDK25+000 1e300 1\n1 20000 5 999 3 0.2 999\n999\n");
  std::string shown;
  EXPECT_EQ(fixtures::RunCommand(std::string(PELLORY_TABLES_PROGRAM) + " import '" + m_db + "' '" + file + "'",
                                 &shown),
            1);
  EXPECT_NE(shown.find("的数值不能导入: 桩号DK25+000的“中桩高程”的值1e+300不是线路可有的高程"), std::string::npos)
      << shown;
  EXPECT_EQ(StoredRows("用户横断面岩层线表"), user);
  EXPECT_EQ(StoredRows("横断面岩层线表"), design);
}

// A file's records replace the rows of its line as they are at the import:
// when their states cannot be taken (here the design table is one of another
// layout, as one another program holds locked cannot be read either), the
// import says that its records cannot be stored, and the store is refused
// for that cause.
TEST_F(Import, RecordsWhoseLineCouldNotBeReadAreNotStored) {
  std::string error;
  ASSERT_TRUE(fixtures::ExecuteSql(m_db, "create table 横断面岩层线表 (名称 VARCHAR)", &error)) << error;
  ImportText(kExample);
  EXPECT_TRUE(Said("成功导入文件")) << transcript.text();
  EXPECT_TRUE(Said("表“用户横断面岩层线表”和“横断面岩层线表”中本线路的记录不能完整读取(数据库可能正被其他程序使用), "
                   "导入的记录不能保存!"))
      << transcript.text();
  ASSERT_EQ(input.db.rockLayers.GetSize(), 2);
  transcript.clear();
  platform::queueAnswer("msg", "IDNO");
  EXPECT_FALSE(input.OnWriteDatabase());
  EXPECT_TRUE(Said("本面板没有载入它们的全部记录, 本次没有写入任何数据。")) << transcript.text();
  EXPECT_EQ(input.db.rockLayers.GetSize(), 2);
  EXPECT_EQ(Query("select count(*) from 横断面岩层线表"), (std::vector<std::vector<std::string>>{{"0"}}));
}

TEST_F(Import, ACancelledChoiceOrAMissingFileImportsNothing) {
  platform::queueAnswer("file", "cancel");
  input.OnImportText();
  EXPECT_TRUE(Said("文件读取失败!"));
  platform::queueAnswer("file", m_dir + "/missing.txt");
  input.OnImportText();
  EXPECT_TRUE(Said("cannot open text"));
  EXPECT_EQ(input.lineNames.GetSize(), 1);
}

// A file as the cross-section module's CALHDMDMX writes it (GBK, CRLF, three
// decimals, the centre point first) imports and writes the design table
// with the centre point as given.
TEST_F(Import, AGroundLineFileOfTheCrossSectionModuleIsWrittenBack) {
  ImportText(
      "基线\n"
      "DK12+345.678 101.250 1\n"
      "2\n"
      " 0.000 0.000 2.500 0.300 6.000 -0.400 999\n"
      " 0.000 0.000 3.000 0.200 999\n"
      "999\n",
      "方案1.dmx");
  ASSERT_EQ(input.db.rockLayers.GetSize(), 2);
  EXPECT_DOUBLE_EQ(input.db.rockLayers[0].chainage, 12345.678);
  EXPECT_EQ(input.db.rockLayers[0].rockType, 2);
  EXPECT_STREQ(input.stationList[0].GetString(), "DK12+345.68");
  input.OnWriteDatabase();
  const auto rows = Query(
      "select 左或右, 地面点数, 点1距中桩距离, 点1与中桩高程差, 点3距中桩距离, 点3与中桩高程差, 中桩里程数 "
      "from 横断面岩层线表 order by ID");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "左");
  EXPECT_EQ(rows[0][1], "3");  // the centre point of the file, no second one
  EXPECT_DOUBLE_EQ(std::atof(rows[0][2].c_str()), 0.0);
  EXPECT_DOUBLE_EQ(std::atof(rows[0][4].c_str()), 6.0);
  EXPECT_DOUBLE_EQ(std::atof(rows[0][5].c_str()), -0.4);
  EXPECT_EQ(rows[1][0], "右");
  EXPECT_EQ(rows[1][1], "2");
  EXPECT_DOUBLE_EQ(std::atof(rows[1][6].c_str()), 12345.678);
}

// A detour's file imported while 基线 was chosen took the detour's name and
// records, and 存入数据库, which stores into the tables of the chosen line
// kind, replaced the base line's rows by the detour's. A file's line must be
// of the line kind chosen.
TEST_F(Import, AFileOfAnotherLineKindIsRefusedNamingBoth) {
  StoreTwoStations();
  const auto user = StoredRows("用户横断面岩层线表"), design = StoredRows("横断面岩层线表");
  struct Case {
    int kind;
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {GroundLineInput::kBaseLine, "左线第1绕行段", "线路名\"左线第1绕行段\"是左绕行段的线路, 而当前线路是基线"},
      {GroundLineInput::kBaseLine, "右线第2绕行段", "线路名\"右线第2绕行段\"是右绕行段的线路, 而当前线路是基线"},
      {GroundLineInput::kLeftDetour, "基线", "线路名\"基线\"是基线的线路, 而当前线路是左绕行段"},
      {GroundLineInput::kLeftDetour, "右线第1绕行段", "线路名\"右线第1绕行段\"是右绕行段的线路, 而当前线路是左绕行段"},
      {GroundLineInput::kRightDetour, "左线第3绕行段", "线路名\"左线第3绕行段\"是左绕行段的线路, 而当前线路是右绕行段"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    transcript.clear();
    input.lineKind = c.kind;
    ImportText(std::string(c.file) + "\nDK25+000 90 1\n2 1 1 999 1 1 999\n999\n", "detour.txt");
    EXPECT_TRUE(Said(c.reason)) << transcript.text();
    EXPECT_TRUE(Said("detour.txt"));
    EXPECT_FALSE(Said("成功导入文件"));
    EXPECT_EQ(input.lineNames.GetSize(), 1);
    EXPECT_EQ(input.db.rockLayers.GetSize(), 4);
  }
  input.lineKind = GroundLineInput::kBaseLine;
  ASSERT_TRUE(input.OnWriteDatabase());
  EXPECT_EQ(StoredRows("用户横断面岩层线表"), user);
  EXPECT_EQ(StoredRows("横断面岩层线表"), design);
}

// A station without a layer imported as a success, and the next store
// emptied both tables: it is refused like a station of a bad number.
TEST_F(Import, AStationWithoutLayersIsRefusedNamingIt) {
  StoreTwoStations();
  const auto user = StoredRows("用户横断面岩层线表"), design = StoredRows("横断面岩层线表");
  ImportText("基线\nDK25+010 100 0\n999\n", "nolayer.dmx");
  EXPECT_TRUE(Said("文件")) << transcript.text();
  EXPECT_TRUE(Said("nolayer.dmx"));
  EXPECT_TRUE(Said("桩号DK25+010的层数0不在1到20之间")) << transcript.text();
  EXPECT_FALSE(Said("成功导入文件"));
  EXPECT_EQ(input.db.rockLayers.GetSize(), 4);
  ASSERT_TRUE(input.OnWriteDatabase());
  EXPECT_EQ(StoredRows("用户横断面岩层线表"), user);
  EXPECT_EQ(StoredRows("横断面岩层线表"), design);
}

// A layer without a point on either side imported as a success; stored, it
// wrote no row, and as the file's line replaced the line's records, both
// tables lost every row. Such a layer is refused naming the station and
// the layer, after any fault of layout, and nothing changes.
TEST_F(Import, ALayerWithoutAPointOnEitherSideIsRefusedNamingIt) {
  struct Case {
    const char* what;
    bool knownLine;  // the file's line imported before: its records join the list's
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"the only layer", false, "基线\nDK25+010 100 1\n1 999 999\n999\n", "桩号DK25+010第0层左右两侧都没有地面点"},
      {"a station's second layer", false, "基线\nDK25+010 100 2\n1 2 0.5 999 999\n3 999 999\n999\n",
       "桩号DK25+010第1层左右两侧都没有地面点"},
      {"a station after one with points", false,
       "基线\nDK25+000 100 1\n1 2 0.5 999 3 0.2 999\nDK25+040 100 1\n2 999 999\n999\n",
       "桩号DK25+040第0层左右两侧都没有地面点"},
      {"over a stored station of the line", true, "基线\nDK25+000 100 1\n1 999 999\n999\n",
       "桩号DK25+000第0层左右两侧都没有地面点"},
      // A fault of layout further on is named first.
      {"before a rock type no rock has", false, "基线\nDK25+010 100 2\n1 999 999\n99 999 999\n999\n",
       "桩号DK25+010第1层的岩层性质99不是已知的岩性(1到6)"},
  };
  StoreTwoStations();
  const auto user = StoredRows("用户横断面岩层线表"), design = StoredRows("横断面岩层线表");
  ASSERT_EQ(user.size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    transcript.clear();
    input.importedLines = c.knownLine ? 1 : 0;
    ImportText(c.text, "empty.dmx");
    EXPECT_TRUE(Said("文件" + m_dir + "/empty.dmx不符合地面线文件的格式: " + c.reason + "。未导入。"))
        << transcript.text();
    EXPECT_FALSE(Said("成功导入文件"));
    EXPECT_EQ(input.db.rockLayers.GetSize(), 4);
    EXPECT_EQ(SideOf(input.db.rockLayers[0], true), (Points{{2, 0.5}}));
    EXPECT_EQ(input.lineNames.GetSize(), 1);
    EXPECT_EQ(input.stationList.GetSize(), 2);
  }
  input.importedLines = 0;
  ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
  EXPECT_EQ(StoredRows("用户横断面岩层线表"), user);
  EXPECT_EQ(StoredRows("横断面岩层线表"), design);
}

// Points on one side only are a layer: imported and stored as before, the
// empty side as a row of its centre point alone (on the ground line (0, 0),
// on a rock layer the other side's first height). A layer given without
// points and again with them is that layer.
TEST_F(Import, ALayerWithPointsOnOneSideOnlyImportsAndStores) {
  StoreTwoStations();
  transcript.clear();
  ImportText("基线\n"
             "DK25+010 100 2\n1 2 0.5 999 999\n3 999 4 0.25 999\n"
             "DK25+030 100 1\n2 999 999\n"
             "DK25+030 100 1\n2 999 5 -0.5 999\n"
             "999\n");
  EXPECT_TRUE(Said("成功导入文件")) << transcript.text();
  ASSERT_EQ(input.db.rockLayers.GetSize(), 6);
  EXPECT_TRUE(InPairs(input.db.rockLayers));
  ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
  const std::vector<std::vector<std::string>> rows = {
      {"25010", "0", "左", "2", "0", "0", "2", "0.5"},  {"25010", "0", "右", "1", "0", "0", "NULL", "NULL"},
      {"25010", "1", "左", "1", "0", "0.25", "NULL", "NULL"}, {"25010", "1", "右", "2", "0", "0.25", "4", "0.25"},
      {"25030", "0", "左", "1", "0", "0", "NULL", "NULL"},  {"25030", "0", "右", "2", "0", "0", "5", "-0.5"},
  };
  for (const char* table : {"用户横断面岩层线表", "横断面岩层线表"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Query(std::string("select 中桩里程数, 层号, 左或右, 地面点数, 点1距中桩距离, 点1与中桩高程差, "
                                "点2距中桩距离, 点2与中桩高程差 from ") +
                    table + " order by ID"),
              rows);
  }
}

// A number with a NUL byte inside read as the digits before it: it is no
// number, refused naming the file and the station.
TEST_F(Import, ANumberWithANulByteInsideIsNoNumber) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"the elevation", "基线\nDK25+010 10\0""0 1\n1 2 0.5 999 999\n999\n"s,
       "第3个词\"10\\00\"不是数(桩号DK25+010的中桩高程)"},
      {"a distance", "基线\nDK25+010 100 1\n1 2\0""5 0.5 999 999\n999\n"s, "不是数(桩号DK25+010的左侧)"},
      {"a height", "基线\nDK25+010 100 1\n1 2 0.5 999 3 0.\0""2 999\n999\n"s, "不是数(桩号DK25+010的右侧)"},
      {"the layer count", "基线\nDK25+010 100 1\0""2\n1 2 0.5 999 999\n999\n"s, "不是整数(桩号DK25+010的层数)"},
      {"the rock type", "基线\nDK25+010 100 1\n1\0""9 2 0.5 999 999\n999\n"s, "不是整数(桩号DK25+010第0层的岩层性质)"},
      {"the station", "基线\nDK25+0\0""10 100 1\n1 2 0.5 999 999\n999\n"s, "第2个词\"DK25+0\\010\"不是桩号"},
      {"the line name", "基线\0X\nDK25+010 100 1\n1 2 0.5 999 999\n999\n"s, "线路名\"基线\\0X\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    transcript.clear();
    ImportBytes(c.bytes, "nul.dmx");
    EXPECT_TRUE(Said(c.reason)) << transcript.text();
    EXPECT_TRUE(Said("文件")) << transcript.text();
    EXPECT_TRUE(Said("nul.dmx"));
    EXPECT_FALSE(Said("成功导入文件"));
    EXPECT_EQ(input.db.rockLayers.GetSize(), 0);
    EXPECT_EQ(input.lineNames.GetSize(), 1);
  }
  // The same file without the NUL byte imports.
  ImportBytes("基线\nDK25+010 100 1\n1 2 0.5 999 999\n999\n", "nul.dmx");
  EXPECT_TRUE(Said("成功导入文件")) << transcript.text();
}

TEST_F(Import, ALongFileAndItsStoreShowTheirProgressOnTheCommandLine) {
  // 40 stations of about the same length: each station's start is past
  // 2.5 % more of the file, so the meter passes every tenth.
  std::string text = "基线\n";
  for (int s = 0; s < 40; ++s) {
    char station[64];
    std::snprintf(station, sizeof station, "DK25+%03d 100 1\n1 2 0.5 999 3 0.2 999\n", 10 * s + 100);
    text += station;
  }
  ImportText(text + "999\n");
  ASSERT_TRUE(Said("成功导入文件")) << transcript.text();
  ASSERT_EQ(input.db.rockLayers.GetSize(), 80);
  // One line at each tenth of the file, 0 % to 100 %, before the message of the import.
  auto lines = [this](const std::string& label) {
    std::vector<std::string> found;
    const std::string& t = transcript.text();
    for (size_t at = t.find("[进度] " + label + " "); at != std::string::npos; at = t.find("[进度] " + label + " ", at + 1))
      found.push_back(t.substr(at, t.find('\n', at) - at));
    return found;
  };
  std::vector<std::string> expected;
  for (int tenth = 0; tenth <= 10; ++tenth) expected.push_back("[进度] 正在导入地面线文件 " + std::to_string(10 * tenth) + "%");
  EXPECT_EQ(lines("正在导入地面线文件"), expected);
  EXPECT_LT(transcript.text().find("[进度] 正在导入地面线文件 100%"), transcript.text().find("成功导入文件"));

  // The store: each table's rows, 0 % to 100 %, the user table first.
  transcript.clear();
  ASSERT_TRUE(input.OnWriteDatabase());
  for (const char* table : {"用户横断面岩层线表", "横断面岩层线表"}) {
    SCOPED_TRACE(table);
    const std::vector<std::string> shown = lines(std::string("写") + table);
    ASSERT_EQ(shown.size(), 11u) << transcript.text();
    EXPECT_EQ(shown.front(), std::string("[进度] 写") + table + " 0%");
    EXPECT_EQ(shown.back(), std::string("[进度] 写") + table + " 100%");
  }
  EXPECT_LT(transcript.text().find("[进度] 写用户横断面岩层线表 100%"), transcript.text().find("[进度] 写横断面岩层线表 0%"));
}

TEST_F(Import, ALineOfMoreRowsThanOneBatchIsStoredWholeAndInOrder) {
  // 1,100 stations: 2,200 rows in each table, more than the 2,048 rows one
  // recordset adds before the next takes over.
  ImportText(inputtest::StationsFileText(1100));
  ASSERT_TRUE(Said("成功导入文件")) << transcript.text();
  ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
  for (const char* table : {"用户横断面岩层线表", "横断面岩层线表"}) {
    SCOPED_TRACE(table);
    const auto rows = Query(std::string("select 中桩里程数, 左或右, 地面点数 from ") + table + " order by ID");
    ASSERT_EQ(rows.size(), 2200u);
    // Row 2k is station k's left row, row 2k + 1 its right row, each its
    // centre point and the one point entered; across the batch boundary too.
    for (size_t r : {size_t{0}, size_t{1}, size_t{2046}, size_t{2047}, size_t{2048}, size_t{2049}, size_t{2199}}) {
      SCOPED_TRACE(r);
      ASSERT_EQ(rows[r].size(), 3u);
      EXPECT_DOUBLE_EQ(std::stod(rows[r][0]), 25000.0 + 10.0 * static_cast<double>(r / 2));
      EXPECT_EQ(rows[r][1], r % 2 == 0 ? "左" : "右");
      EXPECT_EQ(rows[r][2], "2");
    }
  }
}

}  // namespace
