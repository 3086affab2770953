// A design read back from the result files (what DRAWHDM does in a session
// that has not designed it) and saved again (SAVEFILE): what the files do
// not hold comes back from where the design run took it, so the save writes
// what the design run wrote.
//
// The fixture is the double-track scheme (fixtures/section_schemes.h)
// designed by HDMDES with its 3D data. Its 填挖表 gives every station the
// spacings -5 and 5 to the left and right lines, the separation width 12.5
// and the shoulder design elevation ground + 1.5 (ground 100 + chainage /
// 1000).

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DesignRunOptions.h"
#include "GroundLines.h"
#include "StoredSections.h"
#include "corvane/data/import_support.h"
#include "corvane/engine/results_support.h"
#include "win/transcript.h"

namespace {

using results_test::ReadText;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> WordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

class ResultsReadBackTest : public import_test::SchemeImportTest {
 protected:
  void SetUp() override {
    SchemeImportTest::SetUp();
    std::string error;
    ASSERT_TRUE(fixtures::BuildDoubleTrackScheme(m_db, &error)) << error;
    ASSERT_TRUE(fixtures::AddRightDetourProfile(m_db, &error)) << error;
  }
  void TearDown() override {
    g_ProjectFolder.Empty();
    g_SchemeName.Empty();
    SchemeImportTest::TearDown();
  }
  std::string File(const std::string& name) const { return ReadText(m_projects.linuxPath("P/data/" + name + ".S1")); }

  // HDMDES with the 3D data, then, as a new session of the module holds
  // nothing of it, the design read back and saved.
  void DesignThenReadBackAndSave() {
    ASSERT_NO_FATAL_FAILURE(Design());
    ASSERT_NO_FATAL_FAILURE(ReadBackAndSave());
  }
  // The two halves: the design (the files it wrote that the tests compare
  // kept in m_designed), and the read-back and save (what they said kept in
  // m_readBack).
  void Design() {
    CrossSectionDesigner design;
    AutoDesignOptions options;
    options.schemeDatabasePath = m_dbWindows.c_str();
    options.lineKind = "双线";
    options.threeD = 1;
    platform::TranscriptCapture quiet;
    ASSERT_EQ(design.CmdAutoDesign(options), 1) << quiet.text();
    design.FreeAllLines();
    for (const char* name : {"HdmRXDResultData", "Zx3d", "Yx3d"}) m_designed[name] = File(name);
  }
  void ReadBackAndSave() {
    import_test::ResetDetourDesigners();
    CrossSectionDesigner back;
    platform::TranscriptCapture quiet;
    ASSERT_EQ(back.ReadLastDesign(), 1) << quiet.text();
    ASSERT_EQ(back.SaveDesignResults(), 1) << quiet.text();
    back.FreeAllLines();
    m_readBack = quiet.text();
  }

