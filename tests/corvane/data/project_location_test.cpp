// Locating the project and the current scheme.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "crt/paths.h"
#include "fixtures/project_fixture.h"
#include "platform/test_support.h"
#include "project/ModulePath.h"
#include "project/ProjectLocation.h"
#include "win/transcript.h"

namespace {

// These are the messages the failure cases look for. The cases expect kNoProject when workdir is
// missing or holds only blanks, and kNoScheme when the project file or its folder is missing or
// the file is blank.
const char* const kNoProject = "您还没有设定项目名称!";
const char* const kNoScheme = "您还没有指定设计方案名称!";

// Counts the message boxes in the transcript by counting each "by default]" marker. The search
// resumes one character past each hit, so two boxes give 2, which is what the refusal case near
// the end expects.
size_t MessageCount(const platform::TranscriptCapture& capture) {
  size_t count = 0;
  for (size_t at = capture.text().find("by default]"); at != std::string::npos;
       at = capture.text().find("by default]", at + 1))
    ++count;
  return count;
}

// InstallFolderOf upper-cases the whole path and cuts a trailing module file name, matched without
// case. When the name differs, nothing is cut, so "c:\tools\other.arx" gives "C:\TOOLS\OTHER.ARX".
TEST(InstallFolderTest, UpperCasesThePathAndCutsTheModuleFileName) {
  struct Case {
    const char* modulePath;
    const char* folder;
  } cases[] = {
      {"c:\\tools\\corvane.arx", "C:\\TOOLS"},
      {"Z:\\opt\\suite\\install\\CORVANE.ARX", "Z:\\OPT\\SUITE\\INSTALL"},
      {"D:\\线路\\Corvane.Arx", "D:\\线路"},
      // Shipped under another name: nothing to cut.
      {"C:\\tools\\other.arx", "C:\\TOOLS\\OTHER.ARX"},
  };
  for (const Case& c : cases) EXPECT_EQ(InstallFolderOf(c.modulePath), c.folder) << c.modulePath;

  // The cut part carries its leading backslash, which is why "c:\tools\corvane.arx" ends as
  // "C:\TOOLS" with no separator left.
  EXPECT_STREQ(ModuleFileName(), "\\CORVANE.ARX");
  // SetModulePathSource hands back the source it replaces. It is put back at the end so later
  // tests do not keep this fixed path.
  ModulePathSource previous = SetModulePathSource([] { return CString("c:\\tools\\corvane.arx"); });
  EXPECT_EQ(ModulePath(), "c:\\tools\\corvane.arx");
  EXPECT_EQ(InstallFolder(), "C:\\TOOLS");
  SetModulePathSource(previous);
}

TEST(InstallFolderTest, DefaultModulePathIsThisProgramInWindowsForm) {
  // An empty source makes ModulePath use its default. The previous source is restored before any
  // ASSERT, so a failing check cannot leave the empty source installed.
  ModulePathSource previous = SetModulePathSource({});
  CString path = ModulePath();
  SetModulePathSource(previous);
  ASSERT_GE(path.GetLength(), 3);
  EXPECT_EQ(path.Left(3), "Z:\\");
  CString upper = path;
  upper.MakeUpper();
  EXPECT_NE(upper.Find("TEST-CORVANE"), -1) << path.GetString();
}

TEST(DollarToSpaceTest, EveryDollarBecomesABlank) {
  struct Case {
    const char* stored;
    const char* folder;
  } cases[] = {
      {"D:\\My$Project", "D:\\My Project"},
      {"D:\\$a$$b$", "D:\\ a  b "},
      {"", ""},
      {"D:\\Plain", "D:\\Plain"},
  };
  // g_ProjectFolder is a global that other tests also read, so it is saved and restored around the
  // loop.
  CString saved = g_ProjectFolder;
  for (const Case& c : cases) {
    g_ProjectFolder = c.stored;
    DollarToSpaceInProjectPath();
    EXPECT_EQ(g_ProjectFolder, c.folder);
  }
  g_ProjectFolder = saved;
}

// One install folder on drive C and one project folder on drive D, with the
// module reporting its path in lower case as a user's installation may.
class ReadProjectAndSchemeTest : public ::testing::Test {
 protected:
  // Installs a module path that lower-cases the whole Windows path of INSTALL\corvane.arx on drive
  // C, so finding the install folder relies on the upper-casing shown above. It also creates the
  // folder that writeWorkdir writes into.
  void SetUp() override {
    m_previous = SetModulePathSource([this] {
      std::string path = m_install.windowsPath("INSTALL\\corvane.arx");
      for (char& ch : path) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      return CString(path);
    });
    std::filesystem::create_directories(installDir());
    // These are sentinel values: a test can tell whether a read wrote the globals by checking
    // whether "unset" or "previous" is still there.
    g_ProjectFolder = "unset";
    g_SchemeName = "previous";
  }
  void TearDown() override { SetModulePathSource(m_previous); }

