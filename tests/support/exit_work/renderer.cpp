// A Vulkan renderer that draws nothing and says on standard error which of its plug-in operations run, so that a test
// sees from outside how often a program starts and stops it.

#include <cstdio>

#include "core/render/inert_renderer.h"

namespace {

int said(const char* what, int result) {
  std::fprintf(stderr, "Vulkan2 plug-in: %s\n", what);
  return result;
}

class Renderer : public tvc::InertRenderer {
 public:
  Renderer() {
    set_identity(tvc::PLUGIN_TYPE_RENDERER, "Vulkan2", "A renderer that marks its calls", {0, 1, 0});
    set_api_type(tvc::API3D_VULKAN);
  }
  int initialize() override { return said("initialize", InertRenderer::initialize()); }
  int start() override { return said("start", InertRenderer::start()); }
  int stop() override { return said("stop", InertRenderer::stop()); }
  int terminate() override { return said("terminate", InertRenderer::terminate()); }

  int render_window_initialize(tvc::RenderWindow*, const tvc::RenderWindowData*, tvc::RenderWindow*) override {
    return 1;
  }
  int render_window_bind(tvc::RenderWindow*, bool) override { return 1; }
  int renderer_gpu_initialize(tvc::RendererGpu*, tvc::RenderWindow*) override { return 1; }
};

}  // namespace

tvc::Plugin* tvc_plugin_create() { return new Renderer; }

void tvc_plugin_destroy(tvc::Plugin* plugin) { delete plugin; }
