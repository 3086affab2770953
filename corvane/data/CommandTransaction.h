#pragma once
// One transaction around the tables a command writes together.
//
// CALTWB writes 填挖表 and 横断面地面线表, and 左线/右线绕行段填挖表 with their
// ground lines for each detour section; a run stopped between two of them
// would leave a fill/cut table that no longer matches its ground lines. So
// the command opens one connection on the scheme database and begins one
// transaction on it; the designers taking part, with their table stores,
// work on that connection: their openers leave it open, the writers' own
// transactions nest inside it, and what one wrote (uncommitted) the next
// reads. Nothing is stored before Commit: a failure, or a kill, leaves every
// table as it was.

#include <vector>

#include "CrossSectionDesigner.h"

class CommandTransaction {
 public:
  // Opens `holder`'s connection on its scheme database (schemeDatabasePath)
  // and begins the transaction; holder and its table store join it. When
  // either fails, a message box says so and Begun() is false.
  explicit CommandTransaction(CrossSectionDesigner& holder);
  // Rolls back what was not committed; every designer leaves, the connection
  // is closed.
  ~CommandTransaction();
  CommandTransaction(const CommandTransaction&) = delete;
  CommandTransaction& operator=(const CommandTransaction&) = delete;

  bool Begun() const { return m_begun; }
  // Lets another designer (a detour section's) and its table store work on
  // the transaction's connection until the transaction ends.
  void Join(CrossSectionDesigner& designer);
  // Stores everything written, then prints what PrintWhenStored kept back.
  // False, with a message box, when the commit fails: then nothing is stored.
  bool Commit();

  // Prints `text` on the command line once what was written before it is
  // stored: at once outside a command's transaction, at its commit inside
  // one, never when the transaction is rolled back. A writer's "saved"
  // message never stands before a failure that undoes it.
  static void PrintWhenStored(const CString& text);

 private:
  void CloseRecordSets();
  void Leave(CrossSectionDesigner& designer);
  CrossSectionDesigner& m_holder;
  std::vector<CrossSectionDesigner*> m_joined;
  bool m_begun = false;
  bool m_done = false;
  std::vector<CString> m_stored;  // messages kept back until the commit
  CommandTransaction* m_outer = nullptr;
  static CommandTransaction* s_current;
};
