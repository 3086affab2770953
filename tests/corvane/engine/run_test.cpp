// The design run: every section in chainage order with a transition section
// let in where a detour's roadbeds separate and join, the excavation classes
// with their warning, the files of the run and their counts, the line kind
// in ylex, and the fixture schemes designed end to end and read back.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ResultFileSet.h"
#include "RoadbedTypes.h"
#include "SectionDrawingChoice.h"
#include "SectionReactorLists.h"
#include "TerrainModel.h"
#include "corvane/commands/entity_classes.h"
#include "corvane/engine/drivers_support.h"
#include "corvane/data/import_support.h"
#include "corvane/engine/results_support.h"
#include "platform/test_support.h"
#include "shared/drawbase_support.h"
#include "win/transcript.h"

namespace {

using drivers_test::LevelBlock;
using drivers_test::MakeLevelDesigner;
using results_test::ReadText;
using results_test::ResultProject;
using results_test::WriteText;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A project with a scheme database for the quantity rows, and a level
// designer whose sections have a rock layer 1 m down in a 2 m cut.
class DesignLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    m_db = m_project.Folder() + "/data/S1.mdb";
    ASSERT_TRUE(fixtures::CreateSchemeDatabase(m_db, &error)) << error;
  }
  void MakeDesigner(std::initializer_list<double> mileages) {
    MakeLevelDesigner(d, "双线", 98.0, mileages);
    d.schemeDatabasePath = m_db.c_str();
    for (SectionRecord& r : d.sections) {
      r.groundBlocks = {LevelBlock(0, 2), LevelBlock(1, 4, -1.0)};
      r.leftLineOffset = -12.0;
    }
    drivers_test::SetPlainStandards(g_LeftDetourDesigners[0]);
  }

  ResultProject m_project;
  std::string m_db;
  CrossSectionDesigner d;
};

// Relations 1, 2, 3, 3, 2, 1: one section let in at the change from 2 to 3
// and one at the change from 3 to 2, eight in all.
TEST_F(DesignLoopTest, TransitionSectionsAreLetInOnceAtEachChange) {
  MakeDesigner({100.0, 200.0, 300.0, 400.0, 500.0, 600.0});
  ASSERT_EQ(SetDetourDesignerCount(-1, 1), 1);
  g_LeftDetourDesigners[0].segment = DetourMileages{0.0, 150.0, 250.0, 700.0, 550.0, 450.0};
  ASSERT_TRUE(d.DesignLines(false));

  ASSERT_EQ(d.SectionCount(), 8);
  const double mileages[8] = {100, 200, 300, 300, 400, 400, 500, 600};
  const int relations[8] = {1, 2, 2, 3, 3, 2, 2, 1};
  const int kinds[8] = {1, 2, 2, 1, 1, 2, 2, 1};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const SectionRecord& r = d.sections[static_cast<size_t>(i)];
    EXPECT_DOUBLE_EQ(r.mileage, mileages[i]);
    EXPECT_EQ(r.lineRelation, relations[i]);
    EXPECT_EQ(r.kind, kinds[i]);
    // Designed once: the rock classes add up to the cut, no more.
    EXPECT_GT(r.areas.cut, 0.0);
    EXPECT_NEAR(r.areas.rockClass[1] + r.areas.rockClass[3], r.areas.cut, 1e-6);
  }
  // In the separated stretch the baseline track is designed alone.
  EXPECT_NEAR(d.sections[3].crownOffset[0], 0.0, 1e-9);
  EXPECT_NEAR(d.sections[0].crownOffset[0], -6.0, 1e-9);

  // Both files count the sections let in; their records follow in order.
  const std::string results = ReadText(m_project.File("HdmResultData"));
  const std::string areas = ReadText(m_project.File("HdmDetailArea"));
  EXPECT_EQ(results.substr(0, 11), "         8\n");
  EXPECT_EQ(areas.substr(0, 11), "         8\n");
  CrossSectionDesigner back;
  back.lineKind = "单线";
  ASSERT_EQ(back.ReadSectionResults(), 1);
  ASSERT_EQ(back.ReadSectionAreas(), 1);
  ASSERT_EQ(back.SectionCount(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_DOUBLE_EQ(back.sections[static_cast<size_t>(i)].mileage, mileages[i]);
    EXPECT_EQ(back.sections[static_cast<size_t>(i)].lineRelation, relations[i]);
    EXPECT_NEAR(back.sections[static_cast<size_t>(i)].areas.cut, d.sections[static_cast<size_t>(i)].areas.cut, 5e-4);
  }
  // The quantity table holds the grown list too.
  EXPECT_EQ(fixtures::QueryRows(m_db, "select 中桩里程数 from 横断面数量表").size(), 8u);
}

// Sections whose ground is the terrain model's outside marker are designed as
// given and reported: five by mileage, then counted.
TEST_F(DesignLoopTest, SectionsOnTheOutsideMarkerAreReported) {
  MakeDesigner({100.0, 200.0, 300.0, 400.0, 500.0, 600.0, 700.0});
  for (size_t i = 0; i < 6; ++i) d.sections[i].groundElevation = TerrainModel::kOutsideElevation;
  platform::TranscriptCapture transcript;
  ASSERT_TRUE(d.DesignLines(false));
  const std::string said = "的地面高程是数字地面模型范围外的标记-100.0, 其设计不可靠";
  EXPECT_TRUE(transcript.contains("(里程100.000)" + said)) << transcript.text();
  EXPECT_TRUE(transcript.contains("(里程500.000)" + said)) << transcript.text();
  EXPECT_FALSE(transcript.contains("(里程600.000)" + said));
  EXPECT_FALSE(transcript.contains("(里程700.000)"));
  EXPECT_TRUE(transcript.contains("有6个断面的地面高程是数字地面模型范围外的标记-100.0(只显示了前5条)"))
      << transcript.text();
}

// Sections of their ground lines only share their cut by the 挖方分类 row;
// a bad row is reported once a run.
TEST_F(DesignLoopTest, ExcavationClassesShareTheCutWithOneWarningPerRun) {
  struct Case {
    std::vector<double> percents;
    bool warned;
  };
  const Case cases[] = {{{50.0, 30.0, 21.5}, true}, {{60.0, 41.0}, false}, {{20, 20, 20, 20, 20}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percents.size());
    MakeDesigner({100.0, 200.0, 300.0});
    for (SectionRecord& r : d.sections) r.groundBlocks.resize(1);
    d.lineKind = "单线";
    ExcavationClassEntry* row = d.excavationClass.Replace(1);
    row->endMileage = 1e9;
    for (size_t k = 0; k < c.percents.size(); ++k) row->percent[k] = c.percents[k];
    platform::TranscriptCapture capture;
    ASSERT_TRUE(d.DesignLines(false));
    EXPECT_EQ(Count(capture.text(), "挖方分类数据有误, 百分比超过100%, 请查错!"), c.warned ? 1 : 0);
    for (const SectionRecord& r : d.sections) {
      for (size_t k = 0; k < 6; ++k) {
        const double share = k < c.percents.size() ? c.percents[k] / 100.0 : 0.0;
        EXPECT_NEAR(r.areas.excavationClass[k], share * r.areas.cut, 1e-9);
      }
    }
  }
}

