// The dialogs of the cross-section commands, answered as a person would
// through the answer queue: the design dialog's line kind and reserved-line
// radios and its origin pick, the ground-line dialog's output file and
// browse, the option dialogs' hand-over to the command bodies, and the slope
// dialog's rows; the templates' radio groups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arx/prompt_input.h"
#include "dialogs/AutoDesignDlg.h"
#include "dialogs/CommandOptionDlgs.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/ExtractGroundLineDlg.h"
#include "dialogs/SlopeWidthDlg.h"
#include "project/ModulePath.h"
#include "project/ProjectLocation.h"
#include "project/TechParams.h"
#include "fixtures/project_fixture.h"
#include "fixtures/scheme_db.h"
#include "resources/CorvaneResources.h"
#include "win/answers.h"
#include "win/resources.h"
#include "win/transcript.h"

namespace {

class CorvaneDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCorvaneResources();
    m_previous = SetModulePathSource([this] { return CString(m_install.windowsPath("corvane.arx")); });
    fixtures::writeWorkdir(m_install.linuxPath(), m_projects.windowsPath("P"));
    fixtures::writeProjectFile(m_projects.linuxPath("P"), "S1");
    WriteLineKind(1);
  }
  void TearDown() override {
    SetModulePathSource(m_previous);
    platform::clearAnswers();
    platform::clearPromptTokens();
  }
  void WriteLineKind(int kind) {
    fixtures::TechParamsData data;
    data.speed = 160;
    data.lineKind = static_cast<int16_t>(kind);
    fixtures::writeTechParamsFile(m_projects.linuxPath("P/data/jishucanshu.dat"), data);
  }
  static void Answer(const std::string& line) {
    std::string error;
    ASSERT_TRUE(platform::queueAnswerLine(line, &error)) << error;
  }

  fixtures::DriveScratch m_install{'C'};
  fixtures::DriveScratch m_projects{'D'};
  ModulePathSource m_previous;
};

TEST_F(CorvaneDialogs, AutoDesignLineKindAndReservedLineRadios) {
  struct Case {
    const char* name;
    int techKind;        // the line-kind code of the technical parameters
    const char* words;   // what the person does
    const char* kind;    // the line kind read
    int reserved;
    int mode;
    const char* chosen;  // the line kind the design stores
  } const cases[] = {
      {"single line: radios off", 1, "IDOK", "单线", 0, 0, "单线"},
      {"double line: radios off", 2, "IDOK", "双线", 0, 0, "双线"},
      {"reserved line starts as double", 3, "IDOK", "预留二线", 1, 2, "双线"},
      {"reserved line designed as single", 3, "275 IDOK", "预留二线", 1, 1, "单线"},
      {"reserved line: single, then double again", 0, "275 276 IDOK", "预留二线", 1, 2, "双线"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLineKind(c.techKind);
    Answer(std::string("@2005 ") + c.words);
    CAutoDesignDlg dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.m_lineKind.GetString(), c.kind);
    EXPECT_EQ(dialog.m_reserved, c.reserved);
    EXPECT_EQ(dialog.m_designMode, c.mode);
    EXPECT_STREQ(dialog.ChosenLineKind().GetString(), c.chosen);
    EXPECT_EQ(dialog.m_schemePath, CString(m_projects.windowsPath("P\\data\\S1.mdb").c_str()));
    const AutoDesignOptions o = dialog.Options();
    EXPECT_EQ(o.reservedLineFlag, c.reserved);
    EXPECT_EQ(o.reservedLineChoice, c.mode);
    EXPECT_EQ(platform::pendingAnswers(), 0u);
  }
}

