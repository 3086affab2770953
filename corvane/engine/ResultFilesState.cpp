/*
 * Records each result file's resolved path, presence, size and digest, and later tells which file
 * no longer matches. Take reads the files in ResultFileNames order, and ChangedFile reads them
 * again in that same order. Forget empties the record, so ChangedFile then returns an empty
 * string.
 */
#include "ResultFilesState.h"

#include <cstdio>

#include "ResultFileSet.h"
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

ResultFilesState::FileState ResultFilesState::Read(const char* name) {
  FileState state;
  // The resolved path is part of the state, so a switch of project or scheme makes every file
  // differ.
  state.path = platform::resolvePath(ResultFilePath(name).GetString());
  const StoredFileState stored = ReadStoredFileState(state.path);
  state.present = stored.present;
  state.size = stored.size;
  state.digest = stored.digest;
  return state;
}

void ResultFilesState::Take() {
  m_files.clear();
  for (const char* name : ResultFileNames()) m_files.push_back(Read(name));
  m_outdated = false;
}

void ResultFilesState::Forget() {
  m_files.clear();
  m_outdated = false;
}

CString ResultFilesState::ChangedFile() const {
  // m_files is empty, or holds the state of each result file in turn.
  for (size_t i = 0; i < m_files.size(); ++i) {
    // Index i matches m_files[i] only because Take filled m_files in the same order.
    const char* name = ResultFileNames()[i];
    const FileState now = Read(name);
    const FileState& taken = m_files[i];
    if (now == taken) continue;
    CString text;
    if (now.path != taken.path) {
      text.Format("当前方案的结果文件%s不是本程序设计或读入的横断面设计的文件", FileNameOf(name).GetString());
      return text;
    }
    // A file gone now gives 删除, one absent at Take gives 写入, and any other difference gives 改写.
    const char* what = !now.present ? "删除" : !taken.present ? "写入" : "改写";
    text.Format("结果文件%s在本程序设计或读入横断面之后已被其他程序%s", FileNameOf(name).GetString(), what);
    return text;
  }
  return CString();
}