// One classification of a section in the record, HdmDetailArea and
// 横断面数量表: a section with rock layers entered is split by its layers,
// whatever its stretch's 挖方分类 row says; one with its ground line only
// (layer 0 of rock type 2, as a ground-line table gives it) takes the row's
// shares. A cut 2 m deep in level ground cuts 2 × 7.82 m²; on a layer 1 m
// down, 2 × 3.32 m² (see the section drivers' tests).
TEST_F(DesignLoopTest, RockLayersAndStretchSharesClassTheCutAlikeInEveryOutput) {
  constexpr double kCutOnGround = 2 * 7.82;
  constexpr double kCutOnLayer = 2 * 3.32;
  MakeDesigner({100.0, 200.0, 300.0});
  d.lineKind = "单线";
  d.sections[0].groundBlocks = {LevelBlock(0, 2)};
  d.sections[2].groundBlocks = {LevelBlock(0, 5)};  // a ground line entered as class V
  ExcavationClassEntry* row = d.excavationClass.Replace(1);
  row->endMileage = 1e9;
  const double percent[6] = {20, 30, 50, 0, 0, 0};
  std::copy(std::begin(percent), std::end(percent), row->percent);
  ASSERT_TRUE(d.DesignLines(false));

  const double want[3][6] = {
      {0.2 * kCutOnGround, 0.3 * kCutOnGround, 0.5 * kCutOnGround, 0, 0, 0},
      {0, kCutOnGround - kCutOnLayer, 0, kCutOnLayer, 0, 0},
      {0, 0, 0, 0, kCutOnGround, 0},
  };
  std::vector<std::string> area;
  std::istringstream words(ReadText(m_project.File("HdmDetailArea")));
  for (std::string w; words >> w;) area.push_back(w);
  ASSERT_EQ(area.size(), 1u + 3 * 50);
  const auto table = fixtures::QueryRows(m_db,
                                         "select I类挖方面积, II类挖方面积, III类挖方面积, IV类挖方面积, V类挖方面积, "
                                         "VI类挖方面积 from 横断面数量表 order by 序号");
  ASSERT_EQ(table.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const SectionAreas& a = d.sections[i].areas;
    EXPECT_NEAR(a.cut, kCutOnGround, 1e-6);
    for (size_t k = 0; k < 6; ++k) {
      EXPECT_NEAR(a.rockClass[k], want[i][k], 1e-6) << "class " << k + 1;
      EXPECT_EQ(a.excavationClass[k], a.rockClass[k]) << "class " << k + 1;
      EXPECT_NEAR(std::atof(area[1 + i * 50 + 2 + 8 + k].c_str()), want[i][k], 5e-4) << "HdmDetailArea, class " << k + 1;
      EXPECT_NEAR(std::atof(table[i][k].c_str()), want[i][k], 5e-4) << "横断面数量表, class " << k + 1;
    }
  }
}

TEST_F(DesignLoopTest, ResultFilesThatCannotBeOpenedStopTheLoop) {
  MakeDesigner({100.0});
  std::filesystem::remove_all(m_project.Folder() + "/data");
  platform::TranscriptCapture capture;
  EXPECT_FALSE(d.DesignLines(false));
  EXPECT_TRUE(capture.contains("无法打开CRSFORM文件!"));
  EXPECT_TRUE(d.sections[0].designLines[0].isEmpty());
}

// A file of the design that cannot be written (a folder in its place) stops
// the design before it begins, with its writer's alert; the files checked
// before it are found writable without being changed or, missing, left
// missing.
TEST_F(DesignLoopTest, AResultFileThatCannotBeWrittenIsFoundBeforeTheDesign) {
  struct Case {
    const char* blocked;
    const char* alert;
  };
  for (const Case& c : {Case{"HdmResultData", "无法打开CRSFORM文件!"}, Case{"ylex", "无法打开ylex文件!"},
                        Case{"PMZTT", "无法打开PMZTT文件!"}}) {
    SCOPED_TRACE(c.blocked);
    MakeDesigner({100.0});
    const std::string kept = "\xD2\xD1\xD3\xD0\r\n";  // "已有" in GBK, as a writer leaves it
    testsupport::writeBytes(m_project.File("HdmDetailArea"), kept);
    std::filesystem::remove(m_project.File("ZdkData"));
    std::filesystem::create_directories(m_project.File(c.blocked));
    platform::TranscriptCapture capture;
    EXPECT_FALSE(d.DesignLines(false));
    EXPECT_TRUE(capture.contains(c.alert)) << capture.text();
    EXPECT_FALSE(capture.contains("OK!"));
    EXPECT_TRUE(d.sections[0].designLines[0].isEmpty());
    EXPECT_TRUE(testsupport::readBytes(m_project.File("HdmDetailArea")) == kept);
    EXPECT_FALSE(std::filesystem::exists(m_project.File("ZdkData")));
    std::filesystem::remove_all(m_project.File(c.blocked));
  }
}

// A design that comes out with a value no line has (here a ground line of
// 1e300 m, which the tables never pass) writes no result file: the files of
// the last design stay as they were, and the message names the section.
TEST_F(DesignLoopTest, ADesignedValueNoLineHasLeavesTheResultFilesAsTheyWere) {
  MakeDesigner({100.0, 200.0});
  d.sections[1].groundBlocks[0].right[1].y = 1e300;
  const std::string result = m_project.Folder() + "/data/HdmResultData.S1";
  const std::string area = m_project.Folder() + "/data/HdmDetailArea.S1";
  WriteText(result, "kept\n");
  WriteText(area, "kept\n");
  platform::TranscriptCapture capture;
  EXPECT_FALSE(d.DesignLines(false));
  EXPECT_TRUE(capture.contains("基线断面DK0+200.000的设计结果中地面线的值1e+300不是线路可有的值(应在-1e+07～1e+07之间), "
                               "结果文件未写!"))
      << capture.text();
  EXPECT_EQ(ReadText(result), "kept\n");
  EXPECT_EQ(ReadText(area), "kept\n");
}

TEST(RoadbedTypeNameTest, NamesOfTheTenTypesAndAnyOther) {
  const char* names[] = {"单线路基",          "双线路基,左线并行",  "双线路基,右线并行",  "换边路基,三线并行",
                         "左线绕行，路肩未分离", "左线绕行，路肩分离", "右线绕行，路肩未分离", "右线绕行，路肩分离",
                         "左线绕行，三线并存", "右线绕行，三线并存"};
  CString name;
  for (int type = 0; type < 10; ++type) {
    RoadbedTypeName(type, name);
    EXPECT_STREQ(name.GetString(), names[type]);
  }
  for (int type : {-1, 10, 99}) {
    RoadbedTypeName(type, name);
    EXPECT_STREQ(name.GetString(), "单线路基");
  }
}

// ---- The whole run on the fixture schemes ------------------------------------------------------------

