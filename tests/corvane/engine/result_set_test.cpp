// A design's result files and 横断面数量表 stored as one set: a store killed
// at each of its steps, a table that cannot be written, and readers that
// find files of two designs.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ResultFileAccess.h"
#include "ResultFileSet.h"
#include "SchemeDatabase.h"
#include "corvane/engine/results_support.h"
#include "crt/textfile.h"
#include "win/transcript.h"

namespace {

using results_test::ReadText;
using results_test::ResultProject;
using results_test::WriteText;

// Three files of a design: the base line's, a land file and a detour's.
const char* const kFiles[] = {"HdmResultData", "ZdkData", "HdmRXDResultData"};

class ResultSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    m_db = m_project.Folder() + "/data/S1.mdb";
    ASSERT_TRUE(fixtures::CreateSchemeDatabase(m_db, &error)) << error;
  }
  void TearDown() override { ResultFileSet::SetStepHook(nullptr); }

  // Writes design `tag` into a set as HDMDES does: each file holds its name
  // and the tag, and 横断面数量表 `rows` rows whose 中桩里程冠号 is the tag.
  // Null when a file cannot be written.
  std::unique_ptr<ResultFileSet> Write(const std::string& tag, int rows = 2) {
    auto set = std::make_unique<ResultFileSet>(m_db.c_str(), false);
    for (const char* name : kFiles) {
      FILE* f = OpenResultFile(name, "w");
      if (f == nullptr) return nullptr;
      std::fprintf(f, "%s %s\n", name, tag.c_str());
      if (!CloseResultFile(f, name)) return nullptr;
    }
    QuantityResultRow* q = m_scheme.SetQuantityRowCount(rows);
    for (int i = 0; i < rows; ++i) {
      q[i].stakePrefix = tag.c_str();
      q[i].stakeMileage = i;
    }
    m_scheme.databasePath = m_db.c_str();
    set->TakeQuantityTable(m_scheme, rows, std::hash<std::string>()(tag));
    return set;
  }
  // ... and stores it.
  bool Store(const std::string& tag, int rows = 2) {
    std::unique_ptr<ResultFileSet> set = Write(tag, rows);
    return set != nullptr && set->Commit();
  }

  // The design the files and the table hold: the tag when every one holds
  // the same, else what each holds.
  std::string Design() const {
    std::string error;
    std::vector<std::string> held;
    for (const char* name : kFiles) {
      const std::string text = ReadText(m_project.File(name));
      held.push_back(text.substr(text.find(' ') + 1, text.find('\n') - text.find(' ') - 1));
    }
    for (const auto& row : fixtures::QueryRows(m_db, "select 中桩里程冠号 from 横断面数量表", &error))
      held.push_back(row[0]);
    for (const std::string& h : held)
      if (h != held.front()) {
        std::string all;
        for (const std::string& x : held) all += x + " ";
        return all;
      }
    return held.front();
  }

  // The temporary files (staged, pending) in the data folder.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(m_project.Folder() + "/data"))
      if (platform::isTemporaryFile(e.path().filename().string())) found.push_back(e.path().filename().string());
    return found;
  }

  ResultProject m_project;
  std::string m_db;
  SchemeDatabase m_scheme;
};

// A store killed at each step: the next reader finds the last design whole
// (killed before the table was stored) or the new one whole (after: the
// reader puts the files the store left staged in place), never a mix.
TEST_F(ResultSetTest, AStoreKilledAtAnyStepLeavesTheLastDesignOrTheNewOneWhole) {
  // The steps of a store of three files, in order, and the design each
  // leaves.
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"staged", "A"},  {"pending", "A"}, {"stored", "B"}, {"renamed 1", "B"},
      {"renamed 2", "B"}, {"renamed 3", "B"}, {"listed", "B"}, {"done", "B"}};
  for (size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("killed at " + steps[k].first);
    std::filesystem::remove_all(m_project.Folder() + "/data");
    std::filesystem::create_directories(m_project.Folder() + "/data");
    std::string error;
    ASSERT_TRUE(fixtures::CreateSchemeDatabase(m_db, &error)) << error;
    {
      platform::TranscriptCapture quiet;
      ASSERT_TRUE(Store("A"));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      size_t step = 0;
      ResultFileSet::SetStepHook([&step, k](const char*) {
        if (step++ == k) raise(SIGKILL);
      });
      platform::TranscriptCapture quiet;
      Store("B");
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the store ended before its step";

    platform::TranscriptCapture transcript;
    ResultSetRead read;
    EXPECT_TRUE(read.Begin(m_db.c_str())) << transcript.text();
    EXPECT_TRUE(read.Unchanged());
    EXPECT_EQ(Design(), steps[k].second);
    // A new store goes as ever and leaves nothing beside the files.
    EXPECT_TRUE(Store("C")) << transcript.text();
    EXPECT_EQ(Design(), "C");
    EXPECT_TRUE(Temporaries().empty()) << Temporaries().front();
  }
}

