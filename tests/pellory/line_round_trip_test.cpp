// A line the palette stored, loaded again (as 选择数据库 loads it), queried
// and stored again without an edit: both tables keep their rows, column for
// column, and the records come back as they were entered, in every form
// (高差 / 高程 × 相对中桩 / 相对前点), for the base line and a detour.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_support.h"

namespace {

using inputtest::SideOf;
using inputtest::Typed;
using Rows = std::vector<std::vector<std::string>>;
using Points = std::vector<std::pair<double, double>>;

// The forms a line may be entered in.
struct Form {
  const char* name;
  int reference, elevationType;
};
const Form kForms[] = {{"相对中桩 高差", 0, 0}, {"相对前点 高差", 1, 0}, {"相对中桩 高程", 0, 1}, {"相对前点 高程", 1, 1}};

// A line and its tables.
struct Line {
  const char* name;
  int kind;
  const char* userTable;
  const char* designTable;
  const char* condition;
};

class LineRoundTrip : public inputtest::InputTest {
 protected:
  // A new scheme database, and the palette on `line` entering in `form`.
  void Begin(const Line& line, const Form& form) {
    TearDown();
    SetUp();
    input.lineKind = line.kind;
    input.lineNames.RemoveAll();
    input.lineNames.Add(line.name);
    input.lineNameText = line.name;
    input.reference = form.reference;
    input.SetElevationType(form.elevationType);
  }
  // The line loaded again as 选择数据库 loads it, and every station queried
  // in the layer shown.
  void ReloadAndQuery() {
    platform::queueAnswer("file", m_db);
    input.OnChooseDatabase();
    for (INT_PTR i = 0; i < input.stationList.GetSize(); ++i) {
      input.stationSelection = static_cast<int>(i);
      input.OnQuery();
    }
  }
  Rows TableRows(const std::string& table, const std::string& condition = "") {
    return Query("select * from " + table + (condition.empty() ? "" : " where " + condition) + " order by ID");
  }
  // The points of each row of a table (every column but the head ones), as numbers.
  std::vector<Points> RowPoints(const std::string& table, const std::string& condition = "") {
    std::vector<Points> out;
    const int head = condition.empty() ? 8 : 9;  // ID .. 地面点数
    for (const auto& row : TableRows(table, condition)) {
      Points points;
      const int count = std::atoi(row[static_cast<size_t>(head - 1)].c_str());
      for (int k = 0; k < count; ++k)
        points.emplace_back(std::atof(row[static_cast<size_t>(head + 2 * k)].c_str()),
                            std::atof(row[static_cast<size_t>(head + 2 * k + 1)].c_str()));
      out.push_back(points);
    }
    return out;
  }
  std::vector<Points> Sides() const {
    std::vector<Points> out;
    for (INT_PTR i = 0; i < input.db.rockLayers.GetSize(); ++i)
      out.push_back(SideOf(input.db.rockLayers[i], i % 2 == 0));
    return out;
  }
};

// Rock layers entered as height differences from the previous point rose by
// the centre height at each second store: the centre point the store puts in
// front of the user table's rows was read back as a point of the user's own,
// and the next point's height summed onto it.
TEST_F(LineRoundTrip, RockLayersFromThePreviousPointKeepTheirDesignRowsWhenStoredAgain) {
  input.reference = 1;
  input.SetElevationType(0);
  Save("DK25+000", "100", {{"2", "1.0"}, {"3", "0.5"}}, {{"2", "2.0"}}, "1");
  ASSERT_TRUE(input.OnWriteDatabase());
  // v = 1 + (2 − 1) × 2 / (2 + 2) = 1.5; distances 2, 2 + 3; heights 1, 1 + 0.5.
  const std::vector<Points> design = {{{0, 1.5}, {2, 1.0}, {5, 1.5}}, {{0, 1.5}, {2, 2.0}}};
  EXPECT_EQ(RowPoints("横断面岩层线表"), design);
  EXPECT_EQ(RowPoints("用户横断面岩层线表"), (std::vector<Points>{{{0, 1.5}, {2, 1.0}, {3, 0.5}}, {{0, 1.5}, {2, 2.0}}}));
  const Rows user = TableRows("用户横断面岩层线表");

  ReloadAndQuery();
  EXPECT_EQ(Sides(), (std::vector<Points>{{{2, 1.0}, {3, 0.5}}, {{2, 2.0}}}));
  ASSERT_TRUE(input.OnWriteDatabase());
  EXPECT_EQ(RowPoints("横断面岩层线表"), design);
  EXPECT_EQ(TableRows("用户横断面岩层线表"), user);
}

// A rock layer's own point on the centre line at the height the store
// computes for the points after it (1 + (2 − 1) × 2 / 4 = 1.5): the user rows
// allowed either side's first point to be the store's, and the reading that
// took both off was taken without asking the design rows. The left came
// back as (2, 1) alone, and the next store wrote the design row (0, 1.5),
// (2, 1) for (0, 1.5), (2, 2.5).
TEST_F(LineRoundTrip, ARockLayerPointOnTheCentreAtTheStoresCentreHeightStays) {
  input.reference = 1;
  input.SetElevationType(0);
  Save("DK25+000", "100", {{"0", "1.5"}, {"2", "1"}}, {{"2", "2"}}, "1");
  ASSERT_TRUE(input.OnWriteDatabase());
  // The left starts on the centre: v is its height, 1.5; its next height 1.5 + 1.
  const std::vector<Points> design = {{{0, 1.5}, {2, 2.5}}, {{0, 1.5}, {2, 2.0}}};
  EXPECT_EQ(RowPoints("横断面岩层线表"), design);
  EXPECT_EQ(RowPoints("用户横断面岩层线表"), (std::vector<Points>{{{0, 1.5}, {2, 1.0}}, {{0, 1.5}, {2, 2.0}}}));
  const Rows user = TableRows("用户横断面岩层线表");

  ReloadAndQuery();
  EXPECT_EQ(Sides(), (std::vector<Points>{{{0, 1.5}, {2, 1.0}}, {{2, 2.0}}}));
  ASSERT_TRUE(input.OnWriteDatabase());
  EXPECT_EQ(RowPoints("横断面岩层线表"), design);
  EXPECT_EQ(TableRows("用户横断面岩层线表"), user);
}

// A ground line entered as elevations with its right side empty: the empty
// side's row (its centre point (0, 0) alone) was read back as a point of
// elevation 0 and stored as the height difference 0 − 100.
TEST_F(LineRoundTrip, AnEmptySideOfElevationsStaysEmptyWhenStoredAgain) {
  input.SetElevationType(1);
  Save("DK1+000", "100", {{"2", "100.5"}}, {});
  ASSERT_TRUE(input.OnWriteDatabase());
  const std::vector<Points> design = {{{0, 0}, {2, 0.5}}, {{0, 0}}};
  EXPECT_EQ(RowPoints("横断面岩层线表"), design);

  ReloadAndQuery();
  EXPECT_EQ(Sides(), (std::vector<Points>{{{2, 100.5}}, {}}));
  EXPECT_EQ(input.rightCount, 0);
  ASSERT_TRUE(input.OnWriteDatabase());
  EXPECT_EQ(RowPoints("横断面岩层线表"), design);
}

// The round trip as a property: whatever the forms, the line, the number of
// layers or an empty side, a second store without an edit writes what the
// first wrote, row for row and column for column (the ID included), and the
// records loaded are those typed.
TEST_F(LineRoundTrip, EveryFormAndLineStoresTheSameRowsAgain) {
  struct Station {
    const char* chainage;
    const char* layer;
    Typed left, right;
  };
  struct Content {
    const char* name;
    std::vector<Station> stations;
  };
  const Content contents[] = {
      {"one layer", {{"DK1+000", "0", {{"2", "100.5"}, {"5", "99.75"}}, {{"3", "101"}}}}},
      {"an empty side", {{"DK1+000", "0", {{"2", "100.5"}}, {}}, {"DK1+020", "0", {}, {{"3", "99.5"}}}}},
      {"several layers",
       {{"DK1+000", "0", {{"2", "100.5"}, {"5", "99.75"}}, {{"3", "101"}}},
        {"DK1+000", "1", {{"2", "98"}, {"3", "97.5"}}, {{"2", "97"}}},
        {"DK1+000", "2", {{"4", "95"}}, {}},
        {"DK1+020", "0", {{"1.5", "100.25"}}, {{"2.5", "100.125"}}}}},
      {"a point on the centre line", {{"DK1+000", "0", {{"0", "100.4"}, {"4", "100.1"}}, {{"3", "100.2"}}}}},
  };
  const Line lines[] = {
      {"基线", GroundLineInput::kBaseLine, "用户横断面岩层线表", "横断面岩层线表", ""},
      {"左线第2绕行段", GroundLineInput::kLeftDetour, "用户左线绕行段横断面岩层线表", "左线绕行段横断面岩层线表",
       "绕行段编号=2"},
  };
  for (const Line& line : lines) {
    for (const Content& content : contents) {
      for (const Form& form : kForms) {
        SCOPED_TRACE(std::string(line.name) + ", " + content.name + ", " + form.name);
        Begin(line, form);
        // Another detour's rows, which every store leaves as they are.
        const bool detour = line.kind != GroundLineInput::kBaseLine;
        std::string error;
        if (detour) {
          for (const char* table : {line.userTable, line.designTable}) {
            ASSERT_TRUE(fixtures::AppendRockLayerRows(
                m_db, table, true, {fixtures::SideRow("DK", 1000, "左", {{0, 0}, {4, 1}}, 1)}, true, &error))
                << error;
          }
        }
        const Rows others = detour ? TableRows(line.designTable, "绕行段编号=1") : Rows();
        // The palette opened on the line (of a new scheme database), then typed into.
        ReloadAndQuery();
        for (const Station& s : content.stations) Save(s.chainage, "100", s.left, s.right, s.layer);
        ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
        std::vector<Points> typed = Sides();
        const Rows user = TableRows(line.userTable, line.condition), design = TableRows(line.designTable, line.condition);
        ASSERT_FALSE(user.empty());

        ReloadAndQuery();
        EXPECT_EQ(Sides(), typed);
        ASSERT_TRUE(input.OnWriteDatabase());
        EXPECT_EQ(TableRows(line.userTable, line.condition), user);
        EXPECT_EQ(TableRows(line.designTable, line.condition), design);
        if (detour) {
          EXPECT_EQ(TableRows(line.designTable, "绕行段编号=1"), others);
        }
      }
    }
  }
}

// A station queried and saved (保存记录) without an edit was saved from the
// texts the query showed, cut to centimetres: 14.3053801898602 went back
// into both tables as 14.31, -0.281783784763149 as -0.28, the centre
// elevation and the chainage as shown. A value not edited keeps its number
// to the last bit, in every form and on every line, so that both tables
// keep their rows; a cell edited takes its text.
TEST_F(LineRoundTrip, AStationQueriedAndSavedWithoutAnEditKeepsItsValues) {
  struct Station {
    const char* chainage;
    const char* shown;  // the station list's text
    const char* layer;
    Typed left, right;
  };
  const Station stations[] = {
      {"DK25+012.347", "DK25+012.35", "0", {{"14.3053801898602", "-0.281783784763149"}, {"20.0049", "1.23456"}},
       {{"3.14159", "0.333333333333"}}},
      {"DK25+012.347", "DK25+012.35", "1", {{"2.71828", "-1.41421356"}}, {}},
      {"DK25+040.004", "DK25+040.00", "0", {{"0", "0.125"}, {"7.777", "-2.005"}}, {{"5.5555", "0.0049"}}},
  };
  const char* const elevation = "100.123456789";
  const Line lines[] = {
      {"基线", GroundLineInput::kBaseLine, "用户横断面岩层线表", "横断面岩层线表", ""},
      {"右线第3绕行段", GroundLineInput::kRightDetour, "用户右线绕行段横断面岩层线表", "右线绕行段横断面岩层线表",
       "绕行段编号=3"},
  };
  for (const Line& line : lines) {
    for (const Form& form : kForms) {
      SCOPED_TRACE(std::string(line.name) + ", " + form.name);
      Begin(line, form);
      ReloadAndQuery();
      for (const Station& s : stations) Save(s.chainage, elevation, s.left, s.right, s.layer);
      ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
      const Rows user = TableRows(line.userTable, line.condition), design = TableRows(line.designTable, line.condition);
      ASSERT_EQ(user.size(), 6u);
      const std::vector<Points> typed = Sides();
      const double chainage = input.db.rockLayers[0].chainage;  // DK25+012.347 as typed

      // Loaded again; each station and layer queried and saved as shown.
      ReloadAndQuery();
      for (const Station& s : stations) {
        SCOPED_TRACE(std::string(s.shown) + " layer " + s.layer);
        input.layerText = s.layer;
        ASSERT_TRUE(Choose(s.shown));
        input.OnQuery();
        EXPECT_STREQ(input.chainageText.GetString(), s.shown);
        EXPECT_STREQ(input.elevationText.GetString(), "100.12");
        input.OnSaveRecord();
      }
      EXPECT_EQ(Sides(), typed);
      ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
      EXPECT_EQ(TableRows(line.userTable, line.condition), user);
      EXPECT_EQ(TableRows(line.designTable, line.condition), design);

      // Edited cells take their texts; the cells beside them keep their numbers.
      input.layerText = "0";
      ASSERT_TRUE(Choose("DK25+012.35"));
      input.OnQuery();
      input.leftGrid.rows[0].value = "0.5";
      input.leftGrid.rows[1].distance = "21";
      input.SetElevationText("100.5");
      input.OnSaveRecord();
      const earthline& left = input.db.rockLayers[0];
      EXPECT_EQ(left.elevation, 100.5);
      EXPECT_EQ(left.chainage, chainage);
      EXPECT_EQ(SideOf(left, true), (Points{{14.3053801898602, 0.5}, {21, 1.23456}}));
      EXPECT_EQ(SideOf(input.db.rockLayers[1], false), (Points{{3.14159, 0.333333333333}}));
    }
  }
}

// A station queried, switched between 高差 and 高程 (radios 22/24), saved
// and stored: the grids converted the rows with the centre elevation cut to
// centimetres (100.12 for 100.125) and took the texts the computed column
// showed, so every point not edited moved (−0.0625 stored as −0.065). The
// points not edited are converted with the centre elevation queried, to the
// last bit where the conversion is exact, and the station is stored as the
// same points entered in the new form are; an edited cell takes its text.
TEST_F(LineRoundTrip, AQueriedStationSwitchedToTheOtherElevationTypeKeepsItsValues) {
  // Height differences h, elevations h + 100.125 (all exact in binary).
  const Typed heights = {{"10.5078125", "-0.0625"}, {"20.25", "0.1875"}}, rightHeights = {{"3.125", "-0.2109375"}};
  const Typed elevations = {{"10.5078125", "100.0625"}, {"20.25", "100.3125"}},
              rightElevations = {{"3.125", "99.9140625"}};
  struct Case {
    const char* what;
    int reference, from, to;
    std::vector<Points> sides;   // the records after the switch
    std::vector<Points> design;  // the design rows
    const char* editBefore;      // left row 2 typed in the first form before the switch
    double editedBefore;         // what it is after the switch: the computed column's text
    const char* editAfter;       // right row 1 typed in the new form
  };
  const std::vector<Points> fromCentre = {{{0, 0}, {10.5078125, -0.0625}, {20.25, 0.1875}}, {{0, 0}, {3.125, -0.2109375}}};
  const Case cases[] = {
      {"相对中桩 高差 to 高程", 0, 0, 1, {{{10.5078125, 100.0625}, {20.25, 100.3125}}, {{3.125, 99.9140625}}}, fromCentre,
       "0.3125", 100.44, "99.5"},
      {"相对中桩 高程 to 高差", 0, 1, 0, {{{10.5078125, -0.0625}, {20.25, 0.1875}}, {{3.125, -0.2109375}}}, fromCentre,
       "100.4375", 0.31, "-0.5"},
      // 相对前点: the distances summed; elevations less the centre elevation,
      // height differences summed.
      {"相对前点 高差 to 高程", 1, 0, 1, {{{10.5078125, 100.0625}, {20.25, 100.3125}}, {{3.125, 99.9140625}}},
       {{{0, 0}, {10.5078125, -0.0625}, {30.7578125, 0.1875}}, {{0, 0}, {3.125, -0.2109375}}}, "0.3125", 100.44, "99.5"},
      {"相对前点 高程 to 高差", 1, 1, 0, {{{10.5078125, -0.0625}, {20.25, 0.1875}}, {{3.125, -0.2109375}}},
       {{{0, 0}, {10.5078125, -0.0625}, {30.7578125, 0.125}}, {{0, 0}, {3.125, -0.2109375}}}, "100.4375", 0.31, "-0.5"},
  };
  const Line base = {"基线", GroundLineInput::kBaseLine, "用户横断面岩层线表", "横断面岩层线表", ""};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same points typed in the new form: the rows the station is to have.
    Begin(base, {c.what, c.reference, c.to});
    ReloadAndQuery();
    Save("DK1+000", "100.125", c.to == 1 ? elevations : heights, c.to == 1 ? rightElevations : rightHeights);
    ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
    const Rows user = TableRows(base.userTable), design = TableRows(base.designTable);

    // Typed in the first form and stored; loaded again, queried, switched.
    Begin(base, {c.what, c.reference, c.from});
    ReloadAndQuery();
    Save("DK1+000", "100.125", c.from == 1 ? elevations : heights, c.from == 1 ? rightElevations : rightHeights);
    ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
    ReloadAndQuery();
    ASSERT_TRUE(Choose("DK1+000.00"));
    input.OnQuery();
    ASSERT_STREQ(input.elevationText.GetString(), "100.12");
    input.SetElevationType(c.to);
    // The rows show the converted numbers to centimetres.
    EXPECT_STREQ(input.leftGrid.rows[0].value.GetString(), c.to == 1 ? "100.06" : "-0.06");
    EXPECT_STREQ(input.rightGrid.rows[0].value.GetString(), c.to == 1 ? "99.91" : "-0.21");
    input.OnSaveRecord();
    EXPECT_EQ(Sides(), c.sides);
    ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
    EXPECT_EQ(RowPoints(base.designTable), c.design);
    EXPECT_EQ(TableRows(base.userTable), user);
    EXPECT_EQ(TableRows(base.designTable), design);

    // Queried in the new form and switched back: the first form's numbers again.
    ASSERT_TRUE(Choose("DK1+000.00"));
    input.OnQuery();
    input.SetElevationType(c.from);
    input.OnSaveRecord();
    const Typed& left = c.from == 1 ? elevations : heights;
    EXPECT_EQ(SideOf(input.db.rockLayers[0], true),
              (Points{{10.5078125, std::atof(left[0].second)}, {20.25, std::atof(left[1].second)}}));

    // A cell edited before the switch becomes what the computed column
    // showed; one edited after it takes its text; the others keep their numbers.
    ASSERT_TRUE(Choose("DK1+000.00"));
    input.OnQuery();
    input.leftGrid.rows[1].value = c.editBefore;
    input.SetElevationType(c.to);
    input.rightGrid.rows[0].value = c.editAfter;
    input.OnSaveRecord();
    EXPECT_EQ(SideOf(input.db.rockLayers[0], true), (Points{c.sides[0][0], {20.25, c.editedBefore}}));
    EXPECT_EQ(SideOf(input.db.rockLayers[1], false), (Points{{3.125, std::atof(c.editAfter)}}));
  }
}

