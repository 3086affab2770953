// The hand path as a property: sequences of a person's input to the
// ground-line input dialog (script words) — a station chosen by the list, its
// arrows or a typed chainage, layer 0 or layers 1 and 2, several stations in
// one session, a layer changed before a save, the palette reopened — each in
// every form (相对中桩 / 相对前点 × 高差 / 高程) on the base line and on a
// detour, stored and read back. Every record must stand at its own chainage
// and layer with what was typed there and nothing else may change: the
// expected rows of both tables are computed here from what was typed (the
// ground in the design tables' form, turned into the typed texts of each
// form, and the centre points by their formula), not by the code under test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dialog_support.h"

namespace {

using namespace pellory_rc;
using Points = std::vector<std::pair<double, double>>;  // (distance, value)

struct Form {
  const char* name;
  int reference;      // 0 相对中桩, 1 相对前点
  int elevationType;  // 0 高差, 1 高程
};
const Form kForms[] = {{"相对中桩 高差", 0, 0}, {"相对前点 高差", 1, 0}, {"相对中桩 高程", 0, 1}, {"相对前点 高程", 1, 1}};

struct Line {
  const char* name;
  bool detour;  // 左线第0绕行段, else 基线
};
const Line kLines[] = {{"基线", false}, {"左线第0绕行段", true}};

// A number as typed: its shortest text ("%g" of the exact binary fractions used here).
std::string Num(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// What was saved at one station and layer: the ground (distance from the
// centre, height difference to the centre elevation) in the form the design
// tables hold it, and the form it was typed in.
struct Entry {
  double elevation = 0.0;
  int rockType = 1;
  Points left, right;
  Form form;
};

// The points of one side as they were typed in `form` about the centre
// elevation: distances from the previous point under 相对前点, elevations
// under 高程, height differences from the previous point under 相对前点 高差.
Points Typed(const Points& ground, double elevation, const Form& form) {
  Points typed;
  double distance = 0.0, height = 0.0;
  for (const auto& [d, h] : ground) {
    const double value =
        form.elevationType == 1 ? elevation + h : form.reference == 1 ? h - height : h;
    typed.emplace_back(form.reference == 1 ? d - distance : d, value);
    distance = d;
    height = h;
  }
  return typed;
}

// The centre height a rock layer's rows start with: interpolated between the
// first points of its two sides (both here have points, the first off the centre).
double CentreHeight(const Points& left, const Points& right) {
  const double d0 = left[0].first, h0 = left[0].second, dR = right[0].first, hR = right[0].second;
  return h0 + (hR - h0) * d0 / (d0 + dR);
}

// One row as the tables hold it: the head values and the points after the centre point.
struct Row {
  double elevation;
  int rockType;
  std::vector<double> values;  // distance, height of each point, the centre point first
};
using RowKey = std::tuple<long, int, std::string>;  // chainage in centimetres, layer, 左/右
using Table = std::map<RowKey, Row>;

long Centimetres(double chainage) { return std::lround(chainage * 100.0); }

std::vector<double> RowValues(double centre, const Points& points) {
  std::vector<double> values = {0.0, centre};
  for (const auto& [d, h] : points) {
    values.push_back(d);
    values.push_back(h);
  }
  return values;
}

// The rows both tables must hold for `entries`. The design table: the ground
// with the centre point (0, 0) on layer 0, (0, v) of the ground's first
// points on a rock layer. The user table: the points as typed with the
// centre point (0, 0) on layer 0 (under 高程 the centre elevation), (0, v)
// of the typed first points on a rock layer.
void ExpectedTables(const std::map<std::pair<long, int>, Entry>& entries, Table& user, Table& design) {
  for (const auto& [key, e] : entries) {
    const auto [station, layer] = key;
    const Points typedLeft = Typed(e.left, e.elevation, e.form), typedRight = Typed(e.right, e.elevation, e.form);
    const double designCentre = layer == 0 ? 0.0 : CentreHeight(e.left, e.right);
    const double userCentre =
        layer == 0 ? (e.form.elevationType == 1 ? e.elevation : 0.0) : CentreHeight(typedLeft, typedRight);
    design[{station, layer, "左"}] = {e.elevation, e.rockType, RowValues(designCentre, e.left)};
    design[{station, layer, "右"}] = {e.elevation, e.rockType, RowValues(designCentre, e.right)};
    user[{station, layer, "左"}] = {e.elevation, e.rockType, RowValues(userCentre, typedLeft)};
    user[{station, layer, "右"}] = {e.elevation, e.rockType, RowValues(userCentre, typedRight)};
  }
}

class HandPath : public dialogtest::PaletteTest {
 public:
  enum How { kList, kArrows, kTyped };
  using dialogtest::PaletteTest::Play;

  // ---- What a person does, and what it is to leave -------------------------------------------
  // Chooses a stored station; `typed` is the text typed into 中桩里程 for kTyped
  // (the station's own text when null).
  void Choose(How how, double chainage, const char* typed = nullptr) {
    const int index = IndexOf(chainage);
    ASSERT_GE(index, 0) << chainage;
    std::string words;
    if (how == kList) {
      words = "26=" + StationText(chainage);
    } else if (how == kArrows) {
      // From no choice the first click goes to the first station; on the
      // station chosen already, away and back.
      const int clicks = m_selection < 0 ? index + 1 : index - m_selection;
      if (clicks == 0)
        words = index > 0 ? "27=-1 27=+1" : "27=+1 27=-1";
      else
        words = "27=" + std::string(clicks > 0 ? "+" : "-") + std::to_string(std::abs(clicks));
    } else {
      words = "44=" + (typed ? std::string(typed) : StationText(chainage)) + " 39";
    }
    Play("> 6 " + words + "\n");
    m_selection = index;
    m_station = chainage;
    Shown();
    ASSERT_EQ(Text(kChainage), StationText(chainage));
    ASSERT_EQ(Text(kElevationEdit), Num2(ElevationOf(chainage)));
  }
  // Types a new station's chainage and 查询 (which says it matches none), then its elevation.
  void NewStation(double chainage, double elevation) {
    Play("> 6 44=" + StationText(chainage) + " 39\n");
    ASSERT_TRUE(transcript.contains("与本线路已有的桩号都不相符")) << transcript.text();
    Play("> 6 45=" + Num(elevation) + "\n");
    m_selection = -1;
    m_station = chainage;
    m_elevations[Centimetres(chainage)] = elevation;
  }
  void Layer(int layer) {
    Play("> 6 38=" + std::to_string(layer) + "\n");
    m_layer = layer;
    Shown();
  }
  void Rock(int rockType) {
    static const char* const kRock[] = {"Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ"};
    Play(std::string("> 6 31=") + kRock[rockType - 1] + "\n");
    m_rockType = rockType;
  }
  // Types the ground into the grids in the form chosen (rows from 1).
  void Type(const Points& left, const Points& right) {
    const double elevation = ElevationOf(m_station);
    std::string words = "> 6";
    const int input = m_form.elevationType == 1 ? 2 : 1;
    for (int s = 0; s < 2; ++s) {
      const Points typed = Typed(s == 0 ? left : right, elevation, m_form);
      const std::string grid = s == 0 ? "43" : "42";
      for (size_t r = 0; r < typed.size(); ++r) {
        const std::string cell = grid + "[" + std::to_string(r + 1) + ",";
        words += " " + cell + "0]=" + Num(typed[r].first) + " " + cell + std::to_string(input) + "]=" +
                 Num(typed[r].second);
      }
    }
    Play(words + "\n");
    m_typed = {ElevationOf(m_station), m_rockType, left, right, m_form};
  }
  void Save() {
    Play("> 6 51\n");
    m_entries[{Centimetres(m_station), m_layer}] = m_typed;
    m_saved.insert({Centimetres(m_station), m_layer});
  }
  void StoreAll() { ASSERT_TRUE(Store()); }
  // The palette closed and opened again on the line, as a person reopens it.
  void ReopenLine() {
    Reopen();
    LoadLine();
  }

  // ---- The run -----------------------------------------------------------------------------
  void Begin(const Line& line, const Form& form) {
    m_line = line;
    m_form = form;
    m_entries.clear();
    m_elevations.clear();
    m_saved.clear();
    Reopen();
    SchemeDatabase();
    if (line.detour) {
      std::string error;
      ASSERT_TRUE(fixtures::ExecuteSql(m_db, "insert into 左线断链表 (编号, 附注) values (0, NULL)", &error)) << error;
    }
    LoadLine();
    // The entry form chosen, then the line's ground typed station by station.
    Play(std::string("> 6 ") + (form.reference == 1 ? "29" : "28") + " " + (form.elevationType == 1 ? "24" : "22") +
         "\n");
    Layer(0);
    Rock(2);
    for (const auto& [chainage, elevation] : kStations) {
      NewStation(chainage, elevation);
      Type(Ground(chainage, 0), Ground(chainage, 0, true));
      Save();
    }
    StoreAll();
    ExpectTables();
    ReadBack();
  }
  // The records saved since the last read back, read back in a palette
  // reopened on the line: the radios show the form, each station and layer
  // chosen in the list shows its chainage, elevation and typed points.
  void ReadBack() {
    ReopenLine();
    EXPECT_TRUE(Checked(m_form.reference == 1 ? kFromPreviousRadio : kFromCentreRadio));
    EXPECT_TRUE(Checked(m_form.elevationType == 1 ? kElevationRadio : kHeightDifferenceRadio));
    for (const auto& key : m_saved) {
      const Entry& e = m_entries.at(key);
      const double chainage = key.first / 100.0;
      SCOPED_TRACE(StationText(chainage) + " layer " + std::to_string(key.second));
      Play("> 6 26=" + StationText(chainage) + " 38=" + std::to_string(key.second) + "\n");
      EXPECT_EQ(Text(kChainage), StationText(chainage));
      EXPECT_EQ(Text(kElevationEdit), Num2(e.elevation));
      const int input = e.form.elevationType == 1 ? 2 : 1;
      for (int s = 0; s < 2; ++s) {
        CGridCtrl& grid = s == 0 ? dlg->LeftGrid() : dlg->RightGrid();
        const Points typed = Typed(s == 0 ? e.left : e.right, e.elevation, e.form);
        for (size_t r = 0; r < typed.size(); ++r) {
          EXPECT_EQ(grid.GetItemText(static_cast<int>(r) + 1, 0), Num2(typed[r].first).c_str());
          EXPECT_EQ(grid.GetItemText(static_cast<int>(r) + 1, input), Num2(typed[r].second).c_str());
        }
        EXPECT_EQ(grid.GetItemText(static_cast<int>(typed.size()) + 1, 0), "");
      }
      m_selection = IndexOf(chainage);
      m_station = chainage;
      m_layer = key.second;
      Shown();
    }
    m_saved.clear();
  }
  // Both tables hold the rows of what was typed, and no others.
  void ExpectTables() {
    Table user, design;
    ExpectedTables(m_entries, user, design);
    ExpectTable(m_line.detour ? "用户左线绕行段横断面岩层线表" : "用户横断面岩层线表", user);
    ExpectTable(m_line.detour ? "左线绕行段横断面岩层线表" : "横断面岩层线表", design);
  }

  // A station's ground on layer 0 and a rock layer below it: two points a
  // side, exact binary fractions, the first off the centre.
  static Points Ground(double chainage, int layer, bool right = false) {
    const double shift = (static_cast<long>(chainage) % 100) / 40.0 + 0.25 * layer;
    if (right) return {{1.5 + layer, -0.25 - shift}, {4.0 + layer, 0.5 - shift}};
    return {{2.0 + layer, 0.5 - shift}, {5.5 + layer, -0.75 - shift}};
  }

 private:
  static std::string StationText(double chainage) {
    char text[32];
    const long cm = Centimetres(chainage);
    std::snprintf(text, sizeof text, "DK%ld+%03ld.%02ld", cm / 100000, cm / 100 % 1000, cm % 100);
    return text;
  }
  static std::string Num2(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
  }
  double ElevationOf(double chainage) const { return m_elevations.at(Centimetres(chainage)); }
  // A query of the working station shows the rock type of its record of the
  // layer; without one the rock-type list keeps its choice.
  void Shown() {
    const auto it = m_entries.find({Centimetres(m_station), m_layer});
    if (it != m_entries.end()) m_rockType = it->second.rockType;
  }
  // A new scheme database, the dialog's: a copy of one made once.
  void SchemeDatabase() {
    if (m_schema.empty()) {
      NewDatabase();
      m_schema = m_dir + "/schema.mdb";
      std::filesystem::copy_file(m_db, m_schema);
    }
    std::filesystem::copy_file(m_schema, m_db, std::filesystem::copy_options::overwrite_existing);
    dlg->Input().dbPath = m_db.c_str();
  }
  // The station's place in the station list: the stations in chainage order.
  int IndexOf(double chainage) const {
    int index = 0;
    for (const auto& [cm, elevation] : m_elevations) {
      if (cm == Centimetres(chainage)) return index;
      ++index;
    }
    return -1;
  }
  void LoadLine() {
    m_selection = -1;
    if (m_line.detour) {
      // 选择数据库 on the base line, then 左绕行段: its first detour.
      Play("> 6 67\n@file " + m_db + "\n> 6 34\n");
    } else {
      Play("> 6 30:=基线 67\n@file " + m_db + "\n");
    }
  }
  void ExpectTable(const std::string& table, const Table& expected) {
    SCOPED_TRACE(table);
    std::string sql = "select 中桩里程数, 层号, 左或右, 地面高程, 岩层性质, 地面点数";
    for (int k = 1; k <= 3; ++k)
      sql += ", 点" + std::to_string(k) + "距中桩距离, 点" + std::to_string(k) + "与中桩高程差";
    sql += m_line.detour ? ", 绕行段编号 from " + table : ", '0' from " + table;
    const auto rows = Query(sql);
    ASSERT_EQ(rows.size(), expected.size());
    for (const auto& r : rows) {
      const RowKey key{Centimetres(std::atof(r[0].c_str())), std::atoi(r[1].c_str()), r[2]};
      SCOPED_TRACE(r[0] + " " + r[1] + " " + r[2]);
      const auto it = expected.find(key);
      ASSERT_NE(it, expected.end());
      const Row& e = it->second;
      EXPECT_EQ(std::atof(r[3].c_str()), e.elevation);
      EXPECT_EQ(std::atoi(r[4].c_str()), e.rockType);
      ASSERT_EQ(std::atoi(r[5].c_str()), static_cast<int>(e.values.size() / 2));
      for (size_t k = 0; k < e.values.size(); ++k) EXPECT_NEAR(std::atof(r[6 + k].c_str()), e.values[k], 1e-9) << k;
      EXPECT_EQ(r.back(), "0");  // detour 0, or the base line
    }
  }

  static constexpr std::pair<double, double> kStations[] = {{25000, 120.5}, {25020, 121.25}, {25040, 122}, {25060, 122.75}};
  Line m_line{};
  Form m_form{};
  std::map<std::pair<long, int>, Entry> m_entries;  // by station (centimetres) and layer
  std::map<long, double> m_elevations;              // each station's centre elevation
  std::set<std::pair<long, int>> m_saved;           // saved since the last read back
  std::string m_schema;                             // the empty scheme database copied for each line
  int m_selection = -1;                             // the station list's choice
  double m_station = 0.0;
  int m_layer = 0, m_rockType = 2;
  Entry m_typed;
};

struct Sequence {
  const char* name;
  std::function<void(HandPath&)> steps;
};

// A station chosen `how`, its layer 0 typed anew; or its layers 1 and 2 entered.
void GroundAgain(HandPath& t, HandPath::How how, double chainage, const char* typed = nullptr) {
  t.Choose(how, chainage, typed);
  t.Type(HandPath::Ground(chainage + 5, 0), HandPath::Ground(chainage + 5, 0, true));
  t.Save();
}
// 层号, 岩性, the ground of `ground`'s layer typed, 保存记录.
void Enter(HandPath& t, int layer, int rockType, double ground) {
  t.Layer(layer);
  t.Rock(rockType);
  t.Type(HandPath::Ground(ground, layer), HandPath::Ground(ground, layer, true));
  t.Save();
}
void RockLayers(HandPath& t, HandPath::How how, double chainage, const char* typed = nullptr) {
  t.Choose(how, chainage, typed);
  for (int layer : {1, 2}) Enter(t, layer, 2 + layer, chainage);
}

const Sequence kSequences[] = {
    {"by list, layer 0", [](HandPath& t) { GroundAgain(t, HandPath::kList, 25020); }},
    {"by list, layers 1-2", [](HandPath& t) { RockLayers(t, HandPath::kList, 25020); }},
    {"by arrows, layer 0", [](HandPath& t) { GroundAgain(t, HandPath::kArrows, 25040); }},
    {"by arrows, layers 1-2", [](HandPath& t) { RockLayers(t, HandPath::kArrows, 25040); }},
    {"by typed chainage, layer 0", [](HandPath& t) { GroundAgain(t, HandPath::kTyped, 25060, "dk25+060.004"); }},
    {"by typed chainage, layers 1-2", [](HandPath& t) { RockLayers(t, HandPath::kTyped, 25000, "DK25+000"); }},
    {"four stations in one session",
     [](HandPath& t) {
       // Each chosen, 层号 1, 查询, 岩性, its points, 保存记录.
       const std::pair<HandPath::How, double> stations[] = {
           {HandPath::kList, 25000}, {HandPath::kArrows, 25020}, {HandPath::kTyped, 25040}, {HandPath::kArrows, 25060}};
       for (const auto& [how, chainage] : stations) {
         t.Choose(how, chainage);
         t.Layer(1);
         t.Play("> 6 39\n");
         Enter(t, 1, 3, chainage);
       }
     }},
    {"a layer changed before the save",
     [](HandPath& t) {
       t.Choose(HandPath::kList, 25020);
       t.Layer(1);
       t.Type(HandPath::Ground(25020, 1), HandPath::Ground(25020, 1, true));  // not saved
       Enter(t, 2, 4, 25020);
       Enter(t, 1, 3, 25030);
     }},
    {"the palette reopened",
     [](HandPath& t) {
       RockLayers(t, HandPath::kList, 25000);
       t.StoreAll();
       t.ReopenLine();
       RockLayers(t, HandPath::kArrows, 25060);
     }},
    {"a new station typed",
     [](HandPath& t) {
       t.NewStation(25010, 121);
       Enter(t, 0, 2, 25010);
       Enter(t, 1, 5, 25010);
     }},
};

// Each line and form: its ground typed station by station (a new chainage
// each), stored and read back; then each sequence of the table in turn,
// stored and read back, on what the ones before it left.
TEST_F(HandPath, EveryRecordStaysAtItsOwnChainageAndLayer) {
  for (const Line& line : kLines) {
    for (const Form& form : kForms) {
      SCOPED_TRACE(std::string(line.name) + ", " + form.name);
      Begin(line, form);
      if (HasFatalFailure()) return;
      for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        sequence.steps(*this);
        if (HasFatalFailure()) return;
        StoreAll();
        ExpectTables();
        ReadBack();
        if (HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