class AutoDesignRunTest : public import_test::SchemeImportTest {
 protected:
  std::string File(const std::string& name) const { return m_projects.linuxPath("P/data/" + name + ".S1"); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

  // Reads the run's files back into a fresh designer and compares them with
  // what the run designed.
  void ExpectReadBack(const CrossSectionDesigner& run, const char* lineKind) {
    CrossSectionDesigner back;
    back.lineKind = lineKind;
    ASSERT_EQ(back.ReadSectionResults(), 1);
    ASSERT_EQ(back.ReadSectionAreas(), 1);
    ASSERT_EQ(back.SectionCount(), run.SectionCount());
    for (int i = 0; i < run.SectionCount(); ++i) {
      const SectionRecord& a = run.sections[static_cast<size_t>(i)];
      const SectionRecord& b = back.sections[static_cast<size_t>(i)];
      SCOPED_TRACE(a.label);
      EXPECT_NEAR(b.mileage, a.mileage, 5e-4);
      EXPECT_EQ(b.kind, a.kind);
      EXPECT_EQ(b.leftCode, a.leftCode);
      EXPECT_NEAR(b.leftLandTake, a.leftLandTake, 5e-4);
      EXPECT_NEAR(b.areas.fill, a.areas.fill, 5e-4);
      EXPECT_NEAR(b.areas.cut, a.areas.cut, 5e-4);
      for (int k = 0; k < kSectionSides; ++k) EXPECT_EQ(b.designLines[k].length(), a.designLines[k].length());
    }
  }

  // Builds the double-track scheme with the right detour's own profile; the
  // options design it as `lineKind`.
  AutoDesignOptions DoubleTrackScheme(const char* lineKind) {
    std::string error;
    EXPECT_TRUE(fixtures::BuildDoubleTrackScheme(m_db, &error)) << error;
    EXPECT_TRUE(fixtures::AddRightDetourProfile(m_db, &error)) << error;
    AutoDesignOptions options;
    options.schemeDatabasePath = m_dbWindows.c_str();
    options.lineKind = lineKind;
    return options;
  }

  // Builds the single-track scheme anew; the options design it as "单线".
  AutoDesignOptions SingleTrackScheme() {
    std::filesystem::remove(m_db);
    std::string error;
    EXPECT_TRUE(fixtures::BuildSingleTrackScheme(m_db, &error)) << error;
    AutoDesignOptions options;
    options.schemeDatabasePath = m_dbWindows.c_str();
    options.lineKind = "单线";
    return options;
  }

  // Another program on the project designs anew (HDMDES, a designer of its
  // own) with the profile raised 1 m: its sections.
  std::vector<SectionRecord> DesignAnewElsewhere(const AutoDesignOptions& options) {
    std::string error;
    EXPECT_TRUE(fixtures::ExecuteSql(m_db, "update 坡度表 set 设计高程=设计高程+1", &error)) << error;
    CrossSectionDesigner other;
    platform::TranscriptCapture quiet;
    EXPECT_EQ(other.CmdAutoDesign(options), 1) << quiet.text();
    std::vector<SectionRecord> sections = other.sections;
    other.FreeAllLines();
    return sections;
  }

  // Builds the double-track scheme and designs it into `d` as a reserved
  // second line, designed by `choice` (1 as a single, 2 as a double line).
  void RunReservedSecondLine(CrossSectionDesigner& d, int choice) {
    AutoDesignOptions options = DoubleTrackScheme("预留二线");
    options.reservedLineFlag = 1;
    options.reservedLineChoice = choice;
    ASSERT_EQ(d.CmdAutoDesign(options), 1);
  }
};

TEST_F(AutoDesignRunTest, SingleTrackSchemeDesignedAndReadBack) {
  std::string error;
  ASSERT_TRUE(fixtures::BuildSingleTrackScheme(m_db, &error)) << error;
  CrossSectionDesigner d;
  AutoDesignOptions options;
  options.schemeDatabasePath = m_dbWindows.c_str();
  options.lineKind = "单线";
  platform::TranscriptCapture capture;
  ASSERT_EQ(d.CmdAutoDesign(options), 1) << capture.text();
  const std::string& t = capture.text();
  const size_t import = t.find("正在导入数据.... ");
  const size_t stretches = t.find("计算绕行段里程分段数据.... OK!\n");
  const size_t sections = t.find("正在自动设计横断面.... ");
  ASSERT_NE(sections, std::string::npos) << t;
  EXPECT_TRUE(import < stretches && stretches < sections) << t;
  EXPECT_NE(t.find("OK!\n", sections), std::string::npos);

  EXPECT_EQ(ReadText(File("ylex")), "单线");
  char head[16];
  std::snprintf(head, sizeof head, "%10d\n", d.SectionCount());
  EXPECT_EQ(ReadText(File("HdmResultData")).substr(0, 11), head);
  EXPECT_TRUE(Exists("ZdkData") && Exists("PMZTT"));
  for (const char* name : {"HdmRXDResultData", "HdmRXDDetailArea", "RXDZdkData", "RXDPMZTT"})
    EXPECT_FALSE(Exists(name)) << name;

  // DK0+225 lies inside the bridge DK0+200 .. DK0+250: land take only, 8 m
  // beyond the roadbed on either side of its crown.
  int bridges = 0;
  for (const SectionRecord& r : d.sections) {
    EXPECT_EQ(r.lineRelation, 0);
    if (r.leftCode != kBridgeInside) continue;
    ++bridges;
    EXPECT_NEAR(r.leftLandTake + r.rightLandTake, 16.0, 1e-9);
    EXPECT_NEAR(r.leftLandTake, 8.0 + r.crownOffset[0], 1e-9);
    EXPECT_TRUE(r.designLines[0].isEmpty());
  }
  EXPECT_EQ(bridges, 1);
  ExpectReadBack(d, "单线");
}

TEST_F(AutoDesignRunTest, ReservedSecondLineDesignedAsDoubleWritesDoubleToYlexAndTheDetourFiles) {
  CrossSectionDesigner d;
  ASSERT_NO_FATAL_FAILURE(RunReservedSecondLine(d, 2));  // "按双线设计"
  EXPECT_EQ(ReadText(File("ylex")), "双线");
  EXPECT_EQ(std::string(d.lineKind.GetString()), "双线");
  ASSERT_EQ(g_LeftDetourCount, 1);
  ASSERT_EQ(g_RightDetourCount, 1);
  for (const char* name : {"HdmRXDResultData", "HdmRXDDetailArea", "RXDZdkData", "RXDPMZTT"})
    EXPECT_EQ(ReadText(File(name)).substr(0, 4), "1 1\n") << name;
  for (const SectionRecord& r : d.sections) EXPECT_GE(r.lineRelation, 1);
  ExpectReadBack(d, "双线");
}

TEST_F(AutoDesignRunTest, ReservedSecondLineDesignedAsSingleRunsNoDetours) {
  CrossSectionDesigner d;
  ASSERT_NO_FATAL_FAILURE(RunReservedSecondLine(d, 1));  // "按单线设计"
  EXPECT_EQ(ReadText(File("ylex")), "单线");
  EXPECT_EQ(g_LeftDetourCount, 0);
  EXPECT_FALSE(Exists("RXDZdkData"));
}

TEST_F(AutoDesignRunTest, FailedImportLeavesYlexAsItWas) {
  WriteText(File("ylex"), "双线");
  CrossSectionDesigner d;
  AutoDesignOptions options;
  options.schemeDatabasePath = m_projects.windowsPath("P\\data\\missing.mdb").c_str();
  options.lineKind = "单线";
  platform::TranscriptCapture capture;
  EXPECT_EQ(d.CmdAutoDesign(options), 0);
  EXPECT_EQ(ReadText(File("ylex")), "双线");
  EXPECT_FALSE(capture.contains("正在自动设计横断面"));
  EXPECT_FALSE(Exists("HdmResultData"));
}

// Inputs the run cannot design from stop it at the import, with the message
// that says why, before anything is written: the technical parameter file
// missing, short or damaged (its spacings would be stale or zero), a scheme
// database whose integrity check fails, a line kind that is none of the
// three. The double-track scheme is then designed as no other line kind:
// ylex keeps what it held, no result file appears and the database's bytes
// stay as they were.
// Values that are no values of a line reached the result files with exit 0:
// a 填挖表 station at 1e308 as "inf" in HdmResultData, a 坡度表 short of the
// line's end as 10,000 m² cuts. Each stops the run before any file is
// written, with the message naming the table, the row and the column; ylex
// too stays as it was (here: none), as it is written with the result files.
TEST_F(AutoDesignRunTest, ValuesNoLineHasStopTheDesignBeforeAnyFileIsWritten) {
  struct Case {
    const char* damage;  // SQL on the single-track scheme (DK0+000 .. DK1+150, a short chain at DK0+600)
    const char* message;
  };
  const Case cases[] = {
      {"update 填挖表 set 加桩里程数=1e308 where 加桩里程数=200",
       "填挖表第2行“加桩里程数”的值1e+308不是线路可有的里程(应在-1e+07～1e+07之间), 该表不能读入!"},
      {"update 横断面地面线表 set 点2与中桩高程差=1e300 where ID=(select min(ID) from 横断面地面线表)",
       "横断面地面线表第1行“点2与中桩高程差”的值1e+300不是线路可有的高差(应在-10000～10000之间), 该表不能读入!"},
      {"update 坡度表 set 设计高程=-2e4 where 变坡点里程数=300",
       "坡度表第2行“设计高程”的值-20000不是线路可有的高程(应在-1000～9000之间), 该表不能读入!"},
      {"update 坡度表 set 变坡点里程数=1000 where 变坡点里程数=1150",
       "坡度表第3行“变坡点里程数”的DK1+000在线路终点DK1+150.000之前, 坡度表没有覆盖到线路终点, 该表不能读入!"},
      {"update 断链表 set 等号左里程数=1100, 等号右里程数=1100 where 等号左里程数=1150",
       "断链表第3行“等号左里程数”的线路终点DK1+100.000在曲线表所定的线路终点DK1+150.000之前, 断链表没有到达线路终点, "
       "该表不能读入!"},
      {"insert into 填挖表 (加桩里程冠号, 加桩里程数, 地面高程) values ('DK', 1200, 100)",
       "填挖表第11行“加桩里程数”: 桩号DK1+200.000不在坡度表的范围(DK0+000～DK1+150.000)之内, 没有设计高程, "
       "横断面设计未进行!"},
      // The design-standard tables: a land take of 5,000 km reached ZdkData
      // and 横断面数量表, a cell that is no number gave the default row.
      {"insert into 左用地加宽 (线路性质, 绕行段编号, 终点里程冠号, 终点里程数, 加宽1, 加宽2) "
       "values (0, -1, 'DK', 1150, 5e6, 5e6)",
       "左用地加宽第1行“加宽1”的值5e+06不是线路可有的距离(应在-10000～10000之间), 该表不能读入!"},
      {"insert into 左地面线内插宽 (线路性质, 绕行段编号, 终点里程冠号, 终点里程数, 内插宽) "
       "values (0, -1, 'DK', 1150, 'abc')",
       "表左地面线内插宽第1行\"内插宽\"列的\"abc\"不是有限的数, 该表不能读入!"},
      // The track structure's end chainage, a text.
      {"update 基线轨道结构 set 分段终里程='DK1e308'",
       "表基线轨道结构第1行\"分段终里程\"列的\"DK1e308\"不是里程, 该表不能读入!"},
      {"update 基线轨道结构 set 分段终里程='DK20000+000'",
       "基线轨道结构第1行“分段终里程”的值2e+07不是线路可有的里程(应在-1e+07～1e+07之间), 该表不能读入!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    std::filesystem::remove_all(m_projects.linuxPath("P/data"));
    std::filesystem::create_directories(m_projects.linuxPath("P/data"));
    fixtures::writeTechParamsFile(m_projects.linuxPath("P/data/jishucanshu.dat"), TechParams());
    std::string error;
    ASSERT_TRUE(fixtures::BuildSingleTrackScheme(m_db, &error)) << error;
    ASSERT_TRUE(fixtures::RunSqliteShell(m_db, c.damage, &error)) << error;
    CrossSectionDesigner d;
    AutoDesignOptions options;
    options.schemeDatabasePath = m_dbWindows.c_str();
    options.lineKind = "单线";
    platform::TranscriptCapture capture;
    EXPECT_EQ(d.CmdAutoDesign(options), 0);
    EXPECT_TRUE(capture.contains(c.message)) << capture.text();
    EXPECT_EQ(d.sectionsDesigned, 0);
    for (const char* name : {"ylex", "HdmResultData", "HdmDetailArea", "ZdkData", "PMZTT"})
      EXPECT_FALSE(Exists(name)) << name;
  }
}

TEST_F(AutoDesignRunTest, InputsThatCannotBeDesignedFromStopTheRunBeforeAnythingIsWritten) {
  const std::string techFile = m_projects.linuxPath("P/data/jishucanshu.dat");
  fixtures::TechParamsData sound = TechParams();
  sound.lineKind = 2;
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* lineKind;  // as the design dialog hands it over
    std::vector<const char*> messages;
  };
  auto techFileOf = [&](size_t length, std::function<void(fixtures::TechParamsData&)> change) {
    return [&, length, change] {
      fixtures::TechParamsData data = sound;
      change(data);
      fixtures::writeTechParamsFile(techFile, data, length);
    };
  };
  auto same = [](fixtures::TechParamsData&) {};
  const Case cases[] = {
      {"no technical parameter file", [&] { std::filesystem::remove(techFile); }, "双线",
       {"没有技术参数文件", ", 横断面设计未进行!"}},
      {"technical parameters cut before the line kind", techFileOf(290, same), "双线",
       {"只有290字节, 不足880字节", ", 横断面设计未进行!"}},
      {"technical parameters cut before the spacings", techFileOf(600, same), "双线",
       {"只有600字节, 不足880字节", ", 横断面设计未进行!"}},
      {"technical parameters with a spacing that is not finite",
       techFileOf(880, [](fixtures::TechParamsData& d) { d.doubleSpacing[1] = std::numeric_limits<float>::quiet_NaN(); }),
       "双线", {"已损坏(双线线间距(右)不是有限的数), 未读入", ", 横断面设计未进行!"}},
      {"technical parameters with a negative speed",
       techFileOf(880, [](fixtures::TechParamsData& d) { d.speed = -1; }), "双线",
       {"已损坏(设计速度-1不在0至1000之间), 未读入", ", 横断面设计未进行!"}},
      {"no line kind", techFileOf(880, same), "", {"线路类型\"\"不是单线、双线或预留二线, 横断面设计未进行!"}},
      {"a line kind that is none of the three", techFileOf(880, same), "三线",
       {"线路类型\"三线\"不是单线、双线或预留二线, 横断面设计未进行!"}},
      {"a scheme database that fails its integrity check",
       [&] {
         std::string error;
         ASSERT_TRUE(fixtures::DamageTableTree(m_db, "曲线表", &error)) << error;
       },
       "双线", {"is damaged: its integrity check reports"}},
  };
  const char* const results[] = {"HdmResultData", "HdmDetailArea", "HdmRXDResultData", "HdmRXDDetailArea",
                                 "ZdkData",       "PMZTT",         "RXDZdkData",       "RXDPMZTT"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(m_db);
    std::string error;
    ASSERT_TRUE(fixtures::BuildDoubleTrackScheme(m_db, &error)) << error;
    fixtures::writeTechParamsFile(techFile, sound);
    WriteText(File("ylex"), "预留二线");
    c.damage();
    const std::string before = testsupport::readBytes(m_db);
    CrossSectionDesigner d;
    AutoDesignOptions options;
    options.schemeDatabasePath = m_dbWindows.c_str();
    options.lineKind = c.lineKind;
    platform::TranscriptCapture capture;
    EXPECT_EQ(d.CmdAutoDesign(options), 0);
    for (const char* message : c.messages) EXPECT_TRUE(capture.contains(message)) << message << "\n" << capture.text();
    EXPECT_FALSE(capture.contains("正在自动设计横断面")) << capture.text();
    EXPECT_EQ(d.sectionsDesigned, 0);
    EXPECT_EQ(d.SectionCount(), 0);
    EXPECT_EQ(ReadText(File("ylex")), "预留二线");
    for (const char* name : results) EXPECT_FALSE(Exists(name)) << name;
    EXPECT_TRUE(testsupport::readBytes(m_db) == before) << "the scheme database was changed";
  }
  // The sound file designs the scheme as the double line it is.
  fixtures::writeTechParamsFile(techFile, sound);
  std::filesystem::remove(m_db);
  std::string error;
  ASSERT_TRUE(fixtures::BuildDoubleTrackScheme(m_db, &error)) << error;
  ASSERT_TRUE(fixtures::AddRightDetourProfile(m_db, &error)) << error;
  CrossSectionDesigner d;
  AutoDesignOptions options;
  options.schemeDatabasePath = m_dbWindows.c_str();
  options.lineKind = "双线";
  ASSERT_EQ(d.CmdAutoDesign(options), 1);
  EXPECT_EQ(ReadText(File("ylex")), "双线");
  EXPECT_TRUE(Exists("HdmRXDResultData"));
}

// HDMDES wrote the baseline's files and 横断面数量表, then refused a detour
// section's value and said no result file was written: the detour files
// stayed those of the last design, beside a new baseline, and DRAWHDM read
// the mixture. The run checks the baseline and every detour before it
// writes anything. Here the last design is changed twice: the baseline's
// fills rise 1 m (so that a baseline written anew would show), and the right
// detour's own 左用地加宽 (its left side, which only its own sections take)
// holds a widening of 1e300 m, which no line has: the table is refused as
// the detour is read, before anything is designed. (A designed detour value
// no line has is refused before the files are written too:
// DetourStretchTest.ADetourDesignedValueNoLineHasLeavesTheDetourFilesAsTheyWere.)
TEST_F(AutoDesignRunTest, ADetourValueNoLineHasLeavesEveryFileAndTheQuantityTableOfTheLastDesign) {
  const AutoDesignOptions options = DoubleTrackScheme("双线");
  std::string error;
  {
    CrossSectionDesigner first;
    platform::TranscriptCapture quiet;
    ASSERT_EQ(first.CmdAutoDesign(options), 1) << quiet.text();
    first.FreeAllLines();
  }
  const char* const files[] = {"ylex",    "HdmResultData", "HdmDetailArea", "HdmRXDResultData", "HdmRXDDetailArea",
                               "ZdkData", "PMZTT",         "RXDZdkData",    "RXDPMZTT"};
  std::vector<std::string> before;
  for (const char* name : files) {
    ASSERT_TRUE(Exists(name)) << name;
    before.push_back(ReadText(File(name)));
  }
  const std::string quantities = "select * from 横断面数量表";
  const auto rowsBefore = fixtures::QueryRows(m_db, quantities, &error);
  ASSERT_EQ(error, "");
  ASSERT_FALSE(rowsBefore.empty());

  ASSERT_TRUE(fixtures::ExecuteSql(m_db, "update 填挖表 set 中心填挖高度=中心填挖高度+1, 路肩设计高程=路肩设计高程+1",
                                   &error))
      << error;
  ASSERT_TRUE(fixtures::ExecuteSql(m_db,
                                   "insert into 左用地加宽 (线路性质, 绕行段编号, 终点里程冠号, 终点里程数, 加宽1, 加宽2) "
                                   "values (1, 0, 'YK', 3403.372, 1e300, 1e300)",
                                   &error))
      << error;
  import_test::ResetDetourDesigners();
  CrossSectionDesigner d;
  platform::TranscriptCapture capture;
  EXPECT_EQ(d.CmdAutoDesign(options), 0);
  EXPECT_TRUE(capture.contains("左用地加宽第1行“加宽1”的值1e+300不是线路可有的距离(应在-10000～10000之间), "
                               "该表不能读入!"))
      << capture.text();
  EXPECT_EQ(d.sectionsDesigned, 0);
  for (size_t i = 0; i < std::size(files); ++i)
    EXPECT_TRUE(ReadText(File(files[i])) == before[i]) << files[i] << " was changed";
  EXPECT_TRUE(fixtures::QueryRows(m_db, quantities, &error) == rowsBefore) << "横断面数量表 was changed";
  d.FreeAllLines();
}

// A 填挖表 of exactly 100,000 rows (the section limit) was designed with the
// sections the design lets in left out: "横断面数已达上限100000，不能再插入横断面"
// for each, then "OK!", and files of 100,000 sections said to be whole. A
// design that cannot hold all its sections stops before anything is written,
// naming the table and the limit; every file and 横断面数量表 stay those of the
// last design. The rows are padded to 100,000 with copies of the table's last
// station (after every change of the roadbeds): the baseline needs a
// transition section where the left detour's roadbeds separate (DK0+600 to
// DK1+000), the right detour a copy at each end of its bridge YK2+500 ..
// YK2+550.
TEST_F(AutoDesignRunTest, ADesignThatCannotHoldAllItsSectionsStopsBeforeAnythingIsWritten) {
  struct Case {
    const char* table;
    const char* padding;  // SQL: the table's last station copied up to 100,000 rows
    const char* message;
  };
  const Case cases[] = {
      {"填挖表",
       "with recursive n(i) as (select 1 union all select i + 1 from n where i < 99995) "
       "insert into 填挖表 (加桩里程冠号, 加桩里程数, 地面高程, 路肩设计高程, 中心填挖高度, 左线间距, 右线间距) "
       "select 加桩里程冠号, 加桩里程数, 地面高程, 路肩设计高程, 中心填挖高度, 左线间距, 右线间距 "
       "from n, 填挖表 where 加桩里程数=3650",
       "填挖表有100000行, 加上绕行段路基分离及合并处插入的过渡断面超过横断面数的上限100000个, 横断面设计未进行!"},
      {"右线绕行段填挖表",
       "with recursive n(i) as (select 1 union all select i + 1 from n where i < 99995) "
       "insert into 右线绕行段填挖表 (绕行段编号, 加桩里程冠号, 加桩里程数, 地面高程, 路肩设计高程, 中心填挖高度) "
       "select 绕行段编号, 加桩里程冠号, 加桩里程数, 地面高程, 路肩设计高程, 中心填挖高度 "
       "from n, 右线绕行段填挖表 where 加桩里程数=2700",
       "右线绕行段填挖表(绕行段0)有100000行, 加上桥梁和隧道起终点重复的断面超过横断面数的上限100000个, 不能读入!"},
  };
  const char* const files[] = {"ylex",    "HdmResultData", "HdmDetailArea", "HdmRXDResultData", "HdmRXDDetailArea",
                               "ZdkData", "PMZTT",         "RXDZdkData",    "RXDPMZTT"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    std::filesystem::remove(m_db);
    const AutoDesignOptions options = DoubleTrackScheme("双线");
    {
      CrossSectionDesigner last;
      platform::TranscriptCapture quiet;
      ASSERT_EQ(last.CmdAutoDesign(options), 1) << quiet.text();
      last.FreeAllLines();
    }
    std::vector<std::string> before;
    for (const char* name : files) before.push_back(ReadText(File(name)));
    std::string error;
    const auto rowsBefore = fixtures::QueryRows(m_db, "select * from 横断面数量表", &error);
    ASSERT_TRUE(fixtures::RunSqliteShell(m_db, c.padding, &error)) << error;
    ASSERT_EQ(fixtures::QueryRows(m_db, std::string("select ID from ") + c.table, &error).size(), 100000u);

    import_test::ResetDetourDesigners();
    CrossSectionDesigner d;
    platform::TranscriptCapture capture;
    EXPECT_EQ(d.CmdAutoDesign(options), 0);
    EXPECT_TRUE(capture.contains(c.message)) << capture.text().substr(0, 4000);
    EXPECT_FALSE(capture.contains("不能再插入横断面"));
    EXPECT_EQ(d.sectionsDesigned, 0);
    for (size_t i = 0; i < std::size(files); ++i)
      EXPECT_TRUE(ReadText(File(files[i])) == before[i]) << files[i] << " was changed";
    EXPECT_TRUE(fixtures::QueryRows(m_db, "select * from 横断面数量表", &error) == rowsBefore)
        << "横断面数量表 was changed";
    d.FreeAllLines();
  }
}

// Two programs on one project: this one designed (HDMDES) and keeps its
// design; another designed anew since, or removed or made a result file.
// SAVEFILE wrote this program's older design over the other's files and
// 横断面数量表 without a word. It writes nothing and says which file and what
// to do; the design stays; the next drawing run reads the files' design back,
// and SAVEFILE then stores that one. A file rewritten with the bytes it held
// is no change: SAVEFILE after SAVEFILE goes on as ever.
TEST_F(AutoDesignRunTest, SaveFileNeverReplacesResultFilesAnotherProgramChangedSinceTheDesign) {
  std::string error;
  AutoDesignOptions options;
  const std::string data = m_projects.linuxPath("P/data");
  auto dataFiles = [&data] {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(data))
      if (entry.path().extension() != ".mdb")
        files.emplace_back(entry.path().filename().string(), testsupport::readBytes(entry.path().string()));
    std::sort(files.begin(), files.end());
    return files;
  };
  const std::string quantities = "select * from 横断面数量表 order by 序号";
  const char* const todo = ", 本次没有写入任何文件; 请用DRAWHDM重新读入横断面设计, 或用HDMDES重新设计横断面!";

