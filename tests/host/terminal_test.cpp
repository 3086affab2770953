// cadhost as a command line a person types into (the terminal mode, forced by
// --interactive so that a pipe stands for the terminal): commands and prompt
// answers read line by line, a dialog with nothing queued listed and answered
// by typed words, a message box by a typed button, and errors that end only
// the line they came from.
#include <functional>

#include "cadhost_run.h"
#include "fixtures/scheme_db.h"
#include "sample_install.h"

namespace {

using cadhostrun::Outcome;

using Rows = std::vector<std::vector<std::string>>;

class Terminal : public cadhostrun::CadhostTest {
 protected:
  Outcome type(const std::string& input) {
    return run({"--install", testModules, "--load", "tm_dialogs", "--interactive"}, 60, input);
  }
  void ExpectTheUnloadQuestionIsThePersons(const std::string& module, const std::vector<std::string>& edit,
                                           const std::string& question, const std::string& query,
                                           const std::function<Rows(Rows)>& stored);
};

using cadhostrun::count;
using cadhostrun::inOrder;

TEST_F(Terminal, CommandsAndPromptAnswersAreReadLineByLine) {
  // The name is not on the command's line: the prompt reads the next line.
  Outcome r = type("DLG_NAME\nPeter\nDLG_HELLO\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(inOrder(r.out, {"Command: DLG_NAME\n", "Name: Peter\n", "dlg: name rc=5100 [Peter]\n",
                              "Command: DLG_HELLO\n", "dlg: hello\n", "Command: \n"}))
      << r.out;
  // Each command shows once: the line typed is the transcript's.
  EXPECT_EQ(r.out.find("Command: DLG_NAME"), r.out.rfind("Command: DLG_NAME")) << r.out;
  // So does a window line: the line typed, not a copy of it below.
  Outcome w = type("> 9999 close\n");
  EXPECT_EQ(count(w.out, "> 9999 close"), 1u) << w.out;
  // A window line of a script run from the terminal is shown as it runs.
  w = type("SCRIPT " + file("window.scr", "> 9999 close\n") + "\n");
  EXPECT_EQ(count(w.out, "> 9999 close"), 1u) << w.out;
}

