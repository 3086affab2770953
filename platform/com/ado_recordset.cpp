// ADODB.Recordset over SQLite: the rows of a query held in memory (a
// forward-only read-only cursor holds one row at a time), the writes made
// through the connection in units committed by Update.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "com/ado_impl.h"
#include "crt/ascii.h"

namespace platform::ado {
namespace {

// Holds the rows of one SQLite query as an ADO recordset on a ConnectionImpl. Open parses the
// source into a jet::Statement and hands selects to openSelect. openSelect builds the SQL and then
// either fetches every row into pooled VARIANT blocks or, for a forward-only read-only cursor,
// keeps the statement and steps it one row at a time through streamNext. Field puts go into an
// edit buffer; savePending turns it into insertRow or updateRow inside a unit begun lazily by
// beginUnit, and Update releases that unit to the connection. Each write leaves an Undo record
// tagged with its unit id, which the connection notifications at the end replay, re-tag or drop.
// m_visible counts the rows not marked gone, and the position logic depends on it.
const char* const kNoCurrent =
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.";
const char* const kClosed = "Operation is not allowed when the object is closed.";
const char* const kForwardOnly = "Rowset does not support fetching backward.";
const char* const kNotUpdatable =
    "Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype.";

// The value of a result column in its natural variant type.
void naturalValue(sqlite3_stmt* stmt, int col, VARIANT& out) {
  VariantInit(&out);
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL: out.vt = VT_NULL; break;
    case SQLITE_INTEGER: {
      sqlite3_int64 v = sqlite3_column_int64(stmt, col);
      // A value outside the 32-bit range, such as 5000000000, becomes a double rather than being
      // cut down to a LONG.
      if (v >= INT32_MIN && v <= INT32_MAX) {
        out.vt = VT_I4;
        out.lVal = static_cast<LONG>(v);
      } else {
        out.vt = VT_R8;
        out.dblVal = static_cast<double>(v);
      }
      break;
    }
    case SQLITE_FLOAT:
      out.vt = VT_R8;
      out.dblVal = sqlite3_column_double(stmt, col);
      break;
    // Text and blobs both land here. The bytes are copied by the column's byte count, so an
    // embedded zero byte stays part of the value.
    default:
      out.vt = VT_BSTR;
      out.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(sqlite3_column_blob(stmt, col)),
                                          static_cast<UINT>(sqlite3_column_bytes(stmt, col)));
      break;
  }
}

// Whether a value another program stored in a column of `kind` is no value
// the column holds: a fraction in a whole-number column (3.7 where a count
// belongs), a text with a group separator in a number column ("12,5" is
// twelve and a half in one locale and 125 in another). Such a value is shown
// as it is, for its reader to judge, rather than turned into another number.
bool HeldOnlyAsItIs(jet::Kind kind, const VARIANT& natural) {
  switch (kind) {
    case jet::Kind::Counter:
    case jet::Kind::Long:
    case jet::Kind::Short:
    case jet::Kind::Byte:
      // A whole-number double such as 7.0 is accepted here and goes on to the comma test below,
      // which applies to the integer kinds too.
      if (natural.vt == VT_R8 && natural.dblVal != std::trunc(natural.dblVal)) return true;
      [[fallthrough]];
    case jet::Kind::Single:
    case jet::Kind::Double:
    case jet::Kind::Currency:
    case jet::Kind::Decimal:
      // The comma search covers the BSTR's full byte length. "12,5" in a Double column returns
      // true and is kept as text; "12.5" returns false and is converted.
      return natural.vt == VT_BSTR && natural.bstrVal != nullptr &&
             std::memchr(natural.bstrVal, ',', SysStringByteLen(natural.bstrVal)) != nullptr;
    default:
      return false;
  }
}

// The value of a result column typed by the field's declared type.
void typedValue(sqlite3_stmt* stmt, int col, jet::Kind kind, VARIANT& out) {
  // A NULL cell takes VT_NULL for every kind, before any conversion is tried.
  int t = sqlite3_column_type(stmt, col);
  if (t == SQLITE_NULL) {
    out.vt = VT_NULL;
    return;
  }
  switch (kind) {
    // The fast paths below cover the common kinds whose storage class already matches. They skip
    // building a natural variant and converting it.
    case jet::Kind::Double:
      if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        out.vt = VT_R8;
        out.dblVal = sqlite3_column_double(stmt, col);
        return;
      }
      break;
    case jet::Kind::Counter:
    case jet::Kind::Long:
      // An integer beyond the 32-bit range, or a non-integer storage class, falls through to the
      // general path below.
      if (t == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, col);
        if (v >= INT32_MIN && v <= INT32_MAX) {
          out.vt = VT_I4;
          out.lVal = static_cast<LONG>(v);
          return;
        }
      }
      break;
    case jet::Kind::Text:
    case jet::Kind::Memo:
      // Only a true text cell takes this path. A number stored in a text column is converted below
      // instead.
      if (t == SQLITE_TEXT) {
        out.vt = VT_BSTR;
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        out.bstrVal = SysAllocStringByteLen(text, static_cast<UINT>(sqlite3_column_bytes(stmt, col)));
        return;
      }
      break;
    default:
      break;
  }
  VARIANT natural;
  naturalValue(stmt, col, natural);
  // A Variant column, or a value HeldOnlyAsItIs refuses, keeps its natural type and the copy it
  // already owns.
  if (kind == jet::Kind::Variant || HeldOnlyAsItIs(kind, natural)) {
    out = natural;
    return;
  }
  VARTYPE target = jet::variantTypeOf(kind);
  VARIANT converted;
  VariantInit(&converted);
  // VARIANT_ALPHABOOL is used only when converting to text, so booleans become words rather than
  // digits.
  if (SUCCEEDED(VariantChangeType(&converted, &natural, target == VT_BSTR ? VARIANT_ALPHABOOL : 0, target))) {
    // The natural copy is freed only on success. On failure it becomes the result itself, so it is
    // neither leaked nor freed twice.
    VariantClear(&natural);
    out = converted;
  } else {
    out = natural;  // a value some other program stored: shown as it is
  }
}

// Gives a value as text for error messages. A value that cannot become text is named by its vt
// number instead.
std::string valueText(const VARIANT& v) {
  if (v.vt == VT_BSTR) return v.bstrVal ? v.bstrVal : "";
  VARIANT t;
  VariantInit(&t);
  if (SUCCEEDED(VariantChangeType(&t, &v, VARIANT_ALPHABOOL, VT_BSTR))) {
    std::string s = t.bstrVal ? t.bstrVal : "";
    VariantClear(&t);
    return s;
  }
  return "(a value of type " + std::to_string(v.vt) + ")";
}

}  // namespace