  // What the other program did, and what SAVEFILE says of it.
  struct Case {
    const char* what;
    std::function<void()> other;
    const char* message;
  };
  const Case cases[] = {
      {"designed anew (HDMDES)", [&] { DesignAnewElsewhere(options); },
       "结果文件HdmResultData.S1在本程序设计或读入横断面之后已被其他程序改写"},
      {"removed ZdkData", [&] { std::filesystem::remove(File("ZdkData")); },
       "结果文件ZdkData.S1在本程序设计或读入横断面之后已被其他程序删除"},
      {"made RXDPMZTT (a double line's)", [&] { WriteText(File("RXDPMZTT"), "0 1\n"); },
       "结果文件RXDPMZTT.S1在本程序设计或读入横断面之后已被其他程序写入"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    options = SingleTrackScheme();
    CrossSectionDesigner d;
    {
      platform::TranscriptCapture quiet;
      ASSERT_EQ(d.CmdAutoDesign(options), 1) << quiet.text();
      // SAVEFILE, and SAVEFILE again over the files it wrote; then a file
      // rewritten as it was.
      ASSERT_EQ(d.SaveDesignResults(), 1) << quiet.text();
      ASSERT_EQ(d.SaveDesignResults(), 1) << quiet.text();
      WriteText(File("HdmResultData"), ReadText(File("HdmResultData")));
      ASSERT_EQ(d.SaveDesignResults(), 1) << quiet.text();
    }
    const std::vector<SectionRecord> design = d.sections;
    c.other();
    const auto files = dataFiles();
    const auto rows = fixtures::QueryRows(m_db, quantities, &error);

    platform::TranscriptCapture capture;
    EXPECT_EQ(d.SaveDesignResults(), 0);
    EXPECT_TRUE(capture.contains(std::string(c.message) + todo)) << capture.text();
    EXPECT_FALSE(capture.contains("3D OK!"));
    EXPECT_TRUE(dataFiles() == files) << "a result file was changed";
    EXPECT_TRUE(fixtures::QueryRows(m_db, quantities, &error) == rows) << "横断面数量表 was changed";
    // The design stays as it was; saved again, it is refused again.
    EXPECT_EQ(d.sectionsDesigned, 1);
    ASSERT_EQ(d.sections.size(), design.size());
    for (size_t i = 0; i < design.size(); ++i) EXPECT_EQ(d.sections[i].areas.fill, design[i].areas.fill) << i;
    EXPECT_EQ(d.SaveDesignResults(), 0);
    EXPECT_TRUE(dataFiles() == files) << "a result file was changed";
    d.FreeAllLines();
  }
}

// After SAVEFILE refused a design whose files another program rewrote, the
// drawing run reads the other's design back from the files (not drawing the
// one held), and SAVEFILE stores it: HdmResultData then holds the other's
// sections, record for record.
TEST_F(AutoDesignRunTest, AfterARefusedSaveTheDrawingRunReadsTheFilesDesignBack) {
  const AutoDesignOptions options = SingleTrackScheme();
  platform::setCurrentDrawing(nullptr);
  CrossSectionDesigner d;
  platform::TranscriptCapture capture;
  ASSERT_EQ(d.CmdAutoDesign(options), 1) << capture.text();
  const std::vector<SectionRecord> other = DesignAnewElsewhere(options);
  // The other design is another: its formation stands 1 m higher.
  ASSERT_EQ(d.sections.size(), other.size());
  ASSERT_GT(std::fabs(other[0].areas.fill - d.sections[0].areas.fill), 0.5);
  const std::string written = ReadText(File("HdmResultData"));
  ASSERT_EQ(d.SaveDesignResults(), 0);
  ASSERT_TRUE(d.resultFiles.Outdated());

  capture.clear();
  ASSERT_EQ(d.CmdDrawSections(SectionDrawingChoice{}, 0), 1) << capture.text();
  EXPECT_TRUE(capture.contains("结果文件已被其他程序改写, 从结果文件重新读入横断面设计")) << capture.text();
  EXPECT_FALSE(d.resultFiles.Outdated());
  ASSERT_EQ(d.sections.size(), other.size());
  for (size_t i = 0; i < other.size(); ++i) EXPECT_NEAR(d.sections[i].areas.fill, other[i].areas.fill, 5e-4) << i;
  ASSERT_EQ(d.SaveDesignResults(), 1) << capture.text();
  const std::string saved = ReadText(File("HdmResultData"));
  EXPECT_EQ(saved.substr(saved.find('\n')), written.substr(written.find('\n')));
  d.FreeAllLines();
  platform::setCurrentDrawing(nullptr);
}

// Another program stored its design (HDMDES, 1 m higher) just after this
// one's HDMDES or SAVEFILE stored 横断面数量表 and before its files were in
// place: this one's files went, as it said, but the module then took the
// other's files as its own, and the next SAVEFILE wrote its older design
// over them. Now that SAVEFILE writes nothing: the other's design stays.
TEST_F(AutoDesignRunTest, ASaveAfterAStoreOvertakenByAnotherProgramKeepsTheOthersDesign) {
  struct Case {
    const char* what;
    bool overtakenInDesign;  // else in the first SAVEFILE
    const char* said;        // by the SAVEFILE after it
  };
  const Case cases[] = {
      {"overtaken in HDMDES", true, "没有设计横断面"},
      {"overtaken in SAVEFILE", false, "结果文件HdmResultData.S1在本程序设计或读入横断面之后已被其他程序改写"},
  };
  const char* const overtaken = "本次的横断面设计存入横断面数量表之后, 另一程序又存入了一次横断面设计";
  const std::string data = m_projects.linuxPath("P/data");
  auto dataFiles = [&data] {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(data))
      files.emplace_back(entry.path().filename().string(), testsupport::readBytes(entry.path().string()));
    std::sort(files.begin(), files.end());
    return files;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::setCurrentDrawing(nullptr);
    const AutoDesignOptions options = SingleTrackScheme();
    // The other program stores its whole design at this one's step "stored".
    bool fired = false;
    std::vector<SectionRecord> other;
    auto overtake = [&] {
      ResultFileSet::SetStepHook([&](const char* step) {
        if (fired || std::string(step) != "stored") return;
        fired = true;
        other = DesignAnewElsewhere(options);
      });
    };
    CrossSectionDesigner d;
    platform::TranscriptCapture capture;
    if (c.overtakenInDesign) {
      overtake();
      EXPECT_EQ(d.CmdAutoDesign(options), 0);
    } else {
      ASSERT_EQ(d.CmdAutoDesign(options), 1) << capture.text();
      overtake();
      EXPECT_EQ(d.SaveDesignResults(), 0);
    }
    ResultFileSet::SetStepHook(nullptr);
    ASSERT_TRUE(fired);
    EXPECT_TRUE(capture.contains(overtaken)) << capture.text();
    ASSERT_FALSE(other.empty());
    const auto files = dataFiles();

    capture.clear();
    EXPECT_EQ(d.SaveDesignResults(), 0);
    EXPECT_TRUE(capture.contains(c.said)) << capture.text();
    EXPECT_TRUE(dataFiles() == files) << "the other program's design was written over";
    // The drawing run reads the other's design back from its files.
    capture.clear();
    ASSERT_EQ(d.CmdDrawSections(SectionDrawingChoice{}, 0), 1) << capture.text();
    ASSERT_EQ(d.sections.size(), other.size());
    for (size_t i = 0; i < other.size(); ++i) EXPECT_NEAR(d.sections[i].areas.fill, other[i].areas.fill, 5e-4) << i;
    d.FreeAllLines();
  }
  platform::setCurrentDrawing(nullptr);
}

