// GroundLineInput::OnImportText: the ground lines of one line read from a
// text file of blank-separated tokens into the record list.
//
//   <line name>
//   <station> <elevation> <layer count L>          (or 999: the end)
//   L times: <rock type> <left pairs> 999 <right pairs> 999
//
// A pair is a distance and a height; a distance within 0.01 of 999 ends the
// side. Line ends carry no meaning. The file is read completely before the
// record list changes: a file outside this layout (a station that is no
// chainage text, a number that is no finite number, a rock type that is none
// of the six, a station without a layer or with more layers than a station
// holds, a layer without a point on either side, a side of 100 points whose
// first lies off the centre (its row would need 101), no station at all, a
// token with a NUL byte in it) is refused with a message naming it and the place,
// and the list, the station list and the line names stay as they were. So
// is a value no line has (project/LineBounds.h): the chainage, the centre
// elevation, a point's distance across the line or its height difference
// (its elevation under 高程). So is a file of another line kind than the
// current one (a detour's file while 基线 is chosen): 存入数据库 stores into
// the tables of the current line kind.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GroundLineInput.h"
#include "InputTexts.h"
#include "PointForms.h"
#include "RecordChecks.h"
#include "RecordPairs.h"
#include "arx/edoutput.h"
#include "crt/textfile.h"
#include "mfc/app.h"
#include "mfc/filedialog.h"
#include "project/LineBounds.h"

namespace {

// The mark that ends a side (within kEndTolerance) and, as a station, the file.
constexpr double kEndMark = 999.0;
constexpr double kEndTolerance = 0.01;
// The longest token the file may hold (a station text, a number, a line name).
constexpr size_t kTokenMax = 255;

// Blank-separated tokens of an open text file, each at most kTokenMax bytes,
// read a buffer at a time.
class TokenReader {
 public:
  explicit TokenReader(FILE* file) : m_file(file) {}

  // The next token; false at the end of the file or for a token too long
  // (then `tooLong` is set).
  bool Next(std::string& token) {
    token.clear();
    int c = Get();
    while (c != EOF && IsBlank(c)) c = Get();
    if (c == EOF) return false;
    ++m_count;
    while (c != EOF && !IsBlank(c)) {
      if (token.size() >= kTokenMax) {
        tooLong = true;
        return false;
      }
      token += static_cast<char>(c);
      c = Get();
    }
    return true;
  }
  int Count() const { return m_count; }
  // The bytes taken from the file so far.
  long long Consumed() const { return m_consumed - static_cast<long long>(m_end - m_next); }
  bool tooLong = false;

 private:
  static bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
  int Get() {
    if (m_next == m_end) {
      const size_t got = std::fread(m_buffer, 1, sizeof m_buffer, m_file);
      if (got == 0) return EOF;
      m_consumed += static_cast<long long>(got);
      m_next = m_buffer;
      m_end = m_buffer + got;
    }
    return static_cast<unsigned char>(*m_next++);
  }
  FILE* m_file;
  int m_count = 0;
  char m_buffer[1 << 16];
  const char* m_next = m_buffer;
  const char* m_end = m_buffer;
  long long m_consumed = 0;
};

// The progress meter of an import: the share of the file's bytes read.
class ImportProgress {
 public:
  ImportProgress(FILE* file, const TokenReader& tokens) : m_tokens(tokens) {
    if (std::fseek(file, 0, SEEK_END) == 0) m_size = std::ftell(file);
    std::rewind(file);
    acedSetStatusBarProgressMeter("正在导入地面线文件", 0, 100);
  }
  ~ImportProgress() { acedRestoreStatusBar(); }
  ImportProgress(const ImportProgress&) = delete;
  ImportProgress& operator=(const ImportProgress&) = delete;
  void Update() const {
    if (m_size > 0) acedSetStatusBarProgressMeterPos(static_cast<int>(m_tokens.Consumed() * 100 / m_size));
  }
  // The bytes not yet read over the bytes read (0 when the size is not known).
  double Unread() const {
    const long long read = m_tokens.Consumed();
    return m_size > read && read > 0 ? static_cast<double>(m_size - read) / static_cast<double>(read) : 0.0;
  }

