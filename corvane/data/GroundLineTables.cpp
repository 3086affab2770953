// The cross-section ground-line tables: 横断面地面线表 for the baseline and
// lineName + 绕行段横断面地面线表 for the detour sections. Their creation, the
// matching of table rows to sections by station, and the reading of the rows
// into block 0 of the sections.

#include <algorithm>
#include <cstdlib>

#include "CrossSectionDesigner.h"
#include "SectionTables.h"
#include "arx/edoutput.h"
#include "project/GbkText.h"
#include "project/TableList.h"

// ---- Table layout -------------------------------------------------------------

CString GroundLineTableCreateSql(const CString& tableName, bool detour) {
  // Builds the create statement; a detour table gets 绕行段编号 right after ID, then kTablePointPairs
  // offset and height column pairs follow, each ending in a comma, so 附注 closes the column list
  // without a trailing comma.
  CString sql = "create table ";
  sql += tableName;
  sql += "(";
  sql += "ID INTEGER IDENTITY,";
  if (detour) sql += "绕行段编号 INTEGER,";
  sql += "中桩里程冠号 VARCHAR,";
  sql += "中桩里程数 DOUBLE PRECISION,";
  sql += "地面高程 DOUBLE PRECISION,";
  sql += "左或右 VARCHAR,";
  sql += "地面点数 integer,";
  for (int k = 1; k <= kTablePointPairs; ++k) {
    CString pair;
    pair.Format("点%d距中桩距离 DOUBLE PRECISION,点%d与中桩高程差 DOUBLE PRECISION,", k, k);
    sql += pair;
  }
  sql += "附注 VARCHAR";
  sql += ")";
  return sql;
}

std::string StationPrefix(const char* text) {
  // A null pointer and the literal text "NULL" both give an empty prefix, so a row with no prefix
  // and a section with no prefix compare equal.
  if (text == nullptr || std::string(text) == "NULL") return std::string();
  // The buffer starts zeroed and the copy is limited to kChainPrefixGbkMax, so the prefix is cut
  // to that length.
  char bounded[kChainPrefixSize] = {};
  CopyTextBounded(bounded, sizeof bounded, text, kChainPrefixGbkMax);
  return bounded;
}

// ---- Matching rows to sections ---------------------------------------------------

SectionMatcher::SectionMatcher(const std::vector<SectionRecord>& sections) {
  m_keys.reserve(sections.size());
  for (size_t i = 0; i < sections.size(); ++i)
    m_keys.push_back(Key{StationPrefix(sections[i].prefix), sections[i].chainage, static_cast<int>(i)});
  // Keys are ordered by prefix, then chainage, then the section's own index, so sections at the
  // same station stay in section order and FirstCandidate can search them by binary search.
  std::sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (a.chainage != b.chainage) return a.chainage < b.chainage;
    return a.index < b.index;
  });
}

std::vector<SectionMatcher::Key>::const_iterator SectionMatcher::FirstCandidate(const std::string& prefix,
                                                                                double chainage) const {
  // Finds the first key with this prefix whose chainage is above chainage minus kStationTolerance;
  // keys of a smaller prefix, or of this prefix at or below that bound, sort before it. The int
  // argument of the comparator is never used.
  const double from = chainage - kStationTolerance;
  return std::lower_bound(m_keys.begin(), m_keys.end(), 0, [&](const Key& key, int) {
    if (key.prefix != prefix) return key.prefix < prefix;
    return key.chainage <= from;
  });
}

// ---- Reading rows -------------------------------------------------------------------

CString RowText(CAdoRecordSet& recordSet, long index) {
  CString text;
  // A failed read gives empty text, so a missing value reads the same as a blank one.
  if (!recordSet.GetValueText(text, index)) text.Empty();
  return text;
}

CString RowTextByName(CAdoRecordSet& recordSet, const char* name) {
  CString text;
  if (!recordSet.GetValueTextByName(text, name)) text.Empty();
  return text;
}