// HDMDES killed while it stored a double line's design left the base line's
// new files beside the detours' old ones and 横断面数量表 of either; the next
// DRAWHDM read the mix ("左线绕行段填挖表中没有23个断面的桩号…"). Now, killed
// before its table is stored, the last design stays whole; killed after, the
// next read puts the new one in place; SAVEFILE after that read stores the
// design it read, not refused as another program's.
TEST_F(AutoDesignRunTest, ADesignRunKilledWhileItStoresLeavesOneDesignForTheNextRead) {
  const AutoDesignOptions options = DoubleTrackScheme("双线");
  const char* const files[] = {"ylex",    "HdmResultData", "HdmDetailArea", "HdmRXDResultData", "HdmRXDDetailArea",
                               "ZdkData", "PMZTT",         "RXDZdkData",    "RXDPMZTT"};
  auto design = [&] {
    std::vector<std::string> held;
    for (const char* name : files) held.push_back(testsupport::readBytes(File(name)));
    std::string error;
    for (const auto& row : fixtures::QueryRows(m_db, "select * from 横断面数量表 order by 序号", &error))
      for (const std::string& cell : row) held.push_back(cell);
    return held;
  };
  auto designAnew = [&] {
    import_test::ResetDetourDesigners();
    CrossSectionDesigner d;
    platform::TranscriptCapture quiet;
    EXPECT_EQ(d.CmdAutoDesign(options), 1) << quiet.text();
    d.FreeAllLines();
  };
  std::string error;
  // The last design, on the profile as built, and the new one, 1 m higher.
  designAnew();
  const std::vector<std::string> last = design();
  ASSERT_TRUE(fixtures::ExecuteSql(m_db, "update 坡度表 set 设计高程=设计高程+1", &error)) << error;
  designAnew();
  const std::vector<std::string> next = design();
  ASSERT_NE(last, next);
  // Killed at the store's steps: its pending list written, its table stored,
  // its first file put in place.
  const std::pair<int, const std::vector<std::string>*> kills[] = {{1, &last}, {2, &next}, {3, &next}};
  for (const auto& [step, expected] : kills) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(fixtures::ExecuteSql(m_db, "update 坡度表 set 设计高程=设计高程-1", &error)) << error;
    designAnew();
    ASSERT_EQ(design(), last);
    ASSERT_TRUE(fixtures::ExecuteSql(m_db, "update 坡度表 set 设计高程=设计高程+1", &error)) << error;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int steps = 0;
      ResultFileSet::SetStepHook([&steps, step = step](const char*) {
        if (steps++ == step) raise(SIGKILL);
      });
      import_test::ResetDetourDesigners();
      CrossSectionDesigner d;
      platform::TranscriptCapture quiet;
      d.CmdAutoDesign(options);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    import_test::ResetDetourDesigners();
    CrossSectionDesigner back;
    platform::TranscriptCapture capture;
    ASSERT_EQ(back.ReadLastDesign(), 1) << capture.text();
    EXPECT_FALSE(capture.contains("断面的桩号")) << capture.text();
    EXPECT_TRUE(design() == *expected);
    EXPECT_EQ(back.SaveDesignResults(), 1) << capture.text();
    back.FreeAllLines();
  }
}

