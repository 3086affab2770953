/*
 * Converts typed values to and from tags made of a group code and text, for TagFiler. Writes
 * append tags to the filer's list, or hand each one to a sink when one is set. Reads consume that
 * list in order through take(), which requires the expected code at the current position. The
 * first error is kept in m_status, and every later take returns null, so a sequence of reads after
 * an error yields defaults and reports the first error. Numbers use std::to_chars and
 * std::from_chars, and ids are filed as handle text that is resolved through the database.
 */
#include "arx/dbfiler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "arx/dbdatabase.h"
#include "arx/dbstub.h"

namespace platform {

namespace {

// A filed number's text (formatDouble's) in `buf`.
std::string_view doubleText(char (&buf)[40], double v) {
  // to_chars gives the shortest text that reads back to the same double: 0.1 gives "0.1". NaN,
  // infinities and -0 are all written as "0".
  if (!std::isfinite(v) || v == 0) return "0";  // 0 also for -0
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
}

// An integer's text (as std::to_string gives it) in `buf`.
template <class Integer>
std::string_view integerText(char (&buf)[24], Integer v) {
  // 24 chars hold any 64-bit integer: at most 20 digits plus a sign.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
}

}  // namespace

std::string formatDouble(double v) {
  char buf[40];
  return std::string(doubleText(buf, v));
}

namespace {
// Only spaces and tabs are trimmed in front. A trailing CR is also removed, so text from CRLF
// lines parses.
std::string_view trimmed(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
  return t;
}
}  // namespace

// from_chars rejects a leading '+', so one is stripped first, and the whole text must be consumed.
// " +1.5\r" gives 1.5; "1.5x" and out-of-range values fail.
bool parseDouble(std::string_view text, double& v) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool parseInt64(std::string_view text, long long& v) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

TagFiler::TagFiler(AcDb::FilerType type, AcDbDatabase* db) : m_type(type), m_db(db) {}

TagFiler::TagFiler(DxfTags tags, AcDb::FilerType type, AcDbDatabase* db)
    : m_tags(std::move(tags)), m_type(type), m_db(db) {}

// Keeps only the first error but returns the one passed in, so the caller sees this specific
// failure even when m_status holds an earlier one.
Acad::ErrorStatus TagFiler::fail(Acad::ErrorStatus es) {
  if (m_status == Acad::eOk) m_status = es;
  return es;
}

// With a sink set, the tag is forwarded and not stored. The returned status reflects only earlier
// read errors.
Acad::ErrorStatus TagFiler::put(int code, std::string_view value) {
  if (m_sink) m_sink->tag(code, value);
  else m_tags.push_back(DxfTag{code, std::string(value)});
  return m_status;
}

Acad::ErrorStatus TagFiler::putDouble(int code, double value) {
  char buf[40];
  return put(code, doubleText(buf, value));
}

// Fails with eEndOfFile past the last tag, or eFilerError on a code mismatch. The position
// advances only on success, so a mismatched tag is not consumed.
const DxfTag* TagFiler::take(int code) {
  if (m_status != Acad::eOk) return nullptr;
  if (m_pos >= m_tags.size()) {
    fail(Acad::eEndOfFile);
    return nullptr;
  }
  if (m_tags[m_pos].code != code) {
    fail(Acad::eFilerError);
    return nullptr;
  }
  return &m_tags[m_pos++];
}

// out is 0 on any failure. readInt8 of "200" fails with eFilerError because 200 > 127.
Acad::ErrorStatus TagFiler::readInteger(int code, long long lo, long long hi, long long& out) {
  out = 0;
  const DxfTag* t = take(code);
  if (!t) return m_status;
  long long v;
  if (!parseInt64(t->value, v) || v < lo || v > hi) return fail(Acad::eFilerError);
  out = v;
  return Acad::eOk;
}

Acad::ErrorStatus TagFiler::readReal(int code, double& out) {
  out = 0;
  const DxfTag* t = take(code);
  if (!t) return m_status;
  double v;
  if (!parseDouble(t->value, v)) return fail(Acad::eFilerError);
  out = v;
  return Acad::eOk;
}

// The read writes *value even on failure, then as 0. Signed and unsigned types share a code, so a
// UInt32 of 3000000000 written and read back with readInt32 fails the range check.
#define PLATFORM_INT_IO(NAME, TYPE, CODE, LO, HI)                          \
  Acad::ErrorStatus TagFiler::read##NAME(TYPE* value) {                    \
    long long v;                                                           \
    Acad::ErrorStatus es = readInteger(CODE, LO, HI, v);                   \
    if (value) *value = static_cast<TYPE>(v);                              \
    return es;                                                             \
  }                                                                        \
  Acad::ErrorStatus TagFiler::write##NAME(TYPE value) {                    \
    char buf[24];                                                          \
    return put(CODE, integerText(buf, value));                             \
  }

