#include "tests/support/near.h"

#include <algorithm>
#include <vector>

namespace test {
namespace {

::testing::AssertionResult all_near(const float* actual, const float* expected, int count, float tolerance) {
  if (std::equal(actual, actual + count, expected, [&](float a, float b) { return std::abs(a - b) <= tolerance; })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ::testing::PrintToString(std::vector(actual, actual + count)) << " is not "
                                       << ::testing::PrintToString(std::vector(expected, expected + count));
}

}  // namespace

::testing::AssertionResult near(const tvc::vec4& actual, const tvc::vec4& expected, float tolerance) {
  return all_near(actual.ptr(), expected.ptr(), 4, tolerance);
}

::testing::AssertionResult near(const tvc::mat4& actual, const tvc::mat4& expected, float tolerance) {
  return all_near(actual.ptr(), expected.ptr(), 16, tolerance);
}

::testing::AssertionResult near(const tvc::quat& actual, const tvc::quat& expected, float tolerance) {
  const tvc::vec4 a(actual.ptr());
  const tvc::vec4 b(expected.ptr());
  return near(a.dot(b) + a.w * b.w < 0 ? a * -1 : a, b, tolerance);
}

}  // namespace test