// A detour station off the detour's own profile was refused naming the
// table and the station but no row. The row is the station's among the
// detour's rows of its fill/cut table, not the section's place: the right
// detour's rows are YK2+200, YK2+500, YK2+525, YK2+550 and YK2+700, and
// the bridge YK2+500 .. YK2+550 doubles the sections at both its ends, so
// YK2+700 is row 5 but section 7. Its profile here ends at YK2+650.
TEST_F(AutoDesignRunTest, ADetourStationOffItsProfileIsNamedByItsRow) {
  const AutoDesignOptions options = DoubleTrackScheme("双线");
  std::string error;
  ASSERT_TRUE(fixtures::ExecuteSql(m_db, "update 右线绕行段坡度表 set 变坡点里程数=2650 where 变坡点里程数>3000", &error))
      << error;
  CrossSectionDesigner d;
  platform::TranscriptCapture capture;
  EXPECT_EQ(d.CmdAutoDesign(options), 0);
  // The profile's first point lies on the break DK2+200 = YK2+200 and is
  // named, as the break table names it there, by the baseline's chainage.
  EXPECT_TRUE(capture.contains("右线绕行段填挖表(绕行段0)第5行“加桩里程数”: 桩号YK2+700.000不在右线绕行段坡度表的范围"
                               "(DK2+200.000～YK2+650.000)之内, 没有设计高程, 横断面设计未进行!"))
      << capture.text();
  EXPECT_FALSE(capture.contains("正在自动设计横断面")) << capture.text();
  const std::vector<CrossSectionDesigner*> right = DetourDesignersInUse(1);
  ASSERT_EQ(right.size(), 1u);
  ASSERT_EQ(right[0]->SectionCount(), 7);
  EXPECT_STREQ(right[0]->sections[6].label, "YK2+700.000");
  for (const char* name : {"ylex", "HdmResultData", "HdmRXDResultData"}) EXPECT_FALSE(Exists(name)) << name;
  d.FreeAllLines();
}

