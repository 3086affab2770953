// The fill/cut tables read into section records, with their ground lines,
// rock layers and structure codes; the detour read with the sections at
// structure ends doubled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/data/import_support.h"
#include "win/transcript.h"

namespace {

using fixtures::GroundPoints;
using import_test::PointsOf;
using import_test::SectionTablesTest;

// Sets only the start and end mileages and leaves every other field at its default; the tests use
// it for bridge, tunnel and station ranges, where nothing else is looked at.
StructureRow Range(double start, double end) {
  StructureRow row;
  row.startMileage = start;
  row.endMileage = end;
  return row;
}

// Replace resizes the list to the number of ranges before each row is overwritten, so whatever the
// list held before is dropped. For example, {{200, 250}} leaves exactly one row, from 200 to 250.
void SetRanges(OwnedRowArray<StructureRow>& list, std::vector<std::pair<double, double>> ranges) {
  list.Replace(static_cast<int>(ranges.size()));
  for (size_t i = 0; i < ranges.size(); ++i) list.rows[i] = Range(ranges[i].first, ranges[i].second);
}

using FillCutReadTest = SectionTablesTest;

TEST_F(FillCutReadTest, EveryColumnReachesItsField) {
  // A short chain DK0+600 = DK0+650: DK0+700 lies at mileage 650.
  d.breakCount = 3;
  SetBreakPrefixes(d.breaks[1], "DK", "DK");
  d.breaks[1].before = 600;
  d.breaks[1].length = 50;
  SetBreakPrefixes(d.breaks[2], "DK", "DK");
  // The last break lies far beyond every station in the table, so DK0+700 falls in the stretch
  // after break 1, whose length of 50 gives 700 − 50 = 650.
  d.breaks[2].before = 10000;
  // From 加桩里程冠号: prefix, chainage, ground, 设计坡度, 路肩设计高程, 竖曲线纵距,
  // 中心抬降值, 中心填挖高度, 路肩施工高程, 曲线加宽, 右曲线加宽, 路肩施工宽度,
  // 左线间距, 右线间距, 路肩分离限宽, 断面信息.
  std::string error;
  // Row one fills all sixteen columns. Row two has a ten-character prefix and nulls in every
  // optional column. Row three gives only a null prefix, the chainage and the ground.
  ASSERT_TRUE(fixtures::FillTable(m_db, "填挖表",
                                  {{"DK", "700", "312.25", "-3.5", "314.75", "0.01", "0", "2.5", "314.8", "0.15",
                                    "0.25", "0", "-4.6", "5.2", "11.5", "7"},
                                   {"ABCDEFGHIJ", "120.5", "1", nullptr, "2", nullptr, nullptr, "1", nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
                                   {nullptr, "130", "1"}},
                                  &error))
      << error;
  // A ground-line table has to be present for the read to return 1; the no-ground-line-table case
  // of FailuresKeepWhatWasRead returns 0.
  GroundRows({Side("DK", 700, "左", {{0, 0}})});
  ASSERT_EQ(d.ReadBaselineSectionTables(), 1);
  ASSERT_EQ(d.SectionCount(), 3);
  const SectionRecord& s = d.sections[0];
  EXPECT_STREQ(s.prefix, "DK");
  EXPECT_DOUBLE_EQ(s.chainage, 700.0);
  EXPECT_STREQ(s.label, "DK0+700.000");
  EXPECT_DOUBLE_EQ(s.mileage, 650.0);
  EXPECT_DOUBLE_EQ(s.groundElevation, 312.25);
  EXPECT_DOUBLE_EQ(s.shoulderDesignElevation, 314.75);
  EXPECT_DOUBLE_EQ(s.centreFillHeight, 2.5);
  EXPECT_DOUBLE_EQ(s.curveWidening, 0.15);
  EXPECT_DOUBLE_EQ(s.rightCurveWidening, 0.25);
  EXPECT_DOUBLE_EQ(s.leftLineOffset, -4.6);
  EXPECT_DOUBLE_EQ(s.rightLineOffset, 5.2);
  EXPECT_DOUBLE_EQ(s.separationWidth, 11.5);
  EXPECT_EQ(s.sectionInfo, 7);
  // No column above feeds kind or bridgeLandTakeMargin directly; the read sets them itself.
  EXPECT_EQ(s.kind, 1);
  EXPECT_DOUBLE_EQ(d.bridgeLandTakeMargin, 8.0);
  // A prefix is kept to 7 characters; a null prefix is none, not "NULL".
  EXPECT_STREQ(d.sections[1].prefix, "ABCDEFG");
  EXPECT_STREQ(d.sections[1].label, "ABCDEFG0+120.500");
  EXPECT_STREQ(d.sections[2].prefix, "");
  EXPECT_STREQ(d.sections[2].label, "0+130.000");
}

// A 填挖表 of more rows than a designer holds sections was refused without a
// word. The message names the table, its row count and the limit.
TEST_F(FillCutReadTest, AFillCutTableAboveTheSectionLimitIsRefusedWithAMessage) {
  std::string error;
  // The recursive query inserts the rows 1 to 100001, one more than the limit named in the
  // message.
  ASSERT_TRUE(fixtures::RunSqliteShell(m_db,
                                       "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100001) "
                                       "insert into 填挖表 (加桩里程冠号, 加桩里程数, 地面高程) select 'DK', i, 100 from n",
                                       &error))
      << error;
  platform::TranscriptCapture transcript;
  EXPECT_EQ(d.ReadBaselineSectionTables(), 0);
  EXPECT_TRUE(transcript.contains("填挖表有100001行, 超过横断面数的上限100000行, 不能读入!")) << transcript.text();
  // The refusal keeps no rows at all.
  EXPECT_EQ(d.SectionCount(), 0);
}

// Stations beyond the line's end get no ground line from CALTWB; the design
// read names those without one instead of designing them unsaid.
TEST_F(FillCutReadTest, StationsWithoutAGroundLineAreNamed) {
  std::string error;
  // Only DK100 gets ground rows, so the message counts two stations and names the first and last
  // of them.
  ASSERT_TRUE(fixtures::FillTable(m_db, "填挖表", {{"DK", "100", "1"}, {"DK", "200", "1"}, {"DK", "300", "1"}}, &error))
      << error;
  GroundRows({Side("DK", 100, "左", {{0, 0}}), Side("DK", 100, "右", {{0, 0}})});
  platform::TranscriptCapture transcript;
  ASSERT_EQ(d.ReadBaselineSectionTables(), 1);
  EXPECT_TRUE(transcript.contains("填挖表中有2个桩号在横断面地面线表中没有地面线(DK0+200.000～DK0+300.000), "
                                  "其横断面按没有地面线设计"))
      << transcript.text();
}

// With bridge 200–250 and tunnel 400–500, the start of a structure takes its negative code, a
// station inside takes the plain code, and the end takes 3 or 4. Here 100 gives 0, 200 gives −3,
// 225 gives 1, 250 gives 3, 400 gives −4, 450 gives 2 and 500 gives 4. Each station keeps one
// section.
TEST_F(FillCutReadTest, StructureCodesOfTheBaselineAreSetButNotDoubled) {
  SetRanges(d.bridges, {{200, 250}});
  SetRanges(d.tunnels, {{400, 500}});
  FillCut({{"DK", 100}, {"DK", 200}, {"DK", 225}, {"DK", 250}, {"DK", 400}, {"DK", 450}, {"DK", 500}});
  GroundRows({Side("DK", 100, "左", {{0, 0}})});
  ASSERT_EQ(d.ReadBaselineSectionTables(), 1);
  std::vector<int> codes;
  for (const SectionRecord& s : d.sections) codes.push_back(s.leftCode);
  EXPECT_EQ(codes, (std::vector<int>{0, -3, 1, 3, -4, 2, 4}));
}

TEST_F(FillCutReadTest, FailuresKeepWhatWasRead) {
  struct Case {
    const char* name;
    bool fillCutRows;
    bool groundTable;
    int result;
    int sections;
  };
  // A missing ground-line table fails the read but keeps the two fill/cut sections. A missing
  // rock-layer table still lets the read return 1.
  for (const Case& c : {Case{"no fill/cut rows", false, true, 0, 0}, Case{"no ground-line table", true, false, 0, 2},
                        Case{"no rock-layer table", true, true, 1, 2}}) {
    SCOPED_TRACE(c.name);
    // Each case starts again from a fresh fixture, so no rows or tables carry over from the case
    // before.
    TearDown();
    SetUp();
    if (c.fillCutRows) FillCut({{"DK", 100}, {"DK", 200}});
    if (c.groundTable) GroundRows({Side("DK", 200, "左", {{0, 0}, {3, 1}})});
    platform::TranscriptCapture transcript;
    EXPECT_EQ(d.ReadBaselineSectionTables(), c.result);
    ASSERT_EQ(d.SectionCount(), c.sections);
    if (c.sections > 0) {
      // The expected 100.2 is 100 + 200/1000, the ground that the FillCut rows give to DK200.
      EXPECT_DOUBLE_EQ(d.sections[1].mileage, 200.0);
      EXPECT_DOUBLE_EQ(d.sections[1].groundElevation, 100.2);
    }
    if (!c.fillCutRows) {
      EXPECT_TRUE(transcript.contains("没有填挖表记录"));
    }
    if (!c.groundTable) {
      EXPECT_TRUE(transcript.contains("没有横断面地面线表记录"));
    }
    if (c.result == 1) {
      // Side −1 is the left side; the ground line is kept only when the read succeeds.
      EXPECT_EQ(PointsOf(d.sections[1].groundBlocks[0], -1), (GroundPoints{{0, 0}, {3, 1}}));
    }
  }
}

// ---- Detour sections ------------------------------------------------------------------

class DetourFillCutTest : public SectionTablesTest {
 protected:
  // The target has ZK breaks with the last at 10000, so chainage and mileage agree. It has bridge
  // 100–150, tunnel 300–400 and a station range of 500–600.
  void SetUp() override {
    SectionTablesTest::SetUp();
    target.breakCount = 2;
    SetBreakPrefixes(target.breaks[0], "ZK", "ZK");
    SetBreakPrefixes(target.breaks[1], "ZK", "ZK");
    target.breaks[1].before = 10000.0;
    SetRanges(target.bridges, {{100, 150}});
    SetRanges(target.tunnels, {{300, 400}});
    SetRanges(target.stations, {{500, 600}});
  }

  void DetourGround(const std::vector<fixtures::CrossSectionRow>& rows) {
    std::string error;
    ASSERT_TRUE(fixtures::AppendGroundLineRows(m_db, "左线绕行段横断面地面线表", true, rows, true, &error)) << error;
  }

  CrossSectionDesigner target;
};

TEST_F(DetourFillCutTest, SectionsAtStructureEndsAreDoubled) {
  const std::vector<double> stations = {50, 100, 120, 150, 300, 400, 500};
  std::vector<import_test::Stake> stakes;
  std::vector<fixtures::CrossSectionRow> ground;
  for (double c : stations) {
    stakes.push_back({"ZK", c});
    for (const char* side : {"左", "右"}) {
      // The last argument puts the row in detour 3, like the fill/cut rows below. Its second
      // point's offset, c/100, tells the sections apart after doubling.
      auto row = Side("ZK", c, side, {{0, 0}, {c / 100, 1}}, {}, 3);
      row.ground = 200.0 + c;  // the detour takes the ground-line table's elevation
      ground.push_back(row);
    }
  }
  FillCut(stakes, "左线绕行段填挖表", 3);
  // These rows belong to detour 2 and must not appear among detour 3's sections.
  FillCut({{"ZK", 50}, {"ZK", 75}}, "左线绕行段填挖表", 2);  // another detour's rows
  DetourGround(ground);

  // The read runs on d but fills target.
  ASSERT_EQ(d.ReadDetourFillCutTables("左线", 3, &target), 1);
  struct Expected {
    double chainage;
    int code;
  };
  // The seven stations become eleven sections. Each end of the bridge and tunnel gives two
  // sections, the outside code and the inside code, in that order. Station 500, the start of the
  // station range, gives one section coded −5. Both copies carry the same ground line and
  // elevation.
  const std::vector<Expected> expected = {{50, 0},  {100, -3}, {100, 1}, {120, 1}, {150, 1}, {150, 3},
                                          {300, -4}, {300, 2},  {400, 2}, {400, 4}, {500, -5}};
  ASSERT_EQ(target.SectionCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const SectionRecord& s = target.sections[i];
    EXPECT_DOUBLE_EQ(s.chainage, expected[i].chainage);
    EXPECT_DOUBLE_EQ(s.mileage, expected[i].chainage);
    EXPECT_EQ(s.leftCode, expected[i].code);
    EXPECT_DOUBLE_EQ(s.groundElevation, 200.0 + expected[i].chainage);
    ASSERT_EQ(s.GroundBlockCount(), 1);
    EXPECT_DOUBLE_EQ(s.groundBlocks[0].right[1].x, expected[i].chainage / 100);
  }
  // The designer that ran the read has no sections of its own.
  EXPECT_EQ(d.SectionCount(), 0);
}

TEST_F(DetourFillCutTest, ADetourWithoutTwoGroundRowsFails) {
  FillCut({{"ZK", 50}, {"ZK", 100}}, "左线绕行段填挖表", 0);
  // Detour 0 gets only a left row, because the right row belongs to detour 1.
  DetourGround({Side("ZK", 50, "左", {{0, 0}, {1, 0}}, {}, 0), Side("ZK", 50, "右", {{0, 0}, {1, 0}}, {}, 1)});
  EXPECT_EQ(d.ReadDetourFillCutTables("左线", 0, &target), 0);
  // The fill/cut values stay.
  ASSERT_EQ(target.SectionCount(), 2);
  EXPECT_DOUBLE_EQ(target.sections[1].mileage, 100.0);
  // Detour 5 has no rows at all and also returns 0.
  EXPECT_EQ(d.ReadDetourFillCutTables("左线", 5, &target), 0);
}

}  // namespace
