// The record list in pairs: finding a pair by station (one look-up and the
// index of many), the station list, regrouping into pairs and sorting, on
// small lists made here.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RecordPairs.h"

namespace {

// Builds one record whose points follow from their index: left point k lies at (1 + k, 0.1k) and
// right point k at (2 + k, −0.1k), so left = 2 gives (1, 0) and (2, 0.1).
earthline Record(const char* prefix, double chainage, int layer, int left, int right, const char* detour = "") {
  earthline r;
  r.prefix = prefix;
  r.chainage = chainage;
  r.layer = layer;
  r.detourNumber = detour;
  r.leftCount = left;
  r.rightCount = right;
  for (int k = 0; k < left; ++k) r.left[k] = {1.0 + k, 0.1 * k};
  for (int k = 0; k < right; ++k) r.right[k] = {2.0 + k, -0.1 * k};
  return r;
}

// A list in pairs: each entry is one station and layer, a left record with
// one left point and its partner with one right point.
struct Head {
  const char* prefix;
  double chainage;
  int layer;
  // Given to both records of the pair as their detourNumber.
  const char* detour;
};
// Head i becomes records 2i (one left point) and 2i + 1 (one right point), so each expected index
// below is even; the sixth head's pair starts at 10.
void FillPairs(EarthLineList& list, const std::vector<Head>& heads) {
  for (const Head& h : heads) {
    list.Add(Record(h.prefix, h.chainage, h.layer, 1, 0, h.detour));
    list.Add(Record(h.prefix, h.chainage, h.layer, 0, 1, h.detour));
  }
}

// An expected −1 means no pair is found; any other value is the index of the pair's left record.
TEST(PairFinder, FindsTheFirstPairOfTheStationAndLayerAsTheWalkThroughTheListDoes) {
  EarthLineList list;
  FillPairs(list, {{"DK", 100.0, 0, ""},
                   {"DK", 120.0, 0, " 2"},
                   {"DK", 120.0, 1, ""},
                   {"D1K", 100.0, 0, ""},
                   {"DK", 120.004, 0, ""},  // the same station as the second pair: the second is found
                   {"dk ", 140.0, 0, "3"}});
  // The stored detours are " 2" and "3", so these texts match only if both sides are trimmed
  // before comparing.
  const CString two = "2", three = " 3 ";
  struct Case {
    const char* what;
    const char* prefix;
    double chainage;
    int layer;
    const CString* detour;
    int expected;
  };
  // A chainage 0.009 off a station is found and one 0.02 off is not; the NaN chainage is expected
  // to give the first pair, index 0.
  const Case cases[] = {
      {"the first pair", "DK", 100.0, 0, nullptr, 0},
      {"within the tolerance below", "DK", 99.991, 0, nullptr, 0},
      {"at the tolerance: another station", "DK", 99.98, 0, nullptr, -1},
      {"the first of two pairs of one station", "DK", 120.002, 0, nullptr, 2},
      {"the layer counts", "DK", 120.0, 1, nullptr, 4},
      {"a layer no pair has", "DK", 120.0, 2, nullptr, -1},
      {"the prefix names another station", "D1K", 100.0, 0, nullptr, 6},
      {"the prefix without case and blanks", " Dk", 140.0, 0, nullptr, 10},
      {"the detour compared trimmed", "DK", 120.0, 0, &two, 2},
      {"a detour no pair of the station has", "DK", 100.0, 0, &two, -1},
      {"the detour of the last pair", "DK", 140.0, 0, &three, 10},
      {"a chainage that is no number", "DK", std::nan(""), 0, nullptr, 0},
  };
  // Built once over the whole list, then checked against the FindPair walk on every case, so both
  // must give the same index, including −1.
  const PairFinder finder(list);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindPair(list, c.prefix, c.chainage, c.layer, c.detour), c.expected);
    EXPECT_EQ(finder.Find(c.prefix, c.chainage, c.layer, c.detour), c.expected);
  }
}

// PairFinder::Set on a list of two pairs: index 0 replaces the first pair, and index 4, the list's
// size, adds a third.
TEST(PairFinder, FollowsAPairReplacedAndAPairAppended) {
  EarthLineList list;
  FillPairs(list, {{"DK", 100.0, 0, ""}, {"DK", 120.0, 0, ""}});
  PairFinder finder(list);
  // The first pair now holds the station 110: 100 is found nowhere.
  finder.Set(0, Record("DK", 110.0, 0, 1, 0));
  // After the replacement, the old station 100 must not still be found under index 0.
  EXPECT_EQ(finder.Find("DK", 100.0, 0, nullptr), -1);
  EXPECT_EQ(finder.Find("DK", 110.0, 0, nullptr), 0);
  finder.Set(4, Record("DK", 130.0, 0, 1, 0));
  EXPECT_EQ(finder.Find("DK", 130.0, 0, nullptr), 4);
  // The untouched second pair is still found at 2 after the other two changes.
  EXPECT_EQ(finder.Find("DK", 120.0, 0, nullptr), 2);
}

