// Which project a command works on: cadhost run in a project folder of its own
// while the install folder's workdir names another. CALTWB and CALHDMDMX wrote
// their tables and the .dmx into workdir's project while the plan was saved in
// the folder the user was in, and nothing warned. Now each module's command
// stops there, naming both folders: the run ends with status 1 and nothing is
// written in either project, the drawing of --save included. Run where workdir
// points (by any spelling) or in a folder that is no project, it goes on.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cadhost_run.h"
#include "sample_install.h"

namespace {

namespace fs = std::filesystem;
using cadhostrun::Outcome;

// ASCII letters upper-cased.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Every file below `folder` with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = cadhostrun::slurp(e.path());
  return files;
}

class ProjectCheck : public cadhostrun::CadhostTest {
 protected:
  static void SetUpTestSuite() { s_sample = new SampleInstall("project_check"); }
  static void TearDownTestSuite() {
    delete s_sample;
    s_sample = nullptr;
  }
  void SetUp() override {
    cadhostrun::CadhostTest::SetUp();
    ASSERT_TRUE(s_sample->error.empty()) << s_sample->error;
  }
  // The install folder's workdir names `folder` as written.
  void PointWorkdirAt(const std::string& folder) {
    std::string word = folder;
    for (char& c : word)
      if (c == ' ') c = '$';
    std::ofstream(s_sample->install / "workdir", std::ios::binary | std::ios::trunc) << word << "\r\n";
  }
  static SampleInstall* s_sample;
};

SampleInstall* ProjectCheck::s_sample = nullptr;

// A project of its own (its `project` and `data/`), not workdir's: each
// module's command is refused before it writes anything.
TEST_F(ProjectCheck, ACommandRunInAnotherProjectStopsNamingBoth) {
  PointWorkdirAt(s_sample->project.string());
  const fs::path other = m_dir / "other project";
  fs::create_directories(other / "data");
  std::ofstream(other / "project", std::ios::binary) << "方案1\r\n";
  const std::string here = fs::canonical(other).string();
  struct Command {
    const char* module;
    const char* line;
  };
  const Command commands[] = {
      {"corvane", "CALTWB"}, {"corvane", "CALHDMDMX"}, {"pellory", "HDMDMX"},
      {"brevell", "DEZERORUR"}, {"tamsel", "TREE"},
  };
  const auto sampleBefore = Snapshot(s_sample->project);
  const auto otherBefore = Snapshot(other);
  for (const Command& c : commands) {
    SCOPED_TRACE(c.line);
    Outcome r = run({"--install", s_sample->install.string(), "--load", c.module, "--run", c.line, "--save",
                     (other / "plan.dxf").string()},
                    120, {}, other);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    // The navigator reads workdir upper-cased: the folders' letters in any case.
    const std::string message = Upper("当前文件夹" + here + "是另一个项目，不是workdir指定的项目" + s_sample->project.string());
    EXPECT_NE(Upper(r.out).find(message), std::string::npos) << r.out;
    EXPECT_NE(Upper(r.err).find(Upper(std::string("cadhost: ") + c.line + " stopped: ") + message), std::string::npos)
        << r.err;
    EXPECT_EQ(Snapshot(s_sample->project), sampleBefore);
    EXPECT_EQ(Snapshot(other), otherBefore);
  }
}

// Where the check lets a command go on: the navigator's TREE lists the
// sample's scheme (and a click writes its PROJECT) when run in a folder that
// is no project, in the project itself reached through a link, and with
// workdir naming it with a trailing separator or in Windows form.
TEST_F(ProjectCheck, ACommandRunWhereWorkdirPointsOrOutsideAnyProjectGoesOn) {
  const fs::path plain = m_dir / "plain";
  fs::create_directories(plain);
  const fs::path link = m_dir / "link";
  fs::create_directory_symlink(s_sample->project, link);
  std::string windows = "Z:" + s_sample->project.string();
  for (char& c : windows)
    if (c == '/') c = '\\';
  struct Place {
    const char* what;
    fs::path runIn;
    std::string workdir;
  };
  const Place places[] = {
      {"a folder that is no project", plain, s_sample->project.string()},
      {"the project through a link", link, s_sample->project.string()},
      {"a trailing separator", s_sample->project, s_sample->project.string() + "/"},
      {"the Windows form", s_sample->project, windows + "\\"},
      {"workdir naming the link", s_sample->project, link.string()},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.what);
    PointWorkdirAt(p.workdir);
    struct stat before {}, after {};
    ASSERT_EQ(stat((s_sample->project / "project").c_str(), &before), 0);
    // The click finds the scheme's item only in a tree that lists it.
    Outcome r = run({"--install", s_sample->install.string(), "--load", "tamsel", "--run", "TREE", "--run",
                     "> 2161 206=方案1"},
                    120, {}, p.runIn);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("是另一个项目"), std::string::npos) << r.out;
    // PROJECT written anew: a file of its own took the old one's place.
    ASSERT_EQ(stat((s_sample->project / "project").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
  }
}

}  // namespace