// The lines a round trip runs on.
const Line kBase = {"基线", GroundLineInput::kBaseLine, "用户横断面岩层线表", "横断面岩层线表", ""};
const Line kDetour = {"左线第2绕行段", GroundLineInput::kLeftDetour, "用户左线绕行段横断面岩层线表",
                      "左线绕行段横断面岩层线表", "绕行段编号=2"};

// The points typed in a form: the same ground (centre elevation 120) as
// height differences or as elevations.
Typed InForm(const Form& form, const Typed& heights, const Typed& elevations) {
  return form.elevationType == 1 ? elevations : heights;
}

// A palette reopened (its radios as a new palette sets them: 相对中桩, 高差)
// and stored without an edit converted records entered as 高程 as height
// differences (the design table got 120.5 and 121.0), and said
// "成功写入数据库". The line read takes the form its design rows agree with
// its user rows in, and sets the radios to it: stored again without an
// edit, both tables stay row for row, and nothing is asked.
TEST_F(LineRoundTrip, AReopenedPaletteTakesTheFormItsLineWasStoredIn) {
  for (const Line& line : {kBase, kDetour}) {
    for (const Form& form : kForms) {
      SCOPED_TRACE(std::string(line.name) + ", " + form.name);
      Begin(line, form);
      ReloadAndQuery();
      Save("DK24+900", "120", InForm(form, {{"2", "0.5"}, {"3", "1"}}, {{"2", "120.5"}, {"3", "121"}}),
           InForm(form, {{"3", "1"}}, {{"3", "121"}}), "0");
      Save("DK24+900", "120", InForm(form, {{"2", "-1"}, {"4", "-0.5"}}, {{"2", "119"}, {"4", "119.5"}}),
           InForm(form, {{"3", "-1.5"}}, {{"3", "118.5"}}), "1");
      ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
      const Rows user = TableRows(line.userTable, line.condition), design = TableRows(line.designTable, line.condition);

      input.reference = 0;
      input.SetElevationType(0);
      ReloadAndQuery();
      EXPECT_EQ(input.reference, form.reference);
      EXPECT_EQ(input.elevationType, form.elevationType);
      transcript.clear();
      ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
      EXPECT_FALSE(transcript.contains("换算存入")) << transcript.text();
      EXPECT_EQ(TableRows(line.userTable, line.condition), user);
      EXPECT_EQ(TableRows(line.designTable, line.condition), design);
    }
  }
}

