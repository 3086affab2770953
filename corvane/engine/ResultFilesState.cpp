#include "ResultFilesState.h"

#include <cerrno>
#include <cstdio>
#include <limits>

#include "ado/TableState.h"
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

// The names of the result files compared ("ylex", "HdmResultData", ...):
// every file the design run writes, and its detours' and 3D variants.
const char* const kNames[] = {
    "ylex", "HdmResultData", "HdmDetailArea", "ZdkData", "PMZTT", "HdmRXDResultData", "HdmRXDDetailArea",
    "RXDZdkData", "RXDPMZTT", "BJPT", "RXDBJPT", "3DFW", "Hole", "Zx3d", "Yx3d", "bribase"};

}  // namespace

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

void ResultFilesState::Take() {
  m_files.clear();
  for (const char* name : kNames) m_files.push_back(Read(name));
  m_outdated = false;
}

void ResultFilesState::Forget() {
  m_files.clear();
  m_outdated = false;
}

CString ResultFilesState::ChangedFile() const {
  // m_files is empty, or holds the state of each of kNames in turn.
  for (size_t i = 0; i < m_files.size(); ++i) {
    const FileState now = Read(kNames[i]);
    const FileState& taken = m_files[i];
    if (now == taken) continue;
    CString text;
    if (now.path != taken.path) {
      text.Format("当前方案的结果文件%s不是本程序设计或读入的横断面设计的文件", FileNameOf(kNames[i]).GetString());
      return text;
    }
    const char* what = !now.present ? "删除" : !taken.present ? "写入" : "改写";
    text.Format("结果文件%s在本程序设计或读入横断面之后已被其他程序%s", FileNameOf(kNames[i]).GetString(), what);
    return text;
  }
  return CString();
}