  std::string installDir() const { return m_install.linuxPath("INSTALL"); }

  // Each scratch drive gives a Windows spelling and a Linux spelling of the same file. The lambda
  // in SetUp uses m_install, and TearDown restores the previous source before the fixture goes
  // away.
  fixtures::DriveScratch m_install{'C'};
  fixtures::DriveScratch m_projects{'D'};
  ModulePathSource m_previous;
};

// The workdir line has words after the folder, and the folder itself holds a blank ("Rail Work").
// The expected folder keeps that inner blank whole.
TEST_F(ReadProjectAndSchemeTest, ReadsFirstWordsAndTurnsDollarsIntoBlanks) {
  fixtures::writeWorkdir(installDir(), m_projects.windowsPath("Rail Work\\Line1"), " more words");
  fixtures::writeProjectFile(m_projects.linuxPath("Rail Work/Line1"), "方案一", "project");

  platform::TranscriptCapture capture;
  EXPECT_EQ(ReadProjectAndScheme(), 1);
  EXPECT_EQ(g_ProjectFolder, CString(m_projects.windowsPath("Rail Work\\Line1")));
  EXPECT_EQ(g_SchemeName, "方案一");
  EXPECT_EQ(MessageCount(capture), 0u) << capture.text();

  // All derived paths sit in the project's data folder: the database is the scheme name plus
  // ".mdb", a result file is its name, a dot and the scheme, and the technical parameters file has
  // a fixed name.
  EXPECT_EQ(SchemeDatabasePath(), CString(m_projects.windowsPath("Rail Work\\Line1\\data\\方案一.mdb")));
  EXPECT_EQ(ResultFilePath("HdmResultData"),
            CString(m_projects.windowsPath("Rail Work\\Line1\\data\\HdmResultData.方案一")));
  EXPECT_EQ(TechParamsFilePath(), CString(m_projects.windowsPath("Rail Work\\Line1\\data\\jishucanshu.dat")));
}

// A folder written in Linux form is accepted and stored exactly as written.
TEST_F(ReadProjectAndSchemeTest, AcceptsALinuxProjectFolder) {
  std::string folder = m_projects.linuxPath("linux proj");
  fixtures::writeWorkdir(installDir(), folder);
  fixtures::writeProjectFile(folder, "S1");
  platform::TranscriptCapture capture;
  EXPECT_EQ(ReadProjectAndScheme(), 1);
  EXPECT_EQ(g_ProjectFolder, CString(folder));
  EXPECT_EQ(g_SchemeName, "S1");
  EXPECT_EQ(MessageCount(capture), 0u);
}

// The probe file checks whether resolvePath matches a lower-case spelling against "P/Probe".
// Without that, the upper-case PROJECT file could not be found, so the test is skipped.
TEST_F(ReadProjectAndSchemeTest, FindsTheNavigatorsUpperCaseProjectFile) {
  std::filesystem::create_directories(m_projects.linuxPath("P"));
  fixtures::writeTextFile(m_projects.linuxPath("P/Probe"), "x");
  if (!std::filesystem::exists(platform::resolvePath(m_projects.windowsPath("p\\probe"))))
    GTEST_SKIP() << "the path resolver does not match names without case yet";
  fixtures::writeWorkdir(installDir(), m_projects.windowsPath("P"));
  fixtures::writeProjectFile(m_projects.linuxPath("P"), "NAV", "PROJECT");
  EXPECT_EQ(ReadProjectAndScheme(), 1);
  EXPECT_EQ(g_SchemeName, "NAV");
}

// The scheme is the first word of `project`. The navigator wrote a scheme
// whose name has a blank there whole ("方案 1"): the commands read "方案" and
// wrote that scheme, or failed on its missing database, while the one chosen
// stayed empty. Now a line that is the name of a scheme database of the
// project, blank and all, stops the command with a message naming it; a line
// with more words that names none (a note after the name) reads as ever.
TEST_F(ReadProjectAndSchemeTest, ASchemeWhoseNameHasABlankIsNeverTakenForAnother) {
  // A result of 0 means the scheme was refused, and then the expected scheme is the untouched
  // "previous".
  struct Case {
    const char* what;
    const char* project;
    std::vector<const char*> databases;
    int result;
    const char* scheme;  // the scheme name after the read
  } const cases[] = {
      {"a scheme with a blank in its name", "方案 1\r\n", {"方案 1.mdb", "方案.mdb"}, 0, "previous"},
      {"the same on a later line, with blanks after it", "\r\n 方案 1 \r\n", {"方案 1.mdb"}, 0, "previous"},
      {"a note after the name", "方案1 ; 旧的注释\r\n", {"方案1.mdb"}, 1, "方案1"},
      {"a second word that names no database", "方案1 草稿\n", {"方案1.mdb", "方案1 草稿.txt"}, 1, "方案1"},
      {"blanks around the name", "\t 方案1  \r\n第二行\r\n", {"方案1.mdb"}, 1, "方案1"},
      {"a name with a blank whose database is not there", "方案 1\n", {"方案.mdb"}, 1, "方案"},
  };
  // workdir is written once. Each case then rebuilds Proj from nothing, so databases left by an
  // earlier case cannot decide a later one.
  const std::string folder = m_projects.windowsPath("Proj");
  fixtures::writeWorkdir(installDir(), folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(m_projects.linuxPath("Proj"));
    std::filesystem::create_directories(m_projects.linuxPath("Proj/data"));
    fixtures::writeTextFile(m_projects.linuxPath("Proj/project"), c.project);
    for (const char* db : c.databases) fixtures::writeTextFile(m_projects.linuxPath("Proj/data/") + db, "x");
    // The scheme is reset for every case because the refused cases prove nothing was written by
    // finding "previous" still there.
    g_SchemeName = "previous";
    platform::TranscriptCapture capture;
    EXPECT_EQ(ReadProjectAndScheme(), c.result);
    EXPECT_EQ(g_SchemeName, c.scheme);
    // A refused read shows exactly one message box; an accepted read shows none.
    EXPECT_EQ(MessageCount(capture), c.result == 1 ? 0u : 1u) << capture.text();
    if (c.result == 0)
      EXPECT_TRUE(capture.contains("项目文件" + folder +
                                   "\\project所选的方案\"方案 1\"名字中有空白, 而各模块只读它的第一个词, 会在方案\"方案\"上"
                                   "工作: 命令停止, 没有写任何文件。请把方案数据库方案 1.mdb改名为不含空白的名字, "
                                   "再在方案树中选择它。"))
          << capture.text();
    // The project folder is set even when the scheme is refused, since workdir itself was read.
    EXPECT_EQ(g_ProjectFolder, CString(folder));
  }
}

// The flags choose which of workdir, the project folder and the project file exist. A null
// workdirText writes the folder followed by a newline.
struct FailureCase {
  const char* name;
  bool writeWorkdir;
  const char* workdirText;  // the whole file, when written
  bool makeFolder;
  bool writeProject;
  const char* projectText;
  const char* message;
  bool folderSet;  // the project folder stays set (else it is empty)
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The fixture's SetUp and TearDown are reused with parameters, so each failure case starts from
// the same sentinels and lower-case module path.
class ReadProjectAndSchemeFailureTest : public ReadProjectAndSchemeTest,
                                        public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReadProjectAndSchemeFailureTest, ShowsItsMessageAndGivesZero) {
  const FailureCase& c = GetParam();
  std::string folder = m_projects.windowsPath("Proj");
  if (c.writeWorkdir)
    fixtures::writeTextFile(installDir() + "/workdir", c.workdirText ? c.workdirText : folder + "\n");
  if (c.makeFolder) std::filesystem::create_directories(m_projects.linuxPath("Proj"));
  if (c.writeProject) fixtures::writeTextFile(m_projects.linuxPath("Proj/project"), c.projectText);

  platform::TranscriptCapture capture;
  EXPECT_EQ(ReadProjectAndScheme(), 0);
  EXPECT_EQ(MessageCount(capture), 1u) << capture.text();
  EXPECT_TRUE(capture.contains(c.message)) << capture.text();
  // A missing or blank workdir leaves the project folder empty. Failures found later, at the
  // project file, leave it set to the folder workdir named.
  EXPECT_EQ(g_ProjectFolder, c.folderSet ? CString(folder) : CString());
  // No failure case writes the scheme.
  EXPECT_EQ(g_SchemeName, "previous");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadProjectAndSchemeFailureTest,
    ::testing::Values(FailureCase{"MissingWorkdir", false, nullptr, true, true, "S\n", kNoProject, false},
                      FailureCase{"EmptyWorkdir", true, " \n\n", true, true, "S\n", kNoProject, false},
                      FailureCase{"MissingProjectFile", true, nullptr, true, false, "", kNoScheme, true},
                      FailureCase{"MissingProjectFolder", true, nullptr, false, false, "", kNoScheme, true},
                      FailureCase{"EmptyProjectFile", true, nullptr, true, true, "  \n", kNoScheme, true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The folder the program runs in and the project workdir names. Run in a
// project of its own (a folder holding `project` and `data`) while workdir
// names another, CALTWB and CALHDMDMX wrote workdir's project while the plan
// was saved where the user was. Now such a command stops with a message
// naming both; a folder that is no project, or the same project by another
// spelling (a link, a trailing separator, upper case, "."), runs as before.
TEST_F(ReadProjectAndSchemeTest, AProjectFolderThatIsNotTheOneRunInIsRefused) {
  // Proj and Other are full projects with a project file and data. Plain has no project file, Half
  // has a project file but no data, and Nav has an upper-case PROJECT file and a DATA folder.
  for (const char* folder : {"Proj/data", "Other/data", "Plain", "Half", "Nav/DATA"})
    std::filesystem::create_directories(m_projects.linuxPath(folder));
  fixtures::writeProjectFile(m_projects.linuxPath("Proj"), "S1");
  fixtures::writeProjectFile(m_projects.linuxPath("Other"), "S2");
  fixtures::writeProjectFile(m_projects.linuxPath("Half"), "S3");
  fixtures::writeProjectFile(m_projects.linuxPath("Nav"), "S4", "PROJECT");
  // Link, together with the upper-case, trailing-separator and "/./" spellings below, names Proj
  // in another way and must still be taken as the same project.
  std::filesystem::create_directory_symlink(m_projects.linuxPath("Proj"), m_projects.linuxPath("Link"));
  std::string upper = m_projects.windowsPath("Proj");
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  struct Case {
    const char* what;
    const char* runIn;
    std::string workdir;
    bool runs;
  };
  const Case cases[] = {
      {"a folder that is no project", "Plain", m_projects.windowsPath("Proj"), true},
      {"a project file without data", "Half", m_projects.windowsPath("Proj"), true},
      {"the project itself", "Proj", m_projects.windowsPath("Proj"), true},
      {"a trailing separator", "Proj", m_projects.windowsPath("Proj\\"), true},
      {"upper case, as the navigator reads workdir", "Proj", upper, true},
      {"the Linux path with a dot", "Proj", m_projects.linuxPath("Proj") + "/./", true},
      {"a link to the project", "Proj", m_projects.linuxPath("Link"), true},
      {"another project", "Other", m_projects.windowsPath("Proj"), false},
      {"another project the navigator wrote", "Nav", m_projects.windowsPath("Proj"), false},
      {"a project and a workdir naming no folder", "Proj", m_projects.windowsPath("Gone"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::writeWorkdir(installDir(), c.workdir);
    // ScopedCwd runs the case inside the chosen folder. physical is the resolved current folder,
    // which is the one the refusal message names.
    testsupport::ScopedCwd here(m_projects.linuxPath(c.runIn));
    const std::string physical = std::filesystem::current_path().string();
    g_ProjectFolder = "unset";
    platform::TranscriptCapture capture;
    // ReadProjectAndScheme and WorkingFolderAllowsProject must agree on every case: 1 with true, 0
    // with false.
    EXPECT_EQ(ReadProjectAndScheme(), c.runs ? 1 : 0);
    EXPECT_EQ(WorkingFolderAllowsProject(c.workdir.c_str()), c.runs);
    if (c.runs) {
      EXPECT_EQ(MessageCount(capture), 0u) << capture.text();
      EXPECT_EQ(g_ProjectFolder, CString(c.workdir.c_str()));
    } else {
      // A refusal shows two message boxes. The one checked names the physical current folder and
      // the workdir text exactly as written.
      EXPECT_EQ(MessageCount(capture), 2u) << capture.text();
      EXPECT_TRUE(capture.contains("当前文件夹" + physical + "是另一个项目，不是workdir指定的项目" + c.workdir))
          << capture.text();
      // A refused read leaves the project folder empty instead of holding the folder workdir
      // named.
      EXPECT_EQ(g_ProjectFolder, CString());
    }
  }
}

}  // namespace
