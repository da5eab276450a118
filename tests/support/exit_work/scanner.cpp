// An artifact scanner that never finds any and says on standard error which of its plug-in operations run.

#include <cstdio>

#include "core/interfaces/artifact_scanner.h"

namespace {

int said(const char* what, int result) {
  std::fprintf(stderr, "ArtifactScanner plug-in: %s\n", what);
  return result;
}

class Scanner : public ArtifactScannerInterface {
 public:
  Scanner() { set_identity(tvc::PLUGIN_TYPE_OTHER, "ArtifactScanner", "A scanner that marks its calls", {0, 1, 0}); }
  int initialize() override { return said("initialize", Plugin::initialize()); }
  int start() override { return said("start", Plugin::start()); }
  int stop() override { return said("stop", Plugin::stop()); }
  int terminate() override { return said("terminate", Plugin::terminate()); }

  int cleanup(tvc::Renderer*) override { return 1; }
  int run(tvc::Renderer*, bool) override { return 1; }
  int run_threaded(tvc::Renderer*, bool) override { return 1; }
  int stop_threaded() override { return 1; }
  int find_artifacts(tvc::Texture*, bool) override { return 0; }
  int find_artifacts_threaded(tvc::Texture*, bool) override { return 1; }
  int is_there_artifact(tvc::Texture*, bool) override { return 0; }
  void update_ref_texture() override {}
  int get_number_of_artifacts() override { return 0; }
  int get_max_number_of_artifacts() override { return 0; }
  int get_total_number_of_artifacts() override { return 0; }
  int get_first_artifact_position_x() override { return -1; }
  int get_first_artifact_position_y() override { return -1; }
  void reset_artifacts_counters() override {}
  void reset_ref_texture() override {}
  void set_render_target(tvc::GpuRenderTarget*) override {}
};

}  // namespace

tvc::Plugin* tvc_plugin_create() { return new Scanner; }

void tvc_plugin_destroy(tvc::Plugin* plugin) { delete plugin; }
