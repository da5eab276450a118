// An outside plug-in that says on standard error which of its operations run, and whether its library's exit work
// does.

#include <cstdio>
#include <cstdlib>

#include "core/interfaces/cuda.h"

namespace {

void say(const char* what) { std::fprintf(stderr, "CUDA plug-in: %s\n", what); }

int said(const char* what, int result) {
  say(what);
  return result;
}

/// A machine without CUDA devices.
class Cuda : public tvc::CudaPlugin {
 public:
  Cuda() {
    set_type(tvc::PLUGIN_TYPE_COMPUTE);
    set_name("CUDA");
  }
  int initialize() override { return said("initialize", Plugin::initialize()); }
  int start() override { return said("start", Plugin::start()); }
  int stop() override { return said("stop", Plugin::stop()); }
  int terminate() override { return said("terminate", Plugin::terminate()); }
  int sm_version_to_num_cores(int, int) override { return 0; }
  int get_num_devices() override { return 0; }
  const tvc::CudaDevice* get_device(int) override { return nullptr; }
  int get_driver_version() override { return 0; }
  int get_cuda_version(int*, int*, int*) override { return 0; }
};

struct ExitWork {
  ~ExitWork() { say("exit work"); }
} exit_work;

}  // namespace

// EXIT_WORK_PLUGIN_NAME makes it a plug-in of another name and of no interface, which only a script loads, as
// tv_utils.preload_plugin does.
tvc::Plugin* tvc_plugin_create() {
  tvc::Plugin* plugin = new Cuda;
  if (const char* name = std::getenv("EXIT_WORK_PLUGIN_NAME")) {
    plugin->set_type(tvc::PLUGIN_TYPE_OTHER);
    plugin->set_name(name);
  }
  return plugin;
}

void tvc_plugin_destroy(tvc::Plugin* plugin) {
  say("destroy");
  delete plugin;
}
