// A second pass over what Corvane stores: the sample project (tools/sample,
// stations every 200 m, a detour on each side, bridges, tunnels, fill/cut
// changes) designed once for the suite as a user does it, CALTWB then HDMDES
// with the 3D data; then, in a module state as a new session has it (no
// design held), DRAWHDM reads the design back from the scheme and the result
// files and SAVEFILE stores it again.
//
// What a second pass stores must be what the first stored: the result,
// point and 3D files byte for byte, 横断面数量表 row for row. One difference
// is the files' own: HDMDES writes the section count heading HdmResultData
// and HdmDetailArea as "%10d" (rewritten after a rewind, once the sections let
// in are known) and SAVEFILE as "%d"; a third pass is then byte for byte the
// second.
//
// The section sheet drawn from the files, saved as a drawing, opened again
// with the module's entity classes and saved again is the same drawing, and
// every custom entity comes back with the fields it was drawn with.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SectionDrawingChoice.h"
#include "arx/dbfiler.h"
#include "corvane/commands/entity_support.h"
#include "corvane/commands/sample_design.h"
#include "corvane/commands/sheet_support.h"
#include "fixtures/scheme_db.h"
#include "win/transcript.h"

namespace {

using Files = std::map<std::string, std::string>;

// What HDMDES stored.
struct DesignRunFiles {
  Files files;  // the data folder
  std::vector<std::vector<std::string>> quantities;
  int sections = 0;
};

// The tables' rows in their order.
std::vector<std::vector<std::string>> QuantityRows(const std::string& db) {
  return fixtures::QueryRows(db, "select * from 横断面数量表 order by 序号");
}

class SecondPassTest : public sample_design::SampleDesignTest {
 protected:
  static void SetUpTestSuite() {
    s_designed = new DesignRunFiles;
    sample::ProjectOptions options;
    options.interval = 200.0;
    AutoDesignOptions hdmdes;
    hdmdes.threeD = 1;
    platform::TranscriptCapture quiet;
    if (!DesignForSuite(options, hdmdes)) return;
    s_designed->files = DataFiles();
    s_designed->quantities = QuantityRows(Database());
    s_designed->sections = g_BaselineDesigner.SectionCount();
  }
  static void TearDownTestSuite() {
    ForgetSuite();
    delete s_designed;
    s_designed = nullptr;
  }

  // DRAWHDM then SAVEFILE in a new session, as the commands run them.
  static void DrawThenSave() {
    sample_design::ForgetDesign();
    platform::TranscriptCapture quiet;
    ASSERT_EQ(g_BaselineDesigner.CmdDrawSections(SectionDrawingChoice{}, 1), 1) << quiet.text();
    ASSERT_EQ(g_BaselineDesigner.SaveDesignResults(), 1) << quiet.text();
  }

  static std::string Database() { return DataFolder() + "/方案1.mdb"; }
  static DesignRunFiles* s_designed;
};

DesignRunFiles* SecondPassTest::s_designed = nullptr;

// The first line of a text file as stored (CR LF line ends), and the rest.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find("\r\n")); }
std::string AfterFirstLine(const std::string& text) { return text.substr(text.find("\r\n")); }

TEST_F(SecondPassTest, ASaveOfTheDesignReadBackWritesEveryFileOfTheDesignRun) {
  ASSERT_GT(g_LeftDetourCount + g_RightDetourCount, 0);
  DrawThenSave();
  const Files second = DataFiles();
  const Files& first = s_designed->files;
  // Every file of the run is there, the 3D data among them.
  for (const char* name : {"HdmResultData", "HdmDetailArea", "HdmRXDResultData", "HdmRXDDetailArea", "ZdkData",
                           "RXDZdkData", "PMZTT", "RXDPMZTT", "BJPT", "RXDBJPT", "3DFW", "Hole", "Zx3d", "Yx3d",
                           "bribase"})
    EXPECT_TRUE(first.count(std::string(name) + ".方案1")) << name;
  ASSERT_EQ(second.size(), first.size());
  char designRunCount[16], saveCount[16];
  std::snprintf(designRunCount, sizeof designRunCount, "%10d", s_designed->sections);
  std::snprintf(saveCount, sizeof saveCount, "%d", s_designed->sections);
  for (const auto& [name, bytes] : first) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(second.count(name));
    const std::string& again = second.at(name);
    if (name == "HdmResultData.方案1" || name == "HdmDetailArea.方案1") {
      // The count: HDMDES's fixed width, SAVEFILE's none.
      EXPECT_EQ(FirstLine(bytes), designRunCount);
      EXPECT_EQ(FirstLine(again), saveCount);
      EXPECT_TRUE(AfterFirstLine(again) == AfterFirstLine(bytes)) << "the records differ";
      continue;
    }
    if (name == "HdmResultSet.方案1") {
      // The set lists the same members and rows, those two with their new
      // sizes and digests (and so under another id).
      auto others = [](const std::string& text) {
        std::vector<std::string> lines;
        for (size_t at = text.find("\r\n") + 2, end; at < text.size(); at = end + 2) {
          end = text.find("\r\n", at);
          const std::string line = text.substr(at, end - at);
          if (line.rfind("file HdmResultData ", 0) != 0 && line.rfind("file HdmDetailArea ", 0) != 0)
            lines.push_back(line);
        }
        return lines;
      };
      EXPECT_EQ(others(again), others(bytes));
      EXPECT_EQ(others(bytes).size(), 15u);  // the table and 14 files: ylex and every file listed above but two
      continue;
    }
    EXPECT_TRUE(again == bytes) << "differs";
  }
  EXPECT_EQ(QuantityRows(Database()), s_designed->quantities);

