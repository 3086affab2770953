// Chainage ranges by one rule: whether a chainage names a place of the line
// (the conversion's walk without its messages), and a range judged on one
// line or on several. The line of the sample project: DK25+000 to
// D1K45+221.859 with a short chain DK28+356.42 = DK28+500 and a long chain
// DK40+318.55 = D1K40+250.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChainageRanges.h"
#include "fixtures/break_rows.h"
#include "win/transcript.h"

namespace {

using fixtures::Break;

const std::vector<BreakRecord> kSample = {Break(25000, 0, "DK", "DK"), Break(28356.42, 143.58, "DK", "DK"),
                                          Break(40318.55, -68.55, "DK", "D1K"), Break(45221.859, 0, "D1K", "D1K")};

// A chainage has a place exactly when converting it shows no "没有其位置"
// message; finding the place shows nothing.
TEST(ChainagePlaces, APlaceIsWhereTheConversionFindsOne) {
  struct Case {
    const char* text;
    bool place;
  };
  const Case cases[] = {
      {"DK25+000", true},       {"DK26+500.5", true},    {"DK28+356.42", true},  {"DK28+500", true},
      {"DK28+400", false},      {"DK28+450", false},     {"DK28+356.43", false}, {"XK30+000", false},
      {"D1K30+000", false},     {"DK40+300", true},      {"D1K40+300", true},    {"D1K45+221.859", true},
      {"D1K46+000", true},      {"DK24+000", true},      {"dk30+000", true},     {"ZDK33+000", false},
      {"DK45+221.859", true},  // within 0.1 of the last break: the conversion takes the line's end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform::TranscriptCapture quiet;
    EXPECT_EQ(ChainageHasPlace(c.text, static_cast<int>(kSample.size()), kSample.data()), c.place);
    EXPECT_EQ(quiet.text(), "");
    platform::TranscriptCapture converted;
    BreakTableChainageToMileage(c.text, static_cast<int>(kSample.size()), kSample.data());
    EXPECT_EQ(converted.contains("在线路上没有其位置"), !c.place) << converted.text();
  }
  // Without a table every chainage is its own mileage.
  EXPECT_TRUE(ChainageHasPlace("XK30+000", 0, nullptr));
}

TEST(ChainageRanges, ARangeOnOneLineByEachReading) {
  const LineChainages line = LineOfBreakTable(kSample);
  // Mileages: DK25+000 is 25000, DK28+500 is 28356.42, the end 45221.859 −
  // 143.58 + 68.55 = 45146.829.
  EXPECT_DOUBLE_EQ(line.first, 25000.0);
  EXPECT_NEAR(line.last, 45146.829, 1e-9);
  struct Case {
    const char* start;
    const char* end;
    RangeReading reading;
    RangeFinding finding;
    const char* problem;
    double from, to;  // the mileages when on the line
  };
  const Case cases[] = {
      {"DK26+000", "DK28+600", kGroundLineRange, RangeFinding::kOnLine, "", 26000, 28456.42},
      {"", "", kGroundLineRange, RangeFinding::kOnLine, "", 25000, 45146.829},
      {"", "DK26+000", kEarthworkRange, RangeFinding::kNotChainage, "起始里程\"\"不是里程", 0, 0},
      {"abc", "DK26+000", kGroundLineRange, RangeFinding::kNotChainage, "起始里程\"abc\"不是里程", 0, 0},
      {"DK26+000", "DK1e400", kGroundLineRange, RangeFinding::kNotChainage, "终止里程\"DK1e400\"不是里程", 0, 0},
      {"DK28+400", "DK28+450", kGroundLineRange, RangeFinding::kNoPlace, "起始里程DK28+400在线路上没有其位置", 0, 0},
      {"DK26+000", "XK30+000", kEarthworkRange, RangeFinding::kNoPlace, "终止里程XK30+000在线路上没有其位置", 0, 0},
      {"DK30+000", "DK26+000", kGroundLineRange, RangeFinding::kBackwards, "起始里程DK30+000在终止里程DK26+000之后",
       0, 0},
      {"DK30+000", "DK26+000", kDrawingRange, RangeFinding::kOnLine, "", 26000, 29856.42},
      {"D1K46+000", "D1K47+000", kGroundLineRange, RangeFinding::kOffLine,
       "里程范围D1K46+000～D1K47+000不在线路上", 0, 0},
      {"DK20+000", "DK24+000", kDrawingRange, RangeFinding::kOffLine, "里程范围DK20+000～DK24+000不在线路上", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + "～" + c.end);
    const RangeOnLine r = FindRangeOnLine(c.start, c.end, line, c.reading);
    EXPECT_EQ(r.finding, c.finding);
    EXPECT_STREQ(r.problem.GetString(), c.problem);
    if (c.finding == RangeFinding::kOnLine) {
      EXPECT_NEAR(r.start, c.from, 1e-6);
      EXPECT_NEAR(r.end, c.to, 1e-6);
    }
  }
}

// A range typed for the baseline and a detour at once: each line judges it
// on its own chainage; the detour runs from DK32+100 = ZDK32+100 to
// ZDK34+401.886 = DK34+400.
TEST(ChainageRanges, ARangeOverSeveralLines) {
  const std::vector<BreakRecord> detour = {Break(32100, 0, "DK", "ZDK"), Break(34401.886, -1.886, "ZDK", "DK")};
  const std::vector<LineChainages> lines = {LineOfBreakTable(kSample), LineOfBreakTable(detour)};
  auto onLine = [](size_t, const RangeOnLine& r) { return r.finding == RangeFinding::kOnLine; };
  struct Case {
    const char* start;
    const char* end;
    const char* problem;  // "" when some line takes it
    std::vector<RangeFinding> findings;
  };
  const Case cases[] = {
      {"ZDK33+000", "ZDK33+500", "", {RangeFinding::kNoPlace, RangeFinding::kOnLine}},
      {"DK30+000", "DK31+000", "", {RangeFinding::kOnLine, RangeFinding::kOffLine}},
      {"XK30+000", "XK31+000", "起始里程XK30+000在线路上没有其位置", {RangeFinding::kNoPlace, RangeFinding::kNoPlace}},
      // No place on the first line and off the detour: the first line's problem.
      {"DK28+400", "DK28+450", "起始里程DK28+400在线路上没有其位置", {RangeFinding::kNoPlace, RangeFinding::kOffLine}},
      {"D1K46+000", "D1K47+000", "里程范围内没有横断面", {RangeFinding::kOffLine, RangeFinding::kNoPlace}},
      {"ZDK33+500", "ZDK33+000", "起始里程ZDK33+500在终止里程ZDK33+000之后",
       {RangeFinding::kNoPlace, RangeFinding::kBackwards}},
      {"abc", "ZDK33+000", "起始里程\"abc\"不是里程", {RangeFinding::kNotChainage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + "～" + c.end);
    std::vector<RangeOnLine> findings;
    EXPECT_STREQ(RangeOverLines(c.start, c.end, lines, onLine, "里程范围内没有横断面", findings).GetString(),
                 c.problem);
    ASSERT_EQ(findings.size(), c.findings.size());
    for (size_t i = 0; i < findings.size(); ++i) EXPECT_EQ(findings[i].finding, c.findings[i]) << i;
  }
}

// A detour's break table is the run of its points in 左线断链表 or 右线断链表.
TEST(ChainageRanges, ADetourBreakTableIsTheRunOfItsPoints) {
  std::vector<SideBreakRow> rows(5);
  const double values[5][2] = {{1000, 1000}, {1500, 1502}, {3000, 3000}, {3800, 3790}, {9000, 9000}};
  const int numbers[5] = {0, 0, 1, 1, 0};
  for (int i = 0; i < 5; ++i) {
    rows[i].number = numbers[i];
    rows[i].before = values[i][0];
    rows[i].after = values[i][1];
    rows[i].prefixBefore = "DK";
    rows[i].prefixAfter = "YDK";
  }
  const std::vector<BreakRecord> first = DetourBreakTable(rows.data(), 5, 0);
  ASSERT_EQ(first.size(), 2u);  // the run of 编号 0; a later stray row is no part of it
  EXPECT_EQ(first[1].before, 1500.0);
  EXPECT_EQ(first[1].length, 2.0);
  EXPECT_STREQ(first[1].prefixAfter, "YDK");
  const std::vector<BreakRecord> second = DetourBreakTable(rows.data(), 5, 1);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[1].length, -10.0);
  EXPECT_TRUE(DetourBreakTable(rows.data(), 5, 2).empty());
}

// The dialogs judged a detour's range by every point of its number, while
// the design run's line of the detour has its first two points only: a
// range past the second point was taken by the dialog and lay off the line
// the run built. Both now take the detour's table from one function.
TEST(ChainageRanges, ADetoursThirdPointIsNoBreakOfItsLine) {
  std::vector<SideBreakRow> rows(3);
  const double values[3][2] = {{2500, 2500}, {3010.5, 3000}, {3500, 3600}};
  for (int i = 0; i < 3; ++i) {
    rows[i].number = 0;
    rows[i].before = values[i][0];
    rows[i].after = values[i][1];
    rows[i].prefixBefore = i == 0 ? "DK" : "ZK";
    rows[i].prefixAfter = i == 1 ? "DK" : "ZK";
  }
  const std::vector<BreakRecord> table = DetourBreakTable(rows.data(), 3, 0);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1].before, 3010.5);
  EXPECT_EQ(table[1].length, -10.5);
  const LineChainages line = LineOfBreakTable(table);
  EXPECT_NEAR(line.last - line.first, 510.5, 1e-9);  // ZK2+500 to ZK3+010.5
}

}  // namespace
