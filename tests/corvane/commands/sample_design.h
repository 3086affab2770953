#pragma once
// The fixture of the suites over one design of the sample project
// (tools/sample), made once for the suite as a user makes it: CALTWB (the
// fill/cut table's existing stations, their ground lines from the terrain
// model), then HDMDES on the module's baseline designer; and the module's
// design given up again, as a new session has none.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "DesignRunOptions.h"
#include "GroundLines.h"
#include "TerrainModel.h"
#include "corvane/commands/entity_support.h"
#include "corvane/engine/samplerun_support.h"
#include "platform/test_support.h"

namespace sample_design {

// The module as a new session has it: no design held, no drawn section in
// its lists, no reactor.
inline void ForgetDesign() {
  ReleaseSectionReactors();
  SectionEntityTable.clear();
  LeftDetourEntityList.clear();
  RightDetourEntityList.clear();
  g_BaselineDesigner.FreeAllLines();
  g_BaselineDesigner.sections.clear();
  g_BaselineDesigner.sectionsDesigned = 0;
  g_BaselineDesigner.resultFiles.Forget();
  detour_test::ResetDetourDesigners();
  g_DrawingFactor = 5.0;
}

class SampleDesignTest : public ::testing::Test {
 protected:
  // For SetUpTestSuite: makes the sample project with `options` in a scratch
  // drive's SAMPLE folder (the module of an install folder pointing at it)
  // and designs it with `hdmdes` (line kind "双线"). False when a step fails;
  // every test of the suite then fails.
  static bool DesignForSuite(sample::ProjectOptions options, AutoDesignOptions hdmdes) {
    s_install = std::make_unique<fixtures::DriveScratch>('C');
    s_projects = std::make_unique<fixtures::DriveScratch>('D');
    entity_test::RegisterSectionEntityClasses();
    detour_test::ResetDetourDesigners();
    platform::setCurrentDrawing(nullptr);
    options.folder = s_projects->linuxPath("SAMPLE");
    std::string error;
    if (!samplerun_test::MakeSampleProject(options, s_projects->windowsPath("SAMPLE"), *s_install, &s_previous,
                                           &error))
      return false;
    FillCutCommandOptions caltwb;
    caltwb.stationSource = kStationsExisting;
    caltwb.interpolateGroundLines = 1;
    {
      CrossSectionDesigner command;
      if (command.CmdFillCutTables(caltwb) != 1) return false;
    }
    g_TerrainModel.Close();
    hdmdes.lineKind = "双线";
    s_ready = g_BaselineDesigner.CmdAutoDesign(hdmdes, 1) == 1;
    return s_ready;
  }
  // For TearDownTestSuite.
  static void ForgetSuite() {
    ForgetDesign();
    platform::setCurrentDrawing(nullptr);
    SetModulePathSource(s_previous);
    s_previous = ModulePathSource();
    entity_test::UnregisterSectionEntityClasses();
    s_ready = false;
    s_projects.reset();
    s_install.reset();
  }
  void SetUp() override {
    if (!s_ready) GTEST_FAIL() << "the sample project could not be made and designed";
    ReleaseSectionReactors();
    platform::setCurrentDrawing(nullptr);
  }
  static std::string DataFolder() { return s_projects->linuxPath("SAMPLE/data"); }
  // The bytes of every file of the data folder by name, but the scheme
  // database's (compared by its rows where it matters).
  static std::map<std::string, std::string> DataFiles() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
      if (entry.path().extension() != ".mdb")
        files[entry.path().filename().string()] = testsupport::readBytes(entry.path().string());
    return files;
  }
  static std::string Scratch(const std::string& name) { return s_projects->linuxPath(name); }

 private:
  static inline std::unique_ptr<fixtures::DriveScratch> s_install;
  static inline std::unique_ptr<fixtures::DriveScratch> s_projects;
  static inline ModulePathSource s_previous;
  static inline bool s_ready = false;
};

}  // namespace sample_design