  // A third pass stores what the second stored, byte for byte.
  DrawThenSave();
  const Files third = DataFiles();
  ASSERT_EQ(third.size(), second.size());
  for (const auto& [name, bytes] : second) {
    ASSERT_TRUE(third.count(name)) << name;
    EXPECT_TRUE(third.at(name) == bytes) << name << " differs";
  }
  EXPECT_EQ(QuantityRows(Database()), s_designed->quantities);
}

// What a custom entity files (dwgOutFields), as tags.
platform::DxfTags FieldsOf(const AcDbEntity* e) {
  platform::TagFiler out;
  e->dwgOutFields(&out);
  return out.takeTags();
}

// The class name and filed fields of every entity of a drawing's model
// space, by handle.
std::map<std::string, std::pair<std::string, platform::DxfTags>> EntitiesOf(AcDbDatabase* db) {
  std::map<std::string, std::pair<std::string, platform::DxfTags>> out;
  for (const sheet_test::SheetEntity& s : sheet_test::ModelSpace(db)) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, s.id, AcDb::kForRead) != Acad::eOk) continue;
    char handle[20];
    s.id.handle().getIntoAsciiBuffer(handle, sizeof handle);
    out[handle] = {s.type, FieldsOf(e)};
    e->close();
  }
  return out;
}

TEST_F(SecondPassTest, TheSheetDrawnFromTheFilesIsTheSameDrawingAfterASaveAndAnOpen) {
  sample_design::ForgetDesign();
  {
    platform::TranscriptCapture quiet;
    ASSERT_EQ(g_BaselineDesigner.CmdDrawSections(SectionDrawingChoice{}, 1), 1) << quiet.text();
  }
  const auto drawn = EntitiesOf(entity_test::Drawing());
  const auto counts = sheet_test::CountByType(sheet_test::ModelSpace());
  ASSERT_GT(counts.count("DesignLine") ? counts.at("DesignLine") : 0, 0);
  const std::string first = Scratch("sheet.dxf");
  const std::string second = Scratch("sheet-again.dxf");
  ASSERT_EQ(entity_test::Drawing()->saveAs(first.c_str()), Acad::eOk);

  auto opened = std::make_unique<AcDbDatabase>(false);
  ASSERT_EQ(opened->readDwgFile(first.c_str()), Acad::eOk);
  // Each entity as it was drawn: the module's own under their classes (no
  // proxy) with every field they file.
  const auto reopened = EntitiesOf(opened.get());
  ASSERT_EQ(reopened.size(), drawn.size());
  for (const auto& [handle, entity] : drawn) {
    SCOPED_TRACE(entity.first + " " + handle);
    ASSERT_TRUE(reopened.count(handle));
    EXPECT_EQ(reopened.at(handle).first, entity.first);
    EXPECT_TRUE(reopened.at(handle).second == entity.second) << "its fields differ";
  }
  ASSERT_EQ(opened->saveAs(second.c_str()), Acad::eOk);
  EXPECT_TRUE(testsupport::readBytes(second) == testsupport::readBytes(first)) << "the drawing saved again differs";
  ReleaseSectionReactors();
}

}  // namespace
