// The locks of a scheme database while the program has it open: another
// program sees them held whatever else the program does with the file, and
// the program never takes a lock of its own for another program's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>

#include "crt/textfile.h"
#include "fixtures/run_command.h"
#include "platform/ado_support.h"
#include "win/filemap.h"
#include "win/transcript.h"

namespace {

using ado_test::TestDb;
using Clock = std::chrono::steady_clock;

HRESULT openPath(_ConnectionPtr& conn, const std::string& path) {
  conn.CreateInstance("ADODB.Connection");
  return conn->Open(_bstr_t(fixtures::ConnectionString(path)), _bstr_t(""), _bstr_t(""), -1);
}

HRESULT exec(_ConnectionPtr& conn, const std::string& sql) {
  _variant_t affected;
  _RecordsetPtr none;
  return conn->Execute(_bstr_t(sql), &affected, adCmdText, &none);
}

// What SQLite's own shell, another program, answers to `sql` on the file
// (it does not wait for a lock): true when it ran, its output in *out.
bool otherProgram(const std::string& path, const std::string& sql, std::string* out = nullptr) {
  std::string text;
  const bool ran = fixtures::RunCommand("sqlite3 -bail '" + path + "' \"" + sql + "\"", &text) == 0;
  if (out) *out = text;
  return ran;
}

// Whether another program could begin to write the file now.
bool otherProgramCanWrite(const std::string& path) { return otherProgram(path, "BEGIN IMMEDIATE; ROLLBACK;"); }

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct AdoLocksTest : ::testing::Test {
  TestDb db;
  void SetUp() override {
    ASSERT_EQ(db.exec("create table 坡度表 (ID INTEGER identity, 变坡点里程冠号 VARCHAR, 设计高程 DOUBLE PRECISION)"), S_OK);
    for (const char* r : {"('DK', 100)", "('DK', 101)", "('DK', 102)"})
      ASSERT_EQ(db.exec(std::string("insert into 坡度表 (变坡点里程冠号, 设计高程) values ") + r), S_OK);
  }
};

// One connection holds a write transaction; everything another connection of
// the same program does with the file (its open with the checks of the
// file's kind, identity and permissions, its reads, its close, the handle
// kept for the next open and taken again, the same file under another name,
// kept handles let go) leaves the lock held: another program can still not
// write beside the transaction, and sees its rows only once it commits.
TEST_F(AdoLocksTest, WhatTheProgramsOtherConnectionsDoLeavesAWritersLockHeld) {
  const std::string link = db.dir + "/链接.mdb";
  ASSERT_EQ(::symlink(db.path.c_str(), link.c_str()), 0);
  std::vector<std::string> others;
  for (const char* name : {"甲.mdb", "乙.mdb", "丙.mdb", "丁.mdb"}) {
    others.push_back(db.dir + "/" + name);
    std::filesystem::copy_file(fixtures::TemplateDatabasePath(), others.back());
  }
  LONG level = 0;
  ASSERT_EQ(db.conn->BeginTrans(&level), S_OK);
  ASSERT_EQ(db.exec("insert into 坡度表 (变坡点里程冠号, 设计高程) values ('DK', 103)"), S_OK);
  ASSERT_FALSE(otherProgramCanWrite(db.path)) << "the writer holds no lock to begin with";

  _ConnectionPtr second;
  auto openAndRead = [&](const std::string& path) {
    ASSERT_EQ(openPath(second, path), S_OK);
    _RecordsetPtr rows;
    _variant_t affected;
    ASSERT_EQ(second->Execute(_bstr_t("select count(*) from 坡度表"), &affected, adCmdText, &rows), S_OK);
    EXPECT_EQ(static_cast<long>(ado_test::cell(rows, 0L)), 3);  // the rows committed
    rows->Close();
  };
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"a second connection opens the file and reads it", [&] { openAndRead(db.path); }},
      {"it closes, its handle kept for the next open", [&] { second->Close(); }},
      {"a third opens on the kept handle, reads and closes",
       [&] {
         openAndRead(db.path);
         second->Close();
       }},
      {"the file opened under another name and closed",
       [&] {
         openAndRead(link);
         second->Close();
       }},
      {"the kept handles of the file let go for those of four other databases",
       [&] {
         for (const std::string& other : others) {
           _ConnectionPtr conn;
           ASSERT_EQ(openPath(conn, other), S_OK);
           conn->Close();
         }
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    EXPECT_FALSE(otherProgramCanWrite(db.path));
  }
  std::string out;
  ASSERT_TRUE(otherProgram(db.path, "select count(*) from 坡度表", &out)) << out;
  EXPECT_EQ(out, "3\n");
  ASSERT_EQ(db.conn->CommitTrans(), S_OK);
  ASSERT_TRUE(otherProgram(db.path, "select count(*) from 坡度表; pragma integrity_check", &out)) << out;
  EXPECT_EQ(out, "4\nok\n");
  EXPECT_TRUE(otherProgramCanWrite(db.path));
}

// While a connection has the file open, the file layer opens no descriptor
// of it of its own (closing it would drop the connection's locks) and puts no
// file in its place: each way in is refused as a file in use, under any name
// of the file. Once the connection closes, the file opens as any other.
TEST_F(AdoLocksTest, TheFileLayerLeavesADatabaseFileAConnectionHasOpenAlone) {
  const std::string link = db.dir + "/链接.mdb";
  ASSERT_EQ(::symlink(db.path.c_str(), link.c_str()), 0);
  const std::string copy = db.dir + "/副本.mdb";
  const std::string other = db.dir + "/其他.mdb";
  std::filesystem::copy_file(fixtures::TemplateDatabasePath(), other);
  auto opened = [](const std::string& path, const char* mode) {
    errno = 0;
    FILE* f = platform::openFile(path.c_str(), mode);
    if (f) std::fclose(f);
    return f ? 0 : errno;
  };
  auto created = [](const std::string& path, DWORD access, DWORD disposition) {
    HANDLE h = CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(h);
    return static_cast<DWORD>(ERROR_SUCCESS);
  };
  auto copied = [](const std::string& from, const std::string& to) {
    return CopyFile(from.c_str(), to.c_str(), FALSE) ? static_cast<DWORD>(ERROR_SUCCESS) : GetLastError();
  };
  struct Case {
    const char* what;
    std::function<long()> run;  // the error (errno or Win32), 0 when it went through
    long error;
  };
  const Case cases[] = {
      {"a binary read", [&] { return opened(db.path, "rb"); }, EBUSY},
      {"a text read", [&] { return opened(db.path, "r"); }, EBUSY},
      {"a text write", [&] { return opened(db.path, "w"); }, EBUSY},
      {"a binary read under another name", [&] { return opened(link, "rb"); }, EBUSY},
      {"a replacement", [&] { return platform::replaceFile(db.path.c_str(), "x") ? 0 : errno; }, EBUSY},
      {"a Win32 read", [&] { return created(db.path, GENERIC_READ, OPEN_EXISTING); }, ERROR_SHARING_VIOLATION},
      {"a Win32 rewrite", [&] { return created(db.path, GENERIC_WRITE, CREATE_ALWAYS); }, ERROR_SHARING_VIOLATION},
      {"a copy of it", [&] { return copied(db.path, copy); }, ERROR_SHARING_VIOLATION},
      {"a copy over it", [&] { return copied(other, db.path); }, ERROR_SHARING_VIOLATION},
      {"a copy of another file", [&] { return copied(other, copy); }, ERROR_SUCCESS},
  };
  LONG level = 0;
  ASSERT_EQ(db.conn->BeginTrans(&level), S_OK);
  ASSERT_EQ(db.exec("insert into 坡度表 (变坡点里程冠号, 设计高程) values ('DK', 103)"), S_OK);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.run(), c.error);
    EXPECT_FALSE(otherProgramCanWrite(db.path));
  }
  ASSERT_EQ(db.conn->CommitTrans(), S_OK);
  std::string out;
  ASSERT_TRUE(otherProgram(db.path, "select count(*) from 坡度表; pragma integrity_check", &out)) << out;
  EXPECT_EQ(out, "4\nok\n");
  db.conn->Close();
  EXPECT_EQ(opened(db.path, "rb"), 0);
  EXPECT_EQ(copied(db.path, copy), static_cast<DWORD>(ERROR_SUCCESS));
}

