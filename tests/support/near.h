#pragma once

#include <gtest/gtest.h>

#include "core/math/mat4.h"

namespace test {

/// For `EXPECT_TRUE(near(a, b))`: every component within the tolerance. A failure prints both sides.
::testing::AssertionResult near(const tvc::vec4& actual, const tvc::vec4& expected, float tolerance = 1e-4f);
::testing::AssertionResult near(const tvc::mat4& actual, const tvc::mat4& expected, float tolerance = 1e-4f);
/// A quaternion and its negative are the same rotation.
::testing::AssertionResult near(const tvc::quat& actual, const tvc::quat& expected, float tolerance = 1e-4f);

}  // namespace test
