#include "ResultFileSet.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <limits>
#include <sstream>
#include <utility>

#include "SchemeDatabase.h"
#include "ado/AdoWrapper.h"
#include "ado/TableState.h"
#include "arx/edoutput.h"
#include "crt/paths.h"
#include "crt/textfile.h"
#include "mfc/app.h"
#include "project/ProjectLocation.h"
#include "project/TableList.h"

const char* const kResultSetName = "HdmResultSet";
const char* const kResultSetTable = "横断面结果文件组";

namespace {

const char* const kResultSetCreateSql = "create table 横断面结果文件组(编号 VARCHAR)";
constexpr int kMaxSetRows = 10000000;

ResultFileSet* g_active = nullptr;
std::function<void(const char*)> g_stepHook;

void Step(const char* name) {
  if (g_stepHook) g_stepHook(name);
}

// ---- Paths ------------------------------------------------------------------------------

// The Linux path of result file `name` of the current project and scheme.
std::string TargetPath(const char* name) { return platform::resolvePath(ResultFilePath(name).GetString()); }

// "<name>.<scheme>": a result file as a user finds it in the data folder.
std::string ShownName(const char* name) { return platform::nameOf(TargetPath(name)); }

bool IsResultFileName(const std::string& name) {
  for (const char* known : ResultFileNames())
    if (name == known) return true;
  return false;
}

// Has the content of the file at `path` on the disk; false when it cannot.
bool SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return synced;
}

// ---- The set file ------------------------------------------------------------------------

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

bool ParseHex(const std::string& text, std::uint64_t& value) {
  if (text.size() != 16) return false;
  value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return true;
}

// What a set file lists: its id, the table's rows, the members and (in a
// pending set file only) the staged file of each member written anew.
struct SetList {
  struct Member {
    std::string name;
    StoredFileState state;
  };
  struct StagedMember {
    std::string name;
    std::string file;  // the staged file's name in the data folder
  };
  std::string id;
  int rows = 0;
  std::uint64_t rowsDigest = 0;
  std::vector<Member> members;
  std::vector<StagedMember> staged;

  const Member* Find(const std::string& name) const {
    for (const Member& m : members)
      if (m.name == name) return &m;
    return nullptr;
  }

  // The lines the id is the digest of.
  std::string Body() const {
    std::string body = "table " + std::to_string(rows) + " " + Hex(rowsDigest) + "\n";
    for (const Member& m : members)
      body += "file " + m.name + " " + std::to_string(m.state.size) + " " + Hex(m.state.digest) + "\n";
    return body;
  }
  void TakeId() {
    const std::string body = Body();
    std::uint64_t digest = kDigestStart;
    MixDigest(digest, body.data(), body.size());
    id = Hex(digest);
  }
  // The set file's text; with `pending` the staged files too.
  std::string Text(bool pending) const {
    std::string text = std::string(kResultSetName) + " " + id + "\n" + Body();
    if (pending)
      for (const StagedMember& s : staged) text += "staged " + s.name + " " + s.file + "\n";
    return text;
  }
};

// Reads a set file's text (in memory: UTF-8, LF). False for anything that is
// not a whole set list: a line of another form, a name no result file has,
// a member named twice, a staged file that is not one of its member's
// temporary files in the data folder, an id that is not the digest of the
// list.
bool ParseSetList(const std::string& text, SetList& list) {
  list = SetList();
  std::istringstream lines(text);
  std::string line;
  bool head = false, table = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind, a, b, c, more;
    words >> kind >> a >> b >> c;
    if (words >> more) return false;
    if (!head) {
      std::uint64_t id = 0;
      if (kind != kResultSetName || !ParseHex(a, id) || !b.empty()) return false;
      list.id = a;
      head = true;
    } else if (kind == "table" && !table) {
      char* end = nullptr;
      const long rows = std::strtol(a.c_str(), &end, 10);
      if (a.empty() || *end != '\0' || rows < 0 || rows > kMaxSetRows || !ParseHex(b, list.rowsDigest) || !c.empty())
        return false;
      list.rows = static_cast<int>(rows);
      table = true;
    } else if (kind == "file" && table && list.staged.empty()) {
      SetList::Member m;
      m.name = a;
      char* end = nullptr;
      errno = 0;
      const unsigned long long size = std::strtoull(b.c_str(), &end, 10);
      if (!IsResultFileName(a) || list.Find(a) != nullptr || b.empty() || b[0] == '-' || *end != '\0' ||
          errno == ERANGE || !ParseHex(c, m.state.digest))
        return false;
      m.state.present = true;
      m.state.size = size;
      list.members.push_back(m);
    } else if (kind == "staged" && table) {
      const std::string prefix = "." + ShownName(a.c_str()) + ".";
      if (list.Find(a) == nullptr || !c.empty() || b.find('/') != std::string::npos ||
          b.compare(0, prefix.size(), prefix) != 0 || !platform::isTemporaryFile(b))
        return false;
      for (const SetList::StagedMember& s : list.staged)
        if (s.name == a) return false;
      list.staged.push_back({a, b});
    } else {
      return false;
    }
  }
  if (!head || !table) return false;
  const std::string id = list.id;
  list.TakeId();
  return list.id == id;
}