// A transaction that writes more than SQLite's page cache holds (some 2 MB)
// leaves the file to the program's other connections and to other programs'
// readers until it commits: neither is refused, nor waits. A CALTWB of 40,000
// stations was refused by the program itself, as "in use by another program".
TEST_F(AdoLocksTest, ATransactionLargerThanThePageCacheDoesNotLockTheProgramOut) {
  LONG level = 0;
  ASSERT_EQ(db.conn->BeginTrans(&level), S_OK);
  ASSERT_EQ(db.exec("create table 大表 (ID counter, 文字 memo)"), S_OK);
  const std::string text(2000, 'x');
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(db.exec("insert into 大表 (文字) values ('" + text + "')"), S_OK);

  platform::TranscriptCapture shown;
  const Clock::time_point start = Clock::now();
  _ConnectionPtr second;
  HRESULT hr = openPath(second, db.path);
  ASSERT_EQ(hr, S_OK) << ado_test::errorText(hr);
  _RecordsetPtr rows;
  _variant_t affected;
  ASSERT_EQ(second->Execute(_bstr_t("select count(*) from 坡度表"), &affected, adCmdText, &rows), S_OK);
  EXPECT_EQ(static_cast<long>(ado_test::cell(rows, 0L)), 3);
  rows->Close();
  second->Close();
  EXPECT_LT(secondsSince(start), 1.0);  // it did not wait for the lock
  EXPECT_FALSE(shown.contains("in use")) << shown.text();

  std::string out;
  EXPECT_TRUE(otherProgram(db.path, "select count(*) from 坡度表", &out)) << out;
  EXPECT_EQ(out, "3\n");
  ASSERT_EQ(db.conn->CommitTrans(), S_OK);
  ASSERT_TRUE(otherProgram(db.path, "select count(*) from 大表; pragma integrity_check", &out)) << out;
  EXPECT_EQ(out, "3000\nok\n");
}