TEST_F(Terminal, ADialogListsItsControlsAndTakesTypedWords) {
  // Words that leave the dialog open, a word it cannot take, then Enter: its
  // default button (OK).
  Outcome r = type("DLG_ASK\n901=abc 902=1\n903=丁\n903=乙\n\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The empty choice selects the first item whose text begins with it: 甲.
  // An edit or a combo box shows its label: the static text left of it on its
  // row (907), else the one above it (901, 903); a combo box its items.
  const std::string listed = "[测试对话框] dialog 900, words for it (Enter: IDOK, ?: this list):\n";
  EXPECT_TRUE(inOrder(r.out, {listed, "  901 edit [姓名] = \"无名\"\n", "  902 check \"绘图\" = 0\n",
                              "  903 combo [类别] = \"甲\" items \"甲\" \"乙\" \"丙\"\n", "  904 button \"浏览...\"\n",
                              "  905 button \"拾取 >\"\n", "  906 button \"发送\"\n", "  1 button \"OK\"\n",
                              "  2 button \"Cancel\"\n", "  907 edit [终止里程] = \"\"\n",
                              // After a line only the controls it changed.
                              "Words: 901=abc 902=1\n  901 edit [姓名] = \"abc\"\n  902 check \"绘图\" = 1\nWords: 903=丁\n",
                              // The slip: the error and the one control.
                              "  word \"903=丁\": control 903 has no item \"丁\"\n"
                              "  903 combo [类别] = \"甲\" items \"甲\" \"乙\" \"丙\"\nWords: 903=乙\n",
                              "  903 combo [类别] = \"乙\" items \"甲\" \"乙\" \"丙\"\nWords: \n",
                              "dlg: result 1 name [abc] draw 1 choice [乙]\n"}))
      << r.out;
  // The whole list shows once, when the dialog opens.
  EXPECT_EQ(count(r.out, listed), 1u) << r.out;
  EXPECT_EQ(count(r.out, "  904 button"), 1u) << r.out;
}

// The list of about forty lines of a large dialog came again after every
// line typed. Each row: what is typed after the dialog opens, the lines that
// show in that order, how often the whole list shows and how often a control's
// line shows.
TEST_F(Terminal, ADialogShowsWhatALineChangedAndItsListOnAQuestionMark) {
  const std::string listed = "[测试对话框] dialog 900, words for it (Enter: IDOK, ?: this list):\n";
  struct Row {
    const char* what;
    std::string typed;
    std::vector<std::string> shown;
    size_t lists;
    std::string control;  // a control's line ...
    size_t lines;         // ... shown this often
  };
  const Row rows[] = {
      {"a value changed", "901=abc\nIDCANCEL\n", {"Words: 901=abc\n  901 edit [姓名] = \"abc\"\nWords: IDCANCEL\n"}, 1,
       "  902 check", 1},
      {"a value set as it was: nothing changed", "902=0\nIDCANCEL\n", {"Words: 902=0\nWords: IDCANCEL\n"}, 1,
       "  902 check", 1},
      {"? lists the controls as they are now", "901=abc\n?\nIDCANCEL\n",
       {"Words: ?\n" + listed, "  901 edit [姓名] = \"abc\"\n", "  907 edit [终止里程] = \"\"\nWords: IDCANCEL\n"}, 2,
       "  901 edit", 3},
      {"? with blanks around it", "  ?  \nIDCANCEL\n", {"Words:   ?  \n" + listed}, 2, "  902 check", 2},
      {"two changes of one line", "901=x 907=DK1\nIDCANCEL\n",
       {"Words: 901=x 907=DK1\n  901 edit [姓名] = \"x\"\n  907 edit [终止里程] = \"DK1\"\nWords: IDCANCEL\n"}, 1,
       "  903 combo", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Outcome r = type("DLG_ASK\n" + row.typed);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(inOrder(r.out, row.shown)) << r.out;
    EXPECT_EQ(count(r.out, listed), row.lists) << r.out;
    EXPECT_EQ(count(r.out, row.control), row.lines) << r.out;
    EXPECT_NE(r.out.find("dlg: result 2 "), std::string::npos) << r.out;
  }
}

// What a person types and what the terminal shows: each row's input, the
// lines that must show in that order, and how often the dialog's full list
// and an error may show.
TEST_F(Terminal, TypedLinesAndWhatTheyShow) {
  const std::string listed = "[测试对话框] dialog 900, words for it (Enter: IDOK, ?: this list):\n";
  struct Row {
    std::string typed;
    std::vector<std::string> shown;
    size_t lists;   // times the dialog's controls are listed
    size_t errors;  // lines naming an unknown command
  };
  const Row rows[] = {
      // An unknown command is reported once, naming the line typed.
      {"FROB\nDLG_HELLO\n", {"Command: FROB\n", "cadhost: terminal:1: unknown command \"FROB\"\n", "dlg: hello\n"}, 0, 1},
      {"DLG_HELLO\n\nFROB\n", {"dlg: hello\n", "cadhost: terminal:3: unknown command \"FROB\"\n"}, 0, 1},
      // The lines a dialog and a prompt read count too.
      {"DLG_ASK\n901=x\n\nDLG_NAME\nPeter\nFROB\n",
       {"Words: 901=x\n", "dlg: result 1 name [x]", "Name: Peter\n", "cadhost: terminal:6: unknown command \"FROB\"\n"},
       1,
       1},
      // A word for no control: its error alone, then the words are asked again.
      {"DLG_ASK\n999=1\nIDCANCEL\n",
       {"Words: 999=1\n", "  word \"999=1\": there is no control 999\nWords: IDCANCEL\n", "dlg: result 2 "},
       1,
       0},
      // A value an edit does not take is no slip; a check box's is: its line.
      {"DLG_ASK\n902=7\nIDCANCEL\n",
       {"Words: 902=7\n", "  word \"902=7\": ", "\n  902 check \"绘图\" = 0\nWords: IDCANCEL\n"},
       1,
       0},
      // A line of words that cannot be split: its error, asked again.
      {"DLG_ASK\n901=\"ab\n901=ab IDOK\n",
       {"Words: 901=\"ab\n", "  a quote is not closed in \"901=\"ab\"\nWords: 901=ab IDOK\n", "dlg: result 1 name [ab]"},
       1,
       0},
  };
  for (const Row& row : rows) {
    Outcome r = type(row.typed);
    EXPECT_EQ(r.status, 0) << row.typed << r.err;
    EXPECT_TRUE(inOrder(r.out, row.shown)) << row.typed << "\n" << r.out;
    EXPECT_EQ(count(r.out, listed), row.lists) << row.typed << "\n" << r.out;
    EXPECT_EQ(count(r.out, "nknown command"), row.errors) << row.typed << "\n" << r.out;
  }
}

// A modeless window printed nothing as it stepped: the line its title and
// status texts show is written when it opens and whenever it changes, at the
// terminal and in a script's transcript alike; a line that changes neither
// writes none.
TEST_F(Terminal, AModelessWindowShowsItsTitleAndStatusAsTheyChange) {
  const std::vector<std::string> lines = {"DLG_OPEN", "> 910 915", "> 910 915", "> 910 911=abc", "> 910 916",
                                          "> 910 912"};
  const std::vector<std::string> shown = {"dlg: opened\n",     "[无模式] 第0步\n",     "> 910 915\n",
                                          "[无模式] 第1步\n",  "> 910 915\n",          "[无模式] 第2步\n",
                                          "> 910 911=abc\n",   "> 910 916\n",          "[无模式(改)] 第2步\n",
                                          "> 910 912\n",       "dlg: modeless deleted\n"};
  std::string typed;
  std::vector<std::string> args{"--install", testModules, "--load", "tm_dialogs"};
  for (const std::string& line : lines) {
    typed += line + "\n";
    args.insert(args.end(), {"--run", line});
  }
  for (bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "typed" : "a script");
    Outcome r = terminal ? type(typed) : run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(inOrder(r.out, shown)) << r.out;
    // Once each: the text typed into the edit changed no status.
    EXPECT_EQ(count(r.out, "[无模式] 第2步\n"), 1u) << r.out;
    EXPECT_EQ(count(r.out, "[无模式"), 4u) << r.out;
  }
}

TEST_F(Terminal, AMessageBoxListsItsButtonsAndTakesATypedOne) {
  // Browse: the file dialog takes its default path, then the message box asks;
  // a name that is no button of it is asked again.
  Outcome r = type("DLG_ASK\n904\nIDOK\nIDNO\nIDCANCEL\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(inOrder(r.out, {"Words: 904\n", "[tm] 覆盖?\n", "  buttons: IDYES IDNO (Enter: IDYES)\n",
                              "Button: IDOK\n", "\"IDOK\" is not a button of this box\n", "Button: IDNO\n",
                              "[tm] 覆盖? [IDNO]\n", "answer 7\n", "Words: IDCANCEL\n", "dlg: result 2 "}))
      << r.out;
}