TEST_F(CorvaneDialogs, AutoDesignPickTruncatesTowardZeroOnlyWhenDrawing) {
  struct Case {
    const char* words;
    const char* point;  // the point given at the prompt, or none
    double x, y;
    int draw;
    double scale;
  } const cases[] = {
      {"210=1 2132 IDOK", "1234.9,-56.7", 1234.0, -56.0, 1, 200.0},
      {"210=1 2132 IDOK", "-0.9,99.99", 0.0, 99.0, 1, 200.0},
      {"210=1 216=500 2132 IDOK", "7.5,8.5", 7.0, 8.0, 1, 500.0},  // the typed scale stays
      {"2132 IDOK", nullptr, 0.0, 0.0, 0, 200.0},  // not drawing: no pick
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    Answer(std::string("@2005 ") + c.words);
    if (c.point) platform::queuePromptToken(c.point);
    CAutoDesignDlg dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const AutoDesignOptions o = dialog.Options();
    EXPECT_EQ(o.originX, c.x);
    EXPECT_EQ(o.originY, c.y);
    EXPECT_EQ(o.draw, c.draw);
    EXPECT_EQ(o.scaleDenominator, c.scale);
  }
}

TEST_F(CorvaneDialogs, AutoDesignBrowseTakesASchemeDatabase) {
  struct Case {
    const char* file;
    std::string expected;
  } const cases[] = {
      {"\"D:\\OTHER\\B\"", "D:\\OTHER\\B.mdb"},  // the default extension
      {"\"D:\\OTHER\\B.mdb\"", "D:\\OTHER\\B.mdb"},
      {"cancel", m_projects.windowsPath("P\\data\\S1.mdb")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Answer("@2005 2002 IDOK");
    Answer(std::string("@file ") + c.file);
    CAutoDesignDlg dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.m_schemePath.GetString()), c.expected);
  }
}

TEST_F(CorvaneDialogs, AutoDesignWithoutAProjectOpensEmpty) {
  std::remove(m_install.linuxPath("workdir").c_str());
  Answer("@2005 IDOK");
  Answer("@msg IDOK");
  CAutoDesignDlg dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.m_schemePath.IsEmpty());
  EXPECT_TRUE(dialog.m_lineKind.IsEmpty());
  EXPECT_EQ(dialog.m_designMode, 0);
}

TEST_F(CorvaneDialogs, GroundLineOutputFileAndBrowse) {
  struct Case {
    const char* words;
    const char* file;      // the file dialog's answer, or none
    std::string expected;  // the output path handed back
  } const cases[] = {
      {"IDOK", nullptr, m_projects.windowsPath("P\\data\\S1.dmx")},
      {"2221 IDOK", "D:\\OUT\\lines", "D:\\OUT\\lines.dmx"},  // the default extension
      {"2221 IDOK", "D:\\OUT\\lines.txt", "D:\\OUT\\lines.txt"},
      {"2221 IDOK", "cancel", m_projects.windowsPath("P\\data\\S1.dmx")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    Answer(std::string("@206 ") + c.words);
    if (c.file) Answer(std::string("@file ") + (std::strcmp(c.file, "cancel") ? "\"" + std::string(c.file) + "\"" : "cancel"));
    CExtractGroundLineDlg dialog(nullptr, "DK1+000", "DK2+000");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.m_outputPath.GetString()), c.expected);
    EXPECT_STREQ(dialog.m_startChainage.GetString(), "DK1+000");
    EXPECT_STREQ(dialog.m_endChainage.GetString(), "DK2+000");
  }
}

