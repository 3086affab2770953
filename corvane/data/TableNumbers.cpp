/*
 * Reads numbers and chainage texts from the fields of a section-table row and refuses the table at
 * its first bad value. A reader calls Begin with the table's name, keeps m_row at the row being
 * read, and takes each field through the Needed, Optional, Line or Count forms; these all end in
 * Checked, Within or RefuseLineValue, which build a message naming the table, row and column and
 * pass it to Refuse. After a refusal, m_refused stays set until the next Begin, so each later read
 * returns 0 (CountAt -1) and shows no further message box.
 */
#include "TableNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "mfc/app.h"
#include "project/BreakTable.h"

namespace {

// A field's text: "" for a null field or one that cannot be read.
CString FieldTextByName(CAdoRecordSet& recordSet, const char* name) {
  CString text;
  // A field the record set cannot read and a field whose text is "NULL" both give "", so callers
  // treat them alike as having no value.
  if (!recordSet.GetValueTextByName(text, name) || text == "NULL") text.Empty();
  return text;
}

// How a message names field `index`: its name, or its position ("第7列",
// counted from 0 as the readers count) when it has none.
CString ColumnName(CAdoRecordSet& recordSet, long index) {
  CString name = recordSet.GetFieldName(index);
  // The index goes into the message as it is, so column 7 shows as 第7列, not 第8列.
  if (name.IsEmpty()) name.Format("第%ld列", index);
  return name;
}

// The start of a text for a message: at most 40 bytes, never half a character.
CString Shown(const CString& text) {
  if (text.GetLength() <= 40) return text;
  int cut = 40;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.Left(cut) + "...";
}

// The number of a field's value without its text where the text would only
// be read back: integers, and doubles through their 8-decimal rounding.
// False for anything else (texts, nulls, other types), which go through the text.
bool QuickNumber(const VARIANT& value, double& number) {
  switch (value.vt) {
    case VT_I2: number = value.iVal; return true;
    case VT_I4:
    case VT_UI8:
    case VT_INT:
    case VT_VOID: number = static_cast<int>(value.lVal); return true;
    case VT_UI2: number = value.uiVal; return true;
    case VT_UI4:
    case VT_UINT: number = static_cast<int>(static_cast<LONG>(value.ulVal)); return true;
    case VT_I8: number = static_cast<int32_t>(static_cast<uint32_t>(value.llVal)); return true;
    case VT_R8: return RoundedToEightDecimals(value.dblVal, number);
    default: return false;
  }
}

}  // namespace

bool RoundedToEightDecimals(double value, double& rounded) {
  // 9e7 * 10^8 stays below 2^53: the rounded units are an exact double.
  if (!(std::fabs(value) < 9e7)) return false;
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);  // |value| = fraction * 2^exponent
  // |value| = mantissa * 2^(exponent - 53) exactly; times 10^8 = 5^8 * 2^8 it
  // is mantissa * 5^8 * 2^(exponent - 45), and exponent <= 27 here.
  const auto mantissa = static_cast<unsigned long long>(std::ldexp(fraction, 53));
  // 390625 is 5^8. With the fraction's 53 bits in mantissa and the 2^8 folded into the shift,
  // product >> shift is the value in units of 10^-8.
  const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * 390625u;
  const int shift = 45 - exponent;
  unsigned long long units = 0;
  // shift is at least 18 because exponent is at most 27. At 128 or more the value is below half a
  // unit and units stays 0.
  if (shift < 128) {
    const unsigned __int128 whole = product >> shift;
    const unsigned __int128 rest = product - (whole << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    units = static_cast<unsigned long long>(whole);
    // Rounds half to even. For 1.5: frexp gives 0.75 with exponent 1, shift is 44, whole is
    // 150000000 with rest 0, and the result is 1.5.
    if (rest > half || (rest == half && (units & 1) != 0)) ++units;
  }
  // units and 10^8 are exact doubles: their quotient is the nearest double
  // to units / 10^8, as reading the decimal text gives.
  const double magnitude = static_cast<double>(units) / 1e8;
  rounded = std::signbit(value) ? -magnitude : magnitude;
  return true;
}

