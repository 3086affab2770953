#include "ResultFilesState.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <limits>
#include <string_view>

#include "crt/paths.h"
#include "crt/textfile.h"
#include "project/ProjectLocation.h"

namespace {

// "<name>.<scheme>": the file as a user finds it in the data folder.
CString FileNameOf(const char* name) {
  const CString path = ResultFilePath(name);
  const int slash = path.ReverseFind('\\');
  return slash >= 0 ? path.Mid(slash + 1) : path;
}

}  // namespace

const std::vector<const char*>& ResultFilesState::Names() {
  static const std::vector<const char*> kNames = {
      "ylex", "HdmResultData", "HdmDetailArea", "ZdkData", "PMZTT", "HdmRXDResultData", "HdmRXDDetailArea",
      "RXDZdkData", "RXDPMZTT", "BJPT", "RXDBJPT", "3DFW", "Hole", "Zx3d", "Yx3d", "bribase"};
  return kNames;
}

ResultFilesState::FileState ResultFilesState::Read(const char* name) {
  FileState state;
  const CString path = ResultFilePath(name);
  state.path = platform::resolvePath(path.GetString());
  FILE* f = platform::openFile(path.GetString(), "rb");
  if (f == nullptr) {
    // A file that is there but cannot be read has a state of its own, which
    // any content it is given later differs from.
    state.present = errno != ENOENT;
    if (state.present) state.size = std::numeric_limits<std::uint64_t>::max();
    return state;
  }
  std::string bytes;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  const bool readWhole = std::ferror(f) == 0;
  std::fclose(f);
  state.present = true;
  state.size = readWhole ? bytes.size() : std::numeric_limits<std::uint64_t>::max();
  state.digest = readWhole ? std::hash<std::string_view>()(bytes) : 0;
  return state;
}

void ResultFilesState::Take() {
  m_files.clear();
  for (const char* name : Names()) m_files.push_back(Read(name));
  m_outdated = false;
}

void ResultFilesState::Forget() {
  m_files.clear();
  m_outdated = false;
}

CString ResultFilesState::ChangedFile() const {
  const std::vector<const char*>& names = Names();
  for (size_t i = 0; i < m_files.size() && i < names.size(); ++i) {
    const FileState now = Read(names[i]);
    const FileState& taken = m_files[i];
    if (now == taken) continue;
    CString text;
    if (now.path != taken.path) {
      text.Format("当前方案的结果文件%s不是本程序设计或读入的横断面设计的文件", FileNameOf(names[i]).GetString());
      return text;
    }
    const char* what = !now.present ? "删除" : !taken.present ? "写入" : "改写";
    text.Format("结果文件%s在本程序设计或读入横断面之后已被其他程序%s", FileNameOf(names[i]).GetString(), what);
    return text;
  }
  return CString();
}
