#include "core/scene/object.h"

#include "core/scene/geometry_object.h"
#include "tests/support/near.h"

namespace tvc {
namespace {

using test::near;

template <class T = Object>
T& child_of(Node& parent) {
  T* child = new T;
  parent.add_child(child);
  return *child;
}

TEST(Object, AbsoluteTransformRunsThroughTheParents) {
  Object root;
  root.set_position(10, 0, 0);
  root.set_orientation_euler_xyz(0, 0, 90);
  Object& middle = child_of(child_of<Node>(root));
  middle.set_position(1, 0, 0);
  middle.set_scale(2, 2, 2);
  Object& leaf = child_of(middle);
  leaf.set_position(0, 3, 0);

  EXPECT_TRUE(near(leaf.get_absolute_position(), vec3(4, 1, 0)));
  EXPECT_TRUE(near(leaf.get_absolute_orientation(), root.get_orientation()));
  vec4 plane;
  leaf.get_plane_equation(&plane.x, &plane.y, &plane.z, &plane.w);
  EXPECT_TRUE(near(plane, {-1, 0, 0, 4}));

  root.set_position(0, 0, 5);
  EXPECT_TRUE(near(leaf.get_absolute_position(), vec3(-6, 1, 5)));
  leaf.absolute_transform_set_update_mode(Object::kLocalTimesParents);
  EXPECT_TRUE(near(leaf.get_absolute_position(), vec3(0, 4, 5)));
}

TEST(Object, RotatesAboutItsOwnAxesOrItsParents) {
  for (const auto& [mode, expected] : {std::pair(0, kAxisY), std::pair(1, -kAxisZ)}) {
    Object object;
    object.set_orientation_euler_xyz(90, 0, 0);
    object.rotate(quat().from_euler(0, 90, 0), mode);
    vec3 x_axis;
    object.get_orientation_vectors_v2(x_axis.ptr(), nullptr, nullptr);
    EXPECT_TRUE(near(x_axis, expected));
  }
}

TEST(Object, KeepsAWholeMatrixUntilAPartChanges) {
  const mat4 matrix(0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1);
  Object object;
  object.set_transform(matrix.ptr());
  EXPECT_EQ(object.get_transform(), matrix);
  EXPECT_EQ(object.get_position(), vec4(5, 6, 7, 1));

  object.get_transform_float_ptr()[10] = 8;
  EXPECT_EQ(object.get_transform()[10], 8);
  object.set_position(1, 1, 1);
  EXPECT_TRUE(near(object.get_transform(), mat4(matrix).set_translate(1, 1, 1)));
}

TEST(Object, AMoveKeepsTheTurnAndScaleInEachOrder) {
  const quat turn = quat().from_euler(30, 45, 60);
  for (int order = 0; order <= static_cast<int>(TransformOrder::kRST); ++order) {
    Object object;
    object.get_tripod()->set_transform_order(order);
    object.set_orientation(turn);
    object.set_scale(2, 3, 4);
    object.set_position(1, 2, 3);
    object.get_transform();
    object.set_position(-5, 6, 7);
    EXPECT_EQ(object.get_transform(),
              mat4().init_transform({-5, 6, 7}, quat(turn).normalize(), {2, 3, 4}, static_cast<TransformOrder>(order)));
  }
  // A matrix that was given keeps its shear only until the next move, which builds one from the parts.
  const mat4 sheared(1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  Object object;
  object.set_transform(sheared.ptr());
  object.set_position(1, 2, 3);
  EXPECT_NE(object.get_transform(), mat4(sheared).set_translate(1, 2, 3));
  EXPECT_EQ(object.get_transform(),
            mat4().init_transform({1, 2, 3}, quat(object.get_orientation()).normalize(), object.get_scale()));
}

TEST(Object, EditsCountsAndBoundsReachTheObjectsBelow) {
  Object root;
  child_of(root).set_position(100, 0, 0);
  auto& line = child_of<GeometryObject>(root);
  const Vertex ends[] = {{.position = vec3(0, 0, 0)}, {.position = vec3(3, 4, 0)}};
  line.set_vertices(ends, PRIMITIVE_LINES);
  line.set_position(0, 0, 1);
  EXPECT_EQ(root.get_num_vertices(), 0u);
  EXPECT_EQ(root.get_num_vertices_v2(), 2u);

  root.scale_vertices_position({7, 7, 7, 1});
  root.scale_vertices_position({2, 2, 2, 1}, &root);
  root.set_orientation_euler_xyz(0, 0, 90);
  root.set_scale(1, 2, 1);
  root.bounding_volume_update(true);
  EXPECT_TRUE(near(root.get_bounding_box_size(), vec3(6, 8, 0)));
  EXPECT_TRUE(near(root.get_absolute_bounding_box_size(), vec3(16, 6, 0)));
  EXPECT_TRUE(near(root.get_absolute_bounding_volume_center(), vec3(-8, 3, 1)));
  EXPECT_NEAR(root.get_absolute_bounding_sphere_radius(), 10, 1e-4f);
}

}  // namespace
}  // namespace tvc
