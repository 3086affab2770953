// The save run of SAVEFILE on designers imported from the fixture schemes:
// which files it writes, reading them back, and how it ends when it cannot
// go on.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "corvane/engine/earthwork_support.h"
#include "corvane/data/import_support.h"

namespace {

using earthwork_test::Lines;
using earthwork_test::ReadText;
using earthwork_test::Section;

class SaveRunTest : public import_test::SchemeImportTest {
 protected:
  void TearDown() override {
    g_ProjectFolder.Empty();
    g_SchemeName.Empty();
    SchemeImportTest::TearDown();
  }
  void Import(bool doubleTrack) {
    std::string error;
    ASSERT_TRUE(doubleTrack ? fixtures::BuildDoubleTrackScheme(m_db, &error)
                            : fixtures::BuildSingleTrackScheme(m_db, &error))
        << error;
    ASSERT_EQ(ReadProjectAndScheme(), 1);
    d.lineKind = doubleTrack ? "双线" : "单线";
    ASSERT_EQ(d.ReadSchemeAlignment(m_dbWindows.c_str(), doubleTrack, doubleTrack), 1);
  }
  std::string DataFile(const std::string& name) const { return m_projects.linuxPath("P/data/" + name + ".S1"); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(DataFile(name)); }

  // The 挖方分类 row of the whole line: classes I to VI.
  void Classes(std::initializer_list<double> percent) {
    d.excavationClass.Replace(1);
    d.excavationClass.rows[0].endMileage = 1.0e7;
    int k = 0;
    for (double p : percent) d.excavationClass.rows[0].percent[k++] = p;
  }

