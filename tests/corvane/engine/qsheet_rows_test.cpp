// The roadbed quantity sheet: kilometre rows, structure rows and the "合计"
// row as the earthwork summary writes them, read back from the open sheet.
// Volumes are worked by hand from the sections' areas (fill area = base).

#include <cmath>
#include <vector>

#include "corvane/engine/earthwork_support.h"

namespace {

using earthwork_test::AddStructure;
using earthwork_test::Section;

sheet::CellValue Cell(int row, int col) { return g_ExcelSheet.GetCell(row, col).GetValue(); }

std::string Text(int row, int col) {
  const sheet::CellValue v = Cell(row, col);
  return v.kind == sheet::CellValue::Kind::Text ? v.text : "<not text>";
}

double Number(int row, int col) {
  const sheet::CellValue v = Cell(row, col);
  return v.kind == sheet::CellValue::Kind::Number ? v.number : std::nan("");
}

class QuantitySheetTest : public earthwork_test::ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    earthwork_test::SetDkBreaks(d);
  }
  // Sections 800 (base 10), 1000 (20), 1200 (30), 1400 (40), 2100 (50) and
  // the bridge 一号桥 from 1500 to 1600, which adds sections at 1500 (a copy
  // of 1400) and 1600 (a copy of 2100).
  void KilometreLine() {
    d.sections = {Section(800, 0, 10), Section(1000, 0, 20), Section(1200, 0, 30), Section(1400, 0, 40),
                  Section(2100, 0, 50)};
    AddStructure(d.bridges, 1500, 1600, "一号桥");
  }
  CrossSectionDesigner d;
};

// One expected sheet row: its labels and its fill volume (column 5).
struct Row {
  const char* start;
  const char* end;
  int fill;
};

TEST_F(QuantitySheetTest, KilometreRowsStructureRowAndTotal) {
  KilometreLine();
  ASSERT_EQ(d.WriteEarthworkTable(800, 2100), 1);
  d.SummarizeEarthwork(800, 2100);
  ASSERT_TRUE(QuantitySheetIsOpen());

  // 800 → 1000 (a whole kilometre closes the row with its own volume), then
  // 1000 → 1500 closed by the bridge start, the bridge's row, and 1600 →
  // 2100 starting at the bridge's end text, closed as the last section.
  // Fill volumes: (20+10)/2·200 = 3000; (30+20)/2·200 + (40+30)/2·200 +
  // (40+40)/2·100 = 16000; (50+50)/2·500 = 25000.
  const Row rows[] = {{"DK0+800.000", "DK1+000.000", 3000},
                      {"DK1+000.000", "DK1+500.000", 16000},
                      {"DK1+600.000", "DK2+100.000", 25000}};
  const int at[] = {3, 4, 6};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Text(at[i], 1), rows[i].start) << "row " << at[i];
    EXPECT_EQ(Text(at[i], 2), rows[i].end) << "row " << at[i];
    EXPECT_EQ(Number(at[i], 5), rows[i].fill) << "row " << at[i];
  }
  EXPECT_EQ(Text(5, 1), "DK1+500.000");
  EXPECT_EQ(Text(5, 2), "DK1+600.000");
  EXPECT_EQ(Text(5, 3), "一号桥");
  EXPECT_EQ(g_LastMergedRange.GetAddress(), "C5:Q5");

  // The first row in every column: surface layer (base + 3) as a double,
  // improved soil (+2), rock classes (+11 .. +16) whole, ditch earthwork
  // (+6 and +5) whole, lining (+8), turf (+10), wall (+9), shoulder layer
  // (+7), topsoil (+4); each (b + k + b' + k) / 2 × 200 with b = 20, b' = 10.
  const auto v = [](int k) { return (20.0 + k + 10.0 + k) / 2.0 * 200.0; };
  EXPECT_EQ(Number(3, 3), v(3));
  EXPECT_EQ(Number(3, 4), v(2));
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Number(3, 6 + k), v(11 + k)) << "rock class " << k + 1;
  EXPECT_EQ(Number(3, 12), v(6) + v(5));
  EXPECT_EQ(Number(3, 13), v(8));
  EXPECT_EQ(Number(3, 14), v(10));
  EXPECT_EQ(Number(3, 15), v(9));
  EXPECT_EQ(Number(3, 16), v(7));
  EXPECT_EQ(Number(3, 17), v(4));

  // The total of the three kilometre rows, then the counter two rows on.
  EXPECT_EQ(Text(7, 1), "合计");
  EXPECT_EQ(Cell(7, 2).kind, sheet::CellValue::Kind::Empty);
  EXPECT_EQ(Number(7, 5), 3000 + 16000 + 25000);
  EXPECT_EQ(g_ExcelRow, 9);
}

