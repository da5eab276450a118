#include "engine/core/scene_node_window.h"

#include <string_view>

#include "core/render/render_window.h"
#include "engine/core/utils.h"
#include "engine/core/window3d.h"

namespace tve {
namespace {

void assign_cut(std::string& field, const char* text, size_t max_length) {
  if (text) field = std::string_view(text).substr(0, max_length);
}

}  // namespace

SceneNodeWindow::SceneNodeWindow() { make_default_name("node_window"); }

void SceneNodeWindow::set_win3d(Window3D* window) {
  if (Window3D* previous = window_.exchange(nullptr)) previous->window_node_.reset();
  if (!window) return;
  window->unbind_node();
  window_ = window;
  window->window_node_ = weak_from_this();
  window->set_name(get_name());
  window->set_layer_id(get_layer_id());
  window->native.no_dpi_scale_width = no_dpi_scale_width;
  window->native.no_dpi_scale_height = no_dpi_scale_height;
  setid(window->getid());
}

void SceneNodeWindow::set_caption(const char* text) { assign_cut(caption, text, kMaxCaptionLength); }
void SceneNodeWindow::set_shared_win3d_name(const char* name) {
  assign_cut(shared_window, name, kMaxSharedWindowLength);
}
void SceneNodeWindow::set_msaa(const char* mode) {
  assign_cut(msaa, mode, kMaxMsaaLength);
  if (!mode || msaa.empty() || msaa == "Off" || tvc::msaa_samples_of(msaa)) return;
  Utils::tracef_warning(
      "The window %s asks for the msaa \"%s\", which is not one of %s: it is drawn without "
      "anti-aliasing.",
      get_name(), msaa.c_str(), tvc::known_msaa_modes().c_str());
}
void SceneNodeWindow::set_renderer_type(const char* type) { assign_cut(renderer_type, type, kMaxRendererTypeLength); }

}  // namespace tve
