#include "engine/host_api/spout.h"

#include "core/interfaces/spout.h"
#include "core/render/render_target.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "engine/host_api/bridge.h"

using namespace tve;

namespace {

using tvc::SpoutPlugin;
using tvc::Texture;
using Spout = Bridge<SpoutPlugin, PluginKind::kSpout, Access::kLoad>;

}  // namespace

tvc::Plugin* tve_spout_get_plugin() { return Spout::plugin(); }

int tve_utils_spout_create_sender(int window, const char* name, int texture, int* sender) {
  return name && Spout::with<Texture>(window, texture, [&](SpoutPlugin& spout, Texture& t) {
           const int id = spout.create_sender(name, t.get_width(), t.get_height());
           put(sender, id);
           return id > 0;
         });
}

int tve_utils_spout_kill_sender(int, int sender) { return Spout::call(&SpoutPlugin::kill_sender, sender); }

int tve_utils_spout_send_texture(int window, int sender, int texture) {
  return Spout::with<Texture>(window, texture,
                              [&](SpoutPlugin& spout, Texture& t) { return spout.send_texture(sender, &t); });
}

int tve_utils_spout_send_texture_rt(int window, int sender, int render_target, size_t, int a, int b) {
  const tvc::GpuRenderTarget* target =
      with_renderer(window, [&](tvc::Renderer& r) { return r.gpu_render_target_get(render_target); });
  return target ? Spout::call(&SpoutPlugin::send_gl_texture, sender, target->gl_get_color_texture(0), a, b) : 0;
}

int tve_utils_spout_register_directshow_filter(bool registered) {
  return Spout::call(&SpoutPlugin::register_directshow_filter, registered);
}
