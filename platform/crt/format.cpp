/*
 * Formats printf-style text into a std::string. appendQuick writes the d, i, u, f, F, s and c
 * conversions itself, with the flags, width, precision and l/ll/z/j/t lengths it understands.
 * appendFormatV hands the whole format to vsnprintf as soon as appendQuick refuses anything.
 * Fixed-point numbers come from quickFixedDigits when it can produce them, otherwise from
 * std::to_chars. appendFormat and printToFile feed appendFormatV, while appendFixedNumber and
 * appendIntegerNumber call the number writers directly.
 */
#include "crt/format.h"

#include "crt/numtext.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <sys/types.h>

namespace platform {
namespace {

// Widths and precisions beyond these are left to the C library.
constexpr int kMaxWidth = 4096;
// kMaxPrecision also sizes the text buffer in appendFixed, so a larger precision must never reach
// it; readNumber and appendFixedNumber keep it in range.
constexpr int kMaxPrecision = 100;

struct Spec {
  bool left = false;   // '-'
  bool plus = false;   // '+'
  bool space = false;  // ' '
  bool zero = false;   // '0'
  int width = 0;
  int precision = -1;  // -1: none given
};

// Reads digits at `p` into `value` (false when they pass `limit`).
bool readNumber(const char*& p, int limit, int& value) {
  // No digits leave `value` at 0, so "%.f" gets precision 0 as in printf; the check after each
  // digit stops before the int can overflow, e.g. "5000" fails at 5000 > 4096.
  value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p - '0');
    if (value > limit) return false;
    ++p;
  }
  return true;
}

// `sign` and `body` padded to the width as printf pads them; zeros go after
// the sign when `zeroFill`.
void appendPadded(std::string& out, std::string_view sign, std::string_view body, const Spec& spec, bool zeroFill) {
  size_t length = sign.size() + body.size();
  // The fill is whatever width is left over the sign and body, never negative: width 10 with "-"
  // and "1.500000" leaves 1.
  size_t fill = static_cast<size_t>(spec.width) > length ? static_cast<size_t>(spec.width) - length : 0;
  if (spec.left) {
    out.append(sign);
    out.append(body);
    out.append(fill, ' ');
  } else if (zeroFill) {
    out.append(sign);
    out.append(fill, '0');
    out.append(body);
  } else {
    out.append(fill, ' ');
    out.append(sign);
    out.append(body);
  }
}

// A minus always wins, and '+' is checked before ' ', so "% +d" of 5 gives "+5".
std::string_view signOf(bool negative, const Spec& spec) {
  if (negative) return "-";
  if (spec.plus) return "+";
  if (spec.space) return " ";
  return "";
}

void appendInteger(std::string& out, unsigned long long magnitude, bool negative, bool isSigned, const Spec& spec) {
  char digits[24];
  auto r = std::to_chars(digits, digits + sizeof digits, magnitude);
  std::string_view sign = isSigned ? signOf(negative, spec) : std::string_view();
  appendPadded(out, sign, std::string_view(digits, static_cast<size_t>(r.ptr - digits)), spec,
               spec.zero && !spec.left);
}

// False when the value is left to the C library.
bool appendFixed(std::string& out, double value, const Spec& spec) {
  if (!std::isfinite(value)) return false;
  const int decimals = spec.precision < 0 ? 6 : spec.precision;
  const bool negative = std::signbit(value);  // also -0.0, as printf writes it
  // The longest text: 309 integer digits, the point and the decimals.
  char text[320 + kMaxPrecision];
  size_t length;
  // The integer path goes first; std::to_chars writes the exact digits of |value| only when that
  // path declines (more than 8 decimals, a large product, or a value near a half).
  if (!quickFixedDigits(value, decimals, text, length)) {
    auto r = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return false;
    length = static_cast<size_t>(r.ptr - text);
  }
  if (spec.width == 0 && !spec.plus && !spec.space) {
    // No padding and at most a minus: the text goes on in one piece.
    if (negative) out += '-';
    out.append(text, length);
    return true;
  }
  // Zero fill goes between the sign and the digits: -1.5 with "%010f" gives "-01.500000".
  appendPadded(out, signOf(negative, spec), std::string_view(text, length), spec, spec.zero && !spec.left);
  return true;
}

enum class Length { None, Long, LongLong, Size, Max, Diff };

