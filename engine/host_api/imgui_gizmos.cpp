#include "engine/host_api/imgui_gizmos.h"

#include <cmath>

#include "core/scene/camera.h"
#include "core/ui/gizmos.h"
#include "engine/host_api/lookup.h"

namespace ui = tvc::imgui;

namespace {

/// The absolute transform of the nearest ancestor that has one.
tvc::mat4 parent_transform(const tvc::Object& object) {
  for (const tvc::Node* node = object.get_parent(); node; node = node->get_parent()) {
    if (const auto* parent = tvc::node_cast<tvc::Object>(node)) return parent->get_absolute_transform();
  }
  return {};
}

/// Gives an object the local transform that puts it at `absolute`. Its update mode has the parent's transform multiply
/// from the left or from the right; the side that reproduces `absolute` is the one.
void set_absolute_transform(tvc::Object& object, const tvc::mat4& absolute) {
  const auto error_with = [&](const tvc::mat4& local) {
    object.set_transform(local);
    const tvc::mat4 reached = object.get_absolute_transform();
    float error = 0;
    for (int i = 0; i < 16; ++i) error += std::abs(reached.ptr()[i] - absolute.ptr()[i]);
    return error;
  };
  const tvc::mat4 undo = parent_transform(object).inversed();
  const tvc::mat4 left = undo * absolute, right = absolute * undo;
  object.set_transform(error_with(right) < error_with(left) ? right : left);
}

}  // namespace

void tve_imgui_gizmo_begin_frame() { ui::gizmo_begin_frame(); }
void tve_imgui_gizmo_set_draw_list() { ui::gizmo_set_draw_list(); }
void tve_imgui_gizmo_set_rect(float x, float y, float width, float height) { ui::gizmo_set_rect(x, y, width, height); }
void tve_imgui_gizmo_enable(bool enabled) { ui::gizmo_enable(enabled); }
int tve_imgui_gizmo_is_over() { return ui::gizmo_is_over(); }
int tve_imgui_gizmo_is_using() { return ui::gizmo_is_using(); }

int tve_imgui_gizmo_manipulate(int camera, int object, const char* operation, const char* mode) {
  return tve::with_both<tvc::Camera, tvc::Object>(0, camera, object, [&](tvc::Camera& eye, tvc::Object& target) {
    const bool world = tvc::utils::view(mode) == "world";
    const tvc::mat4 before = world ? target.get_absolute_transform() : target.get_transform();
    tvc::mat4 after = before;
    ui::gizmo_manipulate(eye.get_view_matrix_float_ptr(), eye.get_projection_matrix_float_ptr(), operation, mode,
                         after.ptr(), nullptr);
    if (after == before) return;
    if (world) {
      set_absolute_transform(target, after);
    } else {
      target.set_transform(after);
    }
  });
}

int tve_imgui_gizmo_decompose_matrix_to_components(int object, float* translation, float* rotation, float* scale) {
  return tve::with<tvc::Object>(object, [&](tvc::Object& target) {
    ui::gizmo_decompose_matrix_to_components(target.get_transform().ptr(), translation, rotation, scale);
  });
}

int tve_imgui_gizmo_recompose_matrix_from_components(int object, const float* translation, const float* rotation,
                                                     const float* scale) {
  return translation && rotation && scale && tve::with<tvc::Object>(object, [&](tvc::Object& target) {
           tvc::mat4 matrix;
           ui::gizmo_recompose_matrix_from_components(matrix.ptr(), translation, rotation, scale);
           target.set_transform(matrix);
         });
}

int tve_imgui_imguizmoquat3d_v1(const char* label, float size, int mode, int object) {
  return tve::with<tvc::Object>(object, [&](tvc::Object& target) {
    tvc::quat turned;
    ui::imguizmoquat_gizmo3d_v1(label, target.get_orientation().ptr(), size, mode, turned.ptr(), nullptr);
    if (turned != target.get_orientation()) target.set_orientation(turned);
  });
}

int tve_imgui_imguizmoquat3d_v2(const char* label, float size, int mode, const float* orientation,
                                float* new_orientation, float* matrix) {
  ui::imguizmoquat_gizmo3d_v1(label, orientation, size, mode, new_orientation, matrix);
  return 1;
}