PLATFORM_INT_IO(Int8, Adesk::Int8, 280, -128, 127)
PLATFORM_INT_IO(UInt8, Adesk::UInt8, 280, 0, 255)
PLATFORM_INT_IO(Int16, Adesk::Int16, 70, -32768, 32767)
PLATFORM_INT_IO(UInt16, Adesk::UInt16, 70, 0, 65535)
PLATFORM_INT_IO(Int32, Adesk::Int32, 90, INT32_MIN, INT32_MAX)
PLATFORM_INT_IO(UInt32, Adesk::UInt32, 90, 0, UINT32_MAX)
PLATFORM_INT_IO(Int64, Adesk::Int64, 160, INT64_MIN, INT64_MAX)
#undef PLATFORM_INT_IO

Acad::ErrorStatus TagFiler::readUInt64(Adesk::UInt64* value) {
  // Parsed separately because the range exceeds long long. No '+' is stripped here, so "+5" fails,
  // and from_chars rejects "-1" for an unsigned type.
  if (value) *value = 0;
  const DxfTag* t = take(160);
  if (!t) return m_status;
  std::string_view s = trimmed(t->value);
  Adesk::UInt64 v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return fail(Acad::eFilerError);
  if (value) *value = v;
  return Acad::eOk;
}

Acad::ErrorStatus TagFiler::writeUInt64(Adesk::UInt64 value) {
  char buf[24];
  return put(160, integerText(buf, value));
}

Acad::ErrorStatus TagFiler::readBool(Adesk::Boolean* value) {
  long long v;
  // Only 0 and 1 are accepted; "2" is a filer error.
  Acad::ErrorStatus es = readInteger(290, 0, 1, v);
  if (value) *value = v != 0;
  return es;
}

Acad::ErrorStatus TagFiler::writeBool(Adesk::Boolean value) { return put(290, value ? "1" : "0"); }

Acad::ErrorStatus TagFiler::readDouble(double* value) {
  double v;
  Acad::ErrorStatus es = readReal(40, v);
  if (value) *value = v;
  return es;
}

Acad::ErrorStatus TagFiler::writeDouble(double value) { return putDouble(40, value); }

Acad::ErrorStatus TagFiler::readPoint2d(AcGePoint2d* value) {
  double x, y;
  readReal(10, x);
  readReal(20, y);
  // A z written with the point is passed over.
  if (m_status == Acad::eOk && m_pos < m_tags.size() && m_tags[m_pos].code == 30) ++m_pos;
  if (value) *value = m_status == Acad::eOk ? AcGePoint2d(x, y) : AcGePoint2d();
  return m_status;
}

Acad::ErrorStatus TagFiler::writePoint2d(const AcGePoint2d& value) {
  putDouble(10, value.x);
  return putDouble(20, value.y);
}

Acad::ErrorStatus TagFiler::readPoint3d(AcGePoint3d* value) {
  double x, y, z = 0;
  readReal(10, x);
  readReal(20, y);
  // The z is optional and defaults to 0, so a 2d point written with writePoint2d reads back with z
  // = 0.
  if (m_status == Acad::eOk && m_pos < m_tags.size() && m_tags[m_pos].code == 30) readReal(30, z);
  if (value) *value = m_status == Acad::eOk ? AcGePoint3d(x, y, z) : AcGePoint3d();
  return m_status;
}

