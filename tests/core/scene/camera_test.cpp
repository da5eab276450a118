#include "core/scene/camera.h"

#include "core/mesh/mesh.h"
#include "core/scene/ray_caster.h"
#include "core/scene/trackball.h"
#include "tests/support/near.h"

namespace tvc {
namespace {

using test::near;

vec3 to_ndc(const Camera& camera, const vec3& point) {
  const vec4 clip = camera.get_projection_matrix() * camera.get_view_matrix() * vec4(point);
  return clip.get_vec3() / clip.w;
}

TEST(Camera, EachProjectionMapsItsCornersToClipSpace) {
  Camera camera;
  camera.build_projection_persp(30, 2, 1, 10);
  camera.set_fov(90);
  EXPECT_TRUE(near(to_ndc(camera, {20, 10, -10}), vec3(1, 1, 1)));
  camera.build_projection_persp(90, 2, 1, 10, false);
  EXPECT_TRUE(near(to_ndc(camera, {2, 1, 1}), vec3(1, 1, -1)));
  camera.build_projection_persp_v2(90, false, 2, 1, 10);
  EXPECT_TRUE(near(to_ndc(camera, {1, 0.5f, -1}), vec3(1, 1, -1)));
  camera.build_projection_persp_v3(90, 60, 7, 1, 10);
  EXPECT_TRUE(near(to_ndc(camera, {1, 1 / std::sqrt(3.0f), -1}), vec3(1, 1, -1)));
  camera.build_projection_persp_vk(90, 2, 1, 10);
  EXPECT_TRUE(near(to_ndc(camera, {2, 1, -1}), vec3(1, -1, 0)));
  EXPECT_TRUE(near(to_ndc(camera, {0, 0, -10}), vec3(0, 0, 1)));

  // The usual 2D camera has its plane exactly on the clip boundary, where any rounding would hide it.
  camera.build_projection_ortho(-400, 400, -300, 300, 1, -1);
  camera.set_view_params(vec3(0, 0, 1), vec3(), {0, 1, 0, 0});
  EXPECT_EQ(to_ndc(camera, {400, 300, 0}).z, -1);
}

TEST(Camera, KeepsItsTargetOrItsDirectionWhenItMoves) {
  Camera camera;
  camera.set_lookat({0, 0, 0, 1});
  camera.set_position(5, 0, 0);
  EXPECT_TRUE(near(camera.get_view_matrix().transform_point({0, 2, -1}), vec3(1, 2, -5)));

  camera.set_yaw(90);
  camera.set_position(7, 7, 7);
  EXPECT_TRUE(near(camera.get_view_vector(), {0, 0, 1, 0}));
  camera.set_pitch(90);
  EXPECT_TRUE(near(camera.get_view_vector(), {0, 1, 0, 0}));
  camera.set_roll(90);
  EXPECT_TRUE(near(camera.get_up_vector(), {1, 0, 0, 0}));
}

TEST(Camera, TakesAViewMatrixAMirrorAndCubeFaces) {
  Camera camera;
  const mat4 view(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -5, 1);
  camera.set_view_matrix(view);
  EXPECT_EQ(camera.get_view_matrix(), view);
  EXPECT_TRUE(near(camera.get_position(), vec3(5, 0, 0)));
  EXPECT_TRUE(near(camera.get_view_vector(), {-1, 0, 0, 0}));

  camera.set_reflection_matrix({0, 1, 0, 1}, {0, 1, 0, 0});
  EXPECT_TRUE(near(camera.get_view_matrix().transform_point({0, 3, 0}), vec3(0, -1, -5)));

  // In OpenGL's table of cube faces, +X has s = -z and t = -y, and +Y has s = x and t = z.
  Camera cube;
  cube.set_orientation_cubemap(CUBEMAP_POSITIVE_X);
  EXPECT_TRUE(near(cube.get_view_matrix().transform_point({1, 2, 3}), vec3(-3, -2, -1)));
  cube.set_orientation_cubemap(CUBEMAP_POSITIVE_Y);
  EXPECT_TRUE(near(cube.get_view_matrix().transform_point({1, 2, 3}), vec3(1, 3, -2)));
}

TEST(Camera, FrustumKeepsOutWhatIsBeyondAnyPlane) {
  struct Case {
    vec3 center;
    float radius;
    bool visible;
  };
  // At depth 5 the sides are 5 away along an axis, and a point 2 further out is the root of 2 from the plane.
  const Case cases[] = {{{0, 0, -5}, 0, true},      {{0, 0, -0.9f}, 0, false}, {{0, 0, -10.1f}, 0, false},
                        {{0, 0, -11}, 1.1f, true},  {{7, 0, -5}, 1.4f, false}, {{-7, 0, -5}, 1.42f, true},
                        {{-5.1f, 0, -5}, 0, false}, {{0, 5.1f, -5}, 0, false}, {{0, -5.1f, -5}, 0, false}};
  for (bool vulkan : {false, true}) {
    Camera camera;
    vulkan ? camera.build_projection_persp_vk(90, 1, 1, 10) : camera.build_projection_persp(90, 1, 1, 10);
    camera.set_position(100, 0, 0);
    camera.frustum_update();
    for (const auto& [center, radius, visible] : cases) {
      EXPECT_EQ(camera.frustum_check_sphere(center + vec3(100, 0, 0), radius), visible) << center.x << " " << center.z;
    }

    BoundingVolume box;
    box.set_aabb_max(vec3(2, 2, 2));
    box.update(mat4().init_translate(105.9f, 0, -6));
    EXPECT_TRUE(camera.frustum_check_aa_box(box));
    box.update(mat4().init_translate(106.1f, 0, -6));
    EXPECT_FALSE(camera.frustum_check_aa_box(box));
  }
}

TEST(RayCaster, FormsRaysThroughPixels) {
  Camera camera;
  camera.set_viewport(0, 0, 200, 100);
  camera.set_position(0, 0, 9);
  Ray ray;
  for (bool vulkan : {false, true}) {
    vulkan ? camera.build_projection_persp_vk(90, 2, 1, 10) : camera.build_projection_persp(90, 2, 1, kInfiniteFar);
    ASSERT_TRUE(RayCaster::get_ray(&camera, 200, 0, ray));
    EXPECT_TRUE(near(ray.origin, vec3(0, 0, 9)));
    EXPECT_TRUE(near(ray.direction, {vec3(2, 1, -1).normalized(), 0}));
  }
  camera.build_projection_ortho(-4, 4, -2, 2, 1, 10);
  ASSERT_TRUE(RayCaster::get_ray_ortho_cam(&camera, 50, 100, ray));
  EXPECT_TRUE(near(ray.origin, vec3(-2, -2, 8)));
  EXPECT_TRUE(near(ray.direction, {0, 0, -1, 0}));

  camera.set_viewport(0, 0, 0, 0);
  EXPECT_FALSE(RayCaster::get_ray(&camera, 0, 0, ray));
}

TEST(RayCaster, FindsTheNearestTriangleInFront) {
  Mesh mesh;
  ASSERT_TRUE(mesh.alloc_geometry(9, 3));
  for (unsigned face = 0; face < 3; ++face) {
    const float z = static_cast<float>(face);
    mesh.set_vertex_position(3 * face, vec3(0, 0, z));
    mesh.set_vertex_position(3 * face + 1, vec3(1, 0, z));
    mesh.set_vertex_position(3 * face + 2, vec3(0, 1, z));
    mesh.set_face_indexes(face, 3 * face, 3 * face + 1, 3 * face + 2);
  }
  mesh.bounding_volume_update(true);
  mesh.set_position(10, 0, 0);
  mesh.set_scale(4, 4, 4);

  for (bool test_sphere : {false, true}) {
    RayIntersection found;
    for (const vec3& origin : {vec3(13, 3, 7), vec3(9.9f, 1, 7), vec3(11, -0.1f, 7), vec3(11, 1, -1)}) {
      EXPECT_FALSE(RayCaster::cast_ray_object_v2({origin}, &mesh, found, test_sphere));
    }
    ASSERT_TRUE(RayCaster::cast_ray_object_v2({vec3(11, 2, 7)}, &mesh, found, test_sphere));
    EXPECT_EQ(found.triangle_index, 1u);
    EXPECT_FLOAT_EQ(found.distance, 3);
    EXPECT_TRUE(near(found.point, vec3(11, 2, 4)));
  }
}

TEST(Trackball, RollsWithTheMouse) {
  Trackball ball;
  ball.set(1, 400, 200);
  // Half the radius from the middle is 30 degrees round the ball.
  EXPECT_TRUE(near(ball.getRotationQuaternion(200, 100, 250, 100), quat().from_euler(0, 30, 0)));
  EXPECT_TRUE(near(ball.getRotationQuaternion(200, 100, 200, 150), quat().from_euler(30, 0, 0)));
  EXPECT_TRUE(near(ball.getRotationQuaternion(900, 7, 900, 7), quat()));
}

}  // namespace
}  // namespace tvc
