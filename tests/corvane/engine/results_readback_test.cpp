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

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DesignRunOptions.h"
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
    {
      CrossSectionDesigner design;
      AutoDesignOptions options;
      options.schemeDatabasePath = m_dbWindows.c_str();
      options.lineKind = "双线";
      options.threeD = 1;
      platform::TranscriptCapture quiet;
      ASSERT_EQ(design.CmdAutoDesign(options), 1) << quiet.text();
      design.FreeAllLines();
    }
    for (const char* name : {"HdmRXDResultData", "Zx3d", "Yx3d"}) m_designed[name] = File(name);
    import_test::ResetDetourDesigners();
    CrossSectionDesigner back;
    platform::TranscriptCapture quiet;
    ASSERT_EQ(back.ReadLastDesign(), 1) << quiet.text();
    ASSERT_EQ(back.SaveDesignResults(), 1) << quiet.text();
    back.FreeAllLines();
  }

  std::map<std::string, std::string> m_designed;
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
}

}  // namespace
