// Files replaced as one set (replaceFiles): all new contents take their files'
// places, or, when a step fails, every file of the set is as it was, with
// nothing left beside them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "crt/textfile.h"
#include "test_support.h"

namespace {

using testsupport::namesIn;
using testsupport::readBytes;
using testsupport::TempFolder;
using testsupport::writeBytes;

// A set of three: "index" and "points" are there, "grid" is new.
struct SetFixture {
  TempFolder tmp;
  const std::string oldIndex = "6\r\n0 0 800 200\r\n";
  const std::string oldPoints = std::string(240, 'p');
  const std::string newIndex = "400\r\n0 0 4751 4751\r\n";
  const std::string newPoints = std::string(16000, 'P');
  const std::string newGrid = std::string(4096, 'G');

  SetFixture() {
    writeBytes(tmp / "index", oldIndex);
    writeBytes(tmp / "points", oldPoints);
  }
  std::vector<platform::FileContent> contents() const {
    return {{tmp / "points", newPoints}, {tmp / "grid", newGrid}, {tmp / "index", newIndex}};
  }
  // The folder holds the old set and nothing else.
  void expectOld() const {
    EXPECT_EQ(readBytes(tmp / "index"), oldIndex);
    EXPECT_EQ(readBytes(tmp / "points"), oldPoints);
    EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"index", "points"}));
  }
};

TEST(ReplaceFiles, TheNewSetTakesThePlaceOfTheOld) {
  SetFixture f;
  chmod((f.tmp / "points").c_str(), 0640);
  std::string error;
  ASSERT_TRUE(platform::replaceFiles(f.contents(), error)) << error;
  EXPECT_EQ(readBytes(f.tmp / "index"), f.newIndex);
  EXPECT_EQ(readBytes(f.tmp / "points"), f.newPoints);
  EXPECT_EQ(readBytes(f.tmp / "grid"), f.newGrid);
  EXPECT_EQ(namesIn(f.tmp.path()), (std::vector<std::string>{"grid", "index", "points"}));
  struct stat st {};
  ASSERT_EQ(stat((f.tmp / "points").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A rename that fails at each step in turn (the first, the second, the last
// file): the files renamed before it get their old contents back, the new
// file goes again, and the error names the file and says so.
TEST(ReplaceFiles, ARenameThatFailsLeavesTheOldSet) {
  const char* names[] = {"points", "grid", "index"};
  for (int failing = 0; failing < 3; ++failing) {
    SCOPED_TRACE(names[failing]);
    SetFixture f;
    int step = 0;
    std::vector<std::string> done;
    auto renameStep = [&](const std::string& from, const std::string& to) {
      if (step++ == failing) {
        errno = EIO;
        return -1;
      }
      done.push_back(to);
      return rename(from.c_str(), to.c_str());
    };
    std::string error;
    EXPECT_FALSE(platform::replaceFiles(f.contents(), error, renameStep));
    EXPECT_EQ(done.size(), static_cast<size_t>(failing));
    EXPECT_NE(error.find(std::string("/") + names[failing] + ": Input/output error; the files of the set are as they were"),
              std::string::npos)
        << error;
    f.expectOld();
  }
}

// The disk refuses a write (a file-size limit under each new file in turn):
// nothing is renamed and the old set stays.
TEST(ReplaceFiles, AWriteThatFailsLeavesTheOldSet) {
  struct Limit {
    const char* fails;
    long bytes;
  };
  const Limit limits[] = {{"points", 8000}, {"grid", 2000}};
  for (const Limit& limit : limits) {
    SCOPED_TRACE(limit.fails);
    SetFixture f;
    std::vector<platform::FileContent> contents = f.contents();
    if (std::string(limit.fails) == "grid") contents[0].bytes = "small";
    std::string error;
    bool ok = true;
    {
      testsupport::ScopedFileSizeLimit small(static_cast<size_t>(limit.bytes));
      ASSERT_TRUE(small.ok());
      ok = platform::replaceFiles(contents, error);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(std::string("/") + limit.fails + ": File too large; the files of the set are as they were"),
              std::string::npos)
        << error;
    f.expectOld();
  }
}

// What cannot be replaced is refused before anything is written: a folder,
// a device (a rename would take it away), a file named twice.
TEST(ReplaceFiles, ATargetThatIsNoFileRefusesTheSet) {
  struct Refusal {
    const char* what;
    std::string path;
    std::string message;
  };
  SetFixture f;
  std::filesystem::create_directory(f.tmp / "folder");
  const Refusal cases[] = {
      {"a folder", f.tmp / "folder", "/folder: Is a directory"},
      {"a device", "/dev/null", "/dev/null: Invalid argument"},
      {"a file twice", f.tmp / "points", "/points: named twice in one set"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<platform::FileContent> contents = f.contents();
    contents.push_back({c.path, "x"});
    std::string error;
    EXPECT_FALSE(platform::replaceFiles(contents, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(readBytes(f.tmp / "index"), f.oldIndex);
    EXPECT_EQ(readBytes(f.tmp / "points"), f.oldPoints);
    EXPECT_EQ(namesIn(f.tmp.path()), (std::vector<std::string>{"folder", "index", "points"}));
  }
  struct stat st {};
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A link in the set is followed: the file it points to gets the new content
// and the link stays a link.
TEST(ReplaceFiles, ALinkIsFollowed) {
  SetFixture f;
  std::filesystem::create_directory(f.tmp / "elsewhere");
  writeBytes(f.tmp / "elsewhere/grid", "old grid");
  std::filesystem::create_symlink(f.tmp / "elsewhere/grid", f.tmp / "grid");
  std::string error;
  ASSERT_TRUE(platform::replaceFiles(f.contents(), error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(f.tmp / "grid"));
  EXPECT_EQ(readBytes(f.tmp / "elsewhere/grid"), f.newGrid);
  EXPECT_EQ(namesIn(f.tmp / "elsewhere"), (std::vector<std::string>{"grid"}));
}

}  // namespace