// The whole text of the file at `path` as the system reads a text file;
// false when it cannot be read.
bool ReadWholeText(const std::string& path, std::string& text) {
  FILE* f = platform::openFile(path.c_str(), "r");
  if (f == nullptr) return false;
  text.clear();
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  const bool whole = std::ferror(f) == 0;
  std::fclose(f);
  return whole;
}

// ---- The stored id ----------------------------------------------------------------------------

CString ConnectionText(const CString& databasePath) {
  CString text;
  text.Format("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s", databasePath.GetString());
  return text;
}

bool HasSetTable(CAdoConnection& connection) {
  CStringArray names;
  ListTableNames(connection, names);
  return HasTableName(names, kResultSetTable);
}

// Stores `id` as the set stored with 横断面数量表, on `connection` inside the
// table's transaction.
bool WriteStoredId(CAdoConnection& connection, const std::string& id) {
  if (!HasSetTable(connection) && !connection.ExecuteWhenOpen(kResultSetCreateSql)) return false;
  return connection.ExecuteWhenOpen(CString("delete from ") + kResultSetTable) &&
         connection.ExecuteWhenOpen(CString("insert into ") + kResultSetTable + " (编号) values ('" + id.c_str() +
                                    "')");
}

// The id stored with 横断面数量表, read inside a transaction that stays open
// while the object lives: the read lock it holds lets no program store
// another design meanwhile (a commit waits for it).
class StoredId {
 public:
  StoredId() = default;
  ~StoredId() {
    if (m_inTransaction) m_connection.CommitTrans();
    m_connection.Close();
  }
  StoredId(const StoredId&) = delete;
  StoredId& operator=(const StoredId&) = delete;

  // False, with the message of a connection that failed, when the database
  // cannot be read.
  bool Hold(const CString& databasePath) {
    if (!m_connection.Open(ConnectionText(databasePath), -1)) {
      AfxMessageBox("连接数据库失败!");
      return false;
    }
    m_inTransaction = m_connection.BeginTrans() >= 0;
    if (!m_inTransaction) return false;
    if (!HasSetTable(m_connection)) return true;
    CAdoRecordSet rows(&m_connection);
    const int found = rows.Open(CString("select 编号 from ") + kResultSetTable);
    if (found < 0) return false;
    CString id;
    if (found == 1 && rows.GetValueText(id, 0)) {
      m_id = id.GetString();
      m_present = true;
    }
    rows.Close();
    return true;
  }
  bool Present() const { return m_present; }
  const std::string& Id() const { return m_id; }

 private:
  CAdoConnection m_connection;
  bool m_inTransaction = false;
  bool m_present = false;
  std::string m_id;
};

// ---- Putting a stored set in place --------------------------------------------------------

enum class Completion { Done, Superseded, Failed };

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : "、") + n;
  return text;
}

