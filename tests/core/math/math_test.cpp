#include "core/math/math.h"

#include "core/math/random.h"
#include "tests/support/near.h"

namespace tvc {
namespace {

using test::near;

const float kRootHalf = std::sqrt(0.5f);

vec3 to_ndc(const mat4& projection, const vec3& point) {
  const vec4 clip = projection * vec4(point);
  return clip.get_vec3() / clip.w;
}

TEST(Quat, EulerAnglesCombineInTheirStatedOrders) {
  EXPECT_TRUE(near(quat().from_euler(90, 0, 0), {kRootHalf, 0, 0, kRootHalf}));
  // (1 + j)(1 + i) = 1 + i + j - k, and (1 + i)(1 + j) = 1 + i + j + k.
  EXPECT_TRUE(near(quat().from_euler(90, 90, 0), {0.5f, 0.5f, -0.5f, 0.5f}));
  EXPECT_TRUE(near(quat().from_euler_xyz(90, 90, 0), {0.5f, 0.5f, 0.5f, 0.5f}));
  // Z acts first in both: X goes to Y, and then to Z.
  EXPECT_TRUE(near(quat().from_euler(90, 0, 90) * kAxisX, kAxisZ));
  EXPECT_TRUE(near(mat4().init_euler_angles(90, 90, 0), {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(Quat, EulerReadBackSurvivesAQuarterTurnAboutY) {
  EXPECT_TRUE(near(quat().from_euler(90, 0, 0).to_euler_angles(), vec3(kPi / 2, 0, 0)));
  EXPECT_NEAR(quat(0, 0.7071069f, 0, 0.7071069f).to_euler_angles().y, kPi / 2, 1e-3f);
}

TEST(Quat, TurnsOneVectorIntoAnother) {
  const std::pair<vec3, vec3> cases[] = {{kAxisX, kAxisY},  {{1, 2, 3}, {-4, 0, 1}},   {kAxisY, kAxisY * 3},
                                         {kAxisX, -kAxisX}, {{1, 2, 3}, {-1, -2, -3}}, {kAxisZ, {0.001f, 0, -1}}};
  for (const auto& [from, to] : cases) {
    EXPECT_TRUE(near(quat().from_vector_rotation(from, to) * from.normalized(), to.normalized()));
  }
  EXPECT_EQ(quat().from_vector_rotation(vec3(), kAxisX), quat());

  float rotation[3][3];
  Math::from_to_rotation(kAxisX, kAxisY, rotation);
  EXPECT_TRUE(near(vec3(rotation[0]), kAxisY));
  EXPECT_TRUE(near(vec3(rotation[1]), -kAxisX));
}

TEST(Quat, LooksAlongADirectionWhateverTheUpVector) {
  EXPECT_TRUE(near(quat().lookat_v1(vec3(5, 6, 7), -kAxisX, kAxisY), {0, kRootHalf, 0, kRootHalf}));
  for (const vec3& direction : {kAxisY, -kAxisY, kAxisX}) {
    EXPECT_TRUE(near(quat().lookat_v1({}, direction, direction) * -kAxisZ, direction));
  }
}

TEST(Mat4, GivesBackTheRotationOfAScaledTransform) {
  // Half turns reach each of the four branches.
  for (const quat& q : {quat(), quat(1, 0, 0, 0), quat(0, 1, 0, 0), quat(0, 0, 1, 0), quat(0.8f, 0.4f, 0.4f, 0.2f),
                        quat(0.4f, -0.8f, 0.4f, 0.2f), quat(0.4f, 0.4f, 0.8f, -0.2f), quat(0.2f, 0.4f, 0.4f, 0.8f)}) {
    const mat4 transform = mat4().init_transform({1, 2, 3}, q, {-2, 3, 4});
    EXPECT_TRUE(near(transform.to_quat(), q));
    EXPECT_TRUE(near(transform.get_scale(), vec3(-2, 3, 4)));
  }
}

TEST(Mat4, ComposesInEachOrder) {
  const std::pair<TransformOrder, vec3> cases[] = {{TransformOrder::kTRS, {10, 2, 0}},
                                                   {TransformOrder::kRTS, {0, 12, 0}},
                                                   {TransformOrder::kTSR, {10, 3, 0}},
                                                   {TransformOrder::kRST, {0, 22, 0}}};
  for (const auto& [order, expected] : cases) {
    const mat4 transform = mat4().init_transform({10, 0, 0}, quat().from_euler(0, 0, 90), {2, 3, 1}, order);
    EXPECT_TRUE(near(transform.transform_point(kAxisX), expected));
  }
  // Exactly the product of the three factors, for a turn about no axis in particular.
  const quat turn = quat().from_euler(30, 45, 60);
  const mat4 t = mat4().init_translate(1, -2, 3), r = mat4().from_quat(turn), s = mat4().init_scale(-2, 3, 4);
  const std::pair<TransformOrder, mat4> products[] = {{TransformOrder::kTRS, t * r * s},
                                                      {TransformOrder::kRTS, r * t * s},
                                                      {TransformOrder::kTSR, t * s * r},
                                                      {TransformOrder::kRST, r * s * t}};
  for (const auto& [order, product] : products) {
    EXPECT_EQ(mat4().init_transform({1, -2, 3}, turn, {-2, 3, 4}, order), product);
  }
  EXPECT_EQ(mat4(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2).init_transform({}, {}, {1, 1, 1}, TransformOrder(7)),
            mat4());
}

TEST(Mat4, MultipliesRowsByColumns) {
  // Columns of integers, whose products and sums are exact; each element of the product is a row of the first
  // matrix times a column of the second.
  const mat4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16),
      b(2, 0, 1, -1, 3, 1, 0, 2, -2, 4, 1, 0, 1, 1, 1, 1);
  EXPECT_EQ(a * b, mat4(-2, 0, 2, 4, 34, 40, 46, 52, 27, 30, 33, 36, 28, 32, 36, 40));
}

TEST(Mat4, Inverts) {
  // The lower Pascal matrix, whose inverse has the same entries with alternating signs.
  EXPECT_EQ(mat4(1, 1, 1, 1, 0, 1, 2, 3, 0, 0, 1, 3, 0, 0, 0, 1).inverse(),
            mat4(1, -1, 1, -1, 0, 1, -2, 3, 0, 0, 1, -3, 0, 0, 0, 1));
  const mat4 full(2, 7, 1, 8, 2, 8, 1, 8, 3, 1, 4, 1, 5, 9, 2, 6);
  EXPECT_TRUE(near(full * full.inversed(), mat4()));
  EXPECT_EQ(mat4().init_scale(1, 0, 1).inverse(), mat4());
}

TEST(Mat4, ProjectsViewsAndReflects) {
  EXPECT_TRUE(near(mat4().buildRHPerspectiveProjectionMatrix(90, 2, 1, 3),
                   {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}));
  const mat4 endless = mat4().buildRHPerspectiveProjectionMatrix(90, 1, 2, kInfiniteFar);
  EXPECT_NEAR(to_ndc(endless, {0, 0, -2}).z, -1, 1e-5f);
  EXPECT_LT(to_ndc(endless, {0, 0, -1e30f}).z, 1);
  EXPECT_TRUE(near(to_ndc(mat4().init_ortho(2, 6, -1, 3, 1, 5), {6, -1, -5}), vec3(1, -1, 1)));

  const mat4 view = mat4().buildRHUVNCameraMatrix(vec3(5, 0, 0), vec3(), kAxisY);
  EXPECT_TRUE(near(view.transform_point({0, 2, -1}), vec3(1, 2, -5)));
  EXPECT_TRUE(near(mat4().init_reflection({0, 2, 0, -4}).transform_point({1, 5, 3}), vec3(1, -1, 3)));
}

TEST(Math, ProjectsToWindowCoordinatesWithYDownwards) {
  const mat4 projection = mat4().buildRHPerspectiveProjectionMatrix(90, 2, 1, 3);
  const mat4 model = mat4().init_translate(0, 0, -2);
  vec4 window;
  ASSERT_TRUE(Math::project_3d_to_2d_v2(projection, {}, model, {10, 0, 200, 100}, vec3(2, 1, 0), &window));
  EXPECT_TRUE(near(window, vec3(160, 25, 0.75f)));
  EXPECT_FALSE(Math::project_3d_to_2d_v2(projection, {}, {}, {0, 0, 1, 1}, vec3(1, 0, 0), &window));
}

TEST(Math, SplinePassesThroughItsKeyFramesAndHoldsAtTheEnds) {
  const float rows[] = {0, 0, 1, 16, 3, 32, 4, 16};
  // Half-way through a segment the weights are -1, 9, 9 and -1 sixteenths.
  const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.5f, 7}, {1, 16}, {2, 26}, {3, 32}, {4, 16}, {9, 16}};
  for (const auto& [time, expected] : cases) {
    float value = -1;
    Math::catmull_rom(rows, 4, 1, time, &value);
    EXPECT_FLOAT_EQ(value, expected) << time;
  }
}

TEST(Math, PacksRedIntoTheHighestByte) {
  EXPECT_EQ(Math::pack_rgba_u8(0xff, 2, 3, 4), 0xff020304u);
  vec4u8 color;
  Math::unpack_rgba_u32(0xff020304u, &color.x, &color.y, nullptr, &color.w);
  EXPECT_EQ(color, (vec4u8{0xff, 2, 0, 4}));
}

TEST(Random, FollowsItsRecurrences) {
  // The first state after seed 1 is 1103527590.
  Math::srnd(1);
  EXPECT_EQ(Math::rnd16(0, 1), 564 / 32767.0f);
  // The state is 64 bits wide: the second one, 1217759518843121895, would be cut by a narrower one.
  EXPECT_EQ(Math::rnd16(0, 1), 19562 / 32767.0f);
  EXPECT_EQ(Math::rnd16(0, 2), 15722 * 2.0f / 32767.0f);
  EXPECT_EQ(Math::rnd32(0, 1), 1324705297.0f / 2147483648.0f);
  Math::srnd(1);
  EXPECT_FLOAT_EQ(Math::rnd32(0, 2147483648.0f), 1103527590.0f);
  // The minimal standard's first value is 16807, of 1 to 2^31 - 2.
  Math::random_init(1);
  EXPECT_EQ(Math::random_uniform_int(1, 2147483646), 16807);
}

TEST(Random, ToleratesArgumentsThatTheDistributionsDoNot) {
  const int drawn = Math::random_uniform_int(5, 3);
  EXPECT_TRUE(drawn >= 3 && drawn <= 5);
  EXPECT_EQ(Math::random_poisson(-1), 0);
  EXPECT_GT(Math::random_poisson(1e30f), 0);
  EXPECT_EQ(Math::random_normal(2, 0), 2);
}

}  // namespace
}  // namespace tvc
