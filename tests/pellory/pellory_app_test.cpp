// The application object of the ground-line input, run in this program with
// the module's table entries: the messages it answers, the HDMDMX command of
// group "Pellory", the LISP function "hdmdmx" and the palettes HDMDMX opens. (The module as the host loads it: tests/host/pellory_module_test.cpp.)
#include <gtest/gtest.h>

#include "PelloryApp.h"
#include "PelloryDlg.h"
#include "PelloryPalette.h"
#include "arx/acuiinit.h"
#include "arx/arx.h"
#include "fixtures/project_fixture.h"
#include "fixtures/scheme_db.h"
#include "fixtures/section_schemes.h"
#include "win/answers.h"
#include "mfc/winapp.h"
#include "win/transcript.h"
#include "win/winhost.h"

namespace {

class PelloryAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::resetWindowing();
    CloseGroundLinePalettes();
    platform::ArxAppTables tables;
    tables.commandsBegin = commands;
    tables.commandsEnd = commands + 2;
    tables.functionsBegin = functions;
    tables.functionsEnd = functions + 2;
    app.SetTables(tables);
  }
  void TearDown() override {
    if (acedRegCmds->lookupGlobalCmd("HDMDMX")) app.EntryPoint(AcRx::kUnloadAppMsg, nullptr);
    CloseGroundLinePalettes();
    platform::resetWindowing();
  }
  // Null slots, as the linker may leave them, are skipped.
  ArxCommandEntry* commands[2] = {nullptr, &g_PelloryHdmdmxCommand};
  AdsFunctionEntry* functions[2] = {&g_PelloryHdmdmxFunction, nullptr};
  CPelloryApp app;
  platform::TranscriptCapture transcript;
};