Acad::ErrorStatus TagFiler::writePoint3d(const AcGePoint3d& value) {
  putDouble(10, value.x);
  putDouble(20, value.y);
  return putDouble(30, value.z);
}

Acad::ErrorStatus TagFiler::readVector2d(AcGeVector2d* value) {
  double x, y;
  readReal(11, x);
  readReal(21, y);
  // Vectors follow the point rules with codes 11, 21 and 31.
  if (m_status == Acad::eOk && m_pos < m_tags.size() && m_tags[m_pos].code == 31) ++m_pos;
  if (value) *value = m_status == Acad::eOk ? AcGeVector2d(x, y) : AcGeVector2d();
  return m_status;
}

Acad::ErrorStatus TagFiler::writeVector2d(const AcGeVector2d& value) {
  putDouble(11, value.x);
  return putDouble(21, value.y);
}

Acad::ErrorStatus TagFiler::readVector3d(AcGeVector3d* value) {
  double x, y, z = 0;
  readReal(11, x);
  readReal(21, y);
  if (m_status == Acad::eOk && m_pos < m_tags.size() && m_tags[m_pos].code == 31) readReal(31, z);
  if (value) *value = m_status == Acad::eOk ? AcGeVector3d(x, y, z) : AcGeVector3d();
  return m_status;
}

Acad::ErrorStatus TagFiler::writeVector3d(const AcGeVector3d& value) {
  putDouble(11, value.x);
  putDouble(21, value.y);
  return putDouble(31, value.z);
}

// All three factors are required; there is no default for a missing one.
Acad::ErrorStatus TagFiler::readScale3d(AcGeScale3d* value) {
  double x, y, z;
  readReal(41, x);
  readReal(42, y);
  readReal(43, z);
  if (value) *value = m_status == Acad::eOk ? AcGeScale3d(x, y, z) : AcGeScale3d();
  return m_status;
}

Acad::ErrorStatus TagFiler::writeScale3d(const AcGeScale3d& value) {
  putDouble(41, value.sx);
  putDouble(42, value.sy);
  return putDouble(43, value.sz);
}

Acad::ErrorStatus TagFiler::readString(std::string& value) {
  // The value is cleared first, so it is empty on failure.
  value.clear();
  const DxfTag* t = take(1);
  if (!t) return m_status;
  value = t->value;
  return Acad::eOk;
}

Acad::ErrorStatus TagFiler::readString(char** value) {
  std::string s;
  Acad::ErrorStatus es = readString(s);
  if (value) {
    *value = new char[s.size() + 1];
    std::memcpy(*value, s.c_str(), s.size() + 1);
  }
  return es;
}

// A null pointer is written as "".
Acad::ErrorStatus TagFiler::writeString(const char* value) { return put(1, value ? value : ""); }

// Consumes hex tags with code 310 until `size` bytes are filled, and each tag must not exceed what
// remains. "ABCD" gives bytes 0xAB, 0xCD. Running out of tags leaves the take error in m_status
// and zero-fills the rest.
Acad::ErrorStatus TagFiler::readBytes(void* buffer, Adesk::UInt32 size) {
  auto* out = static_cast<unsigned char*>(buffer);
  Adesk::UInt32 done = 0;
  auto hexValue = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  while (done < size) {
    const DxfTag* t = take(310);
    if (!t) break;
    const std::string& h = t->value;
    if (h.size() % 2 != 0 || h.size() / 2 > size - done) return fail(Acad::eFilerError);
    for (size_t i = 0; i < h.size(); i += 2) {
      int hi = hexValue(h[i]), lo = hexValue(h[i + 1]);
      if (hi < 0 || lo < 0) return fail(Acad::eFilerError);
      if (out) out[done] = static_cast<unsigned char>(hi * 16 + lo);
      ++done;
    }
    // An empty tag adds no bytes and would otherwise loop forever.
    if (h.empty()) return fail(Acad::eFilerError);
  }
  if (out && done < size) std::memset(out + done, 0, size - done);
  return m_status;
}