// With the drawing asked for, the sections drawn before (layer Hdm) are
// erased once the scheme has been read, never after an import that failed;
// then the new design is drawn on layer Hdm.
TEST_F(AutoDesignRunTest, OldSectionsAreErasedOnlyAfterASuccessfulImport) {
  std::string error;
  ASSERT_TRUE(fixtures::BuildSingleTrackScheme(m_db, &error)) << error;
  entity_test::RegisterSectionEntityClasses();
  platform::setCurrentDrawing(nullptr);
  const AcDbObjectId oldSection = drawbasetest::AddTestLine("Hdm", 1.0);
  const AcDbObjectId other = drawbasetest::AddTestLine("地面线", 2.0);
  AutoDesignOptions options;
  options.lineKind = "单线";
  options.draw = 1;
  options.scaleDenominator = 500.0;

  options.schemeDatabasePath = m_projects.windowsPath("P\\data\\missing.mdb").c_str();
  {
    CrossSectionDesigner d;
    EXPECT_EQ(d.CmdAutoDesign(options), 0);
  }
  EXPECT_EQ(drawbasetest::ModelSpaceLayers(), (std::vector<std::string>{"Hdm", "地面线"}));

  options.schemeDatabasePath = m_dbWindows.c_str();
  {
    CrossSectionDesigner d;
    ASSERT_EQ(d.CmdAutoDesign(options), 1);
    EXPECT_EQ(d.sectionsDrawn, 1);
  }
  EXPECT_TRUE(oldSection.isErased());
  EXPECT_FALSE(other.isErased());
  // What stands on the drawing besides the other layer's line is the new
  // design's sections.
  const std::vector<std::string> layers = drawbasetest::ModelSpaceLayers();
  EXPECT_EQ(std::count(layers.begin(), layers.end(), "地面线"), 1);
  EXPECT_GT(std::count(layers.begin(), layers.end(), "Hdm"), 9);
  EXPECT_EQ(std::count(layers.begin(), layers.end(), "Hdm") + 1, static_cast<long>(layers.size()));
  EXPECT_DOUBLE_EQ(g_DrawingFactor, 2.0);  // 1000 / 500
  ReleaseSectionReactors();
  platform::setCurrentDrawing(nullptr);
  entity_test::UnregisterSectionEntityClasses();
}