TEST_F(Terminal, AnErrorEndsOnlyItsLine) {
  Outcome r = type("FROB\nDLG_HELLO\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(inOrder(r.out, {"cadhost: terminal:1: unknown command \"FROB\"\n", "Command: DLG_HELLO\n", "dlg: hello\n"}))
      << r.out;
  // Said once: the command line's own "Unknown command" is not repeated.
  EXPECT_EQ(r.out.find("Unknown command"), std::string::npos) << r.out;
}

// The end of the input (Ctrl+D) with a question open: the question is
// refused (Cancel, else No), the session ends with status 1 and nothing is
// saved; at "Command: " it ends the session with 0 and --save writes.
TEST_F(Terminal, TheEndOfTheInputWithAQuestionOpenCancelsItAndSavesNothing) {
  struct Row {
    const char* what;
    std::string typed;
    int status;
    std::vector<std::string> shown;
    std::string absent;  // never shown ("" for none)
  };
  const Row rows[] = {
      // The dialog's typed words are not taken: Cancel, not its default OK.
      {"a dialog", "DLG_ASK\n901=xy", 1, {"Words: \n", "[测试对话框] [IDCANCEL]\n", "dlg: result 2 name [无名]"},
       "IDOK by default"},
      // A box of 是 and 否 takes 否; the dialog under it is cancelled too.
      {"a message box", "DLG_ASK\n904\n", 1,
       {"[tm] 覆盖?\n", "Button: \n", "[tm] 覆盖? [IDNO, the input has ended]\n", "answer 7\n",
        "[测试对话框] [IDCANCEL]\n", "dlg: result 2 "},
       "[IDYES"},
      // An editor's close question keeps the editor open: nothing is saved.
      {"a close question", "DLG_SAVE\n", 1,
       {"  buttons: IDYES IDNO IDCANCEL (Enter: IDYES)\n", "Button: \n", "是否保存？ [IDCANCEL, the input has ended]\n",
        "dlg: save answer 2\n"},
       "dlg: saved"},
      // A point prompt past the line typed: cancelled, the line not drawn.
      {"a point prompt", "LINE\n0,0\n", 1,
       {"Command: LINE\n", "0,0\n", "*Cancel*\n", "cadhost: the input ended at the prompt"}, ""},
      {"the command line", "DLG_HELLO\n", 0, {"dlg: hello\n", "Command: \n"}, "*Cancel*"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::filesystem::path saved = m_dir / "saved.dxf";
    std::filesystem::remove(saved);
    Outcome r = run({"--install", testModules, "--load", "tm_dialogs", "--interactive", "--save", saved.string()}, 60,
                    row.typed);
    EXPECT_EQ(r.status, row.status) << r.out << r.err;
    EXPECT_TRUE(inOrder(r.out, row.shown)) << r.out;
    if (!row.absent.empty()) {
      EXPECT_EQ(r.out.find(row.absent), std::string::npos) << r.out;
    }
    EXPECT_EQ(std::filesystem::exists(saved), row.status == 0) << r.err;
    if (row.status != 0) {
      EXPECT_NE(r.err.find("cadhost: the input ended while a question was open: it was cancelled, and nothing is saved\n"),
                std::string::npos)
          << r.err;
    }
  }
}

// A NUL byte cut the line short and the next line was read into it
// ("FROB<NUL>X" then "SAVEAS n.dxf" ran as FROBSAVEAS): such a line is refused
// whole, at the command line as at a question, and the next line runs on its own.
TEST_F(Terminal, ALineWithANulByteIsRefusedAndTheNextRunsOnItsOwn) {
  const std::filesystem::path saved = m_dir / "n.dxf";
  const char nul = '\0';
  Outcome r = type("FROB" + std::string(1, nul) + "X\nSAVEAS " + saved.string() + "\nDLG_NAME\nPe" + std::string(1, nul) +
                   "ter\nPaul\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(inOrder(r.out, {"Command: FROB^@X\n", "terminal:1: the line holds a NUL byte and is refused\n",
                              "Command: SAVEAS ", "Name: Pe^@ter\n", "terminal:4: the line holds a NUL byte and is refused\n",
                              "Paul\n", "dlg: name rc=5100 [Paul]\n"}))
      << r.out;
  EXPECT_TRUE(std::filesystem::exists(saved)) << r.out;
  EXPECT_EQ(r.out.find("FROBSAVEAS"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("nknown command"), std::string::npos) << r.out;
}