// Formats `format` into `out`; false at the first thing left to the C
// library (out then holds part of the text).
bool appendQuick(std::string& out, const char* format, va_list args) {
  const char* p = format;
  while (*p) {
    const char* percent = std::strchr(p, '%');
    if (!percent) {
      out.append(p);
      break;
    }
    out.append(p, static_cast<size_t>(percent - p));
    p = percent + 1;
    if (*p == '%') {
      out += '%';
      ++p;
      continue;
    }
    Spec spec;
    for (bool flag = true; flag;) {
      switch (*p) {
        case '-': spec.left = true; break;
        case '+': spec.plus = true; break;
        case ' ': spec.space = true; break;
        case '0': spec.zero = true; break;
        // Here `continue` resumes the for loop without advancing p, and the cleared flag ends the
        // loop at the first character that is not a flag.
        default: flag = false; continue;
      }
      ++p;
    }
    if (!readNumber(p, kMaxWidth, spec.width)) return false;
    if (*p == '.') {
      ++p;
      if (!readNumber(p, kMaxPrecision, spec.precision)) return false;
    }
    Length length = Length::None;
    switch (*p) {
      case 'l':
        ++p;
        length = Length::Long;
        if (*p == 'l') {
          ++p;
          length = Length::LongLong;
        }
        break;
      case 'z': ++p; length = Length::Size; break;
      case 'j': ++p; length = Length::Max; break;
      case 't': ++p; length = Length::Diff; break;
      default: break;
    }
    // Any other character after the length, including '*', 'h', 'L' or the string's end, reaches
    // the default case and returns false.
    const char conversion = *p++;
    switch (conversion) {
      case 'd':
      case 'i': {
        if (spec.precision >= 0) return false;
        long long v;
        switch (length) {
          case Length::None: v = va_arg(args, int); break;
          case Length::Long: v = va_arg(args, long); break;
          case Length::LongLong: v = va_arg(args, long long); break;
          case Length::Size: v = va_arg(args, ssize_t); break;
          case Length::Max: v = va_arg(args, intmax_t); break;
          case Length::Diff: v = va_arg(args, ptrdiff_t); break;
        }
        // Negating in unsigned arithmetic gives the magnitude of LLONG_MIN, 9223372036854775808,
        // which a signed negation cannot hold.
        unsigned long long magnitude = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        appendInteger(out, magnitude, v < 0, true, spec);
        break;
      }
      case 'u': {
        if (spec.precision >= 0) return false;
        unsigned long long v;
        switch (length) {
          case Length::None: v = va_arg(args, unsigned); break;
          case Length::Long: v = va_arg(args, unsigned long); break;
          case Length::LongLong: v = va_arg(args, unsigned long long); break;
          case Length::Size: v = va_arg(args, size_t); break;
          case Length::Max: v = va_arg(args, uintmax_t); break;
          case Length::Diff: v = static_cast<unsigned long long>(va_arg(args, ptrdiff_t)); break;
        }
        appendInteger(out, v, false, false, spec);
        break;
      }
      case 'f':
      case 'F':
        if (length != Length::None && length != Length::Long) return false;
        if (!appendFixed(out, va_arg(args, double), spec)) return false;
        break;
      case 's': {
        // %ls, a zero flag and a null pointer all go to vsnprintf instead.
        if (length != Length::None || spec.zero) return false;
        const char* s = va_arg(args, const char*);
        if (!s) return false;
        // With a precision, strnlen reads at most that many bytes, so "%.3s" of "abcdef" takes
        // "abc".
        size_t n = spec.precision >= 0 ? strnlen(s, static_cast<size_t>(spec.precision)) : std::strlen(s);
        appendPadded(out, "", std::string_view(s, n), spec, false);
        break;
      }
      case 'c': {
        if (length != Length::None || spec.zero || spec.precision >= 0) return false;
        char c = static_cast<char>(static_cast<unsigned char>(va_arg(args, int)));
        appendPadded(out, "", std::string_view(&c, 1), spec, false);
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

int appendFormatV(std::string& out, const char* format, va_list args) {
  if (!format) return -1;
  const size_t start = out.size();
  va_list copy;
  // The copy is taken before appendQuick reads any argument, so the fallback can read them all
  // again from the first.
  va_copy(copy, args);
  bool done = appendQuick(out, format, args);
  int result;
  if (done) {
    result = static_cast<int>(out.size() - start);
  } else {
    // The quick pass may already have appended part of the text; dropping it lets vsnprintf write
    // the whole text once.
    out.resize(start);
    char small[256];
    va_list again;
    va_copy(again, copy);
    int n = std::vsnprintf(small, sizeof small, format, again);
    va_end(again);
    // Up to 255 characters fit the stack buffer; longer text is formatted a second time straight
    // into `out`.
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
      out.append(small, static_cast<size_t>(n));
    } else if (n >= 0) {
      // One extra byte holds the NUL that vsnprintf writes; the resize after it trims that byte
      // and leaves exactly n characters.
      out.resize(start + static_cast<size_t>(n) + 1);
      std::vsnprintf(out.data() + start, static_cast<size_t>(n) + 1, format, copy);
      out.resize(start + static_cast<size_t>(n));
    }
    result = n;
  }
  va_end(copy);
  return result;
}

void appendFixedNumber(std::string& out, double value, int decimals) {
  Spec spec;
  // Decimals are clamped to 0..100, so 150 becomes 100 and -3 becomes 0, keeping appendFixed's
  // buffer large enough.
  spec.precision = decimals < 0 ? 0 : decimals > kMaxPrecision ? kMaxPrecision : decimals;
  // Only infinities, NaNs or a failed to_chars come here; the quick pass refuses the '*' in this
  // format, so vsnprintf writes them.
  if (!appendFixed(out, value, spec)) appendFormat(out, "%.*f", spec.precision, value);
}

void appendIntegerNumber(std::string& out, long long value) {
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  appendInteger(out, magnitude, value < 0, true, Spec());
}

int appendFormat(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = appendFormatV(out, format, args);
  va_end(args);
  return n;
}

int printToFile(FILE* file, const char* format, ...) {
  // Each thread clears and reuses its own buffer, so threads never share it.
  thread_local std::string text;
  text.clear();
  va_list args;
  va_start(args, format);
  int n = appendFormatV(text, format, args);
  va_end(args);
  if (n < 0) return n;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size()) return -1;
  return n;
}

}  // namespace platform