// Binds one variant as SQLite parameter p. SQLITE_STATIC means a BSTR must outlive the step; both
// callers step before they release or move their edit values.
void bindVariant(sqlite3_stmt* stmt, int p, const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY:
    // Empty and Null both bind SQL NULL.
    case VT_NULL: sqlite3_bind_null(stmt, p); break;
    case VT_BSTR:
      // The length is the BSTR's byte count, so the text is bound without relying on a terminating
      // zero.
      sqlite3_bind_text(stmt, p, v.bstrVal ? v.bstrVal : "", static_cast<int>(SysStringByteLen(v.bstrVal)),
                        SQLITE_STATIC);
      break;
    case VT_I2: sqlite3_bind_int(stmt, p, v.iVal); break;
    case VT_I4: sqlite3_bind_int(stmt, p, v.lVal); break;
    case VT_UI1: sqlite3_bind_int(stmt, p, v.bVal); break;
    // Booleans are stored as -1 and 0, following the VARIANT_TRUE convention, not as 1 and 0.
    case VT_BOOL: sqlite3_bind_int(stmt, p, v.boolVal ? -1 : 0); break;
    case VT_R4: sqlite3_bind_double(stmt, p, v.fltVal); break;
    case VT_R8: sqlite3_bind_double(stmt, p, v.dblVal); break;
    // A date is bound as its day-count double.
    case VT_DATE: sqlite3_bind_double(stmt, p, v.date); break;
    // Currency is a scaled integer in ten-thousandths: an int64 of 123450000 binds as 12345.0.
    case VT_CY: sqlite3_bind_double(stmt, p, static_cast<double>(v.cyVal.int64) / 10000.0); break;
    case VT_DECIMAL: {
      double d = 0;
      // d starts at 0, which is what is bound when the decimal cannot be read.
      VarR8FromDec(&v.decVal, &d);
      sqlite3_bind_double(stmt, p, d);
      break;
    }
    default: {
      VARIANT d;
      VariantInit(&d);
      // Any other type is tried as a double and is bound as NULL when that conversion fails.
      if (SUCCEEDED(VariantChangeType(&d, &v, 0, VT_R8))) sqlite3_bind_double(stmt, p, d.dblVal);
      else sqlite3_bind_null(stmt, p);
      break;
    }
  }
}

RecordsetImpl::RecordsetImpl() = default;

// An open recordset is closed first, which rolls back its unfinished unit. The edit and rows are
// then released even for one that was never open.
RecordsetImpl::~RecordsetImpl() {
  if (m_open) Close();
  discardEdit();
  clearRows();
}

// ---- Opening and closing -------------------------------------------------------

