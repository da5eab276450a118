#include "engine/host_api/imgui_gizmos.h"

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
    if (after != before) target.set_transform(world ? parent_transform(target).inversed() * after : after);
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
