// The station text, the text of a number and the detour label of the
// ground-line input.

#include "InputTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "geometry/GeoFunctions.h"
#include "project/ChainageText.h"
#include "project/SchemeValues.h"

// The chainage is rounded to whole centimetres and split by integer division: 12005.5 gives
// 1200550 cents, so 12 kilometres and a rest of 550, written as "12+005.50" after the prefix.
CString StationText(const CString& prefix, double chainage) {
  CString text;
  const double centimetres = std::nearbyint(std::fabs(chainage) * 100.0);
  // Above 9e15 centimetres, or for inf and nan, the cast to long long below is skipped and the
  // plain "%.2f" text is written instead.
  if (!std::isfinite(centimetres) || centimetres > 9e15) {
    text.Format("%s%.2f", prefix.GetString(), chainage);
    return text;
  }
  const long long cents = static_cast<long long>(centimetres);
  const long long kilometres = cents / 100000;
  const long long rest = cents % 100000;
  // The sign follows the rounded value: -0.004 rounds to no cents and reads "0+000.00", with no
  // "-".
  const char* sign = (chainage < 0.0 && cents != 0) ? "-" : "";
  text.Format("%s%s%lld+%03lld.%02lld", prefix.GetString(), sign, kilometres, rest / 100, rest % 100);
  return text;
}

CString ValueText(double value) {
  CString text;
  text.Format("%.2f", value);
  return text;
}

// While the text is unchanged the full number comes back: 1.234 shows as "1.23", and that text
// returns 1.234, not 1.23.
double NumberOfText(const CString& text, double shown) {
  return text == ValueText(shown) ? shown : std::atof(text.GetString());
}

bool ReadStationText(const char* text, CString& prefix, double& chainage) {
  if (text == nullptr) return false;
  // The number as ParseChainageText joins it: the blanks and the last "+"
  // after the prefix left out.
  const char* rest = text + FindLastCharNoCase(text, 'K');
  const char* plus = std::strrchr(rest, '+');
  std::string number;
  // Blanks, tabs and the last "+" are dropped only when a "+" is present; without one nothing is
  // dropped, so "12 34" is checked with its blank.
  for (const char* c = rest; *c != '\0'; ++c) {
    if (plus != nullptr && (c == plus || *c == ' ' || *c == '\t')) continue;
    number += *c;
  }
  double value = 0.0;
  if (!ReadsAsNumber(number.c_str(), value)) return false;
  char parsedPrefix[kChainPrefixSize] = {};
  double parsed = 0.0;
  // The digits gathered above only decide success; prefix and chainage come from ParseChainageText
  // and are written only once it gives a finite value.
  ParseChainageText(text, parsed, parsedPrefix);
  if (!std::isfinite(parsed)) return false;  // too large to cut to millimetres
  prefix = parsedPrefix;
  chainage = parsed;
  return true;
}

bool DetourNumberOfLabel(const CString& lineName, int& number) {
  CString trimmed = lineName;
  trimmed.Trim();
  const std::string name = trimmed.str();
  static const char kOrdinal[] = "第";
  static const char kDetour[] = "绕行段";
  const size_t at = name.find(kOrdinal);
  if (at == std::string::npos) return false;
  // Only the first "第" is tried; for "左线第3绕行段" the digits stop at "绕", giving 3, and the value is
  // checked against the int limit at each digit.
  size_t pos = at + std::strlen(kOrdinal);
  long long value = 0;
  size_t digits = 0;
  while (pos < name.size() && name[pos] >= '0' && name[pos] <= '9') {
    value = value * 10 + (name[pos] - '0');
    if (value > 2147483647LL) return false;
    ++pos;
    ++digits;
  }
  if (digits == 0 || name.compare(pos, std::strlen(kDetour), kDetour) != 0) return false;
  number = static_cast<int>(value);
  return true;
}

CString DetourText(int number) {
  CString text;
  text.Format("%d", number);
  return text;
}
