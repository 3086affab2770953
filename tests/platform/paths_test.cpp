/*
 * Checks how Windows-form and Linux paths are mapped onto folders on the disk. Drive letters
 * become subfolders of a drive root read from the environment, and Z: is the Linux root. Each
 * component is matched against the disk without regard to case, with fixed rules for ties and for
 * files against folders. The PathsTest fixture builds a temporary tree and points
 * CADHOST_DRIVE_ROOT at its "drives" folder for the life of each test. Further tests cover opening
 * files through the resolver, the Windows form of Linux paths, comparing spellings of one folder,
 * full paths worked out without the disk, and file-search wildcards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "crt/paths.h"
#include "crt/textfile.h"
#include "platform/test_support.h"

namespace {

using testsupport::ScopedCwd;
using testsupport::ScopedEnv;
using testsupport::TempFolder;

// Only ASCII a to z change, so the bytes of multi-byte UTF-8 characters pass through untouched.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string backslashed(std::string s) {
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// The search resumes just after the inserted text, so a replacement that itself contains from is
// not replaced again.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

// A drive root and an install folder with a few files, under a temporary folder.
class PathsTest : public ::testing::Test {
 protected:
  // The tree gives the cases their ties. dup holds ABC, abc and Abc2, so one name matches several
  // files. twin holds a file CASE beside a folder case, so a file and a folder compete.
  PathsTest() : m_env("CADHOST_DRIVE_ROOT", m_tmp / "drives") {
    testsupport::writeBytes(m_tmp / "drives/D/proj/data/A.mdb", "x");
    testsupport::writeBytes(m_tmp / "drives/D/proj/project", "main\r\n");
    testsupport::writeBytes(m_tmp / "drives/D/proj/dup/ABC", "1");
    testsupport::writeBytes(m_tmp / "drives/D/proj/dup/abc", "2");
    testsupport::writeBytes(m_tmp / "drives/D/proj/dup/Abc2", "3");
    testsupport::writeBytes(m_tmp / "drives/D/proj/twin/CASE", "4");
    testsupport::writeBytes(m_tmp / "drives/D/proj/twin/case/x", "5");
    std::filesystem::create_directories(m_tmp / "drives/D/proj/sub");
    testsupport::writeBytes(m_tmp / "install/corvane.arx", "module");
  }
  // Expands {drives} and {tmp} in an expected path.
  std::string expand(const std::string& s) const {
    // For example "{drives}/D/proj" becomes the temporary folder followed by "/drives/D/proj".
    return replaceAll(replaceAll(s, "{drives}", m_tmp / "drives"), "{tmp}", m_tmp.path());
  }

  // Declared before m_env so that it is constructed first, because the constructor's initialiser
  // for m_env already uses m_tmp.
  TempFolder m_tmp;
  ScopedEnv m_env;
};

TEST_F(PathsTest, ResolvesWindowsAndLinuxForms) {
  struct Case {
    const char* what;
    std::string input;
    std::string expected;
  };
  // The temporary path in the form a Windows module would give it: backslashes, upper case, and
  // placed after "Z:" in the case below.
  const std::string tmpUpper = upper(backslashed(m_tmp.path()));
  const std::vector<Case> cases = {
      {"backslashes and a drive", "D:\\proj\\data\\A.mdb", "{drives}/D/proj/data/A.mdb"},
      {"slashes and a lower-case drive", "d:/proj/data/A.mdb", "{drives}/D/proj/data/A.mdb"},
      {"components in another case", "D:\\PROJ\\DATA\\a.MDB", "{drives}/D/proj/data/A.mdb"},
      {"\\data\\ appended to a folder", "D:\\proj\\\\data\\\\A.mdb", "{drives}/D/proj/data/A.mdb"},
      {"trailing separator", "D:\\proj\\data\\", "{drives}/D/proj/data"},
      {"'..' and '.'", "D:\\proj\\sub\\..\\data\\.\\A.mdb", "{drives}/D/proj/data/A.mdb"},
      {"'..' above the drive root", "D:\\..\\..\\proj", "{drives}/D/proj"},
      {"upper-case name finds the lower-case file", "D:\\proj\\PROJECT", "{drives}/D/proj/project"},
      {"a name that exists as written wins", "D:\\proj\\dup\\abc", "{drives}/D/proj/dup/abc"},
      {"of several matches the first in byte order", "D:\\proj\\dup\\aBc", "{drives}/D/proj/dup/ABC"},
      {"a name at the end takes a file before a folder", "D:\\proj\\twin\\Case", "{drives}/D/proj/twin/CASE"},
      {"a name in the middle takes only a folder", "D:\\proj\\twin\\Case\\X", "{drives}/D/proj/twin/case/x"},
      {"a file written so gives way to a folder in the middle", "D:\\proj\\twin\\CASE\\x",
       "{drives}/D/proj/twin/case/x"},
      {"a new file keeps the case as written", "D:\\proj\\New.TXT", "{drives}/D/proj/New.TXT"},
      {"a missing folder stays as written", "D:\\PROJ\\Missing\\Data\\X.txt", "{drives}/D/proj/Missing/Data/X.txt"},
      {"'..' out of a missing folder matches again", "D:\\nothere\\..\\PROJ\\DATA", "{drives}/D/proj/data"},
      {"another drive", "c:\\tmp.scr", "{drives}/C/tmp.scr"},
      {"drive without a separator", "D:proj\\data", "{drives}/D/proj/data"},
      {"a drive's root", "D:\\", "{drives}/D"},
      {"Z: is the Linux root", "Z:\\", "/"},
      {"upper-cased Windows form of a Linux path", "Z:" + tmpUpper + "\\INSTALL\\CORVANE.ARX",
       "{tmp}/install/corvane.arx"},
      {"a Linux path in another case", m_tmp.path() + "/INSTALL/Corvane.arx", "{tmp}/install/corvane.arx"},
      {"a Linux path that does not exist", "/no/such/Folder", "/no/such/Folder"},
      {"a path without drive but with backslashes", backslashed(m_tmp.path()) + "\\install",
       "{tmp}/install"},
      {"empty", "", ""},
  };
  // Every case is checked against the same tree; resolving never creates the missing files or
  // folders named here.
  for (const Case& c : cases) EXPECT_EQ(platform::resolvePath(c.input), expand(c.expected)) << c.what;
}

TEST_F(PathsTest, RelativePathsStayRelative) {
  testsupport::writeBytes(m_tmp / "lib/x", "");
  std::filesystem::create_directories(m_tmp / "work");
  // From work, ".." leads to the temporary folder, so "..\\LIB\\X" finds lib/x by case yet stays
  // relative.
  ScopedCwd cwd(m_tmp / "work");
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {"..\\LIB\\X", "../lib/x"}, {"..\\lib\\new.txt", "../lib/new.txt"}, {".", "."},
      {"a\\..", "."},             {"..\\..\\", "../.."},                  {"new\\File", "new/File"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::resolvePath(c.input), c.expected) << c.input;
}

// Resolving a path on a drive not used before creates that drive's folder, but not the file the
// path names.
TEST_F(PathsTest, DriveFolderIsMadeWhenUsed) {
  EXPECT_FALSE(testsupport::exists(m_tmp / "drives/E"));
  EXPECT_EQ(platform::resolvePath("e:\\x.dat"), m_tmp / "drives/E/x.dat");
  EXPECT_TRUE(std::filesystem::is_directory(m_tmp / "drives/E"));
  EXPECT_FALSE(testsupport::exists(m_tmp / "drives/E/x.dat"));
}

// openFile resolves the name before opening, so the case of the name as written does not matter.
TEST_F(PathsTest, OpeningGoesThroughTheResolver) {
  // Reading "PROJECT" reads the file "project".
  FILE* f = platform::openFile("D:\\PROJ\\PROJECT", "r");
  ASSERT_NE(f, nullptr);
  char word[32] = {};
  EXPECT_EQ(std::fscanf(f, "%31s", word), 1);
  EXPECT_STREQ(word, "main");
  EXPECT_EQ(std::fclose(f), 0);

  // Writing "PROJECT" rewrites "project" and makes no second file.
  f = platform::openFile("D:\\proj\\PROJECT", "w");
  ASSERT_NE(f, nullptr);
  std::fputs("other\n", f);
  EXPECT_EQ(std::fclose(f), 0);
  // The "\n" written arrives as "\r\n" on the disk, and the existing file was rewritten rather
  // than a second file made.
  EXPECT_EQ(testsupport::readBytes(m_tmp / "drives/D/proj/project"), "other\r\n");
  EXPECT_FALSE(testsupport::exists(m_tmp / "drives/D/proj/PROJECT"));

  // A file in a missing folder cannot be made, and the folder is not made either.
  errno = 0;
  EXPECT_EQ(platform::openFile("D:\\proj\\Missing\\x.txt", "w"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(testsupport::exists(m_tmp / "drives/D/proj/Missing"));
}

TEST(PathsInstallFolder, UpperCasedModulePathFindsTheBuiltModule) {
  const std::string module = std::string(RAIL_INSTALL_DIR) + "/corvane.arx";
  // RAIL_INSTALL_DIR comes from the build; the test is skipped when the module is not there.
  if (!testsupport::exists(module)) GTEST_SKIP() << "the corvane module is not built";
  // What a module does with its own path: upper-case it and cut at the name.
  std::string windows = upper(platform::toWindowsPath(RAIL_INSTALL_DIR)) + "\\CORVANE.ARX";
  // An absolute Linux path has a Windows form that starts with the Z: drive.
  EXPECT_EQ(windows.substr(0, 3), "Z:\\");
  EXPECT_EQ(platform::resolvePath(windows), module);
}

// The root is taken from CADHOST_DRIVE_ROOT, then from XDG_DATA_HOME followed by /cadhost/drives,
// then from HOME followed by /.local/share/cadhost/drives. A trailing slash is dropped, and an
// empty value or a relative XDG_DATA_HOME falls through to the next source.
TEST(PathsDriveRoot, ComesFromTheEnvironment) {
  struct Case {
    const char* what;
    std::optional<std::string> driveRoot, xdg, home;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"CADHOST_DRIVE_ROOT", "/srv/drives/", "/xdg", "/home/u", "/srv/drives"},
      {"XDG_DATA_HOME", std::nullopt, "/xdg", "/home/u", "/xdg/cadhost/drives"},
      {"empty CADHOST_DRIVE_ROOT", "", "/xdg/", "/home/u", "/xdg/cadhost/drives"},
      {"HOME", std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/cadhost/drives"},
      {"a relative XDG_DATA_HOME is ignored", std::nullopt, "rel", "/home/u",
       "/home/u/.local/share/cadhost/drives"},
  };
  for (const Case& c : cases) {
    // A nullopt field means the variable is not set, as the HOME row shows; each ScopedEnv covers
    // one iteration only.
    ScopedEnv a("CADHOST_DRIVE_ROOT", c.driveRoot), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
    EXPECT_EQ(platform::driveRoot(), c.expected) << c.what;
    // The drive letter is upper-cased for the folder name, while Z is always "/" whatever the
    // root.
    EXPECT_EQ(platform::driveFolder('d'), c.expected + "/D") << c.what;
    EXPECT_EQ(platform::driveFolder('Z'), "/") << c.what;
  }
}

TEST(PathsWindowsForm, OfLinuxPaths) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // Relative paths only swap their separators, and a path already in Windows form is returned
  // unchanged.
  const Case cases[] = {
      {"/opt/suite/install/corvane.arx", "Z:\\opt\\suite\\install\\corvane.arx"},
      {"/", "Z:\\"},
      {"data/x.mdb", "data\\x.mdb"},
      {"D:\\proj", "D:\\proj"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::toWindowsPath(c.input), c.expected) << c.input;

  TempFolder tmp;
  testsupport::writeBytes(tmp / "Mixed Case/file.TXT", "");
  // A round trip through the Windows form, with a space and mixed case, gives back the same file.
  EXPECT_EQ(platform::resolvePath(platform::toWindowsPath(tmp / "Mixed Case/file.TXT")), tmp / "Mixed Case/file.TXT");
}

// One folder by several spellings: Windows form on D: or Z:, upper case, a
// trailing separator, "." and "..", a link to it, a path relative to the
// current folder. Folders that are not there compare by their full paths.
TEST_F(PathsTest, SamePathFindsOneFolderByAnySpelling) {
  // The link points at proj, and the current folder is drives/D, so "proj/" names the same folder
  // relatively.
  std::filesystem::create_directory_symlink(m_tmp / "drives/D/proj", m_tmp / "link");
  ScopedCwd cwd(m_tmp / "drives/D");
  const std::string proj = m_tmp / "drives/D/proj";
  struct Case {
    std::string a, b;
    bool same;
  };
  // "D:\\gone" does not exist, so it equals only its own spelling with a trailing separator; an
  // empty path matches only another empty path.
  const std::vector<Case> cases = {
      {proj, "D:\\proj", true},
      {proj, "D:\\PROJ\\", true},
      {proj, "Z:" + backslashed(proj), true},
      {proj, proj + "/./sub/..", true},
      {proj, m_tmp / "link", true},
      {proj, "proj/", true},
      {proj + "/data/A.mdb", "D:\\Proj\\DATA\\a.MDB", true},
      {proj, "D:\\proj\\sub", false},
      {proj, "D:\\gone", false},
      {"D:\\gone\\", "D:\\gone", true},
      {"D:\\gone", "D:\\other", false},
      {"", "", true},
      {proj, "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::samePath(c.a, c.b), c.same) << c.a << " | " << c.b;
}

// None of these paths exist, so the results come from the text and the current folder alone.
TEST(PathsFullPath, WorkedOutWithoutTheDisk) {
  TempFolder tmp;
  ScopedCwd cwd(tmp.path());
  const std::string winCwd = "Z:" + backslashed(tmp.path());
  struct Case {
    std::string input;
    std::string expected;
  };
  // "D:" alone gives that drive's root, a rooted path with no drive is placed on Z:, and a
  // relative Windows-form path is joined to the current folder written in Windows form.
  const std::vector<Case> cases = {
      {"D:\\proj\\\\data\\..\\x", "D:\\proj\\x"},
      {"D:", "D:\\"},
      {"d:proj", "d:\\proj"},
      {"\\opt\\suite", "Z:\\opt\\suite"},
      {"data\\A.mdb", winCwd + "\\data\\A.mdb"},
      {"/opt//suite/./x/../y", "/opt/suite/y"},
      {"rel/a", tmp.path() + "/rel/a"},
      {"/..", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::fullPath(c.input), c.expected) << c.input;
  // A drive prefix or a backslash is enough to make a path Windows form, even a bare "x:"; a
  // slash-only absolute path is not.
  EXPECT_TRUE(platform::isWindowsFormPath("D:x"));
  EXPECT_TRUE(platform::isWindowsFormPath("data\\x"));
  EXPECT_FALSE(platform::isWindowsFormPath("/opt/x"));
  EXPECT_TRUE(platform::isWindowsFormPath("x:"));
}

// Matching ignores case, "?" takes one whole character even when it spans three UTF-8 bytes, and
// "*.*" and "x.*" also match names with no dot at all.
TEST(PathsWildcard, MatchesAsTheFileSearchDoes) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.mdb", "A.mdb", true},       {"*.mdb", "b.MDB", true},      {"*.mdb", "a.mdb.bak", false},
      {"*.mdb", "mdb", false},        {"*.*", "Makefile", true},     {"*.*", "a.b", true},
      {"*.*", ".", true},             {"*", "x", true},              {"?.mdb", "单.mdb", true},
      {"??.mdb", "单.mdb", false},    {"a*b*c", "aXbYbc", true},     {"a*b*c", "aXbYbcd", false},
      {"data", "DATA", true},         {"x.*", "x", true},            {"*x", "单x", true},
      {"", "", true},                 {"", "a", false},              {"标准.*", "标准.mdb", true},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::wildcardMatch(c.mask, c.name), c.matches) << c.mask << " / " << c.name;
}

}  // namespace