// Every run imports the scheme anew and so takes the reactors off the design
// lines an earlier run drew, also when it draws nothing itself: the stations
// may have changed (here the first row of 填挖表 went, so each row holds the
// next station), and an edit of such a line must never re-design the section
// that now holds its row.
TEST_F(AutoDesignRunTest, ARunWithoutDrawingTakesTheReactorsOffTheLinesDrawnBefore) {
  std::string error;
  ASSERT_TRUE(fixtures::BuildSingleTrackScheme(m_db, &error)) << error;
  entity_test::RegisterSectionEntityClasses();
  platform::setCurrentDrawing(nullptr);
  struct Cleanup {
    ~Cleanup() {
      ReleaseSectionReactors();
      g_BaselineDesigner.FreeTables();
      g_BaselineDesigner.sections.clear();
      platform::setCurrentDrawing(nullptr);
      entity_test::UnregisterSectionEntityClasses();
    }
  } cleanup;
  CrossSectionDesigner& d = g_BaselineDesigner;
  AutoDesignOptions options;
  options.schemeDatabasePath = m_dbWindows.c_str();
  options.lineKind = "单线";
  options.draw = 1;
  options.scaleDenominator = 200.0;
  ASSERT_EQ(d.CmdAutoDesign(options), 1);
  ASSERT_FALSE(SectionReactorList.empty());
  ASSERT_FALSE(DesignLineList.empty());
  const AcDbObjectId drawn = SectionReactorList.front().designLine;

  ASSERT_TRUE(fixtures::ExecuteSql(m_db, "delete from 填挖表 where 加桩里程数 < 150", &error)) << error;
  options.draw = 0;
  ASSERT_EQ(d.CmdAutoDesign(options), 1);
  EXPECT_DOUBLE_EQ(d.sections[0].mileage, 200.0);
  EXPECT_TRUE(SectionReactorList.empty());
  EXPECT_TRUE(DesignLineList.empty());
  AcDbObject* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, drawn, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(line->reactors().empty());
  line->close();

  // An edit of the line (its slope start 1 m out) leaves every section as designed.
  const std::vector<SectionRecord> before = d.sections;
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, drawn, AcDb::kForWrite), Acad::eOk);
  AcDbIntArray grip;
  grip.append(4);
  EXPECT_EQ(entity->moveGripPointsAt(grip, AcGeVector3d(5.0, 0.0, 0.0)), Acad::eOk);
  entity->close();
  ASSERT_EQ(d.sections.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i].label);
    EXPECT_EQ(d.sections[i].leftLandTake, before[i].leftLandTake);
    EXPECT_EQ(d.sections[i].rightLandTake, before[i].rightLandTake);
    EXPECT_EQ(d.sections[i].areas.fill, before[i].areas.fill);
    EXPECT_EQ(d.sections[i].areas.cut, before[i].areas.cut);
  }
}

}  // namespace
