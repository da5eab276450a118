// Stands in for any outside plug-in. TARVON_STAND_IN, as "<type> <name>", says what the next instance pretends to be;
// every call that it receives becomes the log line "[name] call". TARVON_STAND_IN_FAILS may name "initialize" or
// "start", which then answer 0.

#include <cstdlib>
#include <string>

#include "core/image/image_codec.h"
#include "core/interfaces/openvr.h"
#include "engine/core/kmod_script.h"
#include "engine/core/script.h"

namespace {

template <typename Interface>
class StandIn : public Interface {
 public:
  ~StandIn() override { say("deleted"); }
  int initialize() override { return say("initialize") && fails_ != "initialize" && Interface::initialize(); }
  int start() override { return say("start") && fails_ != "start"; }
  int stop() override { return say("stop"); }
  int terminate() override {
    say("terminate");
    return Interface::terminate();
  }

 protected:
  int say(const char* call, const char* argument = "") const {
    this->tracef("%s%s", call, argument);
    return 1;
  }

 private:
  const std::string fails_ = std::getenv("TARVON_STAND_IN_FAILS") ? std::getenv("TARVON_STAND_IN_FAILS") : "";
};

class Vr : public StandIn<tvc::OpenVrInterface> {
  int frame_begin(int) override { return say("frame_begin"); }
  int frame_end(int) override { return say("frame_end"); }

  size_t get_num_controllers() override { return 0; }
  int update_controllers_state() override { return 0; }
  int get_controller_button_state(size_t, int*, int*) override { return 0; }
  int draw_controllers(tvc::Renderer*, tvc::Object*) override { return 0; }
  int update_controller_transform(size_t, tvc::Object*, const tvc::mat4*) override { return 0; }
  int compose(tvc::Renderer*, tvc::GpuRenderTarget*, tvc::GpuRenderTarget*) override { return 0; }
  void get_projection_matrices(tvc::mat4*, tvc::mat4*, float, float) override {}
  void get_view_matrices(const tvc::mat4*, tvc::mat4*, tvc::mat4*) override {}
  int get_recommended_render_target_size(unsigned*, unsigned*) override { return 0; }
};

class Codec : public StandIn<tvc::ImageCodec> {
  using Format = tvc::PIXEL_FORMAT;
  int load_image_from_file(tvc::Image*, const char*, bool, Format) override { return !say("load"); }
  int load_image_from_memory(tvc::Image*, const unsigned char*, size_t, bool, Format) override { return 0; }
  int load_hdr_image_from_file(tvc::Image*, const char*, bool, Format) override { return 0; }
  int load_hdr_image_from_memory(tvc::Image*, const unsigned char*, size_t, bool, Format) override { return 0; }
  int save_image_to_file(tvc::Image*, const char*, const char*, const char*) override { return 0; }
  int free_image_resources(tvc::Image*) override { return 0; }
};

class Python : public StandIn<tve::KmodScript> {
  int execute_string(const char* text, bool) override { return say("command ", text); }
  int execute_script(tve::Script* script, bool) override { return say("run ", script->get_name()); }
  int compile_script(tve::Script* script, bool) override { return say("compile ", script->get_name()); }
  int python_set_home_dir(const char* dir) override { return say("home ", dir); }
  int python_set_path(const char* path) override { return say("path ", path); }

  tve::SCRIPT_LANGUAGE get_language() override { return tve::SCRIPT_LANGUAGE_PYTHON_3; }
  int init_libs() override { return 1; }
  int set_lib_prefix(const char*) override { return 1; }
  int share_scripts_states(bool) override { return 1; }
  int execute_string_v2(void*, const char*, size_t, bool) override { return 0; }
  int check_script_validity(const char*, const char*, bool) override { return 1; }
  int cleanup_script(tve::Script*) override { return 1; }
  const char* get_error_message() override { return nullptr; }
  void* create_new_script_state() override { return nullptr; }
  int kill_script_state(void*) override { return 0; }
  int dump_all_funcs(int) override { return 0; }
  int call_script_func(void*, const char*, bool) override { return 0; }
  void set_param_1i(const char*, int) override {}
  int py_init_get_counter() override { return 0; }
};

tvc::Plugin* make(tvc::PLUGIN_TYPE type, std::string_view name) {
  if (type == tvc::PLUGIN_TYPE_SCRIPT_MODULE) return new Python;
  if (type == tvc::PLUGIN_TYPE_IMAGE_CODEC) return new Codec;
  if (name == "OpenVR") return new Vr;
  return new StandIn<tvc::Plugin>;
}

}  // namespace

tvc::Plugin* tvc_plugin_create() {
  char* rest = nullptr;
  const auto type = static_cast<tvc::PLUGIN_TYPE>(std::strtol(std::getenv("TARVON_STAND_IN"), &rest, 10));
  tvc::Plugin* plugin = make(type, rest + 1);
  plugin->set_type(type);
  plugin->set_name(rest + 1);
  return plugin;
}

void tvc_plugin_destroy(tvc::Plugin* plugin) { delete plugin; }