  std::map<std::string, std::string> m_designed;
  std::string m_readBack;  // what the read-back and the save said
};

// HdmRXDResultData's head lines: the stretches of each detour as the design
// found them with the separation width of 填挖表 (12.5 m, more than the 10 m
// between the lines at every station): no station between the left detour's
// start (DK0+500) and its end (DK1+700) has its lines further apart, so the
// separation at the start is found at the last station before the end,
// DK1+000. A design read back has no separation width; the save keeps the
// stretches it read.
TEST_F(ResultsReadBackTest, ASaveAfterReadingBackKeepsTheDetourStretchesOfTheHeadLines) {
  DesignThenReadBackAndSave();
  const std::vector<std::string> designed = LinesOf(m_designed["HdmRXDResultData"]);
  const std::vector<std::string> saved = LinesOf(File("HdmRXDResultData"));
  ASSERT_GE(designed.size(), 3u);
  ASSERT_GE(saved.size(), 3u);
  EXPECT_EQ(designed[0], "1 1");
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(saved[k], designed[k]) << "head line " << k;
  const std::vector<std::string> left = WordsOf(saved[1]);
  ASSERT_EQ(left.size(), 14u);
  EXPECT_EQ(left[0], "500.000");   // S1
  EXPECT_EQ(left[1], "1000.000");  // sml1
  EXPECT_EQ(left[13], "-1");       // the left side
}

// Zx3d: each section's head line carries its shoulder design elevation e
// (路肩设计高程 of its fill/cut row) and its points stand at e + 0.35, e, e -
// 0.2, e - 0.5 and e - 2.5. DK0+100: e = 100.1 + 1.5 = 101.6. A design read
// back holds no fill/cut row; the save takes e from 填挖表 again.
TEST_F(ResultsReadBackTest, ASaveAfterReadingBackKeepsTheShoulderDesignElevationOfZx3d) {
  DesignThenReadBackAndSave();
  const std::vector<std::string> designed = LinesOf(m_designed["Zx3d"]);
  const std::vector<std::string> saved = LinesOf(File("Zx3d"));
  ASSERT_GE(saved.size(), 18u);
  const std::vector<std::string> head = WordsOf(saved[1]);
  ASSERT_EQ(head.size(), 12u);
  EXPECT_EQ(head[0], "100.000");
  EXPECT_EQ(head[5], "101.600");
  EXPECT_EQ(WordsOf(saved[2])[2], "101.950000");  // P at e + 0.35
  EXPECT_EQ(WordsOf(saved[9])[2], "99.100000");   // P at e - 2.5
  EXPECT_EQ(saved, designed);
  EXPECT_EQ(File("Yx3d"), m_designed["Yx3d"]);
  // Every section found its row as it was designed from it.
  EXPECT_EQ(m_readBack.find("与设计时不同"), std::string::npos) << m_readBack;
  EXPECT_EQ(m_readBack.find("个断面的桩号"), std::string::npos) << m_readBack;
}

// The records hold no design elevation; a section read back takes the
// 路肩设计高程 of the row it was designed from (ground + 1.5 here), which its
// drawing prints under it. Each section of the baseline, and of the left
// detour (its own table), has its row.
TEST_F(ResultsReadBackTest, ASectionReadBackTakesTheDesignElevationOfItsRow) {
  ASSERT_NO_FATAL_FAILURE(Design());
  import_test::ResetDetourDesigners();
  CrossSectionDesigner back;
  platform::TranscriptCapture quiet;
  ASSERT_EQ(back.ReadLastDesign(), 1) << quiet.text();
  ASSERT_GT(back.SectionCount(), 0);
  for (const SectionRecord& r : back.sections)
    EXPECT_NEAR(r.designElevation, fixtures::FixtureGroundElevation(r.chainage) + 1.5, 1e-9) << r.label;
  const std::vector<CrossSectionDesigner*> left = DetourDesignersInUse(-1);
  ASSERT_FALSE(left.empty());
  ASSERT_GT(left[0]->SectionCount(), 0);
  for (const SectionRecord& r : left[0]->sections) {
    EXPECT_GT(r.designElevation, 99.0) << r.label;
    EXPECT_NEAR(r.designElevation, r.shoulderDesignElevation, 1e-12) << r.label;
  }
  back.FreeAllLines();
}

// CALTWB run again after the design, over a 坡度表 raised by 1 m (the same
// stations), gave 填挖表 new design values; the read-back took the new rows'
// shoulder design elevations for the old design's sections, and SAVEFILE
// wrote them into Zx3d without a word. A row is taken only while it holds
// what its section was designed from; otherwise the section's own ground
// plus centre fill height stands, and the changed rows are named. DK0+100
// now: design 100 + 1 + 100 x 5 ‰ = 101.50 over ground 100.10, fill 1.40
// where the design had 1.50.
TEST_F(ResultsReadBackTest, AFillCutTableComputedAgainAfterTheDesignIsNotTakenForIt) {
  ASSERT_NO_FATAL_FAILURE(Design());
  std::string error;
  ASSERT_TRUE(fixtures::ExecuteSql(m_db, "update 坡度表 set 设计高程=设计高程+1", &error)) << error;
  fixtures::TechParamsData tech = TechParams();
  tech.lineKind = 2;
  fixtures::writeTechParamsFile(m_projects.linuxPath("P/data/jishucanshu.dat"), tech);
  {
    import_test::ResetDetourDesigners();
    CrossSectionDesigner caltwb;
    FillCutCommandOptions options;
    options.stationSource = kStationsExisting;
    options.interpolateGroundLines = 0;
    platform::TranscriptCapture quiet;
    ASSERT_EQ(caltwb.CmdFillCutTables(options), 1) << quiet.text();
  }
  const auto row = fixtures::QueryRows(m_db, "select 路肩设计高程, 中心填挖高度 from 填挖表 where 加桩里程数=100", &error);
  ASSERT_EQ(row.size(), 1u) << error;
  ASSERT_NEAR(std::atof(row[0][0].c_str()), 101.5, 1e-9);
  ASSERT_NEAR(std::atof(row[0][1].c_str()), 1.4, 1e-9);

  ASSERT_NO_FATAL_FAILURE(ReadBackAndSave());
  const std::string& said = m_readBack;
  EXPECT_NE(said.find("填挖表第1行(DK0+100.000)“中心填挖高度”现为1.400, 设计时为1.500"), std::string::npos) << said;
  EXPECT_NE(said.find("填挖表在横断面设计之后已改变: 有6个断面的行与设计时不同, 其桩号取自里程, "
                      "路肩设计高程取地面高程加中心填挖高度; 请重新设计横断面"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("左线绕行段填挖表在横断面设计之后已改变"), std::string::npos) << said;
  // The saved Zx3d is the design's: DK0+100 at 100.1 + 1.5, not at 101.5.
  const std::vector<std::string> saved = LinesOf(File("Zx3d"));
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(WordsOf(saved[1])[5], "101.600");
  EXPECT_EQ(saved, LinesOf(m_designed["Zx3d"]));
  EXPECT_EQ(File("Yx3d"), m_designed["Yx3d"]);
}

// The fill heights at the outer shoulders' test points, made again from what
// a section's result record holds: the ground line (block 0), the shoulder
// elevations of the templates, the line offsets as the line relation
// designed the section, and the designer's cutting distance Wa = 3.5. The
// ground falls 0.1 a metre to the left and rises 0.2 a metre to the right of
// the centre (ground 100); the left shoulder stands at 101, the right at 101
// (102 on a double-line section's second track). Fill height = shoulder
// elevation - (100 + the ground's height difference at the test point).
TEST(ShoulderFillHeightsTest, ComeFromTheStoredRecordByTheLineRelation) {
  import_test::ResetDetourDesigners();
  CrossSectionDesigner d;
  d.lineKind = "双线";
  d.halfDistance1 = 3.5;
  d.halfDistance2 = 4.0;
  // A left detour standing apart from 200 to 800.
  ASSERT_EQ(SetDetourDesignerCount(-1, 1), 1);
  g_LeftDetourDesigners[0].segment = DetourMileages{0.0, 100.0, 200.0, 1000.0, 900.0, 800.0};
  struct Case {
    const char* what;
    int kind, relation;
    double leftOffset, rightOffset, widening;
    bool ground;
    double left, right;
  } cases[] = {
      // Test points at 3.5 left and right of the line: 101 - (100 - 0.35), 101 - (100 + 0.7).
      {"single-line scheme: no offsets", 1, 0, -2.0, 1.0, 0.0, true, 1.35, 0.3},
      // At -2 - 3.5 and 1 + 3.5: 101 - (100 - 0.55), 101 - (100 + 0.9).
      {"double line beside the baseline", 1, 1, -2.0, 1.0, 0.0, true, 1.55, 0.1},
      // The left widening moves the left test point 0.5 further out.
      {"left widening", 1, 1, -2.0, 1.0, -0.5, true, 1.6, 0.1},
      // The left line has left: its offset is not the section's.
      {"separated stretch of a left detour", 1, 3, -2.0, 1.0, 0.0, true, 1.35, 0.1},
      // Two tracks: -2 - 3.5 on the left at 101; 6 + 3.5 on the right at 102: 102 - (100 + 1.9).
      {"double-line section", 2, 2, -2.0, 6.0, 0.0, true, 1.55, 0.1},
      {"no ground line", 1, 1, -2.0, 1.0, 0.0, false, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SectionRecord r;
    r.mileage = 500.0;
    r.kind = c.kind;
    r.lineRelation = c.relation;
    r.leftLineOffset = c.leftOffset;
    r.rightLineOffset = c.rightOffset;
    r.curveWidening = c.widening;
    r.groundElevation = 100.0;
    if (c.ground) {
      GroundBlock block;
      block.leftCount = block.rightCount = 2;
      block.left[1] = PairXY{20.0, -2.0};
      block.right[1] = PairXY{20.0, 4.0};
      r.groundBlocks.push_back(block);
    }
    for (int side = 0; side < kSectionSides; ++side)
      for (PairXY& p : r.roadbedTop[side]) p.y = side == 3 && c.kind == 2 ? 102.0 : 101.0;
    double fill[2] = {-1.0, -1.0};
    d.OuterShoulderFillHeights(r, fill);
    EXPECT_NEAR(fill[0], c.left, 1e-9);
    EXPECT_NEAR(fill[1], c.right, 1e-9);
  }
  import_test::ResetDetourDesigners();
}

// While a view lives, the baseline's sections hold what their records read
// back as (reals to 3 decimals, the mileage to 6), their excavation classes
// as stored; the other values stay. At its end the design comes
// back as it was, in the same records.
TEST(StoredSectionsViewTest, HoldsTheStoredValuesAndGivesTheDesignBackUntouched) {
  import_test::ResetDetourDesigners();
  CrossSectionDesigner d;
  d.lineKind = "单线";
  d.excavationClass.Replace(1);
  d.excavationClass.rows[0].endMileage = 1.0e7;
  d.excavationClass.rows[0].percent[0] = 50.0;
  SectionRecord r;
  r.mileage = 1234.5678904;
  r.leftLandTake = 12.34567;
  r.crownOffset[0] = -0.0004;
  r.areas.cut = 2.34567;
  r.areas.rockClass[0] = r.areas.excavationClass[0] = 0.5 * 2.34567;  // classed by the row
  r.designLines[0].append(AcGePoint3d(-1.23456, 0.98765, 0.0));
  r.shoulderDesignElevation = 101.23456;  // not in the records
  std::copy(std::begin("DK1+234.568"), std::end("DK1+234.568"), r.label);
  d.sections.push_back(r);
  const SectionRecord* record = &d.sections[0];
  {
    const StoredSectionsView stored(&d, false);
    ASSERT_EQ(&d.sections[0], record);
    EXPECT_EQ(record->mileage, 1234.567890);
    EXPECT_EQ(record->leftLandTake, 12.346);
    EXPECT_EQ(record->crownOffset[0], 0.0);
    EXPECT_EQ(record->areas.cut, 2.346);
    EXPECT_EQ(record->designLines[0][0].x, -1.235);
    EXPECT_EQ(record->designLines[0][0].y, 0.988);
    EXPECT_EQ(record->areas.rockClass[0], 1.173);
    EXPECT_EQ(record->areas.excavationClass[0], 1.173);
    EXPECT_EQ(record->shoulderDesignElevation, 101.23456);
    EXPECT_STREQ(record->label, "DK1+234.568");
  }
  ASSERT_EQ(d.sections.size(), 1u);
  ASSERT_EQ(&d.sections[0], record);
  EXPECT_EQ(record->mileage, 1234.5678904);
  EXPECT_EQ(record->leftLandTake, 12.34567);
  EXPECT_EQ(record->crownOffset[0], -0.0004);
  EXPECT_EQ(record->areas.cut, 2.34567);
  EXPECT_EQ(record->areas.excavationClass[0], 0.5 * 2.34567);
  EXPECT_EQ(record->designLines[0][0].x, -1.23456);
}

// A section whose record does not read back (a value that is no number)
// stays whole, its design line and ground line as they were, not half read.
TEST(StoredSectionsViewTest, ASectionThatDoesNotReadBackStaysWhole) {
  CrossSectionDesigner d;
  SectionRecord r;
  r.mileage = 100.0;
  r.groundBlocks.assign(1, GroundBlock());
  r.groundBlocks[0].leftCount = 2;
  r.groundBlocks[0].left[1] = PairXY{10.0, -1.2345};
  r.designLines[1].append(AcGePoint3d(3.25, 0.5, 0.0));
  r.formCode[3] = std::numeric_limits<double>::quiet_NaN();  // after the ground and the first design lines
  d.sections.push_back(r);
  EXPECT_EQ(d.TakeStoredValues(0), 0);
  const SectionRecord& kept = d.sections[0];
  ASSERT_EQ(kept.groundBlocks.size(), 1u);
  EXPECT_EQ(kept.groundBlocks[0].leftCount, 2);
  EXPECT_EQ(kept.groundBlocks[0].left[1].y, -1.2345);
  ASSERT_EQ(kept.designLines[1].length(), 1);
  EXPECT_EQ(kept.designLines[1][0].x, 3.25);
  EXPECT_EQ(d.TakeStoredValues(1), 0);
}

}  // namespace