TEST_F(Terminal, OnlyATerminalOrTheOptionMakesTheTerminalMode) {
  // No script and an input that is no terminal: nothing is read, nothing waits.
  Outcome r = run({"--install", testModules, "--load", "tm_dialogs"}, 60, "DLG_HELLO\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("dlg: hello"), std::string::npos) << r.out;
  // A script never asks the terminal: the dialog takes its default button.
  r = run({"--install", testModules, "--load", "tm_dialogs", "--run", "DLG_ASK"}, 60, "901=no\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("[测试对话框] [IDOK by default]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("dlg: result 1 name [无名]"), std::string::npos) << r.out;
  r = run({"--interactive", "--run", "QUIT"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cadhost: --interactive cannot go with --script or --run\n"), std::string::npos) << r.err;
}

TEST_F(Terminal, TimesGoToStderrOnePerCommand) {
  Outcome r = run({"--install", testModules, "--load", "tm_dialogs", "--times", "--run", "DLG_HELLO", "--run",
                   "DLG_NAME x"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(inOrder(r.err, {"time load tm_dialogs ", "time DLG_HELLO ", "time DLG_NAME "})) << r.err;
}

// A field framed by a group box and without a label of its own was listed
// bare (the design dialog's scheme database path), and one whose nearest
// text above lay outside its group took that text (the output file of the
// ground-line dialog was listed as 终止里程): a field takes a text of its own
// group box, else the group box's caption.
TEST_F(Terminal, AFieldInAGroupBoxIsListedWithItsGroupsCaption) {
  SampleInstall sample("terminal_group_labels");
  ASSERT_TRUE(sample.error.empty()) << sample.error;
  struct Row {
    const char* command;
    std::string field;   // the start of the field's line
    std::string absent;  // a label it must not take ("" for none)
  };
  const Row rows[] = {
      {"HDMDES", "  219 edit [线路方案] = \"", ""},
      // In nested groups: the label of its own group box.
      {"HDMDES", "  214 edit [X:] = \"", ""},
      {"HDMDES", "  216 edit [1 :] = \"", ""},
      {"CALHDMDMX", "  223 edit [输出文件名] = \"", "  223 edit [终止里程"},
      {"CALHDMDMX", "  224 edit [终止里程:] = \"", ""},
      {"CALTWB", "  2054 edit [间距(m):] = \"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.field);
    Outcome r = run({"--install", sample.install.string(), "--load", "corvane", "--interactive"}, 120,
                    std::string(row.command) + "\nIDCANCEL\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(count(r.out, row.field), 1u) << r.out;
    if (!row.absent.empty()) EXPECT_EQ(r.out.find(row.absent), std::string::npos) << r.out;
  }
}

// A check box that enables three fields: after its line the box and the
// three fields show (no longer disabled), not the dialog's other controls.
TEST_F(Terminal, ALineShowsTheControlsItEnabled) {
  SampleInstall sample("terminal_enabled_fields");
  ASSERT_TRUE(sample.error.empty()) << sample.error;
  Outcome r = run({"--install", sample.install.string(), "--load", "corvane", "--interactive"}, 120,
                  "HDMDES\n210=1\nIDCANCEL\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(inOrder(r.out, {"  214 edit [X:] = \"0\" (disabled)\n",
                              "Words: 210=1\n  210 check \"绘图\" = 1\n  214 edit [X:] = \"0\"\n  215 edit [Y:] = \"0\"\n"
                              "  216 edit [1 :] = \"200\"\nWords: IDCANCEL\n"}))
      << r.out;
  EXPECT_EQ(count(r.out, "  2181 check"), 1u) << r.out;
}

// CALTWB and CALHDMDMX checked their range of ground lines only after their
// dialog closed and the terrain model was loaded, so that a person typed every
// choice again. The OK is refused with the command's message and the dialog
// stays open with what was typed; nothing is computed or written. A script's
// bad range is refused with the same message, and its run ends there with the
// dialog open. So is a chainage that names no place of the line: one inside
// the sample's short chain (DK28+356.42 = DK28+500) or with a prefix the line
// lacks, which converted would stand for its own number elsewhere on the
// line; and the drawing dialog's ranges, the baseline's and a detour's, are
// refused the same way before anything is read or drawn.
TEST_F(Terminal, TheGroundLineDialogsRefuseARangeOffTheLineAtTheirOk) {
  SampleInstall sample("terminal_fillcut_range");
  ASSERT_TRUE(sample.error.empty()) << sample.error;
  const std::string rows = "select count(*), sum(加桩里程数) from 填挖表";
  const auto before = fixtures::QueryRows(sample.Database(), rows);
  const std::filesystem::path dmx = sample.project / "data" / "方案1.dmx";
  struct Row {
    const char* command;
    const char* dialog;  // its number and title as the run's error names it
    const char* words;
    std::string message;
    const char* done;  // what the command says when it has run
  };
  const char* caltwb = "205 \"计算填挖表\"";
  const char* calhdmdmx = "206 \"提取横断面地面线\"";
  const char* drawing = "2463 \"绘线路\"";
  const Row cases[] = {
      {"CALTWB", caltwb, "2055=1 2056=DK30+000 2057=DK26+000", "起始里程DK30+000在终止里程DK26+000之后!", "填挖表计算完毕"},
      {"CALTWB", caltwb, "2055=1 2056=DK30+000 2057=DK2e400", "终止里程\"DK2e400\"不是里程!", "填挖表计算完毕"},
      {"CALTWB", caltwb, "2055=1 2056=D1K46+000 2057=D1K47+000", "里程范围D1K46+000～D1K47+000不在线路上!",
       "填挖表计算完毕"},
      {"CALTWB", caltwb, "2053=1 2054=0", "桩号间距0.000无效: 按间距生成桩号时间距必须大于0!", "填挖表计算完毕"},
      {"CALHDMDMX", calhdmdmx, "225=DK30+000 224=DK26+000", "起始里程DK30+000在终止里程DK26+000之后!", "地面线已写入"},
      {"CALHDMDMX", calhdmdmx, "225=DK2e400", "起始里程\"DK2e400\"不是里程!", "地面线已写入"},
      {"CALHDMDMX", calhdmdmx, "225=D1K46+000 224=D1K47+000", "里程范围D1K46+000～D1K47+000不在线路上!",
       "地面线已写入"},
      {"CALTWB", caltwb, "2055=1 2056=DK28+400 2057=DK28+450", "起始里程DK28+400在线路上没有其位置!",
       "填挖表计算完毕"},
      {"CALHDMDMX", calhdmdmx, "225=DK26+000 224=XK30+000", "终止里程XK30+000在线路上没有其位置!", "地面线已写入"},
      {"DRAWHDM", drawing, "2464=0 2470=abc", "起始里程\"abc\"不是里程!", "正在生成图形"},
      {"DRAWHDM", drawing, "2464=0 2470=DK28+400 2471=DK28+450", "起始里程DK28+400在线路上没有其位置!",
       "正在生成图形"},
      {"DRAWHDM", drawing, "2464=0 2469=0 2472=1 2474=ZDK32+500 2475=XK30+000",
       "左线绕行段1: 终止里程XK30+000在线路上没有其位置!", "正在生成图形"},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.words);
    std::error_code ec;
    std::filesystem::remove(dmx, ec);
    // Refused: the message box (Enter takes its OK), then the dialog asks
    // again with what was typed; Cancel leaves it.
    Outcome r = run({"--install", sample.install.string(), "--load", "corvane", "--interactive"}, 120,
                    std::string(c.command) + "\n" + c.words + " IDOK\n\nIDCANCEL\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(inOrder(r.out, {std::string("Words: ") + c.words + " IDOK\n", c.message, "Button: \n",
                                "Words: IDCANCEL\n"}))
        << r.out;
    // One box, shown and then answered.
    EXPECT_EQ(count(r.out, c.message), 2u) << r.out;
    EXPECT_EQ(count(r.out, c.message + " [IDOK]\n"), 1u) << r.out;
    EXPECT_EQ(r.out.find("数字地面模型"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(c.done), std::string::npos) << r.out;
    EXPECT_EQ(fixtures::QueryRows(sample.Database(), rows), before);
    EXPECT_FALSE(std::filesystem::exists(dmx));
    // A script: the same message; the dialog is left open and the run fails.
    const std::string number = std::string(c.dialog).substr(0, std::string(c.dialog).find(' '));
    Outcome s = run({"--install", sample.install.string(), "--load", "corvane", "--run", c.command, "--run",
                     "@" + number + " " + c.words + " IDOK"});
    EXPECT_EQ(s.status, 1) << s.out << s.err;
    EXPECT_EQ(count(s.out, c.message + " [IDOK by default]\n"), 1u) << s.out;
    EXPECT_NE(s.err.find(std::string("dialog ") + c.dialog + " is still open after its answers"), std::string::npos)
        << s.err;
    EXPECT_EQ(s.out.find(c.done), std::string::npos) << s.out;
    EXPECT_EQ(fixtures::QueryRows(sample.Database(), rows), before);
    EXPECT_FALSE(std::filesystem::exists(dmx));
  }
}

// CALHDMDMX read the scheme's break table for the range its dialog proposes
// and again as the dialog opened: a table without rows was said twice.
TEST_F(Terminal, AnEmptyBreakTableIsSaidOnceByTheExtractionDialog) {
  SampleInstall sample("terminal_extraction_breaks");
  ASSERT_TRUE(sample.error.empty()) << sample.error;
  ASSERT_TRUE(fixtures::ExecuteSql(sample.Database(), "delete from 断链表"));
  Outcome r = run({"--install", sample.install.string(), "--load", "corvane", "--interactive"}, 120,
                  "CALHDMDMX\nIDCANCEL\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(count(r.out, "断链表没有记录!"), 1u) << r.out;
  EXPECT_EQ(count(r.out, "  225 edit [起始里程:] = \"\""), 1u) << r.out;  // no range to propose
}

// The navigator's table editor over the sample project: a station renamed,
// the editor's 取消 asks whether to save, and the input ends there. 取消 keeps
// the editor open; at unload the close question (是/否) takes 否: the table
// is as it was.
TEST_F(Terminal, TheEndOfTheInputAtAnEditorsCloseQuestionSavesNothing) {
  SampleInstall sample("terminal_close_question");
  ASSERT_TRUE(sample.error.empty()) << sample.error;
  const std::string names = "select 车站名称 from 车站 order by ID";
  const auto before = fixtures::QueryRows(sample.Database(), names);
  ASSERT_FALSE(before.empty());
  Outcome r = run({"--install", sample.install.string(), "--load", "tamsel", "--interactive"}, 120,
                  "TREE\n> 2161 206:dbl=方案1/输入数据/插旗/基线/车站\n> 8001 8003[1,1]=改名站\n> 8001 4\n");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_TRUE(inOrder(r.out, {"车站已修改，是否保存？ [IDCANCEL, the input has ended]\n",
                              "车站已修改，是否保存？ [IDNO, the input has ended]\n"}))
      << r.out;
  EXPECT_EQ(fixtures::QueryRows(sample.Database(), names), before);
}

// A question a module asks as it unloads, over the sample project: `edit`
// (typed lines, or --run lines for a script) leaves a change, and each way
// of ending the session answers the question or not. `query` reads what the
// change stores; `stored` is what it reads once the change is stored. The
// files of --save and --export-svg are written when the session ends with 0.
void Terminal::ExpectTheUnloadQuestionIsThePersons(const std::string& module, const std::vector<std::string>& edit,
                                                   const std::string& question, const std::string& query,
                                                   const std::function<Rows(Rows)>& stored) {
  std::string typedEdit;
  for (const std::string& line : edit) typedEdit += line + "\n";
  struct Row {
    const char* what;
    bool script;        // the same lines as --run lines, no terminal
    std::string typed;  // after the change
    int status;
    std::vector<std::string> shown;
    bool stored;  // the change is in the database
  };
  const Row rows[] = {
      {"the end of the input at Command:", false, "", 1, {"Command: \n", question + " [IDNO, the input has ended]\n"},
       false},
      {"QUIT and the end of the input", false, "QUIT\n", 1,
       {"Command: QUIT\n", "  buttons: IDYES IDNO (Enter: IDYES)\n", question + " [IDNO, the input has ended]\n"},
       false},
      {"QUIT then IDNO", false, "QUIT\nIDNO\n", 0, {"Command: QUIT\n", "Button: IDNO\n", question + " [IDNO]\n"},
       false},
      {"QUIT then IDYES", false, "QUIT\nIDYES\n", 0, {"Command: QUIT\n", "Button: IDYES\n", question + " [IDYES]\n"},
       true},
      {"a script", true, "", 0, {question + " [IDYES by default]\n"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SampleInstall sample("terminal_unload_question");
    ASSERT_TRUE(sample.error.empty()) << sample.error;
    Rows expected = fixtures::QueryRows(sample.Database(), query);
    if (row.stored) expected = stored(expected);
    const std::filesystem::path saved = m_dir / "saved.dxf";
    const std::filesystem::path svg = m_dir / "saved.svg";
    std::filesystem::remove(saved);
    std::filesystem::remove(svg);
    std::vector<std::string> args{"--install", sample.install.string(), "--load", module, "--save", saved.string(),
                                  "--export-svg", svg.string()};
    if (row.script) {
      for (const std::string& line : edit) args.insert(args.end(), {"--run", line});
    } else {
      args.push_back("--interactive");
    }
    Outcome r = run(args, 120, row.script ? std::string() : typedEdit + row.typed);
    EXPECT_EQ(r.status, row.status) << r.out << r.err;
    EXPECT_TRUE(inOrder(r.out, row.shown)) << r.out;
    EXPECT_EQ(count(r.out, question + " ["), 1u) << r.out;
    EXPECT_EQ(fixtures::QueryRows(sample.Database(), query), expected);
    EXPECT_EQ(std::filesystem::exists(saved), row.status == 0) << r.err;
    EXPECT_EQ(std::filesystem::exists(svg), row.status == 0) << r.err;
    if (row.status != 0) {
      EXPECT_NE(r.err.find("cadhost: the input ended while a question was open: it was cancelled, and nothing is saved\n"),
                std::string::npos)
          << r.err;
    }
  }
}

// The close question an editor asks as the modules unload took 是 by default
// in a terminal session (the terminal was taken away before the unload), so
// an edit nobody confirmed was stored. It is the person's question: asked at
// the terminal after QUIT, refused (否) once the input has ended, which ends
// the session with status 1 and neither --save nor --export-svg written. A
// script still takes its default.
TEST_F(Terminal, TheCloseQuestionAtUnloadNeverTakesYesForThePerson) {
  // The navigator's editor of 车站 opened and its first station renamed.
  ExpectTheUnloadQuestionIsThePersons(
      "tamsel", {"TREE", "> 2161 206:dbl=方案1/输入数据/插旗/基线/车站", "> 8001 8003[1,1]=改名站"},
      "[cadhost] 车站已修改，是否保存？", "select 车站名称 from 车站 order by ID", [](Rows rows) {
        rows[0][0] = "改名站";
        return rows;
      });
}

// Records the ground-line palette saved (保存记录) but did not store were
// dropped without a word at unload. Its question at unload, "是否将数据写入
// 数据库!", is the person's as the editors' is: refused once the input has
// ended; a script takes its default (是) and the records are stored.
TEST_F(Terminal, TheGroundLinePalettesQuestionAtUnloadIsThePersonsToo) {
  ExpectTheUnloadQuestionIsThePersons(
      "pellory", {"HDMDMX", "> 6 31=Ⅰ 44=DK1+000 45=100 43[1,0]=2 43[1,1]=0.5 51"},
      "[cadhost] 是否将数据写入数据库!", "select 中桩里程数, 左或右 from 用户横断面岩层线表 order by ID",
      [](Rows) { return Rows{{"1000", "左"}, {"1000", "右"}}; });
}

}  // namespace