// Puts the set `list` (a pending set list) in place, when the database
// stores its id: each staged file takes its target's place (one already
// there is checked), every member kept is checked, and the set file takes
// the list. Superseded when the database stores another id (another program
// stored a later design); Failed, with the files that could not be put in
// place in `failed`, otherwise.
Completion Complete(const CString& databasePath, const SetList& list, const std::string& pendingPath,
                    std::vector<std::string>& failed) {
  StoredId stored;
  if (!stored.Hold(databasePath)) {
    // Which design is stored cannot be read: none of the files is put in place.
    for (const SetList::StagedMember& s : list.staged) failed.push_back(ShownName(s.name.c_str()));
    return Completion::Failed;
  }
  if (!stored.Present() || stored.Id() != list.id) return Completion::Superseded;
  const std::string folder = platform::folderOf(TargetPath(kResultSetName));
  for (const SetList::Member& m : list.members) {
    const std::string target = TargetPath(m.name.c_str());
    const SetList::StagedMember* staged = nullptr;
    for (const SetList::StagedMember& s : list.staged)
      if (s.name == m.name) staged = &s;
    if (staged != nullptr) {
      const std::string path = folder + "/" + staged->file;
      // The new content takes the permissions of the file it replaces.
      struct stat st;
      if (stat(target.c_str(), &st) == 0) chmod(path.c_str(), st.st_mode & 07777);
      if (rename(path.c_str(), target.c_str()) == 0) {
        Step("renamed");
        continue;
      }
      // Put in place already (by the command that wrote it, or by another
      // that completed the set): the target holds the member.
    }
    if (!(ReadStoredFileState(target) == m.state)) failed.push_back(ShownName(m.name.c_str()));
  }
  if (!failed.empty()) return Completion::Failed;
  platform::syncFolder(folder);
  const std::string setPath = TargetPath(kResultSetName);
  if (!platform::replaceFile(setPath.c_str(), platform::textToDisk(list.Text(false)), true)) {
    failed.push_back(platform::nameOf(setPath));
    return Completion::Failed;
  }
  Step("listed");
  if (!pendingPath.empty()) unlink(pendingPath.c_str());
  Step("done");
  return Completion::Done;
}

// The pending set files in the data folder (temporary files of the set
// file), by path.
std::vector<std::string> PendingSetFiles() {
  const std::string setPath = TargetPath(kResultSetName);
  const std::string folder = platform::folderOf(setPath);
  const std::string prefix = "." + platform::nameOf(setPath) + ".";
  std::vector<std::string> found;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return found;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.compare(0, prefix.size(), prefix) == 0 && platform::isTemporaryFile(name))
      found.push_back(folder + "/" + name);
  }
  closedir(dir);
  return found;
}

// The set file's list; false when there is none or it is damaged (`present`
// tells which).
bool ReadSetFile(SetList& list, bool& present, std::string* text = nullptr) {
  std::string content;
  const std::string path = TargetPath(kResultSetName);
  present = ReadStoredFileState(path).present;
  if (!present || !ReadWholeText(path, content)) return false;
  if (text != nullptr) *text = content;
  return ParseSetList(content, list);
}

// Completes a set that a command stored (the database holds its id) but left
// half put in place (it was killed): the pending set file of that id and its
// staged files. One whose set file is in place already only goes. With
// `storedId` only the set of that id is looked at.
void CompleteInterruptedSet(const CString& databasePath, const std::string* storedId = nullptr) {
  for (const std::string& path : PendingSetFiles()) {
    std::string text;
    SetList pending, current;
    bool present = false;
    if (!ReadWholeText(path, text) || !ParseSetList(text, pending) || pending.staged.empty()) continue;
    if (storedId != nullptr && pending.id != *storedId) continue;
    if (ReadSetFile(current, present) && current.id == pending.id) {
      unlink(path.c_str());
      continue;
    }
    std::vector<std::string> failed;
    if (Complete(databasePath, pending, path, failed) == Completion::Done) {
      acutPrintf("\n上次中断的横断面设计的结果文件已放到位(它已存入横断面数量表)。\n");
      return;
    }
  }
}

// The name the user knows the scheme database by ("方案1.mdb").
std::string DatabaseName(const CString& databasePath) {
  const std::string path = databasePath.GetString();
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

// ---- File states ----------------------------------------------------------------------------

StoredFileState ReadStoredFileState(const std::string& path) {
  StoredFileState state;
  FILE* f = platform::openFile(path.c_str(), "rb");
  if (f == nullptr) {
    // A file that is there but cannot be read has a state of its own, which
    // any content it is given later differs from.
    state.present = errno != ENOENT;
    if (state.present) state.size = std::numeric_limits<std::uint64_t>::max();
    return state;
  }
  std::uint64_t size = 0;
  std::uint64_t digest = kDigestStart;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0; size += n) MixDigest(digest, buffer, n);
  const bool readWhole = std::ferror(f) == 0;
  std::fclose(f);
  state.present = true;
  state.size = readWhole ? size : std::numeric_limits<std::uint64_t>::max();
  state.digest = readWhole ? digest : 0;
  return state;
}

const std::vector<const char*>& ResultFileNames() {
  static const std::vector<const char*> names = {
      "ylex",       "HdmResultData", "HdmDetailArea", "ZdkData", "PMZTT", "HdmRXDResultData", "HdmRXDDetailArea",
      "RXDZdkData", "RXDPMZTT",      "BJPT",          "RXDBJPT", "3DFW",  "Hole",             "Zx3d",
      "Yx3d",       "bribase"};
  return names;
}