// Tags carry at most 127 bytes (254 hex chars), so 300 bytes become tags of 127, 127 and 46 bytes.
// A null buffer writes zeros, and size 0 writes no tag.
Acad::ErrorStatus TagFiler::writeBytes(const void* buffer, Adesk::UInt32 size) {
  static const char* digits = "0123456789ABCDEF";
  const auto* in = static_cast<const unsigned char*>(buffer);
  for (Adesk::UInt32 start = 0; start < size; start += 127) {
    Adesk::UInt32 n = std::min<Adesk::UInt32>(127, size - start);
    std::string h;
    h.reserve(n * 2);
    for (Adesk::UInt32 i = 0; i < n; ++i) {
      unsigned char b = in ? in[start + i] : 0;
      h += digits[b >> 4];
      h += digits[b & 15];
    }
    put(310, h);
  }
  return m_status;
}

Acad::ErrorStatus TagFiler::readAcDbHandle(AcDbHandle* value) {
  if (value) value->setNull();
  const DxfTag* t = take(320);
  if (!t) return m_status;
  AcDbHandle h(t->value.c_str());
  if (value) *value = h;
  return Acad::eOk;
}

Acad::ErrorStatus TagFiler::writeAcDbHandle(const AcDbHandle& value) {
  char buf[20];
  value.getIntoAsciiBuffer(buf, sizeof buf);
  return put(320, buf);
}

// A null handle, or a filer without a database, yields a null id with eOk. An unknown handle does
// the same.
Acad::ErrorStatus TagFiler::readId(int code, AcDbObjectId& id) {
  id.setNull();
  const DxfTag* t = take(code);
  if (!t) return m_status;
  AcDbHandle h(t->value.c_str());
  if (h.isNull() || !m_db) return Acad::eOk;
  // A handle this database does not know leaves the id null.
  if (AcDbStub* s = m_db->stubForHandle(h.value())) id = AcDbObjectId(s);
  return Acad::eOk;
}

Acad::ErrorStatus TagFiler::writeId(int code, const AcDbObjectId& id) {
  char buf[20];
  id.handle().getIntoAsciiBuffer(buf, sizeof buf);
  return put(code, buf);
}

// Each id kind has its own code: 360 hard owner, 350 soft owner, 340 hard pointer, 330 soft
// pointer. Reading a kind other than the one written fails with eFilerError.
Acad::ErrorStatus TagFiler::readHardOwnershipId(AcDbHardOwnershipId* id) {
  AcDbObjectId v;
  Acad::ErrorStatus es = readId(360, v);
  if (id) *id = v;
  return es;
}
Acad::ErrorStatus TagFiler::writeHardOwnershipId(const AcDbHardOwnershipId& id) { return writeId(360, id); }
Acad::ErrorStatus TagFiler::readSoftOwnershipId(AcDbSoftOwnershipId* id) {
  AcDbObjectId v;
  Acad::ErrorStatus es = readId(350, v);
  if (id) *id = v;
  return es;
}
Acad::ErrorStatus TagFiler::writeSoftOwnershipId(const AcDbSoftOwnershipId& id) { return writeId(350, id); }
Acad::ErrorStatus TagFiler::readHardPointerId(AcDbHardPointerId* id) {
  AcDbObjectId v;
  Acad::ErrorStatus es = readId(340, v);
  if (id) *id = v;
  return es;
}
Acad::ErrorStatus TagFiler::writeHardPointerId(const AcDbHardPointerId& id) { return writeId(340, id); }
Acad::ErrorStatus TagFiler::readSoftPointerId(AcDbSoftPointerId* id) {
  AcDbObjectId v;
  Acad::ErrorStatus es = readId(330, v);
  if (id) *id = v;
  return es;
}
Acad::ErrorStatus TagFiler::writeSoftPointerId(const AcDbSoftPointerId& id) { return writeId(330, id); }

}  // namespace platform

AcDbDwgFiler::~AcDbDwgFiler() = default;
