#pragma once
// The result files of the module's design as the module last knew them.
//
// HDMDES writes the result files of a design; DRAWHDM and PRINTHDM in a new
// session read a design back from them; SAVEFILE writes the design held, with
// its re-designs, over them again. Another program on the same project (a
// second editor that ran HDMDES) may have written them in between: SAVEFILE
// would then replace that program's later design by an older one. So the
// module takes the state of the files each time its design and the files
// agree (after the design run wrote them, before a design is read back from
// them, after SAVEFILE wrote them), and SAVEFILE compares before it writes.
//
// The state of a file is its content: whether it is there, its size and a
// digest of its bytes. A file rewritten with the same bytes is unchanged; a
// file made, rewritten or removed is changed.

#include <cstdint>
#include <string>
#include <vector>

#include "mfc/cstring.h"

class ResultFilesState {
 public:
  // Takes the state of every result file of the current project and scheme
  // (g_ProjectFolder, g_SchemeName), missing ones included.
  void Take();
  // Forgets the state: nothing is compared until it is taken again.
  void Forget();

  // The first result file whose state is not the one taken, said as
  // "结果文件<name>.<scheme>…已被其他程序改写" (or 删除, 写入); "" when every
  // file is as taken, or when no state was taken. A file of another project
  // or scheme than the one the state was taken of counts as changed.
  CString ChangedFile() const;

  // The design held no longer stands for the files (SAVEFILE found them
  // changed): the next drawing run reads the design back from them.
  void MarkOutdated() { m_outdated = true; }
  bool Outdated() const { return m_outdated; }

 private:
  struct FileState {
    std::string path;  // as resolved
    bool present = false;
    std::uint64_t size = 0;
    std::uint64_t digest = 0;
    bool operator==(const FileState& other) const = default;
  };
  static FileState Read(const char* name);

  std::vector<FileState> m_files;
  bool m_outdated = false;
};