bool RequireSectionTableColumns(CAdoRecordSet& recordSet, TableNumbers& numbers, const SectionTableLayout& layout) {
  struct Column {
    long index;
    const char* name;
  };
  std::vector<Column> columns = {{layout.PrefixColumn(), "中桩里程冠号"},
                                 {layout.ChainageColumn(), "中桩里程数"},
                                 {layout.GroundColumn(), "地面高程"},
                                 {layout.SideColumn(), "左或右"},
                                 {layout.CountColumn(), "地面点数"},
                                 {layout.PairColumn(0), "点1距中桩距离"},
                                 {layout.PairColumn(0) + 1, "点1与中桩高程差"}};
  // Rock-layer tables have 层号 and 岩层性质 right after 地面高程, so their checks take the next two indices
  // after the ground column.
  if (layout.rockLayers) {
    columns.push_back({layout.GroundColumn() + 1, "层号"});
    columns.push_back({layout.GroundColumn() + 2, "岩层性质"});
  }
  // The first column out of place is named.
  std::sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) { return a.index < b.index; });
  // Checking stops at the first column that fails, and the result is false.
  for (const Column& c : columns)
    if (!numbers.RequireColumnAt(recordSet, c.index, c.name)) return false;
  return true;
}

int BoundedPointCount(double count, const CString& tableName, const char* station, RepeatedMessages& messages) {
  // A count above kTablePointPairs is cut to that limit and reported through `messages`; zero or
  // negative gives 0 and a fraction is truncated, e.g. 120 gives 100 with a message and 7.6 gives
  // 7.
  if (count > kTablePointPairs) {
    CString text;
    text.Format("%s %s: 地面点数%s超过%d, 只读入前%d个点", tableName.GetString(), station,
                ShortestNumberText(count).GetString(), kTablePointPairs, kTablePointPairs);
    messages.Add(text);
    return kTablePointPairs;
  }
  return count > 0 ? static_cast<int>(count) : 0;
}

int ReadRowPairs(CAdoRecordSet& recordSet, TableNumbers& numbers, const SectionTableLayout& layout, int count,
                 PairXY* pairs) {
  // Pair j reads its offset from PairColumn(j) and its height from the column after it; `pairs`
  // must hold at least `count` entries.
  for (int j = 0; j < count; ++j) {
    pairs[j].x = numbers.NeededLineAt(recordSet, layout.PairColumn(j), LineValue::Offset);
    pairs[j].y = numbers.NeededLineAt(recordSet, layout.PairColumn(j) + 1, LineValue::Height);
  }
  return count;
}

namespace {

// -1 for "左", +1 for "右", 0 for anything else.
int SideOfText(const CString& text) {
  if (text == "左") return -1;
  if (text == "右") return 1;
  return 0;
}

std::string StationText(const std::string& prefix, double chainage) {
  char text[kChainageTextSize] = {};
  // Formats the station with three decimals; it is used only in the too-many-points message.
  ChainageText3Decimals(CString(prefix.c_str()), chainage, text, sizeof text);
  return text;
}

}  // namespace