// A store killed while it wrote a result file (the file-size limit stops it
// in the write) left the file layer's temporary of the staged file,
// "..HdmResultData.S1.<pid>.<6>.tmp.<pid>.<6>.tmp", which no later store
// removed. Now the next store removes it, as any temporary of a killed one.
TEST_F(ResultSetTest, AStoreKilledWhileItWritesAFileLeavesNoTemporaryBehind) {
  {
    platform::TranscriptCapture quiet;
    ASSERT_TRUE(Store("A"));
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit noCore = {0, 0};
    const rlimit fewBytes = {4, 4};
    setrlimit(RLIMIT_CORE, &noCore);
    setrlimit(RLIMIT_FSIZE, &fewBytes);
    platform::TranscriptCapture quiet;
    Write("B");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the write was not stopped";
  ASSERT_FALSE(Temporaries().empty()) << "the write left nothing to remove";
  platform::TranscriptCapture transcript;
  ASSERT_TRUE(Store("C")) << transcript.text();
  EXPECT_EQ(Design(), "C");
  EXPECT_TRUE(Temporaries().empty()) << Temporaries().front();
}

// Two programs store a design at once: B (a child process) stops at steps of
// its store while A writes and stores a design. They wrote their files one
// by one into the same folder, leaving files of both. Now the design whose
// table was stored last is the one in place, whole: B's when A stored before
// B stored its table, else A's (B's files then go, and B says so; A puts B's
// design in place first when it finds it stored and not in place).
TEST_F(ResultSetTest, TwoStoresAtOnceLeaveTheDesignStoredLastWhole) {
  struct Case {
    const char* what;
    std::vector<size_t> stops;  // B's steps it stops at (0 staged, 1 pending, 2 stored)
    size_t aWrites, aStores;    // at which of B's stops A writes its set, and stores it
    const char* last;
  };
  const Case cases[] = {
      {"A whole while B has staged", {0}, 0, 0, "B"},
      {"A whole while B has its pending list", {1}, 0, 0, "B"},
      {"A whole after B stored", {2}, 0, 0, "A"},
      {"A writes before B stores, stores after", {1, 2}, 0, 1, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      platform::TranscriptCapture quiet;
      ASSERT_TRUE(Store("C"));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      size_t step = 0;
      ResultFileSet::SetStepHook([&step, &c](const char*) {
        if (std::find(c.stops.begin(), c.stops.end(), step++) != c.stops.end()) raise(SIGSTOP);
      });
      platform::TranscriptCapture said;
      const bool stored = Store("B");
      const bool told = said.contains("另一程序又存入了一次横断面设计: 本次设计的结果文件没有写入");
      _exit(stored ? 0 : told ? 1 : 2);
    }
    std::unique_ptr<ResultFileSet> a;
    for (size_t stop = 0; stop < c.stops.size(); ++stop) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
      ASSERT_TRUE(WIFSTOPPED(status));
      platform::TranscriptCapture quiet;
      if (stop == c.aWrites) a = Write("A");
      ASSERT_NE(a, nullptr);
      if (stop == c.aStores) {
        EXPECT_TRUE(a->Commit()) << quiet.text();
        a.reset();
      }
      kill(child, SIGCONT);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), std::string(c.last) == "B" ? 0 : 1);
    EXPECT_EQ(Design(), c.last);
    platform::TranscriptCapture transcript;
    ResultSetRead read;
    EXPECT_TRUE(read.Begin(m_db.c_str())) << transcript.text();
    EXPECT_TRUE(Temporaries().empty()) << Temporaries().front();
  }
}

// 横断面数量表 that cannot be written (another program's lock does the same,
// after its wait): the store replaced every result file and then left the
// table of the last design. Now nothing is replaced.
TEST_F(ResultSetTest, ATableThatCannotBeWrittenLeavesEveryFileOfTheLastDesign) {
  platform::TranscriptCapture transcript;
  ASSERT_TRUE(Store("A"));
  const std::string set = ReadText(m_project.File("HdmResultSet"));
  std::string error;
  ASSERT_TRUE(fixtures::RunSqliteShell(
      m_db, "create trigger refused before delete on 横断面数量表 begin select raise(abort, 'refused'); end;", &error))
      << error;
  EXPECT_FALSE(Store("B"));
  EXPECT_TRUE(transcript.contains("的横断面数量表失败,表中原有的数据未作改动!")) << transcript.text();
  EXPECT_TRUE(transcript.contains("本次的横断面设计没有存入: 结果文件和横断面数量表都没有改动。"));
  EXPECT_EQ(Design(), "A");
  EXPECT_EQ(ReadText(m_project.File("HdmResultSet")), set);
  EXPECT_TRUE(Temporaries().empty());
  ResultSetRead read;
  EXPECT_TRUE(read.Begin(m_db.c_str()));
}

