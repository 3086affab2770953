// The working station of the ground-line input dialog, driven by a script's
// window words: a station chosen in the list, by its arrows or by a chainage
// typed into 中桩里程 and 查询 is the one 中桩里程 and 中桩高程 show and a save
// files its records under, whatever the layer; a change of 层号 shows that
// layer's points of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_support.h"

namespace {

using namespace pellory_rc;
using Rows = std::vector<std::vector<std::string>>;

class WorkingStation : public dialogtest::PaletteTest {
 protected:
  // Three stations of the base line, layer 0, typed and stored: DK1+000 at
  // 100.5 with four points on the left, DK1+020 at 101.25, DK1+040 at 102.
  void StoreThreeStations() {
    NewDatabase();
    ASSERT_TRUE(SaveAndStore("> 6 30:=基线 31=Ⅰ 44=DK1+000 45=100.5 43[1,0]=2 43[1,1]=0.25 43[2,0]=4 43[2,1]=0.5 "
                             "43[3,0]=6 43[3,1]=0.75 43[4,0]=8 43[4,1]=1 42[1,0]=3 42[1,1]=-0.25"));
    ASSERT_TRUE(SaveAndStore("> 6 44=DK1+020 45=101.25 43[1,0]=2 43[1,1]=0.5 42[1,0]=3 42[1,1]=-0.5"));
    ASSERT_TRUE(SaveAndStore("> 6 44=DK1+040 45=102 43[1,0]=2 43[1,1]=1 42[1,0]=3 42[1,1]=-1"));
    transcript.clear();
  }
  // The layer-1 rows of the user table: chainage, elevation, rock type, side, count, point 2.
  Rows LayerOneRows() {
    return Query("select 中桩里程数, 地面高程, 岩层性质, 左或右, 地面点数, 点2距中桩距离, 点2与中桩高程差 "
                 "from 用户横断面岩层线表 where 层号=1 order by 中桩里程数, ID");
  }
  // The texts of the filled rows of a grid: distance and height difference.
  std::vector<std::pair<std::string, std::string>> GridRows(CGridCtrl& grid) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 1; r < grid.GetRowCount(); ++r)
      if (!grid.GetItemText(r, 0).IsEmpty())
        rows.emplace_back(grid.GetItemText(r, 0).GetString(), grid.GetItemText(r, 1).GetString());
    return rows;
  }
};

// After 保存记录 with 层号 1, another station chosen in the list or with its
// arrows changed only the list's text: 中桩里程 and 中桩高程 kept the previous
// station (the query set them only from a record of the current layer), and
// each save overwrote that station's layer 1. Three stations entered so
// ended as one record at the first, holding the last one's points.
TEST_F(WorkingStation, AStationChosenInALayerItLacksIsTheOneSaved) {
  StoreThreeStations();
  struct Entry {
    const char* choose;  // the words that choose the station
    const char* chainage;
    const char* elevation;
    const char* rock;
    const char* left[2];
    const char* right[2];
  };
  const Entry entries[] = {
      {"26=DK1+000.00", "DK1+000.00", "100.50", "Ⅲ", {"3", "-1"}, {"4", "-1.25"}},
      {"26=DK1+020.00", "DK1+020.00", "101.25", "Ⅲ", {"5", "-2"}, {"6", "-2.25"}},
      {"27=+1", "DK1+040.00", "102.00", "Ⅳ", {"7", "-3"}, {"8", "-3.25"}},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.chainage);
    Play(std::string("> 6 ") + e.choose + " 38=1 39\n");
    // The station chosen is the working one, its layer 1 empty.
    EXPECT_EQ(Text(kChainage), e.chainage);
    EXPECT_EQ(Text(kElevationEdit), e.elevation);
    EXPECT_TRUE(GridRows(dlg->LeftGrid()).empty());
    EXPECT_TRUE(GridRows(dlg->RightGrid()).empty());
    Play(std::string("> 6 31=") + e.rock + " 43[1,0]=" + e.left[0] + " 43[1,1]=" + e.left[1] + " 42[1,0]=" +
         e.right[0] + " 42[1,1]=" + e.right[1] + " 51\n");
  }
  ASSERT_TRUE(Store());
  EXPECT_EQ(LayerOneRows(), (Rows{{"1000", "100.5", "3", "左", "2", "3", "-1"},
                                  {"1000", "100.5", "3", "右", "2", "4", "-1.25"},
                                  {"1020", "101.25", "3", "左", "2", "5", "-2"},
                                  {"1020", "101.25", "3", "右", "2", "6", "-2.25"},
                                  {"1040", "102", "4", "左", "2", "7", "-3"},
                                  {"1040", "102", "4", "右", "2", "8", "-3.25"}}));
  EXPECT_EQ(Query("select count(*) from 用户横断面岩层线表 where 层号=0"), (Rows{{"6"}}));
}