 private:
  const TokenReader& m_tokens;
  long long m_size = 0;
};

// A token as a message shows it: a NUL byte as "\0".
std::string Shown(const std::string& token) {
  std::string shown;
  for (char c : token) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  return shown;
}

bool HasNul(const std::string& token) { return token.find('\0') != std::string::npos; }

// Why a file is refused: outside the layout, or a value no line has.
struct ImportError {
  bool failed = false;
  bool value = false;
  CString reason;
};

class Importer {
 public:
  Importer(TokenReader& tokens, ImportError& error) : m_tokens(tokens), m_error(error) {}

  bool Token(std::string& token, const char* what) {
    if (m_tokens.Next(token)) return true;
    if (m_tokens.tooLong)
      Fail("第%d个词太长(%s)", m_tokens.Count(), what);
    else
      Fail("文件在读%s时结束, 缺少结束标记999", what);
    return false;
  }
  // A number is the whole token: one with a NUL byte inside is no number,
  // whatever the digits before it.
  bool Number(double& value, const char* what) {
    std::string token;
    if (!Token(token, what)) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(token.c_str(), &end);
    if (end == token.c_str() || end != token.c_str() + token.size() || !std::isfinite(value)) {
      Fail("第%d个词\"%s\"不是数(%s)", m_tokens.Count(), Shown(token).c_str(), what);
      return false;
    }
    return true;
  }
  bool Integer(int& value, const char* what) {
    std::string token;
    if (!Token(token, what)) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(token.c_str(), &end, 10);
    if (end == token.c_str() || end != token.c_str() + token.size() || errno == ERANGE || v < -2147483647L ||
        v > 2147483647L) {
      Fail("第%d个词\"%s\"不是整数(%s)", m_tokens.Count(), Shown(token).c_str(), what);
      return false;
    }
    value = static_cast<int>(v);
    return true;
  }
  // One side's pairs up to the end mark, into points/count. A side of
  // kEarthPointsMax points whose first lies off the centre is refused as
  // one of more: its row would need the centre point in front, one point
  // more than a row holds, and no store could write its station.
  bool Side(EarthPoint* points, int32_t& count, const char* what) {
    count = 0;
    for (;;) {
      double distance = 0.0;
      if (!Number(distance, what)) return false;
      if (std::fabs(distance - kEndMark) <= kEndTolerance) {
        if (count < kEarthPointsMax || points[0].distance == 0.0) return true;
        Fail("%s有%d个点而第1点不在中桩上, 加上中桩点超过%d个点", what, count, kEarthPointsMax);
        return false;
      }
      double height = 0.0;
      if (!Number(height, what)) return false;
      if (count >= kEarthPointsMax) {
        Fail("%s超过%d个点", what, kEarthPointsMax);
        return false;
      }
      points[count++] = {distance, height};
    }
  }
  int TokenCount() const { return m_tokens.Count(); }
  // A value outside the bounds of a line's values, named by its place.
  void FailValue(const CString& place, const char* column, LineValue kind, double value) {
    FailValue(place + LineValueFault(column, kind, value));
  }
  void FailValue(const CString& reason) {
    m_error.failed = true;
    m_error.value = true;
    m_error.reason = reason;
  }
  template <typename... Args>
  void Fail(const char* format, Args... args) {
    m_error.failed = true;
    if constexpr (sizeof...(Args) == 0)
      m_error.reason = format;  // a message without values is no format
    else
      m_error.reason.Format(format, args...);
  }