// What a reader finds, and what it says. A project written before sets were
// kept (no set file, no id stored) is read as before.
TEST_F(ResultSetTest, AReaderRefusesFilesOfTwoDesignsNamingThem) {
  struct Case {
    const char* what;
    std::function<void()> change;  // after design A and B were stored
    const char* said;              // "" when the reader reads
  };
  const std::string base = "结果文件不是同一次横断面设计的: ";
  const std::string todo = "; 结果文件没有读入, 请用HDMDES重新设计横断面!";
  std::string a;  // ZdkData of design A
  const Case cases[] = {
      {"one set", [] {}, ""},
      {"a file of the last design beside the new ones", [&] { WriteText(m_project.File("ZdkData"), a); },
       "ZdkData.S1与结果文件组HdmResultSet.S1所列的不符"},
      {"two files changed", [&] {
         WriteText(m_project.File("ZdkData"), a);
         std::filesystem::remove(m_project.File("HdmRXDResultData"));
       },
       "ZdkData.S1、HdmRXDResultData.S1与结果文件组HdmResultSet.S1所列的不符"},
      {"the table of another design",
       [&] { ASSERT_TRUE(fixtures::ExecuteSql(m_db, "update 横断面结果文件组 set 编号='0123456789abcdef'")); },
       "S1.mdb的横断面数量表存的不是结果文件组HdmResultSet.S1所列的横断面设计"},
      {"no set file", [&] { std::filesystem::remove(m_project.File("HdmResultSet")); },
       "结果文件组HdmResultSet.S1不在"},
      {"a damaged set file",
       [&] { WriteText(m_project.File("HdmResultSet"), "HdmResultSet 0123456789abcdef\ntable 2 x\n"); },
       "结果文件组HdmResultSet.S1已损坏"},
      {"a project that keeps no set", [&] {
         std::filesystem::remove(m_project.File("HdmResultSet"));
         ASSERT_TRUE(fixtures::ExecuteSql(m_db, "drop table 横断面结果文件组"));
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::TranscriptCapture transcript;
    ASSERT_TRUE(Store("A"));
    a = ReadText(m_project.File("ZdkData"));
    ASSERT_TRUE(Store("B"));
    c.change();
    ResultSetRead read;
    const bool reads = read.Begin(m_db.c_str());
    EXPECT_EQ(reads, c.said[0] == '\0') << transcript.text();
    if (!reads) EXPECT_TRUE(transcript.contains(base + c.said + todo)) << transcript.text();
  }
}

// Another program stored its table just as a reader began, after the reader
// had put in place what was left half in place: the reader then found the
// other's id stored beside a set file of the last design and said "files of
// two designs", although that program was still putting its files in place.
// Now the reader takes the stored id first and puts that design in place.
TEST_F(ResultSetTest, AReaderBeginningAsAnotherProgramStoresReadsThatDesign) {
  platform::TranscriptCapture transcript;
  ASSERT_TRUE(Store("A"));
  bool inChild = false;
  int childStatus = 0;
  // The other program stores B as the reader begins to read, and is
  // stopped for good right after its table's commit.
  ResultFileSet::SetStepHook([&](const char* step) {
    if (inChild) {
      if (std::string(step) == "stored") raise(SIGKILL);
      return;
    }
    if (std::string(step) != "reading") return;
    const pid_t child = fork();
    if (child == 0) {
      inChild = true;
      platform::TranscriptCapture quiet;
      Store("B");
      _exit(0);
    }
    waitpid(child, &childStatus, 0);
  });
  ResultSetRead read;
  EXPECT_TRUE(read.Begin(m_db.c_str())) << transcript.text();
  ResultFileSet::SetStepHook(nullptr);
  ASSERT_TRUE(WIFSIGNALED(childStatus) && WTERMSIG(childStatus) == SIGKILL) << "the other store ended before its table";
  EXPECT_TRUE(read.Unchanged());
  EXPECT_EQ(Design(), "B");
  EXPECT_TRUE(Temporaries().empty()) << Temporaries().front();
}

// Another program stores a design while a reader reads the files: what the
// reader read is of two designs, and it is said.
TEST_F(ResultSetTest, ADesignStoredWhileAReaderReadsIsSaid) {
  platform::TranscriptCapture transcript;
  ASSERT_TRUE(Store("A"));
  ResultSetRead read;
  ASSERT_TRUE(read.Begin(m_db.c_str()));
  ASSERT_TRUE(Store("B"));
  EXPECT_FALSE(read.Unchanged());
  EXPECT_TRUE(transcript.contains("结果文件在本命令读入时被其他程序改写")) << transcript.text();
}

}  // namespace
