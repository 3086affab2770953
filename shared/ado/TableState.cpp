#include "ado/TableState.h"

#include <cstring>

void MixDigest(uint64_t& digest, const void* data, size_t size) {
  constexpr uint64_t kPrime = 1099511628211ull;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    digest ^= bytes[i];
    digest *= kPrime;
  }
}

namespace {

// A value of at most eight bytes goes in as one word (a table of many
// fields has millions of them): multiplied in as FNV-1a takes a byte, its high
// bits folded down so that every bit of it reaches the whole digest.
template <typename T>
void MixValue(uint64_t& digest, const T& value) {
  if constexpr (sizeof(T) <= sizeof(uint64_t)) {
    uint64_t word = 0;
    std::memcpy(&word, &value, sizeof value);
    digest = (digest ^ word ^ sizeof value) * 1099511628211ull;
    digest ^= digest >> 29;
  } else {
    MixDigest(digest, &value, sizeof value);
  }
}

bool TableIsListed(CAdoConnection& connection, const CString& table) {
  CAdoRecordSet schema;
  if (!schema.SetRecordset(connection.OpenSchema(adSchemaTables))) return false;
  bool found = false;
  while (!found && !schema.IsEOF()) {
    CString name;
    if (!schema.GetValueTextByName(name, "TABLE_NAME")) break;
    found = name == table;
    if (!schema.MoveNext()) break;
  }
  schema.Close();
  return found;
}

}  // namespace

void CTableState::Add(const VARIANT& value) {
  MixValue(m_digest, value.vt);
  switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: break;
    case VT_BSTR: {
      const char* text = value.bstrVal ? value.bstrVal : "";
      uint32_t size = SysStringByteLen(value.bstrVal);
      MixValue(m_digest, size);
      MixDigest(m_digest, text, size);
      break;
    }
    case VT_R8: MixValue(m_digest, value.dblVal); break;
    case VT_R4: MixValue(m_digest, value.fltVal); break;
    case VT_DATE: MixValue(m_digest, value.date); break;
    case VT_BOOL: MixValue(m_digest, value.boolVal); break;
    case VT_I2: MixValue(m_digest, value.iVal); break;
    case VT_UI2: MixValue(m_digest, value.uiVal); break;
    case VT_I8:
    case VT_UI8: MixValue(m_digest, value.llVal); break;
    case VT_DECIMAL: MixValue(m_digest, value.decVal); break;
    default: {
      // Every other type a field gives is an integer of at most 32 bits.
      MixValue(m_digest, value.lVal);
      break;
    }
  }
}

BOOL CTableState::Read(CAdoConnection& connection, const CString& table, const CString& order, const CString& where,
                       bool missingIsEmpty) {
  Clear();
  CString sql = "select * from [" + table + "]";
  if (!where.IsEmpty()) sql += " where " + where;
  if (!order.IsEmpty()) sql += " order by " + order;
  // Read once from first to last: a forward-only cursor holds one row at a
  // time, however long the table.
  CAdoRecordSet rows(&connection);
  int opened = rows.Open(sql, adCmdText, adOpenForwardOnly, adLockReadOnly);
  if (opened < 0) {
    rows.Close();
    if (!missingIsEmpty || !connection.IsOpen() || TableIsListed(connection, table)) return FALSE;
    m_digest = kDigestStart;
    m_taken = true;
    return TRUE;
  }
  m_digest = kDigestStart;
  long fields = rows.GetFieldCount();
  if (fields < 0) {
    rows.Close();
    return FALSE;
  }
  MixValue(m_digest, fields);
  // The fields of a row are read straight from the cursor, which is on a
  // row from the EOF check to the move: a long table has many of them.
  VARIANT index;
  VariantInit(&index);
  index.vt = VT_I4;
  while (!rows.IsEOF()) {
    for (long i = 0; i < fields; ++i) {
      VARIANT value;
      VariantInit(&value);
      index.lVal = i;
      if (FAILED(rows.m_pRecordset->get_Collect(index, &value))) {
        rows.Close();
        Clear();
        return FALSE;
      }
      Add(value);
      VariantClear(&value);
    }
    ++m_rows;
    if (!rows.MoveNext()) {
      rows.Close();
      Clear();
      return FALSE;
    }
  }
  rows.Close();
  MixValue(m_digest, m_rows);
  // Where a missing table reads as one without rows, every table without
  // rows (for the condition) is in that one state, whatever its columns:
  // the store replaces no row either way.
  if (missingIsEmpty && m_rows == 0) m_digest = kDigestStart;
  m_taken = true;
  return TRUE;
}

TableCheck CheckTableUnchanged(CAdoConnection& connection, const CString& table, const CTableState& loaded,
                               const CString& order, const CString& where, bool missingIsEmpty) {
  if (!loaded.Taken()) return TableCheck::Failed;
  // A write statement that changes nothing: it makes the open transaction a
  // write transaction, so that the database is ours from here to the commit
  // and what is read next is what the caller's write replaces. A table that
  // does not exist cannot take it: the write lock then comes with the
  // caller's own first write.
  if (!connection.ExecuteWhenOpen("delete from [" + table + "] where 1 = 0") && !missingIsEmpty)
    return TableCheck::Failed;
  CTableState now;
  if (!now.Read(connection, table, order, where, missingIsEmpty)) return TableCheck::Failed;
  return now == loaded ? TableCheck::Unchanged : TableCheck::Changed;
}

CString TableChangedText(const CString& table) {
  return "表“" + table + "”在载入之后已被其他程序修改，本次没有写入任何数据。";
}
