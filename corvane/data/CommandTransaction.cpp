/*
 * Runs one database transaction for a command over several designers that share a single
 * connection. The constructor opens the holder's connection on its scheme database, begins the
 * transaction, makes itself the current transaction while remembering any outer one, and hands the
 * connection to the holder's table store. Join hands the same connection to other designers.
 * Commit closes every record set, commits, and then prints the messages that PrintWhenStored held
 * back. The destructor restores the outer transaction, rolls back anything uncommitted, detaches
 * the joined designers and closes the connection.
 */
#include "CommandTransaction.h"

#include <algorithm>

#include "arx/edoutput.h"
#include "mfc/app.h"

namespace {

// The Jet 4.0 OLE DB provider; the scheme database path is appended to this text.
const char kConnectPrefix[] = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";

// Lets `connection` stand for the database connection `shared`: both
// wrappers then reach one connection and its one transaction.
void Share(CAdoConnection& connection, const _ConnectionPtr& shared) {
  // The wrapper's own connection is closed first; assigning the reference-counted pointer then
  // makes both wrappers use one connection object.
  connection.Close();
  connection.m_pConnection = shared;
}

}  // namespace

CommandTransaction* CommandTransaction::s_current = nullptr;

void CommandTransaction::PrintWhenStored(const CString& text) {
  // A message is held back only while a begun transaction is current.
  if (s_current != nullptr)
    s_current->m_stored.push_back(text);
  else
    acutPrintf("%s", text.GetString());
}

CommandTransaction::CommandTransaction(CrossSectionDesigner& holder) : m_holder(holder) {
  // Record sets are closed before the connection they use.
  holder.recordSet.Close();
  holder.connection.Close();
  CString connect = kConnectPrefix;
  connect += holder.schemeDatabasePath;
  if (!holder.connection.Open(connect, -1)) {
    AfxMessageBox("连接数据库失败!");
    // On either failure m_begun stays false and s_current is untouched; the destructor still
    // closes the holder's connection.
    return;
  }
  if (holder.connection.BeginTrans() < 0) {
    CString text = "无法开始数据库事务!";
    const CString detail = holder.connection.GetLastErrorDescription();
    if (!detail.IsEmpty()) text += "\n" + detail;
    AfxMessageBox(text);
    holder.connection.Close();
    return;
  }
  m_begun = true;
  // The enclosing transaction is kept so that the destructor can make it current again.
  m_outer = s_current;
  s_current = this;
  holder.connectionHeld = true;
  holder.xlDataBase.recordset.Close();
  Share(holder.xlDataBase.connection, holder.connection.m_pConnection);
  holder.xlDataBase.connectionHeld = true;
}

CommandTransaction::~CommandTransaction() {
  if (m_begun) s_current = m_outer;
  CloseRecordSets();
  if (m_begun && !m_done) m_holder.connection.RollbackTrans();
  // Joined designers only release the shared pointer, because closing through them would close the
  // holder's connection.
  for (CrossSectionDesigner* designer : m_joined) Leave(*designer);
  if (m_begun) {
    m_holder.xlDataBase.connectionHeld = false;
    m_holder.xlDataBase.connection.m_pConnection.Release();
  }
  m_holder.connectionHeld = false;
  m_holder.connection.Close();
}

void CommandTransaction::CloseRecordSets() {
  m_holder.recordSet.Close();
  m_holder.xlDataBase.recordset.Close();
  for (CrossSectionDesigner* designer : m_joined) {
    designer->recordSet.Close();
    designer->xlDataBase.recordset.Close();
  }
}

void CommandTransaction::Join(CrossSectionDesigner& designer) {
  // The call is ignored before a begin, after the commit, for the holder itself and for a designer
  // that has already joined.
  if (!m_begun || m_done || &designer == &m_holder) return;
  if (std::find(m_joined.begin(), m_joined.end(), &designer) != m_joined.end()) return;
  designer.recordSet.Close();
  Share(designer.connection, m_holder.connection.m_pConnection);
  designer.connectionHeld = true;
  designer.xlDataBase.recordset.Close();
  Share(designer.xlDataBase.connection, m_holder.connection.m_pConnection);
  designer.xlDataBase.connectionHeld = true;
  m_joined.push_back(&designer);
}

void CommandTransaction::Leave(CrossSectionDesigner& designer) {
  designer.connection.m_pConnection.Release();
  designer.xlDataBase.connection.m_pConnection.Release();
  designer.connectionHeld = false;
  designer.xlDataBase.connectionHeld = false;
}

bool CommandTransaction::Commit() {
  if (!m_begun || m_done) return false;
  // Set first so that a second Commit returns false and the destructor does not roll back again,
  // even when the commit fails and is rolled back here.
  m_done = true;
  CloseRecordSets();
  if (m_holder.connection.CommitTrans()) {
    for (const CString& text : m_stored) acutPrintf("%s", text.GetString());
    m_stored.clear();
    return true;
  }
  // On failure the held messages are never printed and are discarded with the object.
  CString text = "写入的记录无法提交, 各表保持原有的记录!";
  const CString detail = m_holder.connection.GetLastErrorDescription();
  if (!detail.IsEmpty()) text += "\n" + detail;
  m_holder.connection.RollbackTrans();
  AfxMessageBox(text);
  return false;
}
