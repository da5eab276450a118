// An outside plug-in that says on standard error which of its operations run, and whether its library's exit work
// does.

#include <cstdio>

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

tvc::Plugin* tvc_plugin_create() { return new Cuda; }
void tvc_plugin_destroy(tvc::Plugin* plugin) { delete plugin; }