// A lock that another connection of the program holds is never taken for
// another program's: the connection that meets it does not wait for it (the
// program would wait for itself) and says whose it is; nothing of it is written.
TEST_F(AdoLocksTest, ALockTheProgramHoldsItselfIsNeverReportedAsAnotherPrograms) {
  struct Case {
    const char* what;
    // Leaves `holder` holding what blocks `writer`'s write (begun), then
    // has `writer` try it: its result.
    std::function<HRESULT(_ConnectionPtr& holder, _ConnectionPtr& writer, _RecordsetPtr& cursor)> run;
  };
  const Case cases[] = {
      {"a write while another connection's write transaction is open",
       [](_ConnectionPtr& holder, _ConnectionPtr& writer, _RecordsetPtr&) {
         LONG level = 0;
         holder->BeginTrans(&level);
         exec(holder, "insert into 坡度表 (变坡点里程冠号, 设计高程) values ('DK', 200)");
         return exec(writer, "insert into 坡度表 (变坡点里程冠号, 设计高程) values ('DK', 300)");
       }},
      {"a commit while another connection's cursor reads",
       [](_ConnectionPtr& holder, _ConnectionPtr& writer, _RecordsetPtr& cursor) {
         LONG level = 0;
         writer->BeginTrans(&level);
         exec(writer, "insert into 坡度表 (变坡点里程冠号, 设计高程) values ('DK', 300)");
         cursor.CreateInstance("ADODB.Recordset");
         cursor->Open(_variant_t("select * from 坡度表"), _variant_t(static_cast<IDispatch*>(holder)),
                      adOpenForwardOnly, adLockReadOnly, adCmdText);
         return writer->CommitTrans();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _ConnectionPtr holder, writer;
    ASSERT_EQ(openPath(holder, db.path), S_OK);
    ASSERT_EQ(openPath(writer, db.path), S_OK);
    _RecordsetPtr cursor;
    platform::TranscriptCapture shown;
    const Clock::time_point start = Clock::now();
    HRESULT hr = c.run(holder, writer, cursor);
    EXPECT_LT(secondsSince(start), 5.0);  // not the connection's 15 seconds
    EXPECT_TRUE(FAILED(hr));
    const std::string text = ado_test::errorText(hr);
    EXPECT_NE(text.find("is held locked by another connection of this program"), std::string::npos) << text;
    EXPECT_EQ(text.find("another program"), std::string::npos) << text;
    EXPECT_TRUE(shown.contains(db.path)) << shown.text();
    if (cursor) cursor->Close();
    holder->RollbackTrans();
    holder->Close();
    writer->Close();
    EXPECT_EQ(ado_test::column(db.committed("select 设计高程 from 坡度表"), 0),
              (std::vector<std::string>{"100", "101", "102"}));
  }
}

}  // namespace
