#include "engine/host_api/openvr.h"

#include <optional>

#include "core/interfaces/openvr.h"
#include "core/render/renderer.h"
#include "core/scene/camera.h"
#include "engine/host_api/bridge.h"

using namespace tve;

namespace {

using tvc::OpenVrInterface;
using Vr = Bridge<OpenVrInterface, PluginKind::kOpenVr, Access::kLoad>;

std::optional<tvc::mat4> transform_of(const Window3D& window, int id) {
  const auto* object = find<tvc::Object>(window, id);
  return object ? std::optional(object->get_absolute_transform()) : std::nullopt;
}

}  // namespace

tvc::Plugin* tve_openvr_get_plugin() { return Vr::plugin(); }

int tve_openvr_load_plugin() { return Vr::plugin() != nullptr; }

int tve_openvr_is_initialized() { return Vr::call(&OpenVrInterface::is_initialized); }

int tve_openvr_get_recommended_render_target_size(int, unsigned* width, unsigned* height) {
  return Vr::call(&OpenVrInterface::get_recommended_render_target_size, width, height);
}

int tve_openvr_compose(int window, int left_target, int right_target) {
  return Vr::with_window(window, [&](OpenVrInterface& vr, Window3D& w) {
    tvc::Renderer* renderer = w.get_renderer();
    tvc::GpuRenderTarget* left = renderer->gpu_render_target_get(left_target);
    tvc::GpuRenderTarget* right = renderer->gpu_render_target_get(right_target);
    return left && right ? vr.compose(renderer, left, right) : 0;
  });
}

int tve_openvr_get_num_controllers(size_t* count) { return Vr::ask(count, &OpenVrInterface::get_num_controllers); }

int tve_openvr_update_controllers_state() { return Vr::call(&OpenVrInterface::update_controllers_state); }

int tve_openvr_get_controller_button_state(size_t controller, int* first, int* second) {
  return Vr::call(&OpenVrInterface::get_controller_button_state, controller, first, second);
}

int tve_openvr_draw_controllers(int window, int object) {
  return with<tvc::Object>(window, object, [](tvc::Object& o, Window3D& w) {
    return Vr::call(&OpenVrInterface::draw_controllers, w.get_renderer(), &o);
  });
}

int tve_openvr_update_controller_transform(int window, size_t controller, int object, int reference_object) {
  return with<tvc::Object>(window, object, [&](tvc::Object& o, Window3D& w) {
    const auto reference = transform_of(w, reference_object);
    return Vr::call(&OpenVrInterface::update_controller_transform, controller, &o, reference ? &*reference : nullptr);
  });
}

int tve_openvr_update_cameras(int window, int left_camera, int right_camera) {
  return tve_openvr_update_cameras_v2(window, left_camera, right_camera, 0);
}

int tve_openvr_update_cameras_v2(int window, int left_camera, int right_camera, int reference_object) {
  return Vr::with_window(window, [&](OpenVrInterface& vr, Window3D& w) {
    auto* left = find<tvc::Camera>(w, left_camera);
    auto* right = find<tvc::Camera>(w, right_camera);
    if (!left || !right) return 0;
    tvc::mat4 projections[2], views[2];
    vr.get_projection_matrices(&projections[0], &projections[1], left->get_znear(), left->get_zfar());
    left->set_projection_matrix(projections[0]);
    right->set_projection_matrix(projections[1]);
    const auto reference = transform_of(w, reference_object);
    vr.get_view_matrices(reference ? &*reference : nullptr, &views[0], &views[1]);
    left->set_view_matrix(views[0]);
    right->set_view_matrix(views[1]);
    return 1;
  });
}