// Texts come in the order stations first appear, formatted as prefix, kilometres, "+" and metres
// to two decimals (100 gives "DK0+100.00"); a second layer or a chainage 0.005 away adds no text.
TEST(StationTexts, OneTextPerStationWhateverItsLayersAndTheirOrder) {
  EarthLineList list;
  FillPairs(list, {{"DK", 100.0, 0, ""},
                   {"DK", 120.0, 0, ""},
                   {"DK", 100.0, 1, ""},      // the station 100 again: no second text
                   {"DK", 119.995, 1, ""},    // within the tolerance of 120
                   {"D1K", 100.0, 0, ""},     // another prefix: another station
                   {"dk", 140.0, 0, ""}});
  CStringArray texts;
  StationTexts(list, texts);
  const std::vector<std::string> expected = {"DK0+100.00", "DK0+120.00", "D1K0+100.00", "dk0+140.00"};
  ASSERT_EQ(texts.GetSize(), static_cast<INT_PTR>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(std::string(texts[static_cast<INT_PTR>(i)].GetString()), expected[i]);
}

TEST(MakePairs, AListInPairsStaysAndTheOthersAreRegrouped) {
  struct Case {
    const char* what;
    std::vector<earthline> records;
    // For example {100, 2} is a record at 100 with no left and two right points, and {100, 0} is
    // an empty partner.
    std::vector<std::pair<double, int>> expected;  // (chainage, left count × 10 + right count) of each record
  };
  // A record with no partner of the same station, layer and detour is followed or preceded by an
  // empty record, so the list always ends up with an even length; one record with both sides is
  // split into a left record and a right record.
  const Case cases[] = {
      {"pairs already", {Record("DK", 100, 0, 1, 0), Record("DK", 100, 0, 0, 2), Record("DK", 120, 0, 3, 0),
                         Record("DK", 120, 0, 0, 1)},
       {{100, 10}, {100, 2}, {120, 30}, {120, 1}}},
      {"a partner further on",
       {Record("DK", 100, 0, 1, 0), Record("DK", 120, 0, 2, 0), Record("DK", 120, 0, 0, 3), Record("DK", 100, 0, 0, 4)},
       {{100, 10}, {100, 4}, {120, 20}, {120, 3}}},
      {"a right record first", {Record("DK", 100, 0, 0, 2), Record("DK", 100, 0, 1, 0)}, {{100, 10}, {100, 2}}},
      {"both sides in one record", {Record("DK", 100, 0, 1, 2)}, {{100, 10}, {100, 2}}},
      {"no partner: an empty one", {Record("DK", 100, 0, 1, 0), Record("DK", 100, 1, 0, 2)},
       {{100, 10}, {100, 0}, {100, 0}, {100, 2}}},
      {"another detour is no partner", {Record("DK", 100, 0, 1, 0, "1"), Record("DK", 100, 0, 0, 2, "2")},
       {{100, 10}, {100, 0}, {100, 0}, {100, 2}}},
  };
  // A fresh list for each case, since MakePairs changes it in place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EarthLineList list;
    for (const earthline& r : c.records) list.Add(r);
    MakePairs(list);
    ASSERT_EQ(list.GetSize(), static_cast<INT_PTR>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const earthline& r = list[static_cast<INT_PTR>(i)];
      EXPECT_EQ(r.chainage, c.expected[i].first) << i;
      EXPECT_EQ(r.leftCount * 10 + r.rightCount, c.expected[i].second) << i;
    }
  }
}

// Per the test's comment, each pair's key is its chainage plus layer × 0.01 (layer 1 at 100 gives
// 100.01), so d (100) comes before b (100.01).
TEST(SortPairs, PairsMoveTogetherEqualKeysKeepTheirOrderAnOddRecordStaysLast) {
  EarthLineList list;
  FillPairs(list, {{"DK", 140.0, 0, "a"}, {"DK", 100.0, 1, "b"}, {"DK", 120.0, 0, "c"}, {"DK", 100.0, 0, "d"},
                   {"DK", 120.0, 0, "e"}});
  // An eleventh record with no partner; the test expects it to stay last although its chainage,
  // 50, is the smallest.
  list.Add(Record("DK", 50.0, 0, 1, 0, "odd"));
  SortPairs(list, 0.01);
  // Keys 140, 100.01, 120, 100, 120: d, b, c, e, a.
  const std::vector<std::string> expected = {"d", "d", "b", "b", "c", "c", "e", "e", "a", "a", "odd"};
  ASSERT_EQ(list.GetSize(), static_cast<INT_PTR>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::string(list[static_cast<INT_PTR>(i)].detourNumber.GetString()), expected[i]) << i;
    // Each pair must still be a left record followed by its right partner; the last record is not
    // checked.
    if (i + 1 < expected.size()) {
      EXPECT_EQ(list[static_cast<INT_PTR>(i)].leftCount, i % 2 == 0 ? 1 : 0) << i;
    }
  }
}

}  // namespace
