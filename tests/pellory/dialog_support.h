#pragma once
// Shared pieces of the tests that drive the ground-line input dialog in its
// palette by a script's window words, as a user's input: a palette opened
// without a project (its lists empty), a scheme database of its own in a
// scratch folder, the words played, and what the dialog shows.

#include <gtest/gtest.h>

#include <string>

#include "PelloryDlg.h"
#include "PelloryPalette.h"
#include "arx/edcmdline.h"
#include "fixtures/scheme_db.h"
#include "resources/PelloryResources.h"
#include "shared/drawbase_support.h"
#include "win/answers.h"
#include "win/transcript.h"
#include "win/winhost.h"

namespace dialogtest {

class PaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::resetWindowing();
    RegisterPelloryResources();
    Open();
  }
  void TearDown() override {
    CloseGroundLinePalettes();
    platform::clearAnswers();
    platform::resetWindowing();
    if (!m_dir.empty()) fixtures::RemoveFolder(m_dir);
  }
  // HDMDMX without a project: the lists stay empty.
  void Open() {
    CreateGroundLinePalette();
    ASSERT_FALSE(GroundLinePaletteSets().empty());
    dlg = InputDialogOf(GroundLinePaletteSets().back());
    ASSERT_NE(dlg, nullptr);
  }
  // The palette closed and opened anew, as a new HDMDMX after the last one closed.
  void Reopen() {
    CloseGroundLinePalettes();
    Open();
  }
  // A new scheme database in a scratch folder, the dialog's; its path.
  std::string NewDatabase() {
    if (!m_dir.empty()) fixtures::RemoveFolder(m_dir);
    m_dir = fixtures::MakeTempFolder("pellory_dlg");
    m_db = m_dir + "/S1.mdb";
    EXPECT_TRUE(fixtures::CreateSchemeDatabase(m_db));
    dlg->Input().dbPath = m_db.c_str();
    return m_db;
  }
  // The dialog's words, then 保存记录 and 存入数据库; whether it wrote.
  ::testing::AssertionResult SaveAndStore(const std::string& words) {
    transcript.clear();
    Play(words + " 51 53\n@msg IDOK\n");
    return Stored();
  }
  // 存入数据库; whether it wrote.
  ::testing::AssertionResult Store() {
    transcript.clear();
    Play("> 6 53\n@msg IDOK\n");
    return Stored();
  }
  ::testing::AssertionResult Stored() const {
    if (transcript.contains("成功写入数据库")) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << transcript.text();
  }
  void Play(const std::string& lines) {
    platform::RunResult r = platform::runScriptText(lines);
    ASSERT_TRUE(r.ok) << r.error << "\n" << transcript.text();
  }
  HWND Control(int id) const { return ::GetDlgItem(dlg->m_hWnd, id); }
  static bool Within(HWND focus, HWND window) { return focus == window || ::IsChild(window, focus); }
  // The text a control shows.
  std::string Text(int id) const {
    CString text;
    dlg->GetDlgItemText(id, text);
    return text.GetString();
  }
  bool Checked(int id) const { return ::IsDlgButtonChecked(dlg->m_hWnd, id) == BST_CHECKED; }
  std::vector<std::vector<std::string>> Query(const std::string& sql) {
    std::string error;
    auto rows = fixtures::QueryRows(m_db, sql, &error);
    EXPECT_EQ(error, "") << sql;
    return rows;
  }

  platform::TranscriptCapture transcript;
  CPelloryDlg* dlg = nullptr;
  std::string m_dir, m_db;
};

}  // namespace dialogtest
