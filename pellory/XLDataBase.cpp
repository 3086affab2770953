// XLDataBase of the ground-line input: construction, the connection and the
// table lister.

#include "XLDataBase.h"

#include "arx/edoutput.h"
#include "mfc/app.h"
#include "project/TableList.h"

// The recordset is bound to the object's own connection, which lives as long as the object does.
XLDataBase::XLDataBase() { recordset.SetAdoConnection(&connection); }

XLDataBase::~XLDataBase() {
  recordset.Close();
  connection.Close();
}

// Both are closed first, so a recordset opened on an earlier database never stays open across the
// switch.
bool XLDataBase::Connect(const CString& path) {
  recordset.Close();
  connection.Close();
  if (!connection.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path, -1)) {
    Tell("连接数据库失败!");
    return false;
  }
  return true;
}

void XLDataBase::Tell(const CString& text) const {
  // When set, the text goes to the command line instead of a modal box, which needs a window to
  // show.
  if (messagesToTranscript)
    acutPrintf("\n%s\n", text.GetString());
  else
    AfxMessageBox(text);
}

void XLDataBase::ListTablesOfDatabase() {
  // ListTableNames only appends, so the names of an earlier database are cleared first.
  tableNames.RemoveAll();
  ListTableNames();
}

int XLDataBase::ListTableNames() { return ::ListTableNames(connection, tableNames); }

bool XLDataBase::HasTableName(CString name) { return ::HasTableName(tableNames, name.GetString()); }

CString UnreadLineText(const CString& userTable, const CString& designTable, bool damaged) {
  // With `damaged` true this gives "表“u”和“d”中本线路有不能读入的行"; otherwise the text about an incomplete
  // read.
  const CString tables = "表“" + userTable + "”和“" + designTable + "”中本线路";
  return tables + (damaged ? "有不能读入的行" : "的记录不能完整读取(数据库可能正被其他程序使用)");
}
