// The text a refusal shows a number by: six significant digits where they
// give the number back, else the fewest more that do, at most as many as
// asked for.
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>

#include "project/LineBounds.h"

namespace {

TEST(ShortestNumberText, ShowsTheDigitsThatGiveTheNumberBack) {
  struct Case {
    double value;
    int mostDigits;
    const char* text;
  };
  const Case cases[] = {
      {20, 17, "20"},
      {19.9999995, 17, "19.9999995"},  // "%g": 20
      {9000.001, 17, "9000.001"},      // "%g": 9000, the bound itself
      {-1000000.5, 17, "-1000000.5"},  // "%g": -1e+06
      {1e300, 17, "1e+300"},
      {std::numeric_limits<double>::infinity(), 17, "inf"},
      {0.1 + 0.2, 17, "0.30000000000000004"},
      // At most fifteen: a typed number as typed, a sum of them as the decimal it stands for.
      {0.1 + 0.2, DBL_DIG, "0.3"},
      {2.1 + 0.2 - 0.3, DBL_DIG, "2"},
      {19.9999995, DBL_DIG, "19.9999995"},
      {123456789.012345, DBL_DIG, "123456789.012345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(std::string(ShortestNumberText(c.value, c.mostDigits).GetString()), c.text);
  }
}

}  // namespace