// Between a bridge's end and a tunnel's start right after it the sheet has a
// row of its own with the roadbed's earthwork: (94.4 + 156.4) / 2 × 10 =
// 1254 m³ of rock class 3 (column 8).
TEST_F(QuantitySheetTest, RowBetweenABridgeEndAndATunnelStartHoldsItsEarthwork) {
  earthwork_test::BridgeThenTunnel(d);
  ASSERT_EQ(d.WriteEarthworkTable(1800, 2000), 1);
  d.SummarizeEarthwork(1800, 2000);
  ASSERT_TRUE(QuantitySheetIsOpen());
  // 1800 → the bridge start 1820: (50 + 50) / 2 × 20 = 1000; the bridge's
  // row; its end → the tunnel's start: 1254; the tunnel's row; its end →
  // 2000 (a whole kilometre): (60 + 60) / 2 × 50 = 3000.
  struct {
    const char* start;
    const char* end;
    int rockClass3;
  } rows[] = {{"DK1+800.000", "DK1+820.000", 1000},
                      {"DK1+870.000", "DK1+880.000", 1254},
                      {"DK1+950.000", "DK2+000.000", 3000}};
  const int at[] = {3, 5, 7};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Text(at[i], 1), rows[i].start) << "row " << at[i];
    EXPECT_EQ(Text(at[i], 2), rows[i].end) << "row " << at[i];
    EXPECT_EQ(Number(at[i], 8), rows[i].rockClass3) << "row " << at[i];
  }
  EXPECT_EQ(Text(4, 3), "一号桥");
  EXPECT_EQ(Text(6, 3), "一号隧道");
  EXPECT_EQ(Text(8, 1), "合计");
  EXPECT_EQ(Number(8, 8), 1000 + 1254 + 3000);
}

TEST_F(QuantitySheetTest, RangeAfterTheFirstSectionStartsAtItsFirstSection) {
  KilometreLine();
  ASSERT_EQ(d.WriteEarthworkTable(1000, 1400), 1);
  d.SummarizeEarthwork(1000, 1400);
  // 1000 opens the row; 1400 closes it (the next section lies beyond the
  // range): (30+20)/2·200 + (40+30)/2·200.
  EXPECT_EQ(Text(3, 1), "DK1+000.000");
  EXPECT_EQ(Text(3, 2), "DK1+400.000");
  EXPECT_EQ(Number(3, 5), 12000);
  EXPECT_EQ(Text(4, 1), "合计");
  EXPECT_EQ(Number(4, 5), 12000);
  EXPECT_EQ(Cell(5, 1).kind, sheet::CellValue::Kind::Empty);
}