  CrossSectionDesigner d;
};

TEST_F(SaveRunTest, NothingDesignedNothingSaved) {
  Import(false);
  struct Case {
    const char* name;
    bool sections, designed;
  } cases[] = {{"no sections", false, true}, {"not designed", true, false}};
  for (const Case& c : cases) {
    d.sections.clear();
    if (c.sections) d.sections = {Section(100, 0, 10)};
    d.sectionsDesigned = c.designed;
    platform::TranscriptCapture transcript;
    EXPECT_EQ(d.SaveDesignResults(), 0) << c.name;
    EXPECT_TRUE(transcript.contains("没有设计横断面")) << c.name;
    EXPECT_FALSE(Exists("HdmResultData")) << c.name;
  }
  CrossSectionDesigner fresh;  // no alignment at all
  fresh.sectionsDesigned = 1;
  fresh.sections = {Section(100, 0, 10)};
  EXPECT_EQ(fresh.SaveDesignResults(), 0);
}

TEST_F(SaveRunTest, SingleLineFilesAreWrittenAndReadBack) {
  Import(false);
  d.sections = {Section(100, 0, 10), Section(225, kBridgeInside, 20), Section(400, 0, 40)};
  Classes({10, 20, 30, 40, 0, 0});
  d.sectionsDesigned = 1;
  platform::TranscriptCapture transcript;
  ASSERT_EQ(d.SaveDesignResults(), 1);
  EXPECT_TRUE(transcript.contains("3D OK!\n"));
  for (const char* name : {"HdmResultData", "HdmDetailArea", "ZdkData", "PMZTT", "BJPT", "3DFW", "Zx3d", "Yx3d",
                           "bribase"})
    EXPECT_TRUE(Exists(name)) << name;
  for (const char* name : {"HdmRXDResultData", "HdmRXDDetailArea", "RXDZdkData", "RXDPMZTT", "RXDBJPT"})
    EXPECT_FALSE(Exists(name)) << name;
  EXPECT_EQ(Lines(ReadText(DataFile("HdmResultData")))[0], "3");
  EXPECT_EQ(Lines(ReadText(DataFile("HdmDetailArea")))[0], "3");

  // A designer of its own reads them back: mileages, codes and areas, the
  // class areas among them (the sections have no rock layers: the shares of
  // the 挖方分类 row, 10/20/30/40 %, of their cut). A save of what was read
  // back with another row classes them by that row.
  CrossSectionDesigner r;
  r.lineKind = "单线";
  ASSERT_EQ(r.ReadSectionResults(), 1);
  ASSERT_EQ(r.ReadSectionAreas(), 1);
  ASSERT_EQ(r.SectionCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const SectionRecord& a = d.sections[static_cast<size_t>(i)];
    const SectionRecord& b = r.sections[static_cast<size_t>(i)];
    EXPECT_DOUBLE_EQ(b.mileage, a.mileage);
    EXPECT_EQ(b.leftCode, a.leftCode);
    EXPECT_DOUBLE_EQ(b.areas.fill, a.areas.fill);
    EXPECT_DOUBLE_EQ(b.areas.cut, a.areas.cut);
    EXPECT_DOUBLE_EQ(b.areas.turfLength, a.areas.turfLength);
    for (int k = 0; k < 6; ++k) {
      EXPECT_DOUBLE_EQ(b.areas.rockClass[k], a.areas.excavationClass[k]) << i << " class " << k + 1;
      EXPECT_DOUBLE_EQ(b.areas.excavationClass[k], b.areas.rockClass[k]) << i << " class " << k + 1;
    }
  }
  EXPECT_DOUBLE_EQ(r.sections[2].areas.excavationClass[3], 0.4 * 41.0);
  r.excavationClass.Replace(1);
  r.excavationClass.rows[0].endMileage = 1.0e7;
  r.excavationClass.rows[0].percent[1] = 20;
  for (int i = 0; i < r.SectionCount(); ++i) r.ApplyExcavationClasses(i);
  EXPECT_DOUBLE_EQ(r.sections[2].areas.excavationClass[1], 0.2 * 41.0);
  EXPECT_DOUBLE_EQ(r.sections[2].areas.rockClass[3], 0.0);
  // The saved ones were set from the row before the records were written.
  EXPECT_DOUBLE_EQ(d.sections[2].areas.excavationClass[3], 0.4 * 41.0);
}

// A design read back from its files and saved again (DRAWHDM, SAVEFILE in a
// new session) writes the class areas it read, although its cut now has
// three decimals only: a cut of 1.6684 m², 30 % class I and 70 % class II,
// is stored as 0.501 (0.50052) + 1.168 (1.16788), where the shares of the
// stored cut 1.668 would give 0.5004, written 0.500. A 挖方分类 row changed
// since classes the cut anew: 20 % and 80 % of 1.668 are 0.3336 and 1.3344.
TEST_F(SaveRunTest, ADesignReadBackAndSavedAgainKeepsItsClasses) {
  Import(false);
  struct Case {
    const char* what;
    std::initializer_list<double> sharesThen;
    const char* classLine;  // line 4 of the section's HdmDetailArea record
  };
  const Case cases[] = {{"the row as it was", {30, 70, 0, 0, 0, 0}, "0.501 1.168 0.000 0.000 0.000 0.000"},
                        {"a row changed since", {20, 80, 0, 0, 0, 0}, "0.334 1.334 0.000 0.000 0.000 0.000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d.sections = {Section(100, 0, 10)};
    d.sections[0].areas.cut = d.sections[0].areas.cutParts.left = 1.6684;
    Classes({30, 70, 0, 0, 0, 0});
    d.sectionsDesigned = 1;
    ASSERT_EQ(d.SaveDesignResults(), 1);
    ASSERT_EQ(Lines(ReadText(DataFile("HdmDetailArea")))[4], "0.501 1.168 0.000 0.000 0.000 0.000");
    ASSERT_EQ(d.ReadSectionResults(), 1);
    ASSERT_EQ(d.ReadSectionAreas(), 1);
    ASSERT_EQ(d.sections[0].areas.cut, 1.668);
    Classes(c.sharesThen);
    ASSERT_EQ(d.SaveDesignResults(), 1);
    EXPECT_EQ(Lines(ReadText(DataFile("HdmDetailArea")))[4], c.classLine);
    // 横断面数量表 holds the same.
    const auto table = fixtures::QueryRows(m_db, "select I类挖方面积, II类挖方面积 from 横断面数量表");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(std::atof(table[0][0].c_str()), std::atof(c.classLine));
    EXPECT_EQ(std::atof(table[0][1].c_str()), std::atof(c.classLine + 6));
  }
}

TEST_F(SaveRunTest, ExcavationPercentagesOverAHundredAreReportedOnce) {
  Import(false);
  d.sections = {Section(100, 0, 10), Section(200, 0, 20), Section(400, 0, 40)};
  Classes({60, 50, 0, 0, 0, 0});
  d.sectionsDesigned = 1;
  platform::TranscriptCapture transcript;
  ASSERT_EQ(d.SaveDesignResults(), 1);
  const std::string& text = transcript.text();
  const std::string message = "挖方分类数据有误, 百分比超过100, 请查错!";
  const size_t first = text.find(message);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find(message, first + 1), std::string::npos);
  EXPECT_DOUBLE_EQ(d.sections[0].areas.excavationClass[0], 0.6 * 11.0);  // still set
}

// Six percentages that add up to exactly 101 % pass, although their sum in
// binary comes out a little above 1.01 (11.5 + 39.3 + 5.8 + 17.6 + 6.9 +
// 19.9); 101.01 % does not. The save run and the design run judge a row
// alike, each with its own message.
TEST_F(SaveRunTest, ExcavationPercentagesOfExactly101PercentPassTheSaveAndTheDesign) {
  Import(false);
  struct Case {
    const char* what;
    std::vector<double> percent;
    bool warned;
  };
  const std::vector<Case> cases = {
      {"101 % in six shares", {11.5, 39.3, 5.8, 17.6, 6.9, 19.9}, false},
      {"101 % in one share", {101.0, 0, 0, 0, 0, 0}, false},
      {"100 %", {10, 20, 30, 40, 0, 0}, false},
      {"101.01 %", {11.51, 39.3, 5.8, 17.6, 6.9, 19.9}, true},
      {"101.5 %", {50.0, 30.0, 21.5, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d.sections = {Section(100, 0, 10), Section(200, 0, 20)};
    d.excavationClass.Replace(1);
    d.excavationClass.rows[0].endMileage = 1.0e7;
    std::copy(c.percent.begin(), c.percent.end(), d.excavationClass.rows[0].percent);
    d.sectionsDesigned = 1;
    {
      platform::TranscriptCapture transcript;
      d.SaveResultFiles();
      EXPECT_EQ(transcript.contains("挖方分类数据有误, 百分比超过100, 请查错!"), c.warned) << transcript.text();
    }
    {
      platform::TranscriptCapture transcript;
      ASSERT_TRUE(d.DesignLines(false));
      EXPECT_EQ(transcript.contains("挖方分类数据有误, 百分比超过100%, 请查错!"), c.warned) << transcript.text();
    }
    EXPECT_EQ(CrossSectionDesigner::ExcavationSharesOverLimit(d.ExcavationShareSum(0)), c.warned);
  }
}

TEST_F(SaveRunTest, DoubleLineWritesTheDetourFiles) {
  Import(true);
  ASSERT_EQ(g_LeftDetourCount, 1);
  ASSERT_EQ(g_RightDetourCount, 1);
  d.sectionsDesigned = 1;
  ASSERT_EQ(d.SaveDesignResults(), 1);
  for (const char* name : {"HdmRXDResultData", "HdmRXDDetailArea", "RXDZdkData", "RXDPMZTT", "RXDBJPT"})
    EXPECT_EQ(Lines(ReadText(DataFile(name)))[0], "1 1") << name;
}

// A section whose values are no values of a line (a design line's point
// gone to nan, a land take of 1e300) is never saved: the save run says which
// section and which value, and every file stays as it was.
TEST_F(SaveRunTest, ASectionValueNoLineHasIsNeverSaved) {
  Import(false);
  struct Case {
    std::function<void(SectionRecord&)> damage;
    const char* message;
  };
  const Case cases[] = {
      {[](SectionRecord& r) { r.designLines[0].append(AcGePoint3d(std::nan(""), 0.0, 0.0)); },
       "基线断面DK0+200的设计结果中设计线的值nan不是线路可有的值(应在-1e+07～1e+07之间), 结果文件未写!"},
      {[](SectionRecord& r) { r.rightLandTake = 1e300; },
       "基线断面DK0+200的设计结果中右用地宽的值1e+300不是线路可有的值(应在-1e+07～1e+07之间), 结果文件未写!"},
  };
  for (const Case& c : cases) {
    d.sections = {Section(100, 0, 10), Section(200, 0, 20)};
    std::snprintf(d.sections[1].label, sizeof d.sections[1].label, "DK0+200");
    c.damage(d.sections[1]);
    d.sectionsDesigned = 1;
    for (const char* name : {"HdmResultData", "HdmDetailArea", "ZdkData", "PMZTT", "BJPT"})
      fixtures::writeTextFile(DataFile(name), "kept\n");
    platform::TranscriptCapture transcript;
    EXPECT_EQ(d.SaveDesignResults(), 0);
    EXPECT_TRUE(transcript.contains(c.message)) << transcript.text();
    for (const char* name : {"HdmResultData", "HdmDetailArea", "ZdkData", "PMZTT", "BJPT"})
      EXPECT_EQ(ReadText(DataFile(name)), "kept\n") << name;
  }
}

TEST_F(SaveRunTest, DetourDesignerThatLostItsSectionsKeepsTheDetourFiles) {
  Import(true);
  d.sectionsDesigned = 1;
  fixtures::writeTextFile(DataFile("HdmRXDResultData"), "kept\n");
  DetourDesigner(1, 0)->FreeTables();  // as another command's end leaves it
  platform::TranscriptCapture transcript;
  ASSERT_EQ(d.SaveDesignResults(), 1);
  EXPECT_TRUE(transcript.contains("绕行段没有设计横断面, 未更新绕行段文件!"));
  EXPECT_EQ(ReadText(DataFile("HdmRXDResultData")), "kept\n");
  EXPECT_FALSE(Exists("RXDZdkData"));
  EXPECT_TRUE(Exists("HdmResultData"));
  EXPECT_TRUE(transcript.contains("3D OK!"));
}

// A file of the save that cannot be opened (a land file, a point file; a
// folder in its place) is said with its alert and ends the save. The save
// wrote the files before it and went on to the point files: a design half
// new, half old, beside 横断面数量表 of the new one. Now nothing of the set is
// stored: every file and 横断面数量表 stay as they were.
struct BlockedFile {
  const char* file;
  bool doubleTrack;
};

class BlockedFileTest : public SaveRunTest, public ::testing::WithParamInterface<BlockedFile> {};

TEST_P(BlockedFileTest, EndsTheSaveWithAnAlertAndStoresNothing) {
  const BlockedFile& c = GetParam();
  Import(c.doubleTrack);
  if (!c.doubleTrack) d.sections = {Section(100, 0, 10), Section(400, 0, 40)};
  d.sectionsDesigned = 1;
  const char* const kept[] = {"HdmResultData", "HdmDetailArea", "ZdkData", "PMZTT", "HdmRXDResultData"};
  for (const char* name : kept)
    if (std::string(name) != c.file) fixtures::writeTextFile(DataFile(name), "kept\n");
  std::string error;
  ASSERT_TRUE(fixtures::ExecuteSql(m_db, std::string(kQuantityTableCreateSql), &error)) << error;
  ASSERT_TRUE(fixtures::ExecuteSql(m_db, "insert into 横断面数量表 (中桩里程冠号) values ('kept')", &error)) << error;
  std::filesystem::create_directories(DataFile(c.file));  // a folder in the file's place
  platform::TranscriptCapture transcript;
  EXPECT_EQ(d.SaveDesignResults(), 0);
  EXPECT_TRUE(transcript.contains(std::string("无法打开") + c.file + "文件!")) << transcript.text();
  EXPECT_TRUE(transcript.contains("本次的横断面设计没有存入: 结果文件和横断面数量表都没有改动。")) << transcript.text();
  EXPECT_FALSE(transcript.contains("3D OK!"));
  for (const char* name : kept)
    if (std::string(name) != c.file) EXPECT_EQ(ReadText(DataFile(name)), "kept\n") << name;
  for (const char* name : {"RXDZdkData", "RXDPMZTT", "BJPT", "Zx3d", "bribase", "HdmResultSet"})
    if (std::string(name) != c.file) EXPECT_FALSE(Exists(name)) << name;
  EXPECT_EQ(fixtures::QueryRows(m_db, "select 中桩里程冠号 from 横断面数量表", &error).size(), 1u);
  // Nothing staged is left beside the files.
  for (const auto& entry : std::filesystem::directory_iterator(m_projects.linuxPath("P/data")))
    EXPECT_FALSE(platform::isTemporaryFile(entry.path().filename().string())) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(SaveRun, BlockedFileTest,
                         ::testing::Values(BlockedFile{"ZdkData", false}, BlockedFile{"PMZTT", false},
                                           BlockedFile{"RXDZdkData", true}, BlockedFile{"RXDPMZTT", true},
                                           BlockedFile{"BJPT", false}),
                         [](const auto& info) { return std::string(info.param.file); });

}  // namespace