TEST_F(PelloryAppTest, StartUpRegistersHdmdmxAndEachRunAsksForANewPalette) {
  ASSERT_EQ(app.EntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
  const AcEdCommand* command = acedRegCmds->lookupGlobalCmd("HDMDMX");
  ASSERT_NE(command, nullptr);
  EXPECT_STREQ(command->groupName(), "Pellory");
  EXPECT_STREQ(command->localName(), "HDMDMX");
  EXPECT_EQ(command->commandFlags(), ACRX_CMD_TRANSPARENT);

  EXPECT_EQ(platform::runCommand("HDMDMX"), RTNORM);
  EXPECT_EQ(platform::runCommand("hdmdmx"), RTNORM);
  const std::vector<CMyPaletteSet*> sets = GroundLinePaletteSets();
  ASSERT_EQ(sets.size(), 2u);  // no single-instance guard: two sets
  EXPECT_NE(sets[0], sets[1]);
  for (CMyPaletteSet* set : sets) {
    EXPECT_STREQ(set->GetName().GetString(), "Selvic - 地面线录入对话框");
    EXPECT_EQ(set->GetPaletteSetStyle(), 30u);
    EXPECT_EQ(set->GetDockBarID(), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_TRUE(set->IsWindowVisible());
    EXPECT_EQ(set->GetOpacity(), 100);
    CSize low, high;
    set->GetMinimumSize(low);
    set->GetMaximumSize(high);
    EXPECT_EQ(low, CSize(100, 100));
    EXPECT_EQ(high, CSize(400, 400));
    ASSERT_EQ(set->GetPaletteCount(), 1);
    EXPECT_STREQ(set->GetPalette(0)->GetName().GetString(), "地面线对话框");
    EXPECT_EQ(set->GetPalette(0)->GetPaletteStyle(), 1u);
    CPelloryDlg* dlg = InputDialogOf(set);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetParent(), set->GetPalette(0));
    EXPECT_TRUE(dlg->IsWindowVisible());
    // Docked, the set is as tall as the dock (the frame's area between its
    // top and the command line) and as wide as the dialog; the maximum holds
    // for the floating set only. The dialog, made 500 x 800, fills the palette.
    CRect setRect, setClient, paletteClient, r;
    set->GetWindowRect(&setRect);
    set->GetClientRect(&setClient);
    set->GetPalette(0)->GetClientRect(&paletteClient);
    EXPECT_EQ(setRect.Height(), acedGetAcadFrame()->GetInnerRect().Height());
    EXPECT_GT(setRect.Height(), 800);
    EXPECT_EQ(setClient.Width(), 500);
    dlg->GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 500);
    EXPECT_EQ(r.Height(), paletteClient.Height());
    EXPECT_EQ(paletteClient.Width(), 500);
  }
  // Floating, the set keeps within its maximum again; the dialog keeps its
  // width (the set shows its left part).
  CMyPaletteSet* first = sets[0];
  acedGetAcadFrame()->FloatControlBar(first, CPoint(100, 100));
  first->SetWindowPos(nullptr, 0, 0, 700, 900, SWP_NOMOVE | SWP_NOZORDER);
  CRect floating;
  first->GetWindowRect(&floating);
  EXPECT_EQ(floating.Width(), 400);
  EXPECT_EQ(floating.Height(), 400);
  CRect dialogRect;
  InputDialogOf(first)->GetWindowRect(&dialogRect);
  EXPECT_EQ(dialogRect.Width(), 500);
  EXPECT_EQ(platform::templateWindows(6).size(), 2u);

  // Unload removes the command and closes the palettes.
  ASSERT_EQ(app.EntryPoint(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd("HDMDMX"), nullptr);
  EXPECT_TRUE(GroundLinePaletteSets().empty());
  EXPECT_TRUE(platform::templateWindows(6).empty());
  EXPECT_EQ(platform::runCommand("HDMDMX"), RTERROR);
}

// Start-up runs the library entry first: the module instance goes into the
// application object, the module starts as an extension library and the
// host's user-interface library is initialised; unload ends the extension
// library, so that the next start-up initialises it again.
TEST_F(PelloryAppTest, StartUpAttachesTheExtensionLibraryAndUnloadEndsIt) {
  const ExtensionModuleState& extension = PelloryExtensionModule();
  const int uiBefore = platform::acUiInitCount();
  const int attachesBefore = extension.attachCount;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(app.EntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
    EXPECT_TRUE(extension.attached);
    EXPECT_EQ(extension.attachCount - attachesBefore, run);
    EXPECT_EQ(platform::acUiInitCount() - uiBefore, run);
    ASSERT_NE(AfxGetInstanceHandle(), nullptr);
    EXPECT_EQ(extension.instance, AfxGetInstanceHandle());
    EXPECT_EQ(GetPelloryApp().m_hdllInstance, AfxGetInstanceHandle());
    ASSERT_EQ(app.EntryPoint(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
    EXPECT_FALSE(extension.attached);
    EXPECT_EQ(platform::acUiInitCount() - uiBefore, run);
  }
}

// The unload of the module with a palette whose records were saved (保存记录),
// deleted or imported but not stored (存入数据库).
class PelloryUnloadTest : public PelloryAppTest {
 protected:
  void SetUp() override {
    PelloryAppTest::SetUp();
    m_dir = fixtures::MakeTempFolder("pellory_unload");
  }
  void TearDown() override {
    PelloryAppTest::TearDown();
    platform::clearAnswers();
    fixtures::RemoveFolder(m_dir);
  }
  // A new scheme database (each case has its own).
  bool NewDatabase() {
    m_db = m_dir + "/S" + std::to_string(++m_databases) + ".mdb";
    return fixtures::CreateSchemeDatabase(m_db);
  }
  // The module started, HDMDMX run and its dialog set on the scheme database.
  CPelloryDlg* Open() {
    EXPECT_EQ(app.EntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
    EXPECT_EQ(platform::runCommand("HDMDMX"), RTNORM);
    const std::vector<CMyPaletteSet*> sets = GroundLinePaletteSets();
    CPelloryDlg* dlg = sets.empty() ? nullptr : InputDialogOf(sets.back());
    if (dlg) dlg->Input().dbPath = m_db.c_str();
    return dlg;
  }
  bool Play(const std::string& lines) {
    const platform::RunResult r = platform::runScriptText(lines);
    EXPECT_TRUE(r.ok) << r.error << "\n" << transcript.text();
    return r.ok;
  }
  // The module unloaded: the palettes and the command are gone.
  void Unload() {
    ASSERT_EQ(app.EntryPoint(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
    EXPECT_TRUE(GroundLinePaletteSets().empty());
    EXPECT_TRUE(platform::templateWindows(6).empty());
    EXPECT_EQ(acedRegCmds->lookupGlobalCmd("HDMDMX"), nullptr);
  }
  std::vector<std::vector<std::string>> Rows(const char* table) {
    std::string error;
    auto rows = fixtures::QueryRows(m_db, std::string("select 中桩里程数, 左或右 from ") + table + " order by ID", &error);
    return rows;
  }
  std::string m_dir, m_db;
  int m_databases = 0;
};

const char* const kQuestion = "[cadhost] 是否将数据写入数据库!";

// How many times `part` shows in `text`.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}
const char* const kStation = "> 6 30:=基线 31=Ⅰ 44=DK1+000 45=100 43[1,0]=2 43[1,1]=0.5 42[1,0]=3 42[1,1]=0.25";

// Records saved with 保存记录 (or deleted, or imported) and not stored with
// 存入数据库 were dropped without a word when the module unloaded. The
// palette asks the question of its own close: 是 stores them as 存入数据库
// does, 否 drops them; a palette without such changes asks nothing.
TEST_F(PelloryUnloadTest, RecordsNotStoredAreAskedAboutAtUnload) {
  using Table = std::vector<std::vector<std::string>>;
  const Table none, station = {{"1000", "左"}, {"1000", "右"}};
  const std::string file = m_dir + "/ground.txt";
  fixtures::writeTextFile(file, "基线\nDK1+000 100 1\n1 2 0.5 999 3 0.25 999\n999\n");
  struct Case {
    const char* what;
    std::string lines;   // after HDMDMX
    const char* answer;  // to the question at unload; null: none queued
    bool asked;
    Table stored;  // the rows of both tables after the unload
  };
  const Case cases[] = {
      {"a save, 是", std::string(kStation) + " 51\n", "IDYES", true, station},
      {"a save, 否", std::string(kStation) + " 51\n", "IDNO", true, none},
      {"a save, unanswered (是 by default)", std::string(kStation) + " 51\n", nullptr, true, station},
      {"an import, 是", "> 6 30:=基线 66\n@file " + file + "\n@msg IDOK\n", "IDYES", true, station},
      {"a delete after a store, 是",
       std::string(kStation) + " 51 53\n@msg IDOK\n> 6 26=DK1+000.00 58\n@msg IDYES\n", "IDYES", true, none},
      {"a save stored", std::string(kStation) + " 51 53\n@msg IDOK\n", nullptr, false, station},
      {"a save given up at the dialog's close", std::string(kStation) + " 51\n> 6 close\n@msg IDNO\n", nullptr, false,
       none},
      {"points typed but not saved", std::string(kStation) + "\n", nullptr, false, none},
      {"nothing typed", "", nullptr, false, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    transcript.clear();
    ASSERT_TRUE(NewDatabase());
    ASSERT_NE(Open(), nullptr);
    if (!c.lines.empty()) {
      ASSERT_TRUE(Play(c.lines));
    }
    if (c.answer) platform::queueAnswer("msg", c.answer);
    transcript.clear();  // what the unload says
    Unload();
    EXPECT_EQ(transcript.contains(kQuestion), c.asked) << transcript.text();
    if (c.asked) {
      const std::string taken = c.answer ? std::string(" [") + c.answer + "]" : " [IDYES by default]";
      EXPECT_TRUE(transcript.contains(kQuestion + taken)) << transcript.text();
    }
    EXPECT_EQ(Rows("用户横断面岩层线表"), c.stored);
    EXPECT_EQ(Rows("横断面岩层线表"), c.stored);
    // Nothing stays to show a box: the store says what it did on the command line.
    if (c.asked && c.stored == station) {
      EXPECT_TRUE(transcript.contains("\n成功写入数据库\n")) << transcript.text();
    }
    platform::clearAnswers();
  }
}

// A store refused at unload (the table holds rows of the line that the
// palette never loaded, also those another palette stored just before it;
// a record read back holds a value no line has) is said on the command
// line, no reload is offered, and the unload goes on: the tables keep their
// rows.
TEST_F(PelloryUnloadTest, AStoreRefusedAtUnloadIsSaidAndTheUnloadGoesOn) {
  struct Case {
    const char* what;
    std::vector<fixtures::CrossSectionRow> rows;  // in both rock-layer tables before the palette opens
    const char* lines;                            // after HDMDMX
    bool second;  // a second palette saves DK1+000 too, and stores it first
    const char* reason;
  };
  fixtures::CrossSectionRow far = fixtures::SideRow("DK", 2000, "左", {{0, 0}, {4, 20000}});
  far.rockType = 1;
  const char* const notLoaded = "表“用户横断面岩层线表”中已有本线路的记录, 而本面板没有载入它们, 本次没有写入任何数据。";
  const Case cases[] = {
      {"rows never loaded", {fixtures::SideRow("DK", 2000, "左", {{0, 0}, {4, 1}})}, "", false, notLoaded},
      {"the rows another palette stored at unload", {}, "", true, notLoaded},
      {"a value no line has", {far}, "> 6 67\n@file %DB%\n", false, "1条记录的数值不能存入, 未写入任何记录"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    transcript.clear();
    ASSERT_TRUE(NewDatabase());
    if (!c.rows.empty()) {
      for (const char* table : {"用户横断面岩层线表", "横断面岩层线表"}) {
        std::string error;
        ASSERT_TRUE(fixtures::AppendRockLayerRows(m_db, table, false, c.rows, true, &error)) << error;
      }
    }
    auto before = Rows("用户横断面岩层线表");
    if (c.second) {
      ASSERT_NE(Open(), nullptr);
      ASSERT_TRUE(Play(std::string(kStation) + " 51\n"));
      ASSERT_EQ(platform::runCommand("HDMDMX"), RTNORM);
      InputDialogOf(GroundLinePaletteSets().back())->Input().dbPath = m_db.c_str();
      ASSERT_TRUE(Play("> 6 #2 30:=基线 31=Ⅰ 44=DK1+500 45=100 43[1,0]=2 43[1,1]=0.5 51\n"));
      platform::queueAnswer("msg", "IDYES");
      before = {{"1000", "左"}, {"1000", "右"}};  // the first palette's station
    } else {
      ASSERT_NE(Open(), nullptr);
      std::string lines = c.lines;
      if (const size_t at = lines.find("%DB%"); at != std::string::npos) lines.replace(at, 4, m_db);
      ASSERT_TRUE(Play(lines + kStation + " 51\n"));
    }
    platform::queueAnswer("msg", "IDYES");
    Unload();
    EXPECT_EQ(Count(transcript.text(), std::string(kQuestion) + " [IDYES]"), c.second ? 2u : 1u)
        << transcript.text();
    EXPECT_TRUE(transcript.contains(c.reason)) << transcript.text();
    EXPECT_EQ(Count(transcript.text(), "地面线录入面板中线路“基线”的记录没有写入数据库。"), 1u)
        << transcript.text();
    EXPECT_FALSE(transcript.contains("是否重新载入")) << transcript.text();
    EXPECT_EQ(Rows("用户横断面岩层线表"), before);
    EXPECT_EQ(Rows("横断面岩层线表"), before);
    platform::clearAnswers();
  }
}

TEST_F(PelloryAppTest, DrawingsDefineHdmdmxAndOtherMessagesDoNothing) {
  ASSERT_EQ(app.EntryPoint(AcRx::kLoadDwgMsg, nullptr), AcRx::kRetOK);
  EXPECT_TRUE(platform::isLispFunctionDefined("hdmdmx"));
  ASSERT_EQ(app.EntryPoint(AcRx::kUnloadDwgMsg, nullptr), AcRx::kRetOK);
  EXPECT_FALSE(platform::isLispFunctionDefined("hdmdmx"));
  // Codes 6 to 15, 0, and codes above 15: 0, nothing registered, nothing asked.
  for (int code : {0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 99}) {
    EXPECT_EQ(app.EntryPoint(static_cast<AcRx::AppMsgCode>(code), nullptr), AcRx::kRetOK) << code;
  }
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd("HDMDMX"), nullptr);
  EXPECT_TRUE(GroundLinePaletteSets().empty());
  EXPECT_EQ(transcript.text(), "");
}

}  // namespace