TEST_F(QuantitySheetTest, RowRunningBackwardsAcrossALongChainCarriesOn) {
  // A long chain: DK1+100 = DK0+900, so DK0+900 .. DK1+100 occurs twice and a
  // chainage there is read at its later place.
  d.breakCount = 3;
  SetBreakPrefixes(d.breaks[1], "DK", "DK");
  SetBreakPrefixes(d.breaks[2], "DK", "DK");
  d.breaks[1].before = 1100.0;
  d.breaks[1].length = -200.0;
  d.breaks[2].before = 10000.0;
  d.sections = {Section(1050, 0, 10), Section(1200, 0, 20), Section(1300, 0, 30), Section(2300, 0, 40)};
  d.RestoreSectionLabels();
  ASSERT_STREQ(d.sections[1].label, "DK1+000");
  ASSERT_EQ(d.WriteEarthworkTable(1050, 2300), 1);
  d.SummarizeEarthwork(1050, 2300);
  // DK1+000 (a whole kilometre) would end a row that starts at DK1+050,
  // read at mileage 1250 > 1200: not written; its volume goes on into the
  // row that DK2+100 closes: (20+10)/2·150 + (30+20)/2·100 + (40+30)/2·1000.
  EXPECT_EQ(Text(3, 1), "DK1+050.000");
  EXPECT_EQ(Text(3, 2), "DK2+100.000");
  EXPECT_EQ(Number(3, 5), 2250 + 2500 + 35000);
  EXPECT_EQ(Text(4, 1), "合计");
}

// The kilometre row's cells: texts, whole cubic metres rounded half up, and
// the others to two decimals.
TEST_F(QuantitySheetTest, KilometreRowRoundsTheWholeColumns) {
  ASSERT_EQ(OpenQuantitySheet(), 1);
  EarthworkSums s;
  s.fill = 10.5;
  s.rockClass[0] = 2.49;
  s.rockClass[5] = 0.5;
  s.ditchCut = -3.2;
  s.ditchFill = 1.1;
  s.surfaceLayer = 1.25;
  s.topsoil = 7.125;
  s.rockClass[2] = 1.0e12;  // beyond a cell's 32-bit whole number
  s.rockClass[3] = -0.5;
  g_ExcelRow = 10;
  FillExcelQuantityRow("K1+000", "K2+000", s);
  EXPECT_EQ(Number(10, 5), 11);
  EXPECT_EQ(Number(10, 6), 2);
  EXPECT_EQ(Number(10, 11), 1);
  EXPECT_EQ(Number(10, 8), 2147483647);
  EXPECT_EQ(Number(10, 9), 0);
  EXPECT_EQ(Number(10, 12), 4);  // |−3.2| + 1.1 = 4.3
  EXPECT_EQ(Number(10, 3), 1.25);
  EXPECT_EQ(Number(10, 17), 7.13);
  EXPECT_EQ(Text(10, 2), "K2+000.000");
  EXPECT_EQ(g_ExcelRow, 10);  // the caller advances it
}

// The reported fault: the cells of two decimals held values such as
// 1241.9999999999998, shown as 1242.00. Each holds the value it shows, to two
// decimals, half away from zero; a value too large for hundredths stays.
TEST_F(QuantitySheetTest, TwoDecimalCellsHoldTheValueTheyShow) {
  ASSERT_EQ(OpenQuantitySheet(), 1);
  struct Case {
    double value, stored;
  };
  const Case cases[] = {{1241.9999999999998, 1242.0}, {4610.87844, 4610.88}, {7.125, 7.13}, {-2.125, -2.13},
                        {0.004, 0.0},                 {1.005e15, 1.005e15}};
  const int columns[] = {3, 4, 13, 14, 15, 16, 17};
  g_ExcelRow = 10;
  for (const Case& c : cases) {
    EarthworkSums s;
    s.surfaceLayer = s.improvedSoil = s.ditchLining = s.turf = s.retainingWall = s.shoulderLayer = s.topsoil = c.value;
    FillExcelQuantityRow("K1+000", "K2+000", s);
    for (int col : columns) EXPECT_EQ(Number(10, col), c.stored) << c.value << " in column " << col;
  }
}