int ReadGroundLineRows(CAdoRecordSet& recordSet, const CString& tableName, const SectionTableLayout& layout,
                       bool takeGroundElevation, std::vector<SectionRecord>& sections) {
  // Each row is matched to a section of the same prefix and chainage whose side, left or right,
  // has not yet been read. A second row for the same side therefore goes to another section at
  // that station, or counts as unmatched.
  const SectionMatcher matcher(sections);
  // Which sides of each section have been read.
  std::vector<unsigned char> leftRead(sections.size(), 0), rightRead(sections.size(), 0);
  int rows = 0, unmatched = 0, badSide = 0;
  TableNumbers numbers(tableName);
  RepeatedMessages tooMany("有%d个横断面的地面点数超过100, 只读入了前100个点");
  if (!RequireSectionTableColumns(recordSet, numbers, layout)) return -1;
  recordSet.MoveFirst();
  // Reading stops once TableNumbers refuses a value.
  while (!recordSet.IsEOF() && !numbers.Refused()) {
    // Every row visited gets a number, including rows that are skipped, so messages name the row's
    // position in the record set.
    numbers.SetRow(++rows);
    const std::string prefix = StationPrefix(RowText(recordSet, layout.PrefixColumn()).GetString());
    const double chainage = numbers.NeededLineAt(recordSet, layout.ChainageColumn(), LineValue::Chainage);
    const int side = SideOfText(RowText(recordSet, layout.SideColumn()));
    // A row whose side is neither 左 nor 右 is only counted and left unread.
    if (side == 0) {
      ++badSide;
    } else {
      std::vector<unsigned char>& read = side < 0 ? leftRead : rightRead;
      const int k = matcher.Find(prefix, chainage, [&](int i) { return read[static_cast<size_t>(i)] != 0; });
      if (k < 0) {
        ++unmatched;
      } else {
        read[static_cast<size_t>(k)] = 1;
        SectionRecord& record = sections[static_cast<size_t>(k)];
        // A ground line from this table is the section's only block: layer 0, rock type 2.
        record.groundBlocks.resize(1);
        GroundBlock& block = record.groundBlocks[0];
        block.layer = 0;
        block.rockType = 2;
        const double read = numbers.CountAt(recordSet, layout.CountColumn());
        // A negative count ends the reading at this row; the result is still the row count unless
        // TableNumbers refused.
        if (read < 0.0) break;
        const int count = BoundedPointCount(read, tableName, StationText(prefix, chainage).c_str(), tooMany);
        if (side < 0)
          block.leftCount = ReadRowPairs(recordSet, numbers, layout, count, block.left);
        else
          block.rightCount = ReadRowPairs(recordSet, numbers, layout, count, block.right);
        // When asked, each matched row sets the ground elevation, so the later of the two side
        // rows decides its value.
        if (takeGroundElevation)
          record.groundElevation = numbers.NeededLineAt(recordSet, layout.GroundColumn(), LineValue::Elevation);
      }
    }
    if (!recordSet.MoveNext()) break;
  }
  if (badSide > 0)
    acutPrintf("\n%s有%d行的左或右不是\"左\"或\"右\", 未读入", tableName.GetString(), badSide);
  if (unmatched > 0)
    acutPrintf("\n%s有%d行找不到对应的横断面(里程或左右重复), 未读入", tableName.GetString(), unmatched);
  // -1 when a value was refused; otherwise the number of rows visited, matched or not.
  return numbers.Refused() ? -1 : rows;
}

// ---- Creating the tables ---------------------------------------------------------------

namespace {

// Creates `tableName` with `sql` on the open connection unless it is listed;
// the list is taken afresh from the connection.
bool EnsureTable(CAdoConnection& connection, CStringArray& tableNames, const CString& tableName, const CString& sql) {
  // The list is read again before and after Execute, and success depends only on the table
  // appearing in the fresh list.
  if (!connection.IsOpen()) return false;
  tableNames.RemoveAll();
  ListTableNames(connection, tableNames);
  if (HasTableName(tableNames, tableName.GetString())) return true;
  connection.Execute(sql);
  tableNames.RemoveAll();
  ListTableNames(connection, tableNames);
  return HasTableName(tableNames, tableName.GetString());
}

}  // namespace

// The baseline table has no 绕行段编号 column.
bool CrossSectionDesigner::CreateGroundLineTable() {
  const CString name = "横断面地面线表";
  return EnsureTable(connection, xlDataBase.tableNames, name, GroundLineTableCreateSql(name, false));
}

bool CrossSectionDesigner::CreateDetourGroundLineTable(CString lineName) {
  // One detour table per line name, keyed by 绕行段编号 within it.
  const CString name = lineName + "绕行段横断面地面线表";
  return EnsureTable(connection, xlDataBase.tableNames, name, GroundLineTableCreateSql(name, true));
}
