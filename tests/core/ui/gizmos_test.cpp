#include "core/math/mat4.h"
#include "tests/core/ui/ui_test.h"
#include "tests/support/near.h"

using namespace tvc;
using test::near;

namespace {

mat4 placed(const vec3& position, const quat& orientation = {}, const vec3& scale = {1, 1, 1}) {
  return mat4().init_transform(position, orientation, scale);
}
quat about(const vec3& axis, float degrees) { return quat().from_axis_angle(axis, degrees); }

/// The camera looks down the z axis, and a unit at the origin is 50 pixels.
TEST_F(Ui, GizmoChangesAMatrixByWhatIsDragged) {
  const mat4 view = placed({0, 0, -4}), upright = placed({}, about(kAxisZ, 90));
  const float halves[] = {0.5f, 0.5f, 0.5f}, angle_step[] = {30};
  const struct {
    const char *operation, *mode;
    mat4 start;
    ImVec2 from, to;
    mat4 expected;
    const float* snap = nullptr;
  } cases[] = {
      {"translate", "world", {}, {260, 200}, {310, 170}, placed({1, 0, 0})},
      {"translate", "world", {}, {240, 160}, {265, 60}, placed({0.5f, 2, 0})},
      {"translate", "world", {}, {200, 200}, {150, 250}, placed({-1, -1, 0})},
      {"translate", "world", {}, {200, 140}, {200, 110}, placed({0, 0.5f, 0}), halves},
      {"translate", "world", upright, {140, 200}, {90, 200}, upright},
      {"translate", nullptr, upright, {140, 200}, {90, 200}, placed({-1, 0, 0}, about(kAxisZ, 90))},
      {"rotate", "world", {}, {264, 136}, {136, 136}, upright},
      {"misspelt", "local", {}, {264, 136}, {200, 100}, placed({}, about(kAxisZ, 45))},
      {"rotate", "world", {}, {264, 136}, {210, 100}, placed({}, about(kAxisZ, 30)), angle_step},
      {"rotate",
       "world",
       upright,
       {220, 200},
       {265, 200},
       placed({}, about(kAxisY, 0.5f * kDegreesPerRadian)) * upright},
      {"scale", "local", {}, {260, 200}, {320, 200}, placed({}, {}, {2, 1, 1})},
      {"scale", "world", upright, {200, 140}, {200, 170}, upright * placed({}, {}, {0.5f, 1, 1})},
      {"scale", "local", {}, {200, 200}, {290, 200}, placed({}, {}, {2, 2, 2})},
  };
  for (const mat4& projection : {mat4().buildRHPerspectiveProjectionMatrix(90, 1, 0.1f, kInfiniteFar),
                                 mat4().init_ortho(-4, 4, -4, 4, 0.1f, 10)}) {
    for (const auto& c : cases) {
      mat4 matrix = c.start;
      user.show([&] {
        ui::gizmo_begin_frame();
        ui::gizmo_set_rect(0, 0, 400, 400);
        ui::gizmo_manipulate(view.ptr(), projection.ptr(), c.operation, c.mode, matrix.ptr(), c.snap);
      });
      user.drag(c.from, c.to);
      EXPECT_TRUE(near(matrix, c.expected, 1e-3f)) << "case " << &c - cases;
      EXPECT_FALSE(ui::gizmo_is_using());
    }
  }
}

TEST_F(Ui, OnlyTheGrabbedGizmoMovesAndNoneWhileDisabled) {
  const mat4 view = placed({0, 0, -4}), projection = mat4().init_ortho(-4, 4, -4, 4, 0.1f, 10);
  mat4 matrices[] = {placed({-3, 0, 0}), {}};
  bool used = false;
  user.show([&] {
    for (mat4& m : matrices) ui::gizmo_manipulate(view.ptr(), projection.ptr(), "translate", "world", m.ptr(), nullptr);
    used |= ui::gizmo_is_using();
  });
  user.move_to({200, 140});
  EXPECT_TRUE(ui::gizmo_is_over() && !used);
  user.drag({200, 140}, {50, 90});
  ui::gizmo_enable(false);
  user.drag({50, 140}, {50, 90});
  EXPECT_TRUE(used && !ui::gizmo_is_over());
  EXPECT_TRUE(near(matrices[0], placed({-3, 0, 0})));
  EXPECT_TRUE(near(matrices[1], placed({0, 1, 0})));
}

TEST_F(Ui, TrackballAndViewAxesTurnWithTheMouse) {
  quat orientation;
  mat4 view = placed({0, 0, -4});
  user.show([&] {
    ui::imguizmoquat_gizmo3d_v1("##ball", orientation.ptr(), 100, 0, orientation.ptr(), nullptr);
    ui::im0guizmo_set_rect(200, 200, 100);
    ui::im0guizmo_draw(view.ptr(), mat4().ptr(), 4);
  });
  user.drag({30, 50}, {80, 50});
  EXPECT_TRUE(near(orientation, about(kAxisY, kDegreesPerRadian)));
  user.click({290, 250});
  EXPECT_TRUE(near(view.inversed(), placed({4, 0, 0}, about(kAxisY, 90))));
}

}  // namespace