 private:
  TokenReader& m_tokens;
  ImportError& m_error;
};

// The line kind a file's line name belongs to: 基线 the base line,
// "左线…" a left detour, "右线…" a right detour; -1 for any other name.
int LineKindOfName(const CString& name) {
  if (name == "基线") return GroundLineInput::kBaseLine;
  if (name.Left(static_cast<int>(std::strlen("左线"))) == "左线") return GroundLineInput::kLeftDetour;
  if (name.Left(static_cast<int>(std::strlen("右线"))) == "右线") return GroundLineInput::kRightDetour;
  return -1;
}

const char* LineKindName(int kind) {
  switch (kind) {
    case GroundLineInput::kLeftDetour: return "左绕行段";
    case GroundLineInput::kRightDetour: return "右绕行段";
    default: return "基线";
  }
}

// The records an import gives. A file pair replaces the pair of the same
// station (prefix and chainage within the station tolerance) and layer,
// whatever its detour text, among the line's records first, then among the
// pairs the file gave before; otherwise it is appended. The pairs the file
// adds go straight to the end of the list, after the line's records, which
// stay as they are until the file has been read through: a pair that
// replaces one of them waits beside it, and a file that is refused takes
// its pairs off the end again. Nothing of the list is copied, and the list
// grows to its size about once: its room is reserved for as many records
// as the part of the file still unread gives at the rate read so far.
class ImportedRecords {
 public:
  // `keepLine`: the file adds to the line's records (else they go when the
  // import succeeds). `unread` tells the share of the file not yet read
  // for each share read (the unread bytes over the bytes read).
  ImportedRecords(EarthLineList& list, bool keepLine, std::function<double()> unread)
      : m_list(list), m_base(list.GetSize()), m_keepLine(keepLine), m_unread(std::move(unread)) {
    if (keepLine) m_lineFinder = PairFinder(list);
  }

  void Store(const earthline& left, const earthline& right) {
    if (m_keepLine) {
      const int at = m_lineFinder.Find(left.prefix, left.chainage, left.layer, nullptr);
      if (at >= 0) {
        m_replaced[at] = {left, right};
        m_lineFinder.Set(at, left);
        return;
      }
    }
    const int added = m_addedFinder.Find(left.prefix, left.chainage, left.layer, nullptr);
    if (added >= 0) {
      m_list[m_base + added] = left;
      m_list[m_base + added + 1] = right;
      m_addedFinder.Set(added, left);
      return;
    }
    const INT_PTR at = m_list.GetSize();
    const double records = static_cast<double>(at - m_base + 2);
    // The step of growth when the room is used up: the records still to
    // come, at least a quarter of the list (so that a short estimate near
    // the end does not move the list again and again).
    const double more = std::clamp(std::max(records * m_unread(), static_cast<double>(at) / 4.0), 0.0, 1e8);
    m_list.SetSize(at + 2, static_cast<INT_PTR>(more) + 2);
    m_list[at] = left;
    m_list[at + 1] = right;
    m_addedFinder.Set(static_cast<int>(at - m_base), left);
  }

  // The left and right record of the pair of this station and layer as the
  // import leaves it; null for both when there is none.
  std::pair<const earthline*, const earthline*> Find(const earthline& head) const {
    if (m_keepLine) {
      const int at = m_lineFinder.Find(head.prefix, head.chainage, head.layer, nullptr);
      if (at >= 0) {
        const auto replaced = m_replaced.find(at);
        if (replaced != m_replaced.end()) return {&replaced->second[0], &replaced->second[1]};
        return {&m_list[at], &m_list[at + 1]};
      }
    }
    const int added = m_addedFinder.Find(head.prefix, head.chainage, head.layer, nullptr);
    if (added < 0) return {nullptr, nullptr};
    return {&m_list[m_base + added], &m_list[m_base + added + 1]};
  }

  // The file was read through: the pairs that replace the line's take their
  // places, or the line's records go.
  void Complete() {
    if (m_keepLine) {
      for (auto& [at, pair] : m_replaced) {
        m_list[at] = std::move(pair[0]);
        m_list[at + 1] = std::move(pair[1]);
      }
    } else if (m_base > 0) {
      m_list.RemoveAt(0, m_base);
    }
    m_replaced.clear();
    m_list.SetSize(m_list.GetSize(), 0);
  }
  // The file was refused: the list as it was.
  void Undo() {
    m_replaced.clear();
    m_list.SetSize(m_base, 0);
  }