// The ground-line extraction dialog refuses at its OK a range the command
// could not take, with the command's message, before anything is loaded;
// it stays open with what was typed and the next answer's OK closes it.
// Empty texts stand for the line's ends.
TEST_F(CorvaneDialogs, AnExtractionRangeTheCommandCannotTakeKeepsTheDialogOpen) {
  struct Case {
    const char* bad;      // the answer's words before its OK
    const char* message;  // the refusal ("" when taken)
  };
  const Case cases[] = {
      {"225=abc", "起始里程\"abc\"不是里程!"},
      {"225=DK1+000 224=DK1e400", "终止里程\"DK1e400\"不是里程!"},
      {"225=DK2+000 224=DK1+000", "起始里程DK2+000在终止里程DK1+000之后!"},
      {"225= 224=", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    platform::TranscriptCapture transcript;
    Answer(std::string("@206 ") + c.bad + " IDOK");
    if (*c.message) Answer("@206 225=DK1+500 224=DK1+800 IDOK");
    CExtractGroundLineDlg dialog(nullptr, "DK1+000", "DK2+000");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    if (*c.message) {
      EXPECT_TRUE(transcript.contains(c.message)) << transcript.text();
      EXPECT_STREQ(dialog.m_startChainage.GetString(), "DK1+500");
      EXPECT_STREQ(dialog.m_endChainage.GetString(), "DK1+800");
    } else {
      EXPECT_FALSE(transcript.contains("里程")) << transcript.text();
      EXPECT_STREQ(dialog.m_startChainage.GetString(), "");
    }
  }
}

TEST_F(CorvaneDialogs, OptionDialogsHandTheirChoicesToTheCommands) {
  Answer("@205 2051=1 2055=0 2054=50 IDOK");
  CFillCutOptionsDlg fillCut;
  ASSERT_EQ(fillCut.DoModal(), IDOK);
  EXPECT_EQ(fillCut.m_options.stationSource, kStationsMeasured);
  EXPECT_EQ(fillCut.m_options.interpolateGroundLines, 0);
  EXPECT_EQ(fillCut.m_options.interval, 50.0);

  Answer("@2484 2486=1 2490=0 2487=DK1+000 2488=DK2+000 IDOK");
  CEarthworkDlg earthwork;
  ASSERT_EQ(earthwork.DoModal(), IDOK);
  EXPECT_EQ(earthwork.m_choice.wholeLine, 0);
  EXPECT_EQ(earthwork.m_choice.lines, EarthworkChoice::kBaseline | EarthworkChoice::kRightDetours);
  EXPECT_STREQ(earthwork.m_choice.startText.GetString(), "DK1+000");

  // Detours are numbered from 1 in the dialog, from 0 in the drawing run.
  Answer("@2463 2464=0 2472=1 2473=2 2467=500 IDOK");
  CDrawLinesDlg drawing;
  ASSERT_EQ(drawing.DoModal(), IDOK);
  EXPECT_EQ(drawing.m_choice.drawAll, 0);
  EXPECT_TRUE(drawing.m_choice.baseline);
  EXPECT_TRUE(drawing.m_choice.leftDetour);
  EXPECT_EQ(drawing.m_choice.leftIndex, 1);
  EXPECT_FALSE(drawing.m_choice.rightDetour);
  EXPECT_EQ(drawing.m_choice.scaleDenominator, 500.0);
}

// A scale or an origin a section drawing cannot be placed with keeps the
// dialog open with the range it must lie in; the next answer's OK closes it.
// The design dialog checks them only when it draws.
TEST_F(CorvaneDialogs, DrawingPlacementsOutOfRangeKeepTheDialogOpen) {
  struct Case {
    const char* bad;       // answer whose OK is refused
    const char* good;      // answer whose OK closes the dialog
    const char* message;   // "" when the bad answer is taken
  };
  const Case cases[] = {
      {"@2005 210 216=0 IDOK", "@2005 216=200 IDOK", "Please enter an integer between 1 and 100000."},
      {"@2005 210 216=-20 IDOK", "@2005 216=200 IDOK", "Please enter an integer between 1 and 100000."},
      {"@2005 210 214=1e308 IDOK", "@2005 214=0 IDOK", "Please enter a number between -1000000000 and 1000000000."},
      {"@2005 210 215=-1e10 IDOK", "@2005 215=0 IDOK", "Please enter a number between -1000000000 and 1000000000."},
      {"@2005 210 216=0 210 IDOK", nullptr, ""},  // not drawn after all: the scale is not used
      {"@2463 2465=1e308 IDOK", "@2463 2465=0 IDOK", "Please enter a number between -1000000000 and 1000000000."},
      {"@2463 2466=-1e308 IDOK", "@2463 2466=0 IDOK", "Please enter a number between -1000000000 and 1000000000."},
      {"@2463 2467=0 IDOK", "@2463 2467=200 IDOK", "Please enter a number between 1 and 100000."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    platform::TranscriptCapture transcript;
    Answer(c.bad);
    if (c.good) Answer(c.good);
    const bool design = std::strncmp(c.bad, "@2005", 5) == 0;
    if (design) {
      CAutoDesignDlg dialog;
      EXPECT_EQ(dialog.DoModal(), IDOK);
    } else {
      CDrawLinesDlg dialog;
      EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    if (*c.message) {
      EXPECT_TRUE(transcript.contains(c.message)) << transcript.text();
    } else {
      EXPECT_FALSE(transcript.contains("Please enter")) << transcript.text();
    }
  }
}

// The fill/cut dialog refuses an OK the command could not run with, with the
// command's own message, and stays open with what was typed; the next
// answer's OK closes it. Without a break table (the project has no database)
// the texts and their order are what can be checked.
TEST_F(CorvaneDialogs, FillCutOptionsTheCommandCannotRunWithKeepTheDialogOpen) {
  struct Case {
    const char* bad;      // answer whose OK is refused ("" for none)
    const char* message;  // the refusal
  };
  const Case cases[] = {
      {"2053=1 2054=0", "桩号间距0.000无效: 按间距生成桩号时间距必须大于0!"},
      {"2053=1 2054=-5", "桩号间距-5.000无效: 按间距生成桩号时间距必须大于0!"},
      {"2055=1 2056=abc", "起始里程\"abc\"不是里程!"},
      {"2055=1 2056=DK1+000 2057=DK1e400", "终止里程\"DK1e400\"不是里程!"},
      {"2055=1 2056=DK2+000 2057=DK1+000", "起始里程DK2+000在终止里程DK1+000之后!"},
      // Ground lines not interpolated: the range is not used.
      {"2055=0 2056=DK2+000 2057=DK1+000", ""},
      // Stations measured: the interval is not used.
      {"2051=1 2054=0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    platform::TranscriptCapture transcript;
    Answer(std::string("@205 ") + c.bad + " IDOK");
    if (*c.message) Answer("@205 2053=1 2054=20 2055=1 2056=DK1+000 2057=DK2+000 IDOK");
    CFillCutOptionsDlg dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    if (*c.message) {
      EXPECT_TRUE(transcript.contains(c.message)) << transcript.text();
      // Closed by the second answer: what it typed is handed over.
      EXPECT_EQ(dialog.m_options.interval, 20.0);
      EXPECT_STREQ(dialog.m_options.endChainage.GetString(), "DK2+000");
    } else {
      EXPECT_FALSE(transcript.contains("无效")) << transcript.text();
      EXPECT_FALSE(transcript.contains("里程")) << transcript.text();
    }
  }
}

// A scheme whose baseline runs from DK1+000 with a short chain DK2+000 =
// DK2+100 to DK4+000 (mileages 1000 .. 3900), and a left detour 1 (编号 0)
// from DK2+500 = ZK2+500 to ZK3+010.5 = DK3+000.
class CorvaneRangeDialogs : public CorvaneDialogs {
 protected:
  void SetUp() override {
    CorvaneDialogs::SetUp();
    const std::string db = m_projects.linuxPath("P/data/S1.mdb");
    std::string error;
    ASSERT_TRUE(fixtures::CreateSchemeDatabase(db, &error)) << error;
    // 等号左里程冠号, 等号左里程数, 等号右里程冠号, 等号右里程数, 断链长度
    ASSERT_TRUE(fixtures::FillTable(db, "断链表",
                                    {{"DK", "1000", "DK", "1000", "0"},
                                     {"DK", "2000", "DK", "2100", "100"},
                                     {"DK", "4000", "DK", "4000", "0"}},
                                    &error))
        << error;
    // 编号, 等号左里程冠号, 等号左里程数, 等号右里程冠号, 等号右里程数, 附注
    ASSERT_TRUE(fixtures::FillTable(db, "左线断链表",
                                    {{"0", "DK", "2500", "ZK", "2500", "左线绕行段一"},
                                     {"0", "ZK", "3010.5", "DK", "3000", nullptr}},
                                    &error))
        << error;
  }
};

// The drawing dialog's OK judges each chosen line's range on that line, as
// the drawing run does: a text that names no place of the line (inside the
// short chain, a prefix the line lacks) is refused like one that does not
// read, with the run's message; a range given the wrong way round is drawn
// the right way round, as the run draws it; a detour's range is judged on
// the detour's own chainage, and a detour the scheme lacks is left to the
// run, which names it. The dialog stays open with what was typed.
TEST_F(CorvaneRangeDialogs, TheDrawingDialogRefusesARangeOffItsLine) {
  struct Case {
    const char* words;
    const char* message;  // the refusal, or "" when taken
  };
  const Case cases[] = {
      {"2470=DK2+050 2471=DK3+000", "起始里程DK2+050在线路上没有其位置!"},
      {"2470=DK1+500 2471=XK3+000", "终止里程XK3+000在线路上没有其位置!"},
      {"2470=abc", "起始里程\"abc\"不是里程!"},
      {"2470=DK5+000 2471=DK6+000", "里程范围DK5+000～DK6+000不在线路上!"},
      {"2470=DK3+000 2471=DK1+500", ""},  // the wrong way round: drawn from DK1+500
      {"2470=DK2+000 2471=DK2+100", ""},  // both sides of the break
      {"2469=0 2472=1 2474=ZK2+600 2475=ZK2+900", ""},
      {"2469=0 2472=1 2474=DK2+600 2475=ZK2+900", "左线绕行段1: 起始里程DK2+600在线路上没有其位置!"},
      {"2469=0 2472=1 2474=ZK3+500", "左线绕行段1: 起始里程ZK3+500在线路上没有其位置!"},  // DK past its end
      {"2469=0 2472=1 2474=DK3+500 2475=DK3+600", "左线绕行段1: 里程范围DK3+500～DK3+600不在线路上!"},
      {"2469=0 2476=1 2478=YK9e400", "右线绕行段1: 起始里程\"YK9e400\"不是里程!"},
      {"2469=0 2472=1 2473=2 2474=ZK2+600", ""},  // no such detour: the run names it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    platform::TranscriptCapture transcript;
    Answer(std::string("@2463 2464=0 ") + c.words + " IDOK");
    if (*c.message) Answer("@2463 2464=1 IDOK");
    CDrawLinesDlg dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(platform::pendingAnswers(), 0u);
    if (*c.message) {
      EXPECT_TRUE(transcript.contains(c.message)) << transcript.text();
      EXPECT_EQ(dialog.m_choice.drawAll, 1);  // closed by the second answer
    } else {
      EXPECT_FALSE(transcript.contains("里程")) << transcript.text();
      EXPECT_EQ(dialog.m_choice.drawAll, 0);
    }
  }
}

// CALTSF's dialog takes a range that some chosen line holds, each line
// judging it on its own chainage (the baseline through 断链表, a detour
// through its rows of 左线断链表), as the command does; an empty text is no
// chainage here, as the command reads it.
TEST_F(CorvaneRangeDialogs, TheEarthworkDialogRefusesARangeNoChosenLineHolds) {
  struct Case {
    const char* words;
    const char* message;  // the refusal, or "" when taken
  };
  const Case cases[] = {
      {"2487=XK3+000 2488=DK3+500", "起始里程XK3+000在线路上没有其位置, 土石方数量未计算!"},
      {"2487=DK2+020 2488=DK2+080", "起始里程DK2+020在线路上没有其位置, 土石方数量未计算!"},
      {"2487=DK2+500 2488=", "终止里程\"\"不是里程, 土石方数量未计算!"},
      {"2487=DK3+500 2488=DK1+500", "起始里程DK3+500在终止里程DK1+500之后, 土石方数量未计算!"},
      {"2487=DK5+000 2488=DK6+000", "里程范围DK5+000～DK6+000不在线路上, 土石方数量未计算!"},
      {"2487=DK1+500 2488=DK3+500", ""},
      // On the left detour alone: taken when the detours are chosen.
      {"2487=ZK2+600 2488=ZK2+900", ""},
      {"2489=1 2490=0 2491=0 2487=ZK2+600 2488=ZK2+900", "起始里程ZK2+600在线路上没有其位置, 土石方数量未计算!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    platform::TranscriptCapture transcript;
    Answer(std::string("@2484 2486=1 ") + c.words + " IDOK");
    if (*c.message) Answer("@2484 2485=1 IDOK");
    CEarthworkDlg dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(platform::pendingAnswers(), 0u);
    if (*c.message) {
      EXPECT_TRUE(transcript.contains(c.message)) << transcript.text();
      EXPECT_EQ(dialog.m_choice.wholeLine, 1);  // closed by the second answer
    } else {
      EXPECT_FALSE(transcript.contains("未计算")) << transcript.text();
      EXPECT_EQ(dialog.m_choice.wholeLine, 0);
    }
  }
}

// A 编号 of 左线断链表 at or beyond the int range (read as the largest int)
// overflowed when the dialogs counted the detours; a 编号 no detour can
// have counts none, and the detours it does not name keep their tables.
TEST_F(CorvaneRangeDialogs, ADetourNumberBeyondTheIntRangeCountsNoDetour) {
  const std::string db = m_projects.linuxPath("P/data/S1.mdb");
  for (const char* number : {"2147483647", "1e10", "-3"}) {
    SCOPED_TRACE(number);
    std::string error;
    ASSERT_TRUE(fixtures::ExecuteSql(db, std::string("delete from 左线断链表 where 附注='stray'"), &error)) << error;
    ASSERT_TRUE(fixtures::ExecuteSql(db,
                                     std::string("insert into 左线断链表 (编号, 等号左里程冠号, 等号左里程数, "
                                                 "等号右里程冠号, 等号右里程数, 附注) values (") +
                                         number + ", 'DK', 3500, 'ZK', 3500, 'stray')",
                                     &error))
        << error;
    std::vector<std::vector<BreakRecord>> tables;
    platform::TranscriptCapture quiet;
    ASSERT_TRUE(DetourBreakTables(-1, tables));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].size(), 2u);
  }
}

// ---- The slope and width dialog ------------------------------------------------------

void FillThreeGrades(CSlopeWidthDlg& dialog) {
  dialog.m_rowCount = 3;
  const double ratio[3] = {1.5, 1.75, 2.0}, height[3] = {8.0, 10.0, 12.0}, berm[3] = {2.0, 2.0, 0.0};
  for (int i = 0; i < 3; ++i) {
    dialog.m_ratio[i] = ratio[i];
    dialog.m_height[i] = height[i];
    dialog.m_berm[i] = berm[i];
  }
  dialog.m_width = "7.30";
}

TEST_F(CorvaneDialogs, SlopeDialogShowsTheGradesAndEnterAndEscReachOkAndCancel) {
  Answer("@2532 {Enter}");
  CSlopeWidthDlg dialog;
  FillThreeGrades(dialog);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(dialog.GridRowCount(), 4);
  const char* header[4] = {"边坡级数", "边坡系数", "限制高(m)", "平台宽(m)"};
  for (int c = 0; c < 4; ++c) EXPECT_STREQ(dialog.CellText(0, c).GetString(), header[c]);
  EXPECT_STREQ(dialog.CellText(2, 0).GetString(), "2");
  EXPECT_STREQ(dialog.CellText(2, 1).GetString(), "1.75");
  EXPECT_STREQ(dialog.CellText(3, 2).GetString(), "100.00");  // the last grade reaches the top
  EXPECT_EQ(dialog.m_rowCount, 3);
  EXPECT_EQ(dialog.m_height[2], 100.0);
  EXPECT_EQ(dialog.m_currentSection, 1);
  EXPECT_STREQ(dialog.m_width.GetString(), "7.30");

  Answer("@2532 284 288=9 {Esc}");
  CSlopeWidthDlg cancelled;
  FillThreeGrades(cancelled);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_STREQ(cancelled.m_width.GetString(), "7.30");

  struct Scope {
    const char* words;
    int current, workPoint, whole;
  } const scopes[] = {{"283 259", 0, 1, 0}, {"284 259", 0, 0, 1}, {"284 282 259", 1, 0, 0}};
  for (const Scope& s : scopes) {
    SCOPED_TRACE(s.words);
    Answer(std::string("@2532 ") + s.words);
    CSlopeWidthDlg d;
    FillThreeGrades(d);
    ASSERT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.m_currentSection, s.current);
    EXPECT_EQ(d.m_workPoint, s.workPoint);
    EXPECT_EQ(d.m_wholeLine, s.whole);
  }
}

// The slope dialog's OK refuses a grade or a width that is no number or no
// value a line has (the bounds of LineBounds.h: a slope ratio 0 to 100, a
// limiting height a height difference, a berm and the formation width
// distances across the line, ±10000), with its message; the dialog stays
// open with what was typed and hands back nothing of it, and the next
// answer's OK closes it. A blank cell is 0, as a new row's.
TEST_F(CorvaneDialogs, SlopeDialogRefusesAGradeOrAWidthNoLineHas) {
  struct Case {
    const char* bad;      // words before the refused OK
    const char* message;  // its refusal
  };
  const Case cases[] = {
      {"288=1e300", "“路面宽”的值1e+300不是线路可有的距离(应在-10000～10000之间), 未修改!"},
      {"288=10000.5", "“路面宽”的值10000.5不是线路可有的距离(应在-10000～10000之间), 未修改!"},
      {"288=abc", "“路面宽”的\"abc\"不是数, 未修改!"},
      {"288=-5", "“路面宽”的值-5小于0(为0或空时取原路面宽), 未修改!"},
      {"286[2,1]=1e300", "第2级边坡“边坡系数”的值1e+300不是线路可有的坡率(应在0～100之间), 未修改!"},
      {"286[1,1]=-0.5", "第1级边坡“边坡系数”的值-0.5不是线路可有的坡率(应在0～100之间), 未修改!"},
      {"286[3,2]=-1e300", "第3级边坡“限制高(m)”的值-1e+300不是线路可有的高差(应在-10000～10000之间), 未修改!"},
      {"286[1,3]=20000", "第1级边坡“平台宽(m)”的值20000不是线路可有的距离(应在-10000～10000之间), 未修改!"},
      {"286[1,3]=12abc", "第1级边坡“平台宽(m)”的\"12abc\"不是数, 未修改!"},
      {"286[2,1]=inf", "第2级边坡“边坡系数”的\"inf\"不是数, 未修改!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    platform::TranscriptCapture transcript;
    Answer(std::string("@2532 ") + c.bad + " 259");
    Answer("@2532 288=12.5 286[2,1]=1.25 286[1,1]=1.5 286[3,2]=12 286[1,3]=2 259");
    CSlopeWidthDlg dialog;
    FillThreeGrades(dialog);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(transcript.contains(c.message)) << transcript.text();
    EXPECT_EQ(platform::pendingAnswers(), 0u);
    // Closed by the second answer: what it typed is handed over.
    EXPECT_STREQ(dialog.m_width.GetString(), "12.5");
    EXPECT_EQ(dialog.m_rowCount, 3);
    EXPECT_EQ(dialog.m_ratio[0], 1.5);
    EXPECT_EQ(dialog.m_ratio[1], 1.25);
    EXPECT_EQ(dialog.m_height[2], 12.0);
    EXPECT_EQ(dialog.m_berm[0], 2.0);
  }
}

// The bounds themselves and a blank grade are taken.
TEST_F(CorvaneDialogs, SlopeDialogTakesTheBoundsAndBlankCells) {
  platform::TranscriptCapture transcript;
  Answer("@2532 288=10000 286[1,1]=100 286[2,1]=0 286[3,2]=-10000 286[1,3]= 259");
  CSlopeWidthDlg dialog;
  FillThreeGrades(dialog);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(transcript.contains("未修改")) << transcript.text();
  EXPECT_STREQ(dialog.m_width.GetString(), "10000");
  EXPECT_EQ(dialog.m_ratio[0], 100.0);
  EXPECT_EQ(dialog.m_ratio[1], 0.0);
  EXPECT_EQ(dialog.m_height[2], -10000.0);
  EXPECT_STREQ(dialog.CellText(1, 3).GetString(), "");
  EXPECT_EQ(dialog.m_berm[0], 0.0);
}

TEST_F(CorvaneDialogs, SlopeDialogRowsAreNumberedAfterAddAndDelete) {
  CSlopeWidthDlg dialog;
  FillThreeGrades(dialog);
  ASSERT_TRUE(dialog.Create(corvane_rc::kSlopeWidthDlg));
  auto numbers = [&] {
    std::string all;
    for (int r = 0; r < dialog.GridRowCount(); ++r) all += std::string(dialog.CellText(r, 0).GetString()) + "|";
    return all;
  };
  dialog.SelectRows({1});
  dialog.OnAdd();  // a row after row 1
  EXPECT_EQ(numbers(), "边坡级数|1|2|3|4|");
  EXPECT_STREQ(dialog.CellText(2, 1).GetString(), " ");
  EXPECT_STREQ(dialog.CellText(3, 1).GetString(), "1.75");
  EXPECT_EQ(dialog.SelectedRows(), std::set<int>{2});

  dialog.SelectRows({0, 2, 4});  // the header is never selected
  EXPECT_EQ(dialog.SelectedRows(), (std::set<int>{2, 4}));
  dialog.OnDelete();
  EXPECT_EQ(numbers(), "边坡级数|1|2|");
  EXPECT_STREQ(dialog.CellText(2, 1).GetString(), "1.75");
  EXPECT_EQ(dialog.SelectedRows(), std::set<int>{2});

  dialog.SelectRows({1, 2});
  dialog.OnDelete();  // every grade: the header stays
  EXPECT_EQ(numbers(), "边坡级数|");
  dialog.OnAdd();  // with only the header: row 1
  EXPECT_EQ(numbers(), "边坡级数|1|");
  dialog.SelectRows({1});
  dialog.OnDelete();
  dialog.DestroyWindow();
  EXPECT_EQ(dialog.GridRowCount(), 1);
}

// Each radio group of the templates, walked from its first radio to the next
// control marked WS_GROUP, holds its radios and nothing else; the control
// that ends it is named so a group running on into a label or an edit shows.
TEST_F(CorvaneDialogs, RadioGroupsEndAfterTheirLastRadio) {
  struct Row {
    unsigned dialog;
    std::vector<int> radios;
    int endedBy;  // the id of the control after the group (-1: a static text)
    const char* endedByClass;
  };
  const Row rows[] = {
      {corvane_rc::kEarthworkDlg, {corvane_rc::kEwWhole, corvane_rc::kEwRange}, -1, "Static"},
      {corvane_rc::kFillCutDlg,
       {corvane_rc::kFcMeasured, corvane_rc::kFcExisting, corvane_rc::kFcGenerated},
       -1,
       "Static"},
      {corvane_rc::kSlopeWidthDlg,
       {corvane_rc::kSwCurrentSection, corvane_rc::kSwWorkPoint, corvane_rc::kSwWholeLine},
       -1,
       "Static"},
      {corvane_rc::kSectionBrowserDlg, {corvane_rc::kSbOneLine, corvane_rc::kSbAllLines}, corvane_rc::kSbLine,
       "ComboBox"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    auto form = platform::findDialogTemplate(row.dialog);
    ASSERT_NE(form, nullptr);
    const auto& controls = form->controls;
    size_t first = 0;
    while (first < controls.size() && controls[first].id != row.radios.front()) ++first;
    ASSERT_LT(first, controls.size());
    EXPECT_TRUE(controls[first].style & WS_GROUP);
    std::vector<int> group{controls[first].id};
    size_t next = first + 1;
    for (; next < controls.size() && !(controls[next].style & WS_GROUP); ++next) {
      group.push_back(controls[next].id);
      EXPECT_EQ(controls[next].style & 0xF, static_cast<DWORD>(BS_AUTORADIOBUTTON)) << controls[next].text;
    }
    EXPECT_EQ(group, row.radios);
    ASSERT_LT(next, controls.size());
    EXPECT_EQ(controls[next].id, row.endedBy);
    EXPECT_EQ(controls[next].className, row.endedByClass);
  }
}

TEST_F(CorvaneDialogs, SlopeDialogHoldsThirtyGradesAtMost) {
  platform::TranscriptCapture transcript;
  Answer("@2532 2622 259");
  CSlopeWidthDlg dialog;
  dialog.m_rowCount = 45;  // more than a drawing may carry
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GridRowCount(), 31);
  EXPECT_EQ(dialog.m_rowCount, 30);
  EXPECT_NE(transcript.text().find("边坡最多30级"), std::string::npos) << transcript.text();
}

}  // namespace
