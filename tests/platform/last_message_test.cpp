// The last message shown: command-line output line by line (also a line
// built in several writes, or still open), message boxes with their caption,
// the platform's own failures, and nothing once a new script line begins.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arx/edoutput.h"
#include "com/ado.h"
#include "mfc/app.h"
#include "win/answers.h"
#include "win/lastmessage.h"
#include "win/msgbox.h"
#include "win/transcript.h"

namespace {

// One scenario: the label printed when it fails, the actions run in order, and the message
// lastShownMessage must report after the last action.
struct Case {
  const char* what;
  std::vector<std::function<void()>> steps;
  std::string expected;
};

// The text goes in as the argument of "%s", so a '%' inside it is printed as it stands rather than
// read as a conversion.
void print(const char* text) { acutPrintf("%s", text); }

TEST(LastMessage, IsTheLastLineWithTextOrTheLastBox) {
  // At 300 bytes this is longer than the 200 bytes a shown line keeps, so the cut and the "..."
  // are exercised.
  const std::string longLine(300, 'a');
  const Case cases[] = {
      {"nothing shown", {}, ""},
      {"one printed line", {[] { print("\n填挖表没有记录!\n"); }}, "填挖表没有记录!"},
      {"a line built in three writes", {[] { print("\n共 "); }, [] { print("12 个断面"); }, [] { print("\n"); }},
       "共 12 个断面"},
      {"a line still open", {[] { print("\n正在计算"); }}, "正在计算"},
      {"blank lines after a line keep it", {[] { print("甲\n"); }, [] { print("\n  \n\n"); }}, "甲"},
      {"the later of two lines in one write", {[] { print("甲\n乙\n"); }}, "乙"},
      {"a box after a line", {[] { print("甲\n"); }, [] { AfxMessageBox("连接数据库失败!"); }},
       "[cadhost] 连接数据库失败!"},
      {"a line after a box", {[] { AfxMessageBox("连接数据库失败!"); }, [] { print("乙\n"); }}, "乙"},
      {"a box of two lines, on one line",
       {[] { MessageBoxA(nullptr, "第一行\r\n第二行", "提示", MB_OK); }},
       "[提示] 第一行 第二行"},
      {"a database that is not there",
       {[] {
         // A Jet connection to a file in a folder that does not exist; the expected message joins
         // a fixed prefix with the provider's own error text.
         _ConnectionPtr connection;
         connection.CreateInstance("ADODB.Connection");
         connection->Open(_bstr_t("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=Z:\\no such folder\\方案1.mdb"),
                          _bstr_t(""), _bstr_t(""), -1);
       }},
       "数据库连接失败: Could not find file 'Z:\\no such folder\\方案1.mdb'."},
      {"a platform message", {[] { platform::transcriptMessage("Cannot open drawing file D:\\a.dwg"); }},
       "Cannot open drawing file D:\\a.dwg"},
      // 200 bytes and "...".
      {"a long line is cut", {[&] { print((longLine + "\n").c_str()); }}, std::string(200, 'a') + "..."},
      {"forgotten when a line begins", {[] { print("甲\n"); }, [] { platform::forgetShownMessages(); }}, ""},
      {"forgotten, then a new one",
       {[] { print("甲\n"); }, [] { platform::forgetShownMessages(); }, [] { print("丙"); }},
       "丙"},
  };
  for (const Case& c : cases) {
    // Each case starts with no answers and no remembered messages, so nothing shown by an earlier
    // case can be taken as this one's last message.
    platform::clearAnswers();
    platform::forgetShownMessages();
    // A new capture for each case; it is destroyed at the end of the iteration, after the check.
    platform::TranscriptCapture transcript;
    for (const auto& step : c.steps) step();
    EXPECT_EQ(platform::lastShownMessage(), c.expected) << c.what;
  }
  // Leaves nothing remembered behind for the tests that run after this one.
  platform::forgetShownMessages();
}

// A line cut inside a Chinese character keeps the whole character out.
TEST(LastMessage, OneLineTextCutsAtACharacterStart) {
  // most is a limit in bytes, not characters: each of 甲, 乙 and 丙 takes three bytes in UTF-8.
  struct Cut {
    std::string text;
    size_t most;
    std::string expected;
  };
  const Cut cases[] = {
      {"甲乙丙", 9, "甲乙丙"},
      {"甲乙丙", 8, "甲乙..."},   // the third character begins at byte 6
      {"甲乙丙", 6, "甲乙..."},
      {"\n\t甲\r\n\n乙\t", 80, "甲 乙 "},
      {"a  b", 80, "a  b"},
  };
  // With most 6 the first two characters fit exactly, yet "..." is still added because the text is
  // longer. In the fourth row the leading break and tab are dropped, the run "\r\n\n" becomes one
  // space and the final tab becomes a space, while the double space in "a  b" is kept.
  for (const Cut& c : cases) EXPECT_EQ(platform::oneLineText(c.text, c.most), c.expected) << c.text;
}

}  // namespace