 private:
  EarthLineList& m_list;
  INT_PTR m_base;  // the line's records, before the file's
  bool m_keepLine;
  std::function<double()> m_unread;
  PairFinder m_lineFinder, m_addedFinder;
  std::map<int, std::array<earthline, 2>> m_replaced;  // by the position of the pair in the line
};

// Whether each point of a side lies within a line's values (PointFault;
// the file's numbers are finite); otherwise fails, naming the station,
// layer, side and point.
bool SideWithinLine(Importer& in, const std::string& station, int layer, const char* side, const EarthPoint* points,
                    int count, bool elevations) {
  const CString fault = PointFault(points, count, elevations);
  if (fault.IsEmpty()) return true;
  CString place;
  place.Format("桩号%s第%d层%s", station.c_str(), layer, side);
  in.FailValue(place + fault);
  return false;
}

// Reads the stations after the line name into `records`; `stations`
// counts the station tokens read. `elevations`: the points' heights are
// elevations (the palette under 高程).
bool ReadStations(Importer& in, const ImportProgress& progress, const CString& detour, bool elevations,
                  ImportedRecords& records, int& stations) {
  std::string station;
  // The layers the file gives without a point on either side. Such a layer
  // is no line: stored, it writes no row, so that the store would take its
  // station and layer out of the tables (the whole line, for a file of a
  // line not imported before). Named once the file has been read through,
  // after any fault of layout, unless the file gives the layer again with
  // points.
  struct Pointless {
    std::string station;
    earthline head;
  };
  std::vector<Pointless> pointless;
  for (;;) {
    if (!in.Token(station, "桩号")) return false;
    if (station == "999") {
      for (const Pointless& p : pointless) {
        const auto [left, right] = records.Find(p.head);
        if (left != nullptr && left->leftCount == 0 && right->rightCount == 0) {
          in.Fail("桩号%s第%d层左右两侧都没有地面点", p.station.c_str(), p.head.layer);
          return false;
        }
      }
      return true;
    }
    double elevation = 0.0;
    int layerCount = 0;
    earthline head;
    if (HasNul(station) || !ReadStationText(station.c_str(), head.prefix, head.chainage)) {
      in.Fail("第%d个词\"%s\"不是桩号(如DK12+345.00)", in.TokenCount(), Shown(station).c_str());
      return false;
    }
    const CString place = CString("桩号") + station.c_str() + "的";
    if (!WithinLineBounds(LineValue::Chainage, head.chainage)) {
      in.FailValue(place, "中桩里程", LineValue::Chainage, head.chainage);
      return false;
    }
    const CString elevationWhat = CString("桩号") + station.c_str() + "的中桩高程";
    const CString layersWhat = CString("桩号") + station.c_str() + "的层数";
    if (!in.Number(elevation, elevationWhat.GetString())) return false;
    if (!WithinLineBounds(LineValue::Elevation, elevation)) {
      in.FailValue(place, "中桩高程", LineValue::Elevation, elevation);
      return false;
    }
    if (!in.Integer(layerCount, layersWhat.GetString())) return false;
    // A station without a layer has no ground line: imported, its store
    // would empty the line's tables of it.
    if (layerCount < 1 || layerCount > kLayersMax) {
      in.Fail("桩号%s的层数%d不在1到%d之间", station.c_str(), layerCount, kLayersMax);
      return false;
    }
    head.detourNumber = detour;
    head.elevation = elevation;
    ++stations;
    progress.Update();
    for (int l = 0; l < layerCount; ++l) {
      earthline left = head;
      left.layer = l;
      CString rockWhat;
      rockWhat.Format("桩号%s第%d层的岩层性质", station.c_str(), l);
      if (!in.Integer(left.rockType, rockWhat.GetString())) return false;
      if (!IsKnownRockType(left.rockType)) {
        in.Fail("桩号%s第%d层的岩层性质%d不是已知的岩性(%d到%d)", station.c_str(), l, left.rockType, kRockTypeFirst,
                kRockTypeLast);
        return false;
      }
      const CString leftWhat = CString("桩号") + station.c_str() + "的左侧";
      if (!in.Side(left.left, left.leftCount, leftWhat.GetString()) ||
          !SideWithinLine(in, station, l, "左侧", left.left, left.leftCount, elevations))
        return false;
      earthline right = EmptyPartnerOf(left);
      const CString rightWhat = CString("桩号") + station.c_str() + "的右侧";
      if (!in.Side(right.right, right.rightCount, rightWhat.GetString()) ||
          !SideWithinLine(in, station, l, "右侧", right.right, right.rightCount, elevations))
        return false;
      if (left.leftCount == 0 && right.rightCount == 0) pointless.push_back({station, left});
      records.Store(left, right);
    }
  }
}

}  // namespace