// Records whose stored rows agree in another form than the one chosen (the
// radios switched after the line was read), or in none (design rows another
// program changed), would get other design rows from a store without an
// edit. The store asks first: 否, its default, writes nothing; 是 converts
// them as chosen.
TEST_F(LineRoundTrip, AStoreInAFormTheRowsWereNotStoredInAsksFirst) {
  const Form elevations = kForms[2];  // 相对中桩 高程
  enum Change { kHeightsChosen, kDesignRowsChanged, kStationSavedAsHeights };
  struct Case {
    const char* what;
    Change change;
    const char* question;
    const char* converted;  // 点2与中桩高程差 of the first design row once converted
  };
  const Case cases[] = {
      {"高差 chosen", kHeightsChosen,
       "本线路的记录是按“相对中桩、高程”录入的, 而当前选择的是“相对中桩、高差”: 按“相对中桩、高差”换算存入, "
       "设计表中这些记录的数据将改变。",
       "120.5"},
      {"the design rows changed", kDesignRowsChanged,
       "本线路有记录与设计表中的数据不合于任何一种录入方式(相对中桩或相对前点、高差或高程), "
       "而当前选择的是“相对中桩、高程”",
       "0.5"},
      {"another station saved as 高差", kStationSavedAsHeights,
       "本线路的记录是按不同的录入方式录入的, 而当前选择的是“相对中桩、高差”", "120.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin(kBase, elevations);
    ReloadAndQuery();
    Save("DK24+900", "120", {{"2", "120.5"}, {"3", "121"}}, {{"3", "121"}}, "0");
    ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
    if (c.change == kDesignRowsChanged) {
      std::string error;
      ASSERT_TRUE(fixtures::ExecuteSql(m_db, "update 横断面岩层线表 set 点3与中桩高程差 = 0.75 where 左或右 = '左'", &error))
          << error;
    }
    const Rows user = TableRows(kBase.userTable), design = TableRows(kBase.designTable);
    ReloadAndQuery();
    if (c.change != kDesignRowsChanged) input.SetElevationType(0);
    if (c.change == kStationSavedAsHeights) Save("DK25+000", "120", {{"2", "0.5"}}, {{"3", "1"}}, "0");
    transcript.clear();
    EXPECT_FALSE(input.OnWriteDatabase());
    EXPECT_TRUE(transcript.contains(std::string(c.question))) << transcript.text();
    EXPECT_TRUE(transcript.contains("[IDNO by default]")) << transcript.text();
    EXPECT_EQ(TableRows(kBase.userTable), user);
    EXPECT_EQ(TableRows(kBase.designTable), design);

    platform::queueAnswer("msg", "IDYES");
    ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
    EXPECT_EQ(Query("select 点2与中桩高程差 from 横断面岩层线表 order by ID")[0][0], c.converted);
  }
}

// A row of 用户横断面岩层线表 whose 左或右 is neither 左 nor 右 (another
// program's) left its partner's stored centre point taken as a user point:
// under 相对前点 高差 a query and a store without an edit moved every design
// height of the layer by the centre height, and said "成功写入数据库". The
// line read refuses the row, naming the table, its ID and the column, and
// no store runs over what it could not read.
TEST_F(LineRoundTrip, ADamagedPairIsRefusedAndNotStoredOver) {
  Begin(kBase, kForms[1]);  // 相对前点 高差
  ReloadAndQuery();
  Save("DK1+000", "100", {{"2", "1"}, {"3", "0.5"}}, {{"2", "2"}}, "1");
  Save("DK1+020", "100", {{"2", "0.5"}}, {{"3", "0.25"}}, "0");
  ASSERT_TRUE(input.OnWriteDatabase()) << transcript.text();
  std::string error;
  ASSERT_TRUE(fixtures::ExecuteSql(m_db, "update 用户横断面岩层线表 set 左或右 = '中' where 层号 = 1 and 左或右 = '右'",
                                   &error))
      << error;
  const std::string id = Query("select ID from 用户横断面岩层线表 where 左或右 = '中'")[0][0];
  const Rows user = TableRows(kBase.userTable), design = TableRows(kBase.designTable);

  transcript.clear();
  ReloadAndQuery();
  EXPECT_TRUE(transcript.contains("有1行不能读入:\n  表“用户横断面岩层线表”ID为" + id +
                                  "的行: “左或右”列的值“中”既不是“左”也不是“右”\n"
                                  "  表“用户横断面岩层线表”和“横断面岩层线表”中本线路有不能读入的行，不能保存!"))
      << transcript.text();
  input.OnSaveRecord();  // the last station queried, saved as shown
  transcript.clear();
  platform::queueAnswer("msg", "IDNO");  // not loaded again
  EXPECT_FALSE(input.OnWriteDatabase());
  EXPECT_TRUE(transcript.contains("表“用户横断面岩层线表”和“横断面岩层线表”中本线路有不能读入的行, "
                                  "本面板没有载入它们的全部记录, 本次没有写入任何数据。"))
      << transcript.text();
  EXPECT_FALSE(transcript.contains("成功写入数据库"));
  EXPECT_EQ(TableRows(kBase.userTable), user);
  EXPECT_EQ(TableRows(kBase.designTable), design);
}

// A line that starts from the ground-line table (no user rows yet): stored,
// loaded again from the user table and stored again, the same rows. The
// ground-line rows begin with the centre point (0, 0) themselves.
TEST_F(LineRoundTrip, ALineStartedFromTheGroundLineTableStoresTheSameRowsAgain) {
  std::string error;
  ASSERT_TRUE(fixtures::AppendGroundLineRows(m_db, "横断面地面线表", false,
                                             {fixtures::SideRow("DK", 500, "左", {{0, 0}, {3, 1}, {7.5, 0.5}}),
                                              fixtures::SideRow("DK", 500, "右", {{0, 0}, {3, -1}}),
                                              fixtures::SideRow("DK", 520, "左", {{0, 0}, {4, 0.25}}),
                                              fixtures::SideRow("DK", 520, "右", {{0, 0}, {2, -0.5}})},
                                             true, &error))
      << error;
  ReloadAndQuery();
  ASSERT_EQ(input.db.rockLayers.GetSize(), 4);
  ASSERT_TRUE(input.OnWriteDatabase());
  const Rows user = TableRows("用户横断面岩层线表"), design = TableRows("横断面岩层线表");
  EXPECT_EQ(RowPoints("横断面岩层线表")[0], (Points{{0, 0}, {3, 1}, {7.5, 0.5}}));

  ReloadAndQuery();
  ASSERT_EQ(input.db.rockLayers.GetSize(), 4);
  ASSERT_TRUE(input.OnWriteDatabase());
  EXPECT_EQ(TableRows("用户横断面岩层线表"), user);
  EXPECT_EQ(TableRows("横断面岩层线表"), design);
}

}  // namespace
