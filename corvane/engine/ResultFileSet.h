#pragma once
// The result files of one design and its 横断面数量表, stored as one.
//
// HDMDES and SAVEFILE write the result files of a design (ylex,
// HdmResultData, HdmDetailArea, ZdkData, PMZTT, their detour forms, the point
// and 3D files) and 横断面数量表 from the same sections; DRAWHDM, PRINTHDM and
// CALTSF read the files back by position, file by file. Files of two designs
// side by side read as a design that never was, and a table of one design
// beside the files of another gives quantities of neither. So what one
// command writes is one set, stored with the table or not at all:
//
// - While a ResultFileSet is open, each result file the command writes goes
//   to a staged file beside its target (".<name>.<scheme>.<pid>.<6>.tmp", a
//   temporary file of the file layer), and what the command reads of a file
//   it wrote comes from there; the rows of 横断面数量表 wait for the commit.
// - Commit: the staged files reach the disk, and beside the set file
//   "HdmResultSet.<scheme>" a pending set file lists every member (its name,
//   size and digest), the table's rows (count and digest) and each member's
//   staged file. Then 横断面数量表 is rewritten and the set's id (a digest of
//   what the set file lists) stored in the table 横断面结果文件组, in one
//   transaction: the new design is stored at that moment, or, when the table
//   cannot be written (another program holds the database), nothing of the
//   set is replaced. Then the staged files take their targets' places and the
//   set file takes the new list (holding the database's read lock meanwhile,
//   so that no later design is stored in between).
// - A command killed after the table's commit leaves the pending set file
//   and the staged files it names: the next command that opens the set (a
//   writer or a reader) puts them in place, as the stored id says.
// - A reader checks before it reads and again after: every member as the set
//   file lists it, and the set file's id the one stored with the table.
//   Otherwise it reads nothing and says which files are not of one design;
//   the next HDMDES writes a whole set again.
//
// A project without a set file and without a stored id (written before sets
// were kept) is read as before.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "mfc/cstring.h"

class SchemeDatabase;

// A file's content as far as a set tells contents apart: whether it is
// there, its size and a digest of its bytes.
struct StoredFileState {
  bool present = false;
  std::uint64_t size = 0;
  std::uint64_t digest = 0;
  bool operator==(const StoredFileState& other) const = default;
};
// The state of the file at `path` (a Linux path). A file that is there but
// cannot be read whole has a size no file has.
StoredFileState ReadStoredFileState(const std::string& path);

// The result files a set may hold ("ylex", "HdmResultData", ...): every file
// the design run and the save run write.
const std::vector<const char*>& ResultFileNames();

// The set file's name ("HdmResultSet"; on disk "HdmResultSet.<scheme>"), and
// the table that holds the stored set's id.
extern const char* const kResultSetName;
extern const char* const kResultSetTable;

class ResultFileSet {
 public:
  // Opens the set of the current project and scheme (g_ProjectFolder,
  // g_SchemeName), whose table lies in the scheme database `databasePath`;
  // a set that an earlier command left half put in place is completed first.
  // With `keepUnwritten` the members of the set on disk that this command
  // does not write stay members (SAVEFILE keeps the design run's ylex).
  ResultFileSet(const CString& databasePath, bool keepUnwritten);
  // A set not committed is dropped: its staged files go, nothing is replaced,
  // and when something had been written the command line says so.
  ~ResultFileSet();
  ResultFileSet(const ResultFileSet&) = delete;
  ResultFileSet& operator=(const ResultFileSet&) = delete;

  // The set open now; null when none is.
  static ResultFileSet* Active();

  // A staged file for result file `name`, open for writing ("w"). Null, with
  // errno set and the set failed, when it cannot be made, or when the
  // target cannot be replaced (a folder or anything that is no file in its
  // place: EISDIR, EINVAL; a file that may not be written: EACCES).
  FILE* OpenForWriting(const char* name);
  // The staged file (a Linux path) of `name`; empty when this set has not
  // written it.
  std::string StagedPath(const char* name) const;
  // A member could not be written: the set is not committed.
  void MarkFailed() { m_failed = true; }
  bool Failed() const { return m_failed; }
  // The rows of 横断面数量表 that `db` holds (its quantity rows, `rows` of
  // them with the digest `rowsDigest`) are written with the set.
  void TakeQuantityTable(SchemeDatabase& db, int rows, std::uint64_t rowsDigest);

  // Stores the set as above. True when the table and every file hold the
  // new design. False when nothing was stored (a member failed, the table
  // could not be written: the old design stays, said on the command line)
  // or, after the table was stored, when a file could not be put in place
  // (said with the files; readers then refuse the set until HDMDES writes it
  // again).
  bool Commit();
  // After a false Commit: another program stored its design after this
  // set's table and before its files were in place. The files and the table
  // are then that program's design, not this one's.
  bool Superseded() const { return m_superseded; }

  // For tests: called at each step of a commit and of a completion with the
  // step's name ("staged", "pending", "stored", "renamed", "listed",
  // "done"), and as a reader begins ("reading"); a test stops the process
  // there. Null: nothing is called.
  static void SetStepHook(std::function<void(const char* step)> hook);

 private:
  struct Staged {
    std::string name;
    std::string target;
    std::string path;
  };
  void Drop();

  CString m_databasePath;
  bool m_keepUnwritten;
  ResultFileSet* m_previous = nullptr;
  std::vector<Staged> m_staged;
  SchemeDatabase* m_quantities = nullptr;
  int m_rows = 0;
  std::uint64_t m_rowsDigest = 0;
  bool m_failed = false;
  bool m_committed = false;
  bool m_superseded = false;
};

// What a reader of the result files checks (DRAWHDM, PRINTHDM, CALTSF).
class ResultSetRead {
 public:
  // Completes a set an earlier command left half put in place, then checks
  // that the result files of the current project and scheme are one set
  // stored with 横断面数量表 of `databasePath`. False, after a message box
  // naming the files that are not of one design, when they are not; true
  // for a project that keeps no set.
  bool Begin(const CString& databasePath);
  // After the reader read them: false, after a message box, when the set
  // changed meanwhile (another program stored a design while this one read).
  bool Unchanged();

 private:
  std::string m_setText;
  std::vector<StoredFileState> m_states;
};