// ---- Writing a set ----------------------------------------------------------------------------

ResultFileSet::ResultFileSet(const CString& databasePath, bool keepUnwritten)
    : m_databasePath(databasePath), m_keepUnwritten(keepUnwritten) {
  CompleteInterruptedSet(m_databasePath);
  m_previous = g_active;
  g_active = this;
}

ResultFileSet::~ResultFileSet() {
  g_active = m_previous;
  if (!m_committed) Drop();
}

ResultFileSet* ResultFileSet::Active() { return g_active; }

void ResultFileSet::SetStepHook(std::function<void(const char*)> hook) { g_stepHook = std::move(hook); }

void ResultFileSet::Drop() {
  for (const Staged& s : m_staged) unlink(s.path.c_str());
  if (!m_staged.empty()) acutPrintf("\n本次的横断面设计没有存入: 结果文件和横断面数量表都没有改动。\n");
  m_staged.clear();
}

std::string ResultFileSet::StagedPath(const char* name) const {
  for (const Staged& s : m_staged)
    if (s.name == name) return s.path;
  return std::string();
}

FILE* ResultFileSet::OpenForWriting(const char* name) {
  const std::string target = TargetPath(name);
  // The staged file takes the target's place at the commit: the target must
  // be a file that may be replaced, as writing it in place would need.
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    const int refused = S_ISDIR(st.st_mode)                          ? EISDIR
                        : !S_ISREG(st.st_mode)                       ? EINVAL
                        : faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 ? EACCES
                                                                     : 0;
    if (refused != 0) {
      m_failed = true;
      errno = refused;
      return nullptr;
    }
  }
  std::string path = StagedPath(name);
  if (path.empty()) {
    // A name of its own beside the target (made, then given up for the file
    // layer to write whole at its close).
    const int fd = platform::createTemporaryFile(target, path);
    if (fd < 0) {
      m_failed = true;
      return nullptr;
    }
    close(fd);
    unlink(path.c_str());
    m_staged.push_back({name, target, path});
  }
  FILE* f = platform::openFile(path.c_str(), "w");
  if (f == nullptr) m_failed = true;
  return f;
}

void ResultFileSet::TakeQuantityTable(SchemeDatabase& db, int rows, std::uint64_t rowsDigest) {
  m_quantities = &db;
  m_rows = rows;
  m_rowsDigest = rowsDigest;
}

bool ResultFileSet::Commit() {
  if (m_failed || m_quantities == nullptr) return false;
  // The members: each file written, whole on the disk; with the files of
  // the set on disk that this command keeps.
  SetList list;
  list.rows = m_rows;
  list.rowsDigest = m_rowsDigest;
  for (const Staged& s : m_staged) {
    const StoredFileState state = ReadStoredFileState(s.path);
    if (!state.present || !SyncFile(s.path)) {
      CString text;
      text.Format("写%s文件出错!", s.name.c_str());
      acedAlert(text.GetString());
      return false;
    }
    list.members.push_back({s.name, state});
    list.staged.push_back({s.name, platform::nameOf(s.path)});
  }
  if (m_keepUnwritten) {
    SetList current;
    bool present = false;
    std::vector<std::string> kept;
    if (ReadSetFile(current, present)) {
      for (const SetList::Member& m : current.members) kept.push_back(m.name);
    } else {
      kept.push_back("ylex");  // a project that keeps no set yet: the line kind of its design
    }
    for (const std::string& name : kept) {
      if (!StagedPath(name.c_str()).empty()) continue;
      const StoredFileState state = ReadStoredFileState(TargetPath(name.c_str()));
      if (state.present) list.members.push_back({name, state});
    }
  }
  // In the order of the result files, however the command wrote them: the
  // same files list the same way.
  auto order = [](const SetList::Member& m) {
    const std::vector<const char*>& names = ResultFileNames();
    size_t i = 0;
    while (i < names.size() && m.name != names[i]) ++i;
    return i;
  };
  std::sort(list.members.begin(), list.members.end(),
            [&order](const SetList::Member& a, const SetList::Member& b) { return order(a) < order(b); });
  list.TakeId();
  Step("staged");

  // The pending set file, on the disk before the table stores the id.
  const std::string setPath = TargetPath(kResultSetName);
  std::string pendingPath;
  const int fd = platform::createTemporaryFile(setPath, pendingPath);
  if (fd < 0 || !platform::writeWhole(fd, platform::textToDisk(list.Text(true))) ||
      (fsync(fd) != 0 && errno != EINVAL)) {
    if (fd >= 0) {
      close(fd);
      unlink(pendingPath.c_str());
    }
    CString text;
    text.Format("写%s文件出错!", platform::nameOf(setPath).c_str());
    acedAlert(text.GetString());
    return false;
  }
  close(fd);
  platform::syncFolder(platform::folderOf(setPath));
  Step("pending");

  // The moment the design is stored: the table and the id in one transaction.
  const bool stored = m_quantities->RebuildQuantityTable(
                          [&list](CAdoConnection& connection) { return WriteStoredId(connection, list.id); }) == 1;
  if (!stored) {
    unlink(pendingPath.c_str());
    return false;
  }
  m_committed = true;
  Step("stored");

  std::vector<std::string> failed;
  switch (Complete(m_databasePath, list, pendingPath, failed)) {
    case Completion::Done:
      return true;
    case Completion::Superseded:
      m_superseded = true;
      for (const Staged& s : m_staged) unlink(s.path.c_str());
      unlink(pendingPath.c_str());
      AfxMessageBox("本次的横断面设计存入横断面数量表之后, 另一程序又存入了一次横断面设计: 本次设计的结果文件没有写入, "
                    "结果文件和横断面数量表是那一次设计的。");
      return false;
    case Completion::Failed:
      break;
  }
  CString text;
  text.Format("横断面数量表已存入本次的横断面设计, 结果文件%s却没有放到位; 在用HDMDES重新设计横断面之前, "
              "各命令不读这些结果文件!",
              Joined(failed).c_str());
  AfxMessageBox(text);
  return false;
}

