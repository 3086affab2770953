// The navigator's scheme tree over project folders made by code: which
// schemes it lists, the tables it creates, the scheme it makes current,
// clicks and double-clicks, the template copy and its failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NavigatorStartup.h"
#include "NavigatorState.h"
#include "SchemeTables.h"
#include "TableEditorDlg.h"
#include "TableEditors.h"
#include "arx/acui.h"
#include "arx/arx.h"
#include "crt/paths.h"
#include "navigator_fixture.h"
#include "project/ProjectLocation.h"
#include "win/transcript.h"

namespace navigatortest {
namespace {

using Texts = std::vector<std::string>;

// The 36 tables in the schema's order, as the tree lists them under a scheme.
Texts SchemaTables() {
  Texts names;
  for (const auto& t : scheme_tables::kTables) names.push_back(t.name);
  return names;
}

// The title of the editor's main window.
std::string FrameTitle() {
  CString title;
  acedGetAcadFrame()->GetWindowText(title);
  return title.GetString();
}

constexpr const char* kNoScheme = "您还没有设计线路方案，现在不能录入或查询数据！";
constexpr const char* kNoProject = "请指定工作目录和方案名称!";

TEST_F(NavigatorTest, BuildingListsTheSchemesAndPicksTheCurrentOne) {
  struct Case {
    const char* name;
    const char* scheme;            // `project` (null: no such file)
    bool dataFolder;
    Texts databases;               // template copies in the data folder
    Texts textFiles;               // files that are no database
    Texts roots;                   // the tree's roots after building
    const char* current;           // the current scheme name after building
    const char* projectFile;       // `project` after building, CR LF when rewritten (null: not there)
    const char* databasePath;      // file of the current database path under the project ("": empty)
    Texts messages;                // texts the transcript shows
    Texts absent;                  // texts it must not show
  } const cases[] = {
      {"project names a scheme without a database: the last listed becomes current", "c", true,
       {"a.mdb", "b.mdb"}, {"notes.txt"}, {"技术标准", "a", "b"}, "b", "b\r\n", "data\\b.mdb", {}, {kNoScheme}},
      {"the scheme's file matched whatever its case", "b", true, {"a.mdb", "B.MDB"}, {"readme.txt"},
       {"技术标准", "a", "B"}, "b", "b\n", "data\\b.mdb", {}, {kNoScheme}},
      {"a file that is no database is not listed", "b", true, {"b.mdb"}, {"x.mdb"}, {"技术标准", "b"}, "b", "b\n",
       "data\\b.mdb", {"连接数据库x失败!"}, {kNoScheme}},
      {"an empty data folder: the template becomes the scheme's database", "c", true, {}, {}, {"技术标准"}, "c",
       "c\n", "data\\c.mdb", {kNoScheme}, {}},
      {"no project file", nullptr, true, {"a.mdb"}, {}, {}, "", nullptr, "", {kNoProject}, {}},
      // The modules read the first word of `project`: a name with a blank is
      // never written there, and one written so before is said, not replaced.
      {"project names a scheme without a database: the last listed whose name reads back becomes current", "c",
       true, {"a.mdb", "b 2.mdb"}, {}, {"技术标准", "a", "b 2"}, "a", "a\r\n", "data\\a.mdb", {}, {kNoScheme}},
      {"project chose a scheme with a blank in its name: said, project kept", "b 2", true, {"a.mdb", "b 2.mdb"}, {},
       {"技术标准", "a", "b 2"}, "b", "b 2\n", "",
       {"project所选的方案\"b 2\"名字中有空白, 而各模块只读它的第一个词, 会在方案\"b\"上工作: "
        "方案树不设当前方案, project文件保持原样。"},
       {}},
      {"every scheme has a blank in its name: none is made current", "c", true, {"a 1.mdb", "b 2.mdb"}, {},
       {"技术标准", "a 1", "b 2"}, "c", "c\n", "", {"方案数据库的名字都有空白, 没有一个能设为当前方案"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    g_SchemeName.Empty();
    MakeProject(c.scheme, c.dataFolder);
    for (const std::string& db : c.databases) AddDatabase(db);
    for (const std::string& f : c.textFiles) AddTextFile(f, "not a database\n");
    platform::TranscriptCapture transcript;
    OpenTree();
    EXPECT_EQ(Roots(), c.roots);
    for (size_t i = 1; i < c.roots.size(); ++i) {
      EXPECT_EQ(TablesUnder(c.roots[i]), SchemaTables()) << c.roots[i];
      EXPECT_EQ(TableCount(DataFile(c.roots[i] == "B" ? "B.MDB" : c.roots[i] + ".mdb")), 36) << c.roots[i];
    }
    EXPECT_EQ(std::string(g_SchemeName.GetString()), c.current);
    if (c.projectFile) {
      EXPECT_EQ(ProjectFileText(), c.projectFile);
    } else {
      EXPECT_FALSE(std::filesystem::exists(m_project / "project"));
    }
    const std::string expectedPath = *c.databasePath ? ProjectWindowsPath() + "\\" + c.databasePath : "";
    EXPECT_EQ(std::string(g_SchemeDatabasePath.GetString()), expectedPath);
    for (const std::string& m : c.messages) EXPECT_NE(transcript.text().find(m), std::string::npos) << m;
    for (const std::string& m : c.absent) EXPECT_EQ(transcript.text().find(m), std::string::npos) << m;
  }
}

TEST_F(NavigatorTest, TheTemplateCopyMakesTheSchemeListedByTheNextTree) {
  MakeProject("方案2");
  platform::TranscriptCapture transcript;
  OpenTree();
  // The first tree says there is no scheme yet, then which template was
  // copied where and that TREE again shows the new scheme.
  // The install folder is the module's own path upper-cased (ASCII letters).
  std::string install = platform::toWindowsPath(m_install.string());
  for (char& c : install)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::string copied = "已将模板 " + install + "\\lib\\标准.mdb 复制为方案数据库 " + ProjectWindowsPath() +
                             "\\data\\方案2.mdb，再次运行 TREE 即显示新方案 方案2。\n";
  const size_t said = transcript.text().find(kNoScheme);
  ASSERT_NE(said, std::string::npos) << transcript.text();
  EXPECT_NE(transcript.text().find(copied, said), std::string::npos) << transcript.text();
  ASSERT_TRUE(std::filesystem::exists(DataFile("方案2.mdb")));
  EXPECT_EQ(TableCount(DataFile("方案2.mdb")), 0);  // the template has none of the tables
  EXPECT_EQ(std::string(g_SchemeDatabasePath.GetString()), ProjectWindowsPath() + "\\data\\方案2.mdb");
  // TREE again: the new scheme is listed, with its 36 tables made, and
  // nothing is copied.
  transcript.clear();
  OpenTree();
  EXPECT_EQ(transcript.text().find("已将模板"), std::string::npos) << transcript.text();
  EXPECT_EQ(Roots(), (Texts{"技术标准", "方案2"}));
  EXPECT_EQ(TableCount(DataFile("方案2.mdb")), 36);
}

TEST_F(NavigatorTest, AMissingDataFolderIsAFailureNamingTheFileNotWritten) {
  MakeProject("c", false);
  platform::TranscriptCapture transcript;
  OpenTree();
  EXPECT_TRUE(Roots().empty());
  const std::string target = ProjectWindowsPath() + "\\data\\c.mdb";
  EXPECT_NE(transcript.text().find("建立方案数据库 " + target + "!"), std::string::npos) << transcript.text();
  EXPECT_EQ(transcript.text().find(kNoScheme), std::string::npos);
  EXPECT_EQ(transcript.text().find("已将模板"), std::string::npos);  // nothing was copied
  // No path to a file that is not there is kept as the current database.
  EXPECT_TRUE(g_SchemeDatabasePath.IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(m_project / "data"));
}

TEST_F(NavigatorTest, AMissingTemplateIsAFailureToo) {
  MakeProject("c");
  std::filesystem::remove(m_install / "lib" / "标准.mdb");
  platform::TranscriptCapture transcript;
  OpenTree();
  EXPECT_NE(transcript.text().find("建立方案数据库 " + ProjectWindowsPath() + "\\data\\c.mdb!"), std::string::npos);
  EXPECT_TRUE(g_SchemeDatabasePath.IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(DataFile("c.mdb")));
}

TEST_F(NavigatorTest, AClickMakesItsSchemeCurrentAndTitlesTheFrame) {
  MakeProject("c");
  AddDatabase("a.mdb");
  AddDatabase("b.mdb");
  AddTextFile("notes.txt", "text");
  OpenTree();
  struct Step {
    const char* word;
    const char* projectFile;
    const char* title;  // under the project folder
  } const steps[] = {
      {"206=a/输入数据/平面/基线/曲线表", "a\r\n", "data\\a.mdb"},
      {"206=b/输入数据/插旗/基线/车站", "b\r\n", "data\\b.mdb"},
      {"206=a", "a\r\n", "data\\a.mdb"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.word);
    EXPECT_EQ(Play({s.word}), "");
    EXPECT_EQ(ProjectFileText(), s.projectFile);
    EXPECT_EQ(FrameTitle(), ProjectWindowsPath() + "\\" + s.title);
    EXPECT_EQ(std::string(g_SchemeDatabasePath.GetString()), ProjectWindowsPath() + "\\" + s.title);
  }
}

// A click on a scheme whose name has a blank wrote it to `project`, whose
// first word the modules read: CALTWB then wrote another scheme ("方案 1"
// read as "方案"). Now the click says why the scheme is not made current, and
// `project` and the current scheme stay; its tables still open from the tree,
// on its own database.
TEST_F(NavigatorTest, AClickOnASchemeWithABlankInItsNameLeavesTheCurrentScheme) {
  MakeProject("a");
  AddDatabase("a.mdb");
  AddDatabase("方案 1.mdb");
  OpenTree();
  const std::string current = ProjectWindowsPath() + "\\data\\a.mdb";
  platform::TranscriptCapture transcript;
  EXPECT_EQ(Play({"206=\"方案 1/输入数据\""}), "");
  EXPECT_TRUE(transcript.contains("方案名\"方案 1\"中有空白, 而各命令只读project文件的第一个词(\"方案\"), "
                                  "所以不能设它为当前方案; 请把方案数据库方案 1.mdb改名为不含空白的名字。"))
      << transcript.text();
  EXPECT_EQ(ProjectFileText(), "a\n");
  EXPECT_EQ(std::string(g_SchemeName.GetString()), "a");
  EXPECT_EQ(std::string(g_SchemeDatabasePath.GetString()), current);
  EXPECT_EQ(Play({"206:dbl=\"方案 1/输入数据/插旗/基线/车站\""}), "");
  CTableEditorDlg* editor = OpenedTableEditor(SchemeTableIndex("车站"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(std::string(editor->DatabasePath().GetString()), ProjectWindowsPath() + "\\data\\方案 1.mdb");
  EXPECT_EQ(ProjectFileText(), "a\n");
  // A scheme whose name reads back is made current as ever.
  EXPECT_EQ(Play({"206=a"}), "");
  EXPECT_EQ(ProjectFileText(), "a\r\n");
}

TEST_F(NavigatorTest, TechnicalStandardsLoadsKestrowAndSendsItsCommandEachTime) {
  MakeProject("b");
  AddDatabase("b.mdb");
  OpenTree();
  const std::string title = FrameTitle();
  platform::TranscriptCapture transcript;
  EXPECT_FALSE(platform::isModuleLoaded("kestrow"));
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Play({"206:dbl=技术标准"}), "");
    EXPECT_EQ(platform::pendingCommandStrings(), 1u);
    EXPECT_TRUE(platform::isModuleLoaded("kestrow"));
    // What was sent runs the stand-in's command.
    const platform::RunResult run = platform::runScriptText("");
    EXPECT_TRUE(run.ok) << run.error;
    size_t count = 0;
    for (size_t at = transcript.text().find("QUIB ran"); at != std::string::npos;
         at = transcript.text().find("QUIB ran", at + 1))
      ++count;
    EXPECT_EQ(count, static_cast<size_t>(i));
  }
  // The scheme file and the title stay as they were.
  EXPECT_EQ(ProjectFileText(), "b\n");
  EXPECT_EQ(FrameTitle(), title);
}

TEST_F(NavigatorTest, ATableEditorKeepsTheDatabaseItWasOpenedOn) {
  MakeProject("c");
  AddDatabase("a.mdb");
  AddDatabase("b.mdb");
  OpenTree();
  const int station = SchemeTableIndex("车站"), grade = SchemeTableIndex("坡度表");
  const std::string a = ProjectWindowsPath() + "\\data\\a.mdb", b = ProjectWindowsPath() + "\\data\\b.mdb";
  struct Step {
    const char* word;
    int editors;             // editors open after it
    int table;               // the editor looked at
    const char* path;        // its database
    bool sameAsBefore;       // the editor open before this step, brought forward
    bool active;             // the editor looked at is the active window
  } const steps[] = {
      {"206:dbl=b/输入数据/插旗/基线/车站", 1, station, b.c_str(), false, true},
      {"206:dbl=b/输入数据/插旗/基线/车站", 1, station, b.c_str(), true, true},
      // Another scheme's 车站: b's editor closes and one on a opens.
      {"206:dbl=a/输入数据/插旗/基线/车站", 1, station, a.c_str(), false, true},
      // The last scheme listed is b: a's grade table is edited in a.
      {"206:dbl=a/输入数据/纵断面/基线/坡度表", 2, grade, a.c_str(), false, true},
      // Group nodes and roots open nothing.
      {"206:dbl=a/输入数据/纵断面", 2, grade, a.c_str(), true, false},
      {"206:dbl=b", 2, grade, a.c_str(), true, false},
  };
  HWND before = nullptr;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.word);
    EXPECT_EQ(Play({s.word}), "");
    EXPECT_EQ(OpenedTableEditorCount(), s.editors);
    CTableEditorDlg* editor = OpenedTableEditor(s.table);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(::IsWindow(editor->GetSafeHwnd()));
    EXPECT_EQ(std::string(editor->TableName().GetString()), scheme_tables::kTables[s.table].name);
    EXPECT_EQ(std::string(editor->DatabasePath().GetString()), s.path);
    if (s.sameAsBefore) {
      EXPECT_EQ(editor->GetSafeHwnd(), before);
    }
    if (s.active) {
      EXPECT_EQ(::GetActiveWindow(), editor->GetSafeHwnd());
    }
    before = editor->GetSafeHwnd();
  }
  EXPECT_EQ(platform::pendingCommandStrings(), 0u);
  // The module's unload destroys them.
  const HWND station_window = OpenedTableEditor(station)->GetSafeHwnd();
  UnloadApplication();
  EXPECT_EQ(OpenedTableEditorCount(), 0);
  EXPECT_FALSE(::IsWindow(station_window));
  EXPECT_FALSE(::IsWindow(before));
}

}  // namespace
}  // namespace navigatortest