bool ParseFiniteNumber(CString text, double& value) {
  text.Trim();
  if (text.IsEmpty()) return false;
  const char* begin = text.GetString();
  const char* end = begin + text.GetLength();
  // std::from_chars takes no leading '+', so it is skipped here. Text left after the number (as in
  // "12.5m") makes ptr differ from end and the parse fail.
  if (*begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // from_chars does read "inf" and "nan"; isfinite refuses them.
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

void TableNumbers::Begin(const CString& table) {
  m_table = table;
  m_row = 0;
  // Begin clears the refusal, so it must be called before each table is read.
  m_refused = false;
}

void TableNumbers::Refuse(const CString& text) {
  if (m_refused) return;  // the first fault is the one shown
  m_refused = true;
  AfxMessageBox(text + ", 该表不能读入!");
}

bool TableNumbers::RequireColumns(CAdoRecordSet& recordSet, std::initializer_list<const char*> names) {
  const long count = recordSet.GetFieldCount();
  for (const char* name : names) {
    bool found = false;
    // Names are compared without regard to case. The first name not found is the one reported.
    for (long i = 0; i < count && !found; ++i) found = recordSet.GetFieldName(i).CompareNoCase(name) == 0;
    if (!found) {
      CString text;
      text.Format("表%s缺少列\"%s\"", m_table.GetString(), name);
      Refuse(text);
      return false;
    }
  }
  return true;
}

bool TableNumbers::RequireColumnCount(CAdoRecordSet& recordSet, long count, const char* lastName) {
  // Passes when a field exists at position count, that is, more than count fields.
  if (recordSet.GetFieldCount() > count) return true;
  CString text;
  text.Format("表%s缺少列\"%s\"(第%ld列)", m_table.GetString(), lastName, count);
  Refuse(text);
  return false;
}

bool TableNumbers::RequireColumnAt(CAdoRecordSet& recordSet, long index, const char* name) {
  if (index < recordSet.GetFieldCount() && recordSet.GetFieldName(index).CompareNoCase(name) == 0) return true;
  CString text;
  text.Format("表%s缺少列\"%s\"(第%ld列)", m_table.GetString(), name, index);
  Refuse(text);
  return false;
}

double TableNumbers::CountAt(CAdoRecordSet& recordSet, long index) {
  const double count = NeededAt(recordSet, index);
  if (m_refused) return -1.0;
  // Accepts 0 and whole positive values: 2.5 and -1 are refused. -1.0 tells the caller the table
  // was refused.
  if (count >= 0.0 && count == std::floor(count)) return count;
  CString message;
  message.Format("表%s第%d行\"%s\"列的%s不是点数(应为0或正整数)", m_table.GetString(), m_row,
                 ColumnName(recordSet, index).GetString(), ShortestNumberText(count).GetString());
  Refuse(message);
  return -1.0;
}

double TableNumbers::Checked(const CString& text, const CString& column, bool needed) {
  double value = 0.0;
  if (ParseFiniteNumber(text, value)) return value;
  CString trimmed = text;
  trimmed.Trim();
  // An empty optional field reads as 0 with no message. An empty needed field is refused as having
  // no value.
  if (trimmed.IsEmpty() && !needed) return 0.0;
  CString message;
  if (trimmed.IsEmpty())
    message.Format("表%s第%d行\"%s\"列没有值", m_table.GetString(), m_row, column.GetString());
  else
    message.Format("表%s第%d行\"%s\"列的\"%s\"不是有限的数", m_table.GetString(), m_row, column.GetString(),
                   Shown(trimmed).GetString());
  Refuse(message);
  return 0.0;
}

double TableNumbers::Within(double value, double low, double high, const char* column) {
  // NaN fails both comparisons and is refused. After a refusal the 0 returned is not meant to be
  // used.
  if (value >= low && value <= high) return value;
  CString message;
  message.Format("表%s第%d行\"%s\"列的%s不在%.10g到%.10g之间", m_table.GetString(), m_row, column,
                 ShortestNumberText(value).GetString(), low, high);
  Refuse(message);
  return 0.0;
}

double TableNumbers::Line(double value, LineValue kind, const CString& column) {
  if (WithinLineBounds(kind, value)) return value;
  RefuseLineValue(value, kind, column);
  return 0.0;
}

void TableNumbers::RefuseLineValue(double value, LineValue kind, const CString& column) {
  CString row;
  row.Format("%d", m_row);
  Refuse(LineValueRefusal(m_table, row, column, kind, value));
}

// The column's name is looked up only for a message.
double TableNumbers::NeededLineAt(CAdoRecordSet& recordSet, long index, LineValue kind) {
  const double value = NeededAt(recordSet, index);
  // A refusal from NeededAt (missing or not a number) returns 0 without a second message, since
  // Refuse shows only the first fault.
  if (m_refused || WithinLineBounds(kind, value)) return m_refused ? 0.0 : value;
  RefuseLineValue(value, kind, ColumnName(recordSet, index));
  return 0.0;
}

double TableNumbers::OptionalLineAt(CAdoRecordSet& recordSet, long index, LineValue kind) {
  const double value = OptionalAt(recordSet, index);
  if (m_refused || WithinLineBounds(kind, value)) return m_refused ? 0.0 : value;
  RefuseLineValue(value, kind, ColumnName(recordSet, index));
  return 0.0;
}

double TableNumbers::NeededLineByName(CAdoRecordSet& recordSet, const char* name, LineValue kind) {
  const double value = NeededByName(recordSet, name);
  // m_refused is checked so that a refusal already made by NeededByName is not followed by a check
  // of the 0 it returned.
  return m_refused ? 0.0 : Line(value, kind, name);
}

double TableNumbers::OptionalLineByName(CAdoRecordSet& recordSet, const char* name, LineValue kind) {
  const double value = OptionalByName(recordSet, name);
  return m_refused ? 0.0 : Line(value, kind, name);
}

CString TableNumbers::ChainageTextByName(CAdoRecordSet& recordSet, const char* name) {
  const CString read = FieldTextByName(recordSet, name);
  CString text = read;
  text.Trim();
  double value = 0.0;
  if (ChainageTextValue(text.GetString(), value)) {
    // Returns the untrimmed text as read, not the trimmed copy that was checked.
    if (WithinLineBounds(LineValue::Chainage, value)) return read;
    RefuseLineValue(value, LineValue::Chainage, name);
    return CString();
  }
  if (text.IsEmpty()) {
    // The text is empty here, so Needed refuses with the "没有值" message.
    Needed(text, name);  // refuses: no value
    return CString();
  }
  CString message;
  message.Format("表%s第%d行\"%s\"列的\"%s\"不是里程", m_table.GetString(), m_row, name, Shown(text).GetString());
  Refuse(message);
  return CString();
}

double TableNumbers::Needed(const CString& text, const CString& column) { return Checked(text, column, true); }
double TableNumbers::Optional(const CString& text, const CString& column) { return Checked(text, column, false); }

// The field's number as its text reads; the column's name is looked up only
// for a message.
double TableNumbers::CheckedAt(CAdoRecordSet& recordSet, long index, bool needed) {
  _variant_t value;
  CString text;
  if (recordSet.GetValueVariant(value, index)) {
    double number = 0.0;
    // Integers and doubles are taken from the variant directly. Other types go through their text,
    // parsed as ParseFiniteNumber reads it.
    if (QuickNumber(value, number)) return number;
    text = AdoVariantToText(value);
    if (text == "NULL") text.Empty();
    if (ParseFiniteNumber(text, number)) return number;
  }
  // Reached when the field cannot be read (text stays empty) or its text is no finite number.
  // Checked then gives 0 or refuses, depending on `needed`.
  return Checked(text, ColumnName(recordSet, index), needed);
}

double TableNumbers::NeededAt(CAdoRecordSet& recordSet, long index) { return CheckedAt(recordSet, index, true); }
double TableNumbers::OptionalAt(CAdoRecordSet& recordSet, long index) { return CheckedAt(recordSet, index, false); }
double TableNumbers::NeededByName(CAdoRecordSet& recordSet, const char* name) {
  // By-name reads always go through the field's text, with no variant shortcut.
  return Checked(FieldTextByName(recordSet, name), name, true);
}
double TableNumbers::OptionalByName(CAdoRecordSet& recordSet, const char* name) {
  return Checked(FieldTextByName(recordSet, name), name, false);
}