HRESULT RecordsetImpl::Open(VARIANT source, VARIANT connection, CursorTypeEnum cursorType, LockTypeEnum lockType,
                            LONG options) {
  // Reopening requires a Close first.
  if (m_open) return raise(adErrObjectOpen, "Operation is not allowed when the object is open.");
  ConnectionImpl* conn = nullptr;
  // The connection may arrive as IDispatch or IUnknown. It is queried for _Connection, cast to the
  // implementation, and released at once, so conn is only borrowed.
  if ((connection.vt == VT_DISPATCH || connection.vt == VT_UNKNOWN) && connection.punkVal) {
    _Connection* c = nullptr;
    if (SUCCEEDED(connection.punkVal->QueryInterface(uuidOf<_Connection>(), reinterpret_cast<void**>(&c)))) {
      conn = dynamic_cast<ConnectionImpl*>(c);
      c->Release();
    }
  }
  if (!conn || !conn->isOpen())
    return raise(adErrInvalidConnection,
                 "The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
  // Only a text source is accepted; a command object or other value is refused here.
  if (source.vt != VT_BSTR)
    return raise(adErrInvalidArgument, "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");
  std::string text = source.bstrVal ? source.bstrVal : "";
  // The table option wraps the name into a query: "Orders" becomes select * from [Orders].
  if (options == adCmdTable || options == adCmdTableDirect) text = "select * from [" + text + "]";
  jet::Statement st;
  std::string error;
  if (!jet::parseStatement(text, st, error)) return conn->fail(DB_E_ERRORSINCOMMAND, error, "42000");
  // A statement other than a select runs on the connection, and the recordset stays closed.
  if (st.kind != jet::StatementKind::Select) return conn->run(st, nullptr);  // a command: no rows
  // Streaming is chosen only for forward-only together with read-only. Every other combination
  // fetches all rows.
  return openSelect(conn, st, lockType, cursorType == adOpenForwardOnly && lockType == adLockReadOnly);
}

HRESULT RecordsetImpl::openSelect(ConnectionImpl* conn, const jet::Statement& st, LockTypeEnum lockType,
                                  bool stream) {
  std::string stored;
  std::vector<TableColumn> cols;
  // tableColumns supplies the table's stored name and its columns in order. Each field's
  // tableColumn indexes into this list.
  HRESULT hr = conn->tableColumns(st.table, stored, cols);
  if (FAILED(hr)) return hr;

  std::vector<FieldInfo> fields;
  std::vector<std::string> selectList;
  // Selected columns are qualified by the alias when there is one, otherwise by the stored table
  // name.
  const std::string qual = jet::quoteName(st.alias.empty() ? stored : st.alias);
  bool aggregate = false;
  int expressions = 0;
  for (const jet::SelectItem& item : st.items) {
    // One aggregate item anywhere makes the whole recordset read-only, which the updatable test
    // below applies.
    aggregate = aggregate || item.aggregate;
    if (item.star) {
      // A star expands to every table column in stored order. A Counter column is marked as
      // identity, so puts to it are ignored and inserts skip it.
      for (size_t c = 0; c < cols.size(); ++c) {
        fields.push_back(FieldInfo{cols[c].name, cols[c].type, static_cast<int>(c),
                                   cols[c].type.kind == jet::Kind::Counter, cols[c].notNull});
        selectList.push_back(qual + "." + jet::quoteName(cols[c].name));
      }
    } else if (item.plain) {
      size_t c = 0;
      while (c < cols.size() && !jet::sameName(cols[c].name, item.column)) ++c;
      // A plain column that is not in the table fails the open with a SQLite-style error.
      if (c == cols.size()) return conn->failSqlite(SQLITE_ERROR, "no such column: " + item.column);
      fields.push_back(FieldInfo{item.alias.empty() ? cols[c].name : item.alias, cols[c].type, static_cast<int>(c),
                                 cols[c].type.kind == jet::Kind::Counter, cols[c].notNull});
      selectList.push_back(item.sql);
    } else {
      FieldInfo f;
      // The counter advances for every expression, aliased or not. With "a+1 AS x, b*2", the
      // second is named Expr1001, not Expr1000.
      f.name = item.alias.empty() ? "Expr" + std::to_string(1000 + expressions) : item.alias;
      ++expressions;
      fields.push_back(f);
      selectList.push_back(item.sql);
    }
  }
  // Writes need a plain one-table row set, a lock type other than read-only, and a fetched cursor.
  // Any DISTINCT, TOP or aggregate rules them out.
  bool updatable = !st.distinct && st.top < 0 && !aggregate && lockType != adLockReadOnly && !stream;

  std::string sql = st.distinct ? "SELECT DISTINCT " : "SELECT ";
  // An updatable select puts the rowid first as result column 0. fetch skips it by offset and
  // keeps it in RowMeta for the later UPDATE and DELETE.
  if (updatable) sql += qual + ".rowid";
  // The comma goes before every item except the first, unless a rowid already leads the list.
  for (size_t i = 0; i < selectList.size(); ++i) sql += (i || updatable ? ", " : "") + selectList[i];
  sql += " FROM " + jet::quoteName(stored);
  if (!st.alias.empty()) sql += " AS " + jet::quoteName(st.alias);
  if (!st.where.empty()) sql += " WHERE " + st.where;
  // Without an order the rows come in the order they were stored.
  if (!st.orderBy.empty()) sql += " ORDER BY " + st.orderBy;
  else if (updatable) sql += " ORDER BY " + qual + ".rowid";
  // A negative top means no TOP clause; TOP 0 becomes LIMIT 0.
  if (st.top >= 0) sql += " LIMIT " + std::to_string(st.top);

  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(conn->db(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    return conn->failSqlite(sqlite3_extended_errcode(conn->db()), sqlite3_errmsg(conn->db()));

  // Old rows are dropped only once the new statement has prepared, so an earlier failure returns
  // without touching them.
  clearRows();
  m_fields = std::move(fields);
  m_byName.clear();
  // Names are keyed in lower-case ASCII. emplace keeps the first of two equal names, so a later
  // duplicate is reachable only by its ordinal.
  for (size_t i = 0; i < m_fields.size(); ++i) m_byName.emplace(lowerAscii(m_fields[i].name), static_cast<long>(i));
  m_updatable = updatable;
  m_table = stored;
  if (stream) {
    // The statement stays open for the cursor's life, and its first row is stepped now so EOF is
    // known at once.
    m_stream = stmt;
    m_streaming = true;
    m_streamDone = false;
    m_streamPassed = 0;
    hr = streamNext();
  } else {
    hr = fetch(stmt, updatable);
    // A fetched recordset finalizes its statement at once. It keeps only the rows and their
    // rowids.
    sqlite3_finalize(stmt);
  }
  if (FAILED(hr)) {
    // The SQLite error is read before cleanup, while it still describes the failed step.
    const HRESULT failed = conn->failSqlite(sqlite3_extended_errcode(conn->db()), sqlite3_errmsg(conn->db()));
    endStream();
    clearRows();
    return failed;
  }
  // The connection is set and attached only on success, so a failed open leaves the recordset
  // closed and unattached.
  m_conn = conn;
  conn->attach(this);
  m_open = true;
  m_pos = 0;
  return S_OK;
}

HRESULT RecordsetImpl::fetch(sqlite3_stmt* stmt, bool withRowid) {
  const size_t n = m_fields.size();
  const int offset = withRowid ? 1 : 0;
  // Kinds are copied out once so the per-cell loop does not reach into FieldInfo.
  std::vector<jet::Kind> kinds(n);
  for (size_t f = 0; f < n; ++f) kinds[f] = m_fields[f].type.kind;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    RowMeta meta;
    if (withRowid) meta.rowid = sqlite3_column_int64(stmt, 0);
    VARIANT* cells = appendRow();
    // Result column f + offset belongs to field f, since the rowid takes column 0 when it is
    // present.
    for (size_t f = 0; f < n; ++f) typedValue(stmt, static_cast<int>(f) + offset, kinds[f], cells[f]);
    m_rows.push_back(meta);
  }
  m_visible = static_cast<long>(m_rows.size());
  // Any step result other than SQLITE_DONE is a failure. The rows read so far are released by the
  // caller's clearRows.
  return rc == SQLITE_DONE ? S_OK : E_FAIL;
}

HRESULT RecordsetImpl::streamNext() {
  // The row held so far is released before the step, so at most one row is ever in memory.
  truncateRows(0);
  m_rows.clear();
  m_visible = 0;
  m_pos = 0;
  if (!m_stream || m_streamDone) return S_OK;
  const size_t n = m_fields.size();
  const int rc = sqlite3_step(m_stream);
  if (rc == SQLITE_ROW) {
    VARIANT* cells = appendRow();
    // A stream has no rowid column, because it is never updatable, so field f is result column f.
    for (size_t f = 0; f < n; ++f) typedValue(m_stream, static_cast<int>(f), m_fields[f].type.kind, cells[f]);
    // The streamed row is always at position 0. EOF comes from m_rows becoming empty, not from
    // m_pos moving.
    m_rows.push_back(RowMeta{});
    m_visible = 1;
    return S_OK;
  }
  // Past the last row (or failed): the statement holds no lock from here on
  // and is kept for a MoveFirst, which runs it again.
  m_streamDone = true;
  sqlite3_reset(m_stream);
  return rc == SQLITE_DONE ? S_OK : E_FAIL;
}

void RecordsetImpl::endStream() {
  if (m_stream) sqlite3_finalize(std::exchange(m_stream, nullptr));
  m_streaming = false;
  m_streamDone = false;
  m_streamPassed = 0;
}

// Builds a read-only recordset from values already in memory, with no connection attached.
void RecordsetImpl::openMemory(std::vector<FieldInfo> fields, std::vector<std::vector<_variant_t>> rows) {
  clearRows();
  m_fields = std::move(fields);
  m_byName.clear();
  for (size_t i = 0; i < m_fields.size(); ++i) m_byName.emplace(lowerAscii(m_fields[i].name), static_cast<long>(i));
  for (auto& row : rows) {
    VARIANT* cells = appendRow();
    for (size_t f = 0; f < m_fields.size(); ++f) {
      VariantInit(&cells[f]);
      // Detach moves each value's ownership into the cell. A short row leaves its remaining cells
      // VT_EMPTY, and values beyond the field count are dropped with the rows vector.
      if (f < row.size()) cells[f] = row[f].Detach();
    }
    m_rows.push_back(RowMeta{});
  }
  m_visible = static_cast<long>(m_rows.size());
  m_updatable = false;
  m_table.clear();
  m_open = true;
  m_pos = 0;
}

// Rows must go while m_fields still describes them, because truncateRows clears one cell per
// field. Undo records and their saved cells go with them.
void RecordsetImpl::clearRows() {
  truncateRows(0);
  m_rows.clear();
  for (Undo& u : m_undo)
    for (VARIANT& v : u.cells) VariantClear(&v);
  m_undo.clear();
  m_visible = 0;
  m_pos = 0;
}

namespace {

// Row blocks of one size, kept when freed (up to 16 MiB) for the next
// rowset: reading a table again then reuses memory instead of asking the
// system for fresh pages each time. A larger pool would stay with the
// process to its end, whatever it does next.
constexpr size_t kBlockCells = 65536 / sizeof(VARIANT);
// 256 blocks of 64 KiB make the 16 MiB limit.
constexpr size_t kPoolLimit = 256;  // blocks

std::vector<VARIANT*>& blockPool() {
  // The pool is allocated and never deleted, so it stays usable in destructors running during
  // static teardown.
  static std::vector<VARIANT*>* pool = new std::vector<VARIANT*>();  // lives as long as the process
  return *pool;
}

std::mutex& blockPoolLock() {
  static std::mutex lock;
  return lock;
}

// A request that fits a block always gets a full block, pooled or new, so every such block can
// rejoin the pool. A larger request is allocated at exactly its size.
VARIANT* takeBlock(size_t cells) {
  if (cells <= kBlockCells) {
    std::lock_guard<std::mutex> guard(blockPoolLock());
    std::vector<VARIANT*>& pool = blockPool();
    if (!pool.empty()) {
      VARIANT* block = pool.back();
      pool.pop_back();
      return block;
    }
    cells = kBlockCells;
  }
  return static_cast<VARIANT*>(::operator new(cells * sizeof(VARIANT)));
}

void giveBlock(VARIANT* block, size_t cells) {
  std::lock_guard<std::mutex> guard(blockPoolLock());
  std::vector<VARIANT*>& pool = blockPool();
  // A block goes back to the pool only if it is block-sized and the pool has room; otherwise it is
  // freed.
  if (cells <= kBlockCells && pool.size() < kPoolLimit) pool.push_back(block);
  else ::operator delete(block);
}

}  // namespace

// Rows per block: as many as fit in one pooled block, at least one.
size_t RecordsetImpl::blockRows() const {
  // With 10 fields, a block holds kBlockCells / 10 rows, rounded down. With more fields than
  // kBlockCells, each row gets a block of its own, larger than the pool takes.
  return std::max<size_t>(1, kBlockCells / std::max<size_t>(m_fields.size(), 1));
}

VARIANT* RecordsetImpl::appendRow() {
  // A rowset with no fields still uses one cell per row, so every row gets its own address.
  const size_t n = std::max<size_t>(m_fields.size(), 1);
  if (m_blocks.empty() || m_blockUsed == blockRows()) {
    // Not cleared: whoever takes a row writes every field of it.
    m_blocks.push_back(takeBlock(blockRows() * n));
    m_blockUsed = 0;
  }
  // Only the last block is ever partly used. Rows fill it in order, and each row's pointer is
  // recorded in m_cells.
  VARIANT* row = m_blocks.back() + m_blockUsed++ * n;
  m_cells.push_back(row);
  return row;
}

void RecordsetImpl::truncateRows(size_t row) {
  // Rows are released from the end. A block that empties goes back, and the block before it is
  // full, because only the last block is partly used.
  while (m_cells.size() > row) {
    VARIANT* cells = m_cells.back();
    for (size_t f = 0; f < m_fields.size(); ++f) VariantClear(&cells[f]);
    m_cells.pop_back();
    if (--m_blockUsed == 0) {
      giveBlock(m_blocks.back(), blockRows() * std::max<size_t>(m_fields.size(), 1));
      m_blocks.pop_back();
      m_blockUsed = m_blocks.empty() ? 0 : blockRows();
    }
  }
}

// Ends any edit or add without writing it, releasing the buffered values.
void RecordsetImpl::discardEdit() {
  for (VARIANT& v : m_edit) VariantClear(&v);
  m_edit.clear();
  m_dirty.clear();
  m_editMode = adEditNone;
}

HRESULT RecordsetImpl::Close() {
  if (!m_open) return raise(adErrObjectClosed, kClosed);
  discardEdit();
  // Close rolls back the open unit. This makes the writes made since the last Update undone, not
  // kept.
  if (m_unit >= 0 && m_conn) m_conn->rollbackEntry(m_unit);  // an unfinished unit is not kept
  connectionClosing();  // the rest is what a closing connection does to it
  return S_OK;
}

void RecordsetImpl::connectionClosing() {
  // The order matters: rows and statements are released before detaching, and m_conn is cleared so
  // nothing later reaches a closed connection.
  discardEdit();
  m_unit = -1;  // the connection rolls back what is not committed
  m_unitFailure = S_OK;
  clearRows();
  endStream();
  if (m_insert) {
    sqlite3_finalize(m_insert);
    m_insert = nullptr;
  }
  m_open = false;
  if (ConnectionImpl* c = std::exchange(m_conn, nullptr)) c->detach(this);
}

// ---- Position -----------------------------------------------------------------

HRESULT RecordsetImpl::needOpen() const { return m_open ? S_OK : raise(adErrObjectClosed, kClosed); }

bool RecordsetImpl::hasCurrent() const {
  // A row marked gone by Delete or a rollback is not current, even with m_pos on it.
  return m_pos >= 0 && m_pos < static_cast<long>(m_rows.size()) && !m_rows[static_cast<size_t>(m_pos)].gone;
}

HRESULT RecordsetImpl::needCurrent() {
  HRESULT hr = needOpen();
  if (FAILED(hr)) return hr;
  // During AddNew the new record counts as current, even at EOF.
  if (m_editMode == adEditAdd || hasCurrent()) return S_OK;
  return raise(adErrNoCurrentRecord, kNoCurrent);
}

// Returns the first row not marked gone at or after from, or the row count when none is left,
// which is the EOF position.
long RecordsetImpl::firstVisible(long from) const {
  long n = static_cast<long>(m_rows.size());
  for (long i = std::max(from, 0L); i < n; ++i)
    if (!m_rows[static_cast<size_t>(i)].gone) return i;
  return n;
}

// Returns the last row not marked gone at or before from, or -1 when none is left, which is the
// BOF position.
long RecordsetImpl::lastVisible(long from) const {
  for (long i = std::min(from, static_cast<long>(m_rows.size()) - 1); i >= 0; --i)
    if (!m_rows[static_cast<size_t>(i)].gone) return i;
  return -1;
}

HRESULT RecordsetImpl::get_EOF(VARIANT_BOOL* value) {
  if (!value) return E_POINTER;
  HRESULT hr = needOpen();
  if (FAILED(hr)) return hr;
  // EOF also holds when every row is deleted while m_pos still points into the rows. It never
  // holds while a row is being added.
  bool eof = m_editMode != adEditAdd && (m_pos >= static_cast<long>(m_rows.size()) || m_visible == 0);
  *value = eof ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT RecordsetImpl::get_BOF(VARIANT_BOOL* value) {
  if (!value) return E_POINTER;
  HRESULT hr = needOpen();
  if (FAILED(hr)) return hr;
  // A forward-only cursor is before its first row only when it has none.
  bool bof = m_streaming ? m_streamPassed == 0 && m_visible == 0
                         : m_editMode != adEditAdd && (m_pos < 0 || m_visible == 0);
  *value = bof ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT RecordsetImpl::MoveFirst() {
  HRESULT hr = needOpen();
  // Moving first writes any pending edit or add; a write failure stops the move.
  if (FAILED(hr) || FAILED(hr = savePending())) return hr;
  // A stream that has not yet advanced is already on its first row and is not run again.
  if (m_streaming && m_streamPassed > 0) {
    // A forward-only cursor goes back to its first row by running its
    // statement again, as the class library's does.
    sqlite3_reset(m_stream);
    m_streamDone = false;
    m_streamPassed = 0;
    if (FAILED(streamNext())) return m_conn->failSqlite(sqlite3_extended_errcode(m_conn->db()), sqlite3_errmsg(m_conn->db()));
  }
  // With no visible rows, MoveFirst raises instead of reaching EOF.
  if (m_visible == 0) return raise(adErrNoCurrentRecord, kNoCurrent);
  m_pos = firstVisible(0);
  return S_OK;
}

HRESULT RecordsetImpl::MoveLast() {
  HRESULT hr = needOpen();
  if (FAILED(hr) || FAILED(hr = savePending())) return hr;
  // A forward-only cursor cannot jump to its last row, since that would mean reading past the rows
  // it cannot go back to.
  if (m_streaming) return raise(adErrFeatureNotAvailable, kForwardOnly);
  if (m_visible == 0) return raise(adErrNoCurrentRecord, kNoCurrent);
  m_pos = lastVisible(static_cast<long>(m_rows.size()) - 1);
  return S_OK;
}

HRESULT RecordsetImpl::MoveNext() { return Move(1, vtMissingValue()); }
HRESULT RecordsetImpl::MovePrevious() { return Move(-1, vtMissingValue()); }

HRESULT RecordsetImpl::Move(LONG numRecords, VARIANT start) {
  HRESULT hr = needOpen();
  if (FAILED(hr)) return hr;
  // A start bookmark is refused before any pending edit is written.
  if (!isMissing(start)) return raise(adErrFeatureNotAvailable, "Bookmarks are not supported.");
  if (FAILED(hr = savePending())) return hr;
  if (m_streaming) {
    if (numRecords < 0) return raise(adErrFeatureNotAvailable, kForwardOnly);
    // Moving forward from EOF is an error; Move(0) is handled after the loop.
    if (numRecords > 0 && m_visible == 0) return raise(adErrNoCurrentRecord, kNoCurrent);
    // The loop stops when the stream runs out. Move(5) with one row left after the current one
    // ends at EOF without an error.
    for (LONG k = 0; k < numRecords && m_visible > 0; ++k) {
      ++m_streamPassed;
      if (FAILED(streamNext()))
        return m_conn->failSqlite(sqlite3_extended_errcode(m_conn->db()), sqlite3_errmsg(m_conn->db()));
    }
    return numRecords == 0 && !hasCurrent() ? raise(adErrNoCurrentRecord, kNoCurrent) : S_OK;
  }
  const long n = static_cast<long>(m_rows.size());
  if (numRecords == 0) return hasCurrent() ? S_OK : raise(adErrNoCurrentRecord, kNoCurrent);
  if (numRecords > 0) {
    if (m_pos >= n || m_visible == 0) return raise(adErrNoCurrentRecord, kNoCurrent);
    // Each step skips gone rows. With rows 0 to 4 and row 2 deleted, Move(2) from row 1 lands on
    // 4. Passing the end leaves m_pos at n, the EOF position.
    for (LONG k = 0; k < numRecords && m_pos < n; ++k) m_pos = firstVisible(m_pos + 1);
  } else {
    if (m_pos < 0 || m_visible == 0) return raise(adErrNoCurrentRecord, kNoCurrent);
    // Moving back stops at -1, the BOF position, however large numRecords is.
    for (LONG k = 0; k > numRecords && m_pos >= 0; --k) m_pos = lastVisible(m_pos - 1);
  }
  return S_OK;
}

HRESULT RecordsetImpl::get_RecordCount(LONG* count) {
  if (!count) return E_POINTER;
  HRESULT hr = needOpen();
  if (FAILED(hr)) return hr;
  // A forward-only cursor does not know how many rows are still to come.
  *count = m_streaming ? -1 : m_visible;
  return S_OK;
}

HRESULT RecordsetImpl::get_State(LONG* state) {
  if (!state) return E_POINTER;
  *state = m_open ? adStateOpen : adStateClosed;
  return S_OK;
}

HRESULT RecordsetImpl::get_Status(LONG* status) {
  if (!status) return E_POINTER;
  HRESULT hr = needOpen();
  if (FAILED(hr)) return hr;
  if (m_editMode == adEditAdd) {
    *status = adRecNew;
    return S_OK;
  }
  // A deleted current row is reported as deleted here, before needCurrent would raise an error for
  // it.
  if (m_pos >= 0 && m_pos < static_cast<long>(m_rows.size()) && m_rows[static_cast<size_t>(m_pos)].gone) {
    *status = adRecDeleted;
    return S_OK;
  }
  if (FAILED(hr = needCurrent())) return hr;
  *status = m_editMode == adEditInProgress ? adRecModified : m_rows[static_cast<size_t>(m_pos)].status;
  return S_OK;
}

HRESULT RecordsetImpl::get_EditMode(EditModeEnum* mode) {
  if (!mode) return E_POINTER;
  *mode = m_editMode;
  return S_OK;
}

// ---- Fields -------------------------------------------------------------------

HRESULT RecordsetImpl::get_Fields(Fields** fields) {
  if (!fields) return E_POINTER;
  // The Fields object is a member of the recordset, so the caller gets a new reference to it
  // rather than a new object.
  m_fieldsObject.AddRef();
  *fields = &m_fieldsObject;
  return S_OK;
}

HRESULT RecordsetImpl::fieldIndex(const VARIANT& index, long& out) {
  long n = static_cast<long>(m_fields.size());
  if (index.vt == VT_BSTR) {
    // Name lookup ignores ASCII case. A name that is not found is not retried as a number.
    auto it = m_byName.find(lowerAscii(index.bstrVal ? index.bstrVal : ""));
    if (it != m_byName.end()) {
      out = it->second;
      return S_OK;
    }
  } else {
    long i = -1;
    if (index.vt == VT_I4) {
      i = index.lVal;
    } else {
      VARIANT v;
      VariantInit(&v);
      // Other index types are converted to an integer, so a double 2.0 names field 2. Anything
      // outside 0 to n-1 is not found.
      if (SUCCEEDED(VariantChangeType(&v, &index, 0, VT_I4))) i = v.lVal;
    }
    if (i >= 0 && i < n) {
      out = i;
      return S_OK;
    }
  }
  return raise(adErrItemNotFound, "Item cannot be found in the collection corresponding to the requested name or ordinal.");
}

HRESULT RecordsetImpl::get_Collect(VARIANT index, VARIANT* value) {
  if (!value) return E_POINTER;
  VariantInit(value);
  HRESULT hr = needOpen();
  long f = 0;
  if (FAILED(hr) || FAILED(hr = fieldIndex(index, f))) return hr;
  return readField(f, value);
}

HRESULT RecordsetImpl::put_Collect(VARIANT index, VARIANT value) {
  HRESULT hr = needOpen();
  long f = 0;
  if (FAILED(hr) || FAILED(hr = fieldIndex(index, f))) return hr;
  return writeField(f, value);
}

HRESULT RecordsetImpl::readField(long f, VARIANT* value) {
  if (!value) return E_POINTER;
  VariantInit(value);
  HRESULT hr = needCurrent();
  if (FAILED(hr)) return hr;
  // During an edit or add, reads come from the edit buffer, so a put is visible before Update.
  if (m_editMode != adEditNone) return VariantCopy(value, &m_edit[static_cast<size_t>(f)]);
  return VariantCopy(value, &rowCells(static_cast<size_t>(m_pos))[f]);
}

HRESULT RecordsetImpl::actualSize(long f, LONG* size) {
  VARIANT v;
  HRESULT hr = readField(f, &v);
  if (FAILED(hr)) return hr;
  // A null is size 0 and text is its byte count. Any other value reports the defined size of the
  // column type, not of the value.
  if (v.vt == VT_NULL) *size = 0;
  else if (v.vt == VT_BSTR) *size = static_cast<LONG>(SysStringByteLen(v.bstrVal));
  else *size = jet::definedSizeOf(m_fields[static_cast<size_t>(f)].type);
  VariantClear(&v);
  return S_OK;
}

// Every refused write gives the same error; the operation name is not used.
HRESULT RecordsetImpl::refuseWrite(const char*) { return raise(adErrFeatureNotAvailable, kNotUpdatable); }

HRESULT RecordsetImpl::writeField(long f, const VARIANT& value) {
  HRESULT hr = needOpen();
  if (FAILED(hr)) return hr;
  if (!m_updatable) return refuseWrite("put");
  const FieldInfo& fi = m_fields[static_cast<size_t>(f)];
  // A put to an identity column succeeds without storing anything, since insertRow fills it from
  // the new rowid.
  if (fi.identity) return S_OK;  // numbered by the database: a put is ignored
  if (fi.tableColumn < 0)
    return raise(adErrFeatureNotAvailable, "Field '" + fi.name + "' is computed and cannot be updated.");
  // The first put on a row copies all its values into the buffer with nothing marked dirty. An add
  // has already set up the buffer.
  if (m_editMode == adEditNone) {
    if (FAILED(hr = needCurrent())) return hr;
    const size_t n = m_fields.size();
    m_edit.assign(n, VARIANT{});
    m_dirty.assign(n, 0);
    VARIANT* row = rowCells(static_cast<size_t>(m_pos));
    for (size_t i = 0; i < n; ++i) VariantCopy(&m_edit[i], &row[i]);
    m_editMode = adEditInProgress;
  }
  // A double into a double column, the most common write, is stored as it is
  // (what the conversion would make of it) without a round of copies.
  if (value.vt == VT_R8 && fi.type.kind == jet::Kind::Double) {
    VARIANT& slot = m_edit[static_cast<size_t>(f)];
    if (slot.vt != VT_R8 && slot.vt != VT_NULL && slot.vt != VT_EMPTY) VariantClear(&slot);
    slot.vt = VT_R8;
    slot.dblVal = value.dblVal;
    m_dirty[static_cast<size_t>(f)] = 1;
    return S_OK;
  }
  _variant_t converted;
  // Every other write goes through the column's conversion, so the buffer holds the column's own
  // type.
  hr = jet::convertForColumn(value, fi.type, converted);
  if (FAILED(hr)) {
    // A value that does not fit fails only this put. The edit and its earlier puts stay in place.
    return m_conn->fail(DB_E_ERRORSOCCURRED,
                        "Multiple-step operation generated errors: the value '" + valueText(value) +
                            "' cannot be stored in the field '" + fi.name + "' (" + jet::jetTypeName(fi.type.kind) + ").",
                        "22018");
  }
  VARIANT& slot = m_edit[static_cast<size_t>(f)];
  VariantClear(&slot);
  slot = converted.Detach();
  m_dirty[static_cast<size_t>(f)] = 1;
  return S_OK;
}

// ---- Writing ------------------------------------------------------------------

HRESULT RecordsetImpl::AddNew(VARIANT fieldList, VARIANT) {
  HRESULT hr = needOpen();
  if (FAILED(hr)) return hr;
  if (!m_updatable) return refuseWrite("AddNew");
  // Only the plain form is supported: a field list or value list is refused unless it is missing
  // or empty.
  if (!isMissing(fieldList) && fieldList.vt != VT_EMPTY)
    return raise(adErrFeatureNotAvailable, "AddNew with field lists is not supported.");
  // An edit or add already pending is written first, so AddNew on an edited row saves that row.
  if (FAILED(hr = savePending())) return hr;
  const size_t n = m_fields.size();
  m_edit.assign(n, VARIANT{});
  // Every field of a new row starts as NULL, and only the fields put afterwards are marked dirty.
  for (VARIANT& v : m_edit) v.vt = VT_NULL;
  m_dirty.assign(n, 0);
  // The position is kept so CancelUpdate can return to it.
  m_posBeforeAdd = m_pos;
  m_editMode = adEditAdd;
  return S_OK;
}

HRESULT RecordsetImpl::savePending() {
  if (m_editMode == adEditNone) return S_OK;
  // After a failed write, the next save drops the edit and raises the stored failure instead of
  // writing.
  if (m_unitFailure != S_OK) {
    discardEdit();
    return raise(m_unitFailure, m_unitFailureText);
  }
  return m_editMode == adEditAdd ? insertRow() : updateRow();
}

HRESULT RecordsetImpl::beginUnit() {
  // One unit spans every write until Update. It is begun lazily at the first write, and later
  // writes reuse it.
  if (m_unitFailure != S_OK) return raise(m_unitFailure, m_unitFailureText);
  if (m_unit >= 0) return S_OK;
  int id = m_conn->beginEntry(this);
  // A negative id from the connection means no unit could be begun.
  if (id < 0) return E_FAIL;
  m_unit = id;
  return S_OK;
}

// A write of the unit failed: the unit is rolled back, its further writes are
// refused until Update reports the failure, and a surrounding user
// transaction can no longer be committed.
HRESULT RecordsetImpl::unitFailure(HRESULT hr) {
  std::string description;
  // The description is taken from hr before the rollback, so it describes the failed write.
  errorInfo(hr, &description, nullptr);
  discardEdit();
  if (m_unit >= 0) {
    m_conn->doomUserTransactions(description);
    m_conn->rollbackEntry(m_unit);
  }
  m_unit = -1;
  m_unitFailure = hr;
  m_unitFailureText = description;
  return m_conn->fail(hr, description, "HY000");
}

HRESULT RecordsetImpl::prepareInsert() {
  // The insert statement is built once and reused until the recordset closes.
  if (m_insert) return S_OK;
  // One parameter per table column the recordset shows, the counter aside.
  std::string stored;
  std::vector<TableColumn> cols;
  HRESULT hr = m_conn->tableColumns(m_table, stored, cols);
  if (FAILED(hr)) return hr;
  std::string names, params;
  std::vector<int> used;
  m_insertFields.clear();
  for (size_t f = 0; f < m_fields.size(); ++f) {
    const FieldInfo& fi = m_fields[f];
    // Computed fields and the counter get no parameter; the database supplies the counter.
    if (fi.tableColumn < 0 || fi.identity) continue;
    // A column shown twice, for example by * and again by name, is bound once, from its first
    // field.
    if (std::find(used.begin(), used.end(), fi.tableColumn) != used.end()) continue;
    // A column index past the current table means the table lost columns after the open.
    if (fi.tableColumn >= static_cast<int>(cols.size()))
      return m_conn->fail(E_FAIL, "The table '" + m_table + "' was changed since the recordset was opened.", "HY000");
    used.push_back(fi.tableColumn);
    names += (names.empty() ? "" : ", ") + jet::quoteName(cols[static_cast<size_t>(fi.tableColumn)].name);
    params += params.empty() ? "?" : ", ?";
    m_insertFields.push_back(static_cast<long>(f));
  }
  // With nothing to bind, the row is inserted with DEFAULT VALUES.
  std::string sql = m_insertFields.empty()
                        ? "INSERT INTO " + jet::quoteName(stored) + " DEFAULT VALUES"
                        : "INSERT INTO " + jet::quoteName(stored) + " (" + names + ") VALUES (" + params + ")";
  if (sqlite3_prepare_v2(m_conn->db(), sql.c_str(), -1, &m_insert, nullptr) != SQLITE_OK) {
    m_insert = nullptr;
    return m_conn->failSqlite(sqlite3_extended_errcode(m_conn->db()), sqlite3_errmsg(m_conn->db()));
  }
  return S_OK;
}

HRESULT RecordsetImpl::insertRow() {
  HRESULT hr = beginUnit();
  if (FAILED(hr)) {
    discardEdit();
    return hr;
  }
  if (FAILED(hr = prepareInsert())) return unitFailure(hr);
  for (size_t p = 0; p < m_insertFields.size(); ++p)
    bindVariant(m_insert, static_cast<int>(p) + 1, m_edit[static_cast<size_t>(m_insertFields[p])]);
  int rc = sqlite3_step(m_insert);
  // Reset and clear_bindings let the cached statement run again. They also drop its pointers to
  // edit values, which are moved into the row next.
  sqlite3_reset(m_insert);
  sqlite3_clear_bindings(m_insert);
  m_conn->afterCommit();
  if (rc != SQLITE_DONE)
    return unitFailure(m_conn->failSqlite(sqlite3_extended_errcode(m_conn->db()), sqlite3_errmsg(m_conn->db())));
  // The new rowid becomes the value of every identity field, as a VT_I4.
  sqlite3_int64 rowid = sqlite3_last_insert_rowid(m_conn->db());
  for (size_t f = 0; f < m_fields.size(); ++f) {
    if (m_fields[f].identity) {
      VariantClear(&m_edit[f]);
      m_edit[f].vt = VT_I4;
      m_edit[f].lVal = static_cast<LONG>(rowid);
    }
  }
  // The new row joins the rows, after the last.
  VARIANT* cells = appendRow();
  // The copy is shallow and moves ownership into the row. That is why m_edit is cleared without
  // VariantClear, which would free the values twice.
  std::copy(m_edit.begin(), m_edit.end(), cells);  // the values move into the row
  m_edit.clear();
  m_dirty.clear();
  m_editMode = adEditNone;
  RowMeta meta;
  meta.rowid = rowid;
  meta.status = adRecOK;
  m_rows.push_back(meta);
  ++m_visible;
  // The cursor moves to the new row, at the end of the rows whatever their order.
  m_pos = static_cast<long>(m_rows.size()) - 1;
  // The undo record holds the row index, so a rollback can remove the row again.
  m_undo.push_back(Undo{m_unit, UndoKind::Insert, m_rows.size() - 1, meta, {}});
  return S_OK;
}

HRESULT RecordsetImpl::updateRow() {
  std::string set;
  std::vector<long> changed;
  std::string stored;
  std::vector<TableColumn> cols;
  for (size_t f = 0; f < m_fields.size(); ++f) {
    // Only dirty table columns are written. Computed fields and the counter are never part of the
    // SET.
    if (m_dirty[f] && m_fields[f].tableColumn >= 0 && !m_fields[f].identity) changed.push_back(static_cast<long>(f));
  }
  // An edit with nothing to write is dropped without beginning a unit.
  if (changed.empty()) {
    discardEdit();
    return S_OK;
  }
  HRESULT hr = beginUnit();
  if (FAILED(hr)) {
    discardEdit();
    return hr;
  }
  if (FAILED(hr = m_conn->tableColumns(m_table, stored, cols))) return unitFailure(hr);
  for (long f : changed) {
    size_t c = static_cast<size_t>(m_fields[static_cast<size_t>(f)].tableColumn);
    if (c >= cols.size()) return unitFailure(m_conn->fail(E_FAIL, "The table '" + m_table + "' was changed.", "HY000"));
    set += (set.empty() ? "" : ", ") + jet::quoteName(cols[c].name) + " = ?";
  }
  // The rowid is bound last. With two changed fields, they take parameters 1 and 2 and the rowid
  // takes 3.
  std::string sql = "UPDATE " + jet::quoteName(stored) + " SET " + set + " WHERE rowid = ?";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(m_conn->db(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    return unitFailure(m_conn->failSqlite(sqlite3_extended_errcode(m_conn->db()), sqlite3_errmsg(m_conn->db())));
  int p = 1;
  for (long f : changed) bindVariant(stmt, p++, m_edit[static_cast<size_t>(f)]);
  RowMeta& meta = m_rows[static_cast<size_t>(m_pos)];
  sqlite3_bind_int64(stmt, p, meta.rowid);
  int rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  m_conn->afterCommit();
  if (rc != SQLITE_DONE)
    return unitFailure(m_conn->failSqlite(sqlite3_extended_errcode(m_conn->db()), sqlite3_errmsg(m_conn->db())));
  // No changed row means another writer deleted the row. The unit fails rather than reporting
  // success.
  if (sqlite3_changes(m_conn->db()) == 0)
    return unitFailure(m_conn->fail(E_FAIL, "The record to be changed no longer exists in '" + m_table + "'.", "HY000"));
  // The row takes the edited values; its old values are kept for a rollback.
  Undo u{m_unit, UndoKind::Modify, static_cast<size_t>(m_pos), meta, {}};
  VARIANT* row = rowCells(static_cast<size_t>(m_pos));
  // The swap puts the new values in the row and leaves the old ones in m_edit. They move into the
  // undo record with no extra copies.
  for (size_t f = 0; f < m_fields.size(); ++f) std::swap(row[f], m_edit[f]);
  u.cells = std::move(m_edit);
  m_edit.clear();
  m_dirty.clear();
  m_editMode = adEditNone;
  meta.status = adRecOK;
  m_undo.push_back(std::move(u));
  return S_OK;
}

HRESULT RecordsetImpl::Update(VARIANT fields, VARIANT) {
  HRESULT hr = needOpen();
  if (FAILED(hr)) return hr;
  if (!isMissing(fields) && fields.vt != VT_EMPTY)
    return raise(adErrFeatureNotAvailable, "Update with field lists is not supported.");
  // A read-only recordset accepts Update with no edit in progress, but refuses to save one.
  if (!m_updatable) return m_editMode == adEditNone ? S_OK : refuseWrite("Update");
  hr = savePending();
  // A failure of the unit is reported once and then cleared, so writes can start a new unit. In
  // this case the result of savePending is replaced by that report.
  if (m_unitFailure != S_OK) {
    HRESULT failure = m_unitFailure;
    std::string text = "Nothing was written since the last update, because a write failed: " + m_unitFailureText;
    m_unitFailure = S_OK;
    m_unitFailureText.clear();
    return m_conn->fail(failure, text, "HY000");
  }
  if (FAILED(hr)) return hr;
  // With no failure, the unit is handed back to the connection through releaseEntry, and its
  // result is Update's result.
  if (m_unit >= 0) {
    int id = m_unit;
    m_unit = -1;
    return m_conn->releaseEntry(id);
  }
  return S_OK;
}

HRESULT RecordsetImpl::CancelUpdate() {
  HRESULT hr = needOpen();
  if (FAILED(hr)) return hr;
  // Cancelling an add returns to the row that was current before AddNew.
  if (m_editMode == adEditAdd) m_pos = m_posBeforeAdd;
  discardEdit();
  return S_OK;
}

HRESULT RecordsetImpl::CancelBatch(AffectEnum) { return CancelUpdate(); }

// Nothing runs in the background, so Cancel has nothing to stop.
HRESULT RecordsetImpl::Cancel() { return S_OK; }

HRESULT RecordsetImpl::Delete(AffectEnum affect) {
  HRESULT hr = needOpen();
  if (FAILED(hr)) return hr;
  if (!m_updatable) return refuseWrite("Delete");
  if (affect != adAffectCurrent) return raise(adErrFeatureNotAvailable, "Only the current record can be deleted.");
  // Deleting during an add only cancels the add; nothing reaches the database.
  if (m_editMode == adEditAdd) return CancelUpdate();
  discardEdit();
  if (FAILED(hr = needCurrent())) return hr;
  // ownUnit records whether this delete began its own unit or joined one already open.
  bool ownUnit = m_unit < 0;
  if (FAILED(hr = beginUnit())) return hr;
  RowMeta& meta = m_rows[static_cast<size_t>(m_pos)];
  std::string sql = "DELETE FROM " + jet::quoteName(m_table) + " WHERE rowid = ?";
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(m_conn->db(), sql.c_str(), -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_int64(stmt, 1, meta.rowid);
    rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    m_conn->afterCommit();
  }
  if (rc != SQLITE_DONE) {
    hr = m_conn->failSqlite(sqlite3_extended_errcode(m_conn->db()), sqlite3_errmsg(m_conn->db()));
    // In a shared unit a failed delete dooms the whole unit. A delete on its own rolls back only
    // its own entry and leaves later writes free to go on.
    if (!ownUnit) return unitFailure(hr);
    std::string description;
    errorInfo(hr, &description, nullptr);
    m_conn->rollbackEntry(m_unit);
    m_unit = -1;
    return m_conn->fail(hr, description, "HY000");
  }
  // The undo record keeps the row's state from before the delete, so a rollback can make it
  // visible again.
  m_undo.push_back(Undo{m_unit, UndoKind::Delete, static_cast<size_t>(m_pos), meta, {}});
  // The row stays in m_rows, marked gone, so the other rows keep their indexes and undo records
  // stay valid.
  meta.gone = true;
  meta.status = adRecDeleted;
  --m_visible;
  // A delete made outside a pending unit is released at once rather than waiting for an Update.
  if (ownUnit) {
    // A delete outside a pending unit is kept at once.
    int id = m_unit;
    m_unit = -1;
    return m_conn->releaseEntry(id);
  }
  return S_OK;
}

// ---- Notifications of the connection --------------------------------------------

void RecordsetImpl::undo(Undo& u) {
  switch (u.kind) {
    case UndoKind::Insert: {
      // Inserted rows are undone newest first, so the row is the last one.
      truncateRows(u.row);
      m_rows.resize(u.row);
      // A row that was later deleted had already left m_visible, so it is not counted twice.
      if (!u.meta.gone) --m_visible;
      break;
    }
    case UndoKind::Modify: {
      VARIANT* row = rowCells(u.row);
      for (size_t f = 0; f < m_fields.size(); ++f) {
        VariantClear(&row[f]);
        // The saved values move back into the row. The record's cells are cleared without freeing
        // them, since the row now owns them.
        row[f] = u.cells[f];  // the old values return to the row
      }
      u.cells.clear();
      m_rows[u.row] = u.meta;
      break;
    }
    case UndoKind::Delete:
      // The visible count grows back only if the row was visible before the delete and is gone
      // now.
      if (m_rows[u.row].gone && !u.meta.gone) ++m_visible;
      m_rows[u.row] = u.meta;
      break;
  }
}

void RecordsetImpl::entriesRolledBack(const std::set<int>& ids) {
  // The open unit is forgotten when its id is rolled back.
  if (ids.count(m_unit)) m_unit = -1;
  bool touched = false;
  // Records are undone newest first. The walk stops at the first record whose entry was kept, so
  // older records are never undone out of order.
  while (!m_undo.empty() && ids.count(m_undo.back().entry)) {
    Undo u = std::move(m_undo.back());
    m_undo.pop_back();
    undo(u);  // takes over the cells of a modification
    touched = true;
  }
  if (touched) {
    long n = static_cast<long>(m_rows.size());
    // An edit whose row has gone is dropped, and positions past the remaining rows are clamped to
    // EOF.
    if (m_editMode == adEditInProgress && !hasCurrent()) discardEdit();
    if (m_pos > n) m_pos = n;
    if (m_posBeforeAdd > n) m_posBeforeAdd = n;
  }
}

void RecordsetImpl::entryReleased(int id, int parentId) {
  for (Undo& u : m_undo)
    if (u.entry == id) u.entry = parentId;
  if (m_unit == id) m_unit = -1;
}

void RecordsetImpl::allCommitted() {
  // After a full commit nothing can be rolled back, so the saved values are freed and the records
  // dropped.
  for (Undo& u : m_undo)
    for (VARIANT& v : u.cells) VariantClear(&v);
  m_undo.clear();
  m_unit = -1;
}

void RecordsetImpl::baseRowsRemoved(sqlite3* db, bool dropped) {
  // Only an open, updatable recordset with rows keeps rowids to check.
  if (!m_open || !m_updatable || m_rows.empty()) return;
  std::unordered_set<sqlite3_int64> present;
  // For a dropped table the set stays empty, so every row is marked gone.
  if (!dropped) {
    std::string sql = "SELECT rowid FROM " + jet::quoteName(m_table);
    sqlite3_stmt* stmt = nullptr;
    // If the table cannot be read, the rows are left as they are.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(stmt) == SQLITE_ROW) present.insert(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
  }
  for (RowMeta& meta : m_rows) {
    if (!meta.gone && !present.count(meta.rowid)) {
      meta.gone = true;
      meta.status = adRecDeleted;
      --m_visible;
    }
  }
  // An edit on a row that has just disappeared is dropped, since there is no longer a row to write
  // it to.
  if (m_editMode == adEditInProgress && !hasCurrent()) discardEdit();
}

}  // namespace platform::ado