void GroundLineInput::OnImportText() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "(*.TXT)|*.txt||");
  if (dialog.DoModal() != IDOK) {
    AfxMessageBox("文件读取失败!");
    return;
  }
  textPath = dialog.GetPathName();
  FILE* file = platform::openFile(textPath.GetString(), "r");
  if (file == nullptr) {
    acutPrintf("cannot open text\n");
    return;
  }
  TokenReader tokens(file);
  ImportError error;
  Importer in(tokens, error);
  std::optional<ImportProgress> progress(std::in_place, file, tokens);

  std::string nameToken;
  CString lineName, detour;
  bool newLine = false;
  if (in.Token(nameToken, "线路名")) {
    lineName = nameToken.c_str();
    lineName.Trim();
    newLine = true;
    for (int i = 0; i < importedLines && i < lineNames.GetSize(); ++i) {
      CString known = lineNames[i];
      known.Trim();
      if (known == lineName) newLine = false;
    }
    int number = 0;
    const int kind = LineKindOfName(lineName);
    if (HasNul(nameToken) || kind < 0 || (kind != kBaseLine && !DetourNumberOfLabel(lineName, number))) {
      in.Fail("线路名\"%s\"既不是基线也不是绕行段名(如\"左线第1绕行段\")", Shown(nameToken).c_str());
    } else if (kind != lineKind) {
      // The store writes the tables of the current line kind: a file of
      // another kind would replace that line's rows by its own.
      in.Fail("线路名\"%s\"是%s的线路, 而当前线路是%s, 请先选择%s", lineName.GetString(), LineKindName(kind),
              LineKindName(lineKind), LineKindName(kind));
    } else if (kind != kBaseLine) {
      detour = DetourText(number);
    }
  }
  const ImportProgress& meter = *progress;
  ImportedRecords records(db.rockLayers, !newLine, [&meter] { return meter.Unread(); });
  if (!error.failed) {
    int stations = 0;
    // A file without a station would import nothing, and the next write
    // would empty the tables of the line.
    if (ReadStations(in, *progress, detour, elevationType == kElevation, records, stations) && stations == 0)
      in.Fail("文件中没有桩号");
    if (!error.failed) acedSetStatusBarProgressMeterPos(100);
  }
  progress.reset();
  std::fclose(file);
  if (error.failed) {
    records.Undo();
    CString text;
    text.Format(error.value ? "文件%s的数值不能导入: %s。未导入。" : "文件%s不符合地面线文件的格式: %s。未导入。",
                textPath.GetString(), error.reason.GetString());
    AfxMessageBox(text);
    return;
  }
  records.Complete();

  if (newLine) {
    lineNames.InsertAt(0, lineName);
    lineNameSelection = 0;
    lineNameText = lineName;
    ++importedLines;
  }
  // The file's records stand for the rows of its line from now on: a store
  // replaces those rows as they are now, and no others, unless the line is
  // the one loaded already. Without their states it cannot tell.
  CString table, filter, unread;
  if (newLine && TableOfLine(lineKind, lineName, table, filter) && !db.loaded.Holds("用户" + table, table, filter) &&
      !db.TakeLineState(dbPath, "用户" + table, table, filter))
    unread = UnreadLineText("用户" + table, table) + ", 导入的记录不能保存!\n请在其他程序用完数据库后再次导入该文件。";
  SortPairs(db.rockLayers, 0.001);
  db.rockLayerCount = static_cast<int>(db.rockLayers.GetSize());
  unstored = true;
  stationSelection = -1;
  RebuildStationList();
  AfxMessageBox("成功导入文件");
  if (!unread.IsEmpty()) AfxMessageBox(unread);
}