// The reported fault: the chainage columns mixed "DK25+000" and
// "DK25+200.000"; a whole kilometre has its decimals like every chainage, in
// the kilometre rows and the structure rows alike.
TEST_F(QuantitySheetTest, WholeKilometresShowTheirDecimalsLikeEveryChainage) {
  d.sections = {Section(800, 0, 10), Section(1000, 0, 20), Section(1900, 0, 30), Section(3100, 0, 40)};
  AddStructure(d.bridges, 2000, 3000, "二号桥");  // from and to whole kilometres
  ASSERT_EQ(d.WriteEarthworkTable(800, 3100), 1);
  d.SummarizeEarthwork(800, 3100);
  const char* const want[][2] = {{"DK0+800.000", "DK1+000.000"}, {"DK1+000.000", "DK2+000.000"},
                                 {"DK2+000.000", "DK3+000.000"}, {"DK3+000.000", "DK3+100.000"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Text(3 + i, 1), want[i][0]) << "row " << 3 + i;
    EXPECT_EQ(Text(3 + i, 2), want[i][1]) << "row " << 3 + i;
  }
  EXPECT_EQ(Text(5, 3), "二号桥");
  EXPECT_EQ(Text(7, 1), "合计");
  EXPECT_EQ(Cell(7, 2).kind, sheet::CellValue::Kind::Empty);
}

