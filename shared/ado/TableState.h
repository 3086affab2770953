#pragma once
// CTableState: what a writer loaded of a table, so that its store can tell
// whether another program changed the table since.
//
// A writer that replaces rows it loaded earlier (a table editor's save, the
// ground-line palette's store) takes the state of the table as it loads it,
// in the same transaction as its own read, and before it replaces the rows
// checks inside its write transaction that the table still has that state.
// When another program (a second editor, a command in another cadhost) has
// written the table in between, the writer writes nothing and says so: the
// later writer never silently undoes the earlier one's store.
//
// The state is a digest of every field of every row, in the order of the
// table's key: the value's type and its exact value (a double to its last
// bit, a text byte for byte), so that any change of a stored value, any row
// added or deleted changes it. Nothing is added to the database for it.

#include <cstddef>
#include <cstdint>

#include "ado/AdoWrapper.h"

// The digest of a state: 64 bits in the manner of FNV-1a (texts a byte at a time,
// numbers a word at a time), enough to tell two states apart.
// kDigestStart is the digest of nothing; MixDigest adds `size` bytes.
constexpr uint64_t kDigestStart = 14695981039346656037ull;
void MixDigest(uint64_t& digest, const void* data, size_t size);

class CTableState {
 public:
  // Whether the state was taken (a table that could not be read has none).
  bool Taken() const { return m_taken; }
  long Rows() const { return m_rows; }
  bool operator==(const CTableState& other) const {
    return m_taken == other.m_taken && m_rows == other.m_rows && m_digest == other.m_digest;
  }
  bool operator!=(const CTableState& other) const { return !(*this == other); }

  // Reads every row of `table` ("select * from [<table>] order by <order>",
  // `where` added when not empty) on `connection`. FALSE, with no state
  // taken, when the table cannot be read. A table that does not exist reads
  // as a table without rows only when `missingIsEmpty`, and then a missing
  // table and one without rows for `where` have the same state: a writer
  // that loaded no row finds no row changed when another program has made
  // the table since, unless it holds rows of `where` now.
  BOOL Read(CAdoConnection& connection, const CString& table, const CString& order = "ID",
            const CString& where = CString(), bool missingIsEmpty = false);
  void Clear() { *this = CTableState(); }

 private:
  void Add(const VARIANT& value);

  bool m_taken = false;
  long m_rows = 0;
  uint64_t m_digest = 0;
};

// The result of CheckTableUnchanged.
enum class TableCheck {
  Unchanged,  // the table holds what was loaded: the store may replace it
  Changed,    // another program changed it since
  Failed,     // it could not be read or locked (another program holds it)
};

// Inside the caller's open transaction on `connection`: takes the
// database's write lock first (so that no other program can commit between
// the check and the caller's write), then reads the state of `table` as
// `loaded` was read (same order and condition) and compares.
TableCheck CheckTableUnchanged(CAdoConnection& connection, const CString& table, const CTableState& loaded,
                               const CString& order = "ID", const CString& where = CString(),
                               bool missingIsEmpty = false);

// "表“<table>”在载入之后已被其他程序修改，本次没有写入任何数据。": the first line of
// the message a writer shows when CheckTableUnchanged finds the table changed.
CString TableChangedText(const CString& table);