// A chainage typed into 中桩里程 and 查询 found nothing and said nothing (the
// query read only the station list's choice); a later 保存记录 said only
// "请输入高程!". A typed chainage within 0.01 m of a station is that station,
// chosen in the list and shown; one that matches none is said to, and stays
// as the chainage of a new record.
TEST_F(WorkingStation, AChainageTypedAndQueriedIsThatStationOrSaidToMatchNone) {
  StoreThreeStations();
  struct Case {
    const char* typed;
    const char* shown;      // 中桩里程 after 查询
    const char* elevation;  // 中桩高程 after 查询
    int selection;          // the station list's choice, -1 for none
    size_t leftRows;        // points the left grid shows
    const char* message;    // part of what 查询 says, empty for nothing
  };
  const Case cases[] = {
      {"DK1+020", "DK1+020.00", "101.25", 1, 1, ""},
      {"dk1+040.009", "DK1+040.00", "102.00", 2, 1, ""},  // a prefix in any case, within 0.01
      {"DK1+000", "DK1+000.00", "100.50", 0, 4, ""},
      {"DK1+020.011", "DK1+020.011", "", -1, 0, "中桩里程DK1+020.011与本线路已有的桩号都不相符(相差0.01米以上), 保存记录时将新建该桩号。"},
      {"DK1+0x0", "DK1+0x0", "", -1, 0, "中桩里程\"DK1+0x0\"不是里程(如DK12+345.67)!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    transcript.clear();
    Play(std::string("> 6 44=") + c.typed + " 39\n");
    EXPECT_EQ(Text(kChainage), c.shown);
    EXPECT_EQ(Text(kElevationEdit), c.elevation);
    CComboBox* list = static_cast<CComboBox*>(dlg->GetDlgItem(kStationList));
    EXPECT_EQ(list->GetCurSel(), c.selection);
    EXPECT_EQ(GridRows(dlg->LeftGrid()).size(), c.leftRows);
    if (*c.message == '\0')
      EXPECT_EQ(transcript.text().find("[cadhost]"), std::string::npos) << transcript.text();
    else
      EXPECT_TRUE(transcript.contains(c.message)) << transcript.text();
  }
  // The chainage that matched none, with its elevation typed, is a new station.
  ASSERT_TRUE(SaveAndStore("> 6 44=DK1+030 39 45=101.5 31=Ⅱ 43[1,0]=2 43[1,1]=0.5 42[1,0]=3 42[1,1]=0.5"));
  EXPECT_EQ(Query("select 中桩里程数, 地面高程, 左或右 from 用户横断面岩层线表 where 中桩里程数 > 1020 and 中桩里程数 < 1040"),
            (Rows{{"1030", "101.5", "左"}, {"1030", "101.5", "右"}}));
}

// 层号 1 chosen after a query of layer 0 kept the ground line in the grids:
// three rows typed over and saved stored a "rock line" of the ground's
// points below them. A change of 层号 shows that layer's points of the
// working station: none for a layer not entered, the stored ones otherwise;
// the chainage of a new station stays.
TEST_F(WorkingStation, ChangingTheLayerShowsThatLayersPoints) {
  StoreThreeStations();
  Play("> 6 26=DK1+000.00\n");
  ASSERT_EQ(GridRows(dlg->LeftGrid()).size(), 4u);
  Play("> 6 38=1\n");
  EXPECT_TRUE(GridRows(dlg->LeftGrid()).empty());
  EXPECT_TRUE(GridRows(dlg->RightGrid()).empty());
  EXPECT_EQ(Text(kChainage), "DK1+000.00");
  Play("> 6 31=Ⅲ 43[1,0]=0 43[1,1]=-1 43[2,0]=2 43[2,1]=-1.5 43[3,0]=6 43[3,1]=-2 42[1,0]=3 42[1,1]=-1.25 51\n");
  ASSERT_TRUE(Store());
  EXPECT_EQ(Query("select 左或右, 地面点数 from 用户横断面岩层线表 where 层号=1 order by ID"),
            (Rows{{"左", "3"}, {"右", "2"}}));

  using Grid = std::vector<std::pair<std::string, std::string>>;
  Play("> 6 26=DK1+000.00 38=0\n");
  EXPECT_EQ(GridRows(dlg->LeftGrid()),
            (Grid{{"2.00", "0.25"}, {"4.00", "0.50"}, {"6.00", "0.75"}, {"8.00", "1.00"}}));
  Play("> 6 38=1\n");
  EXPECT_EQ(GridRows(dlg->LeftGrid()), (Grid{{"0.00", "-1.00"}, {"2.00", "-1.50"}, {"6.00", "-2.00"}}));
  EXPECT_EQ(GridRows(dlg->RightGrid()), (Grid{{"3.00", "-1.25"}}));
  // A new station's chainage typed: no layer of it has points.
  Play("> 6 44=DK1+060 39 43[1,0]=5 43[1,1]=1 38=2\n");
  EXPECT_TRUE(GridRows(dlg->LeftGrid()).empty());
  EXPECT_EQ(Text(kChainage), "DK1+060");
}

}  // namespace