// The reported fault: a cut-and-cover (明洞) that begins where its tunnel
// ends had no row; the sheet went from the tunnel's row to the stretch after
// the cut-and-cover. Each structure stretch has its row, whether it abuts the
// one before (the tunnel listed first or last) or lies apart from it.
// Sections in cut: 1800 (50 m²), the tunnel's start 1880 (156.4 m²), 2000
// (60 m²) and 2100 (70 m²); rock class 3 volumes: 1800 → 1880: (50 + 156.4)
// / 2 × 80 = 8256; the cut-and-cover's end → 2000 (copies of 2000): 600;
// 2000 → 2100: 6500; with a gap of 10 m between the two structures its
// ends (copies of 2000) give 600 more.
TEST_F(QuantitySheetTest, ACutAndCoverRightAfterItsTunnelHasItsOwnRow) {
  struct SheetRow {
    const char* start;
    const char* end;
    const char* name;  // a structure's, or null for a kilometre row
    int rockClass3;
  };
  struct Case {
    const char* what;
    double coverStart;
    bool coverListedFirst;
    std::vector<SheetRow> rows;
  };
  const std::vector<SheetRow> abutting = {{"DK1+800.000", "DK1+880.000", nullptr, 8256},
                                          {"DK1+880.000", "DK1+950.000", "一号隧道", 0},
                                          {"DK1+950.000", "DK1+990.000", "一号明洞", 0},
                                          {"DK1+990.000", "DK2+000.000", nullptr, 600},
                                          {"DK2+000.000", "DK2+100.000", nullptr, 6500},
                                          {"合计", "", nullptr, 8256 + 600 + 6500}};
  const std::vector<Case> cases = {
      {"at the tunnel's end", 1950, false, abutting},
      {"at the tunnel's end, listed before the tunnel", 1950, true, abutting},
      {"10 m after the tunnel",
       1960,
       false,
       {{"DK1+800.000", "DK1+880.000", nullptr, 8256},
        {"DK1+880.000", "DK1+950.000", "一号隧道", 0},
        {"DK1+950.000", "DK1+960.000", nullptr, 600},
        {"DK1+960.000", "DK1+990.000", "一号明洞", 0},
        {"DK1+990.000", "DK2+000.000", nullptr, 600},
        {"DK2+000.000", "DK2+100.000", nullptr, 6500},
        {"合计", "", nullptr, 8256 + 600 + 600 + 6500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetExcelInteractive(0);
    g_ExcelRow = 3;
    d.sections = {earthwork_test::CutSection(1800, 0, 50.0), earthwork_test::CutSection(1880, kTunnelStart, 156.4),
                  earthwork_test::CutSection(2000, 0, 60.0), earthwork_test::CutSection(2100, 0, 70.0)};
    d.tunnels.Free();
    if (c.coverListedFirst) AddStructure(d.tunnels, c.coverStart, 1990, "一号明洞");
    AddStructure(d.tunnels, 1880, 1950, "一号隧道");
    if (!c.coverListedFirst) AddStructure(d.tunnels, c.coverStart, 1990, "一号明洞");
    ASSERT_EQ(d.WriteEarthworkTable(1800, 2100), 1);
    d.SummarizeEarthwork(1800, 2100);
    ASSERT_TRUE(QuantitySheetIsOpen());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const SheetRow& r = c.rows[i];
      const int row = 3 + static_cast<int>(i);
      EXPECT_EQ(Text(row, 1), r.start) << "row " << row;
      if (r.name != nullptr) {
        EXPECT_EQ(Text(row, 2), r.end) << "row " << row;
        EXPECT_EQ(Text(row, 3), r.name) << "row " << row;
      } else {
        EXPECT_EQ(Cell(row, 2).kind == sheet::CellValue::Kind::Empty ? "" : Text(row, 2), r.end) << "row " << row;
        EXPECT_EQ(Number(row, 8), r.rockClass3) << "row " << row;
      }
    }
    EXPECT_EQ(Cell(3 + static_cast<int>(c.rows.size()), 1).kind, sheet::CellValue::Kind::Empty);
  }
}

TEST_F(QuantitySheetTest, MissingTemplateLeavesTheSheetOutAndTheFileWritten) {
  std::filesystem::remove(m_install.linuxPath("lib/路基数量表.xlt"));
  KilometreLine();
  platform::TranscriptCapture transcript;
  ASSERT_EQ(d.WriteEarthworkTable(800, 2100), 1);
  d.SummarizeEarthwork(800, 2100);
  d.SummarizeEarthwork(800, 2100);  // a second line of the same run
  EXPECT_FALSE(QuantitySheetIsOpen());
  const std::string& text = transcript.text();
  const size_t first = text.find("路基数量表模板");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find("路基数量表模板", first + 1), std::string::npos);  // said once a run
  EXPECT_EQ(g_ExcelRow, 3);
  EXPECT_EQ(SetExcelInteractive(1), 1);
  EXPECT_FALSE(std::filesystem::exists(DataFile("路基数量表") + ".xlsx"));
  EXPECT_NE(earthwork_test::ReadText(DataFile("tsfjsb")), "<missing>");
}

TEST_F(QuantitySheetTest, SheetThatCannotBeSavedIsReportedAndTheFilesStay) {
  KilometreLine();
  ASSERT_EQ(d.WriteEarthworkTable(800, 2100), 1);
  d.SummarizeEarthwork(800, 2100);
  // A folder where the workbook should go.
  std::filesystem::create_directories(DataFile("路基数量表") + ".xlsx");
  platform::TranscriptCapture transcript;
  EXPECT_EQ(SetExcelInteractive(1), 0);
  EXPECT_TRUE(transcript.contains("路基数量表未能保存"));
  EXPECT_FALSE(QuantitySheetIsOpen());
  EXPECT_NE(earthwork_test::ReadText(DataFile("tsfjsb")), "<missing>");
}

TEST_F(QuantitySheetTest, HandedOverSheetIsSavedBesideTheData) {
  KilometreLine();
  ASSERT_EQ(d.WriteEarthworkTable(800, 2100), 1);
  d.SummarizeEarthwork(800, 2100);
  platform::TranscriptCapture transcript;
  EXPECT_EQ(SetExcelInteractive(1), 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(DataFile("路基数量表") + ".xlsx"));
  EXPECT_TRUE(transcript.contains("路基数量表.S1.xlsx"));
  EXPECT_FALSE(QuantitySheetIsOpen());
  EXPECT_FALSE(g_ExcelApp.IsValid());
}

}  // namespace