// ---- Reading a set ---------------------------------------------------------------------------

bool ResultSetRead::Begin(const CString& databasePath) {
  m_setText.clear();
  m_states.clear();
  Step("reading");
  StoredId stored;
  if (!stored.Hold(databasePath)) return false;
  // The id first, then its set: a design stored just before is put in place
  // (its command was killed, or is still putting it in place), and none is
  // stored while the set is checked.
  if (stored.Present()) CompleteInterruptedSet(databasePath, &stored.Id());
  SetList list;
  bool present = false;
  const bool listed = ReadSetFile(list, present, &m_setText);
  const std::string setName = ShownName(kResultSetName);
  std::vector<std::string> problems;
  if (!present && !stored.Present()) return true;  // a project that keeps no set
  if (!present) {
    problems.push_back("结果文件组" + setName + "不在");
  } else if (!listed) {
    problems.push_back("结果文件组" + setName + "已损坏");
  } else {
    std::vector<std::string> differ;
    for (const SetList::Member& m : list.members) {
      m_states.push_back(ReadStoredFileState(TargetPath(m.name.c_str())));
      if (!(m_states.back() == m.state)) differ.push_back(ShownName(m.name.c_str()));
    }
    if (!differ.empty()) problems.push_back(Joined(differ) + "与结果文件组" + setName + "所列的不符");
    if (!stored.Present() || stored.Id() != list.id)
      problems.push_back(DatabaseName(databasePath) + "的横断面数量表存的不是结果文件组" + setName + "所列的横断面设计");
  }
  if (problems.empty()) return true;
  std::string text = "结果文件不是同一次横断面设计的: ";
  for (size_t i = 0; i < problems.size(); ++i) text += (i > 0 ? "; " : "") + problems[i];
  text += "; 结果文件没有读入, 请用HDMDES重新设计横断面!";
  AfxMessageBox(text.c_str());
  m_setText.clear();
  m_states.clear();
  return false;
}

bool ResultSetRead::Unchanged() {
  std::string text;
  const bool present = ReadStoredFileState(TargetPath(kResultSetName)).present;
  bool same = present ? ReadWholeText(TargetPath(kResultSetName), text) && text == m_setText : m_setText.empty();
  SetList list;
  if (same && present && ParseSetList(text, list)) {
    for (size_t i = 0; i < list.members.size() && i < m_states.size(); ++i)
      same = same && ReadStoredFileState(TargetPath(list.members[i].name.c_str())) == m_states[i];
  }
  if (same) return true;
  AfxMessageBox("结果文件在本命令读入时被其他程序改写(又存入了一次横断面设计), 读入的横断面设计作废; 请再运行一次本命令!");
  return false;
}
