#include "engine/host_api/tweak_bar.h"

#include <atomic>

#include "core/interfaces/tweak_bar.h"
#include "engine/core/utils.h"
#include "engine/host_api/bridge.h"

using namespace tve;

namespace {

using Plugin = tvc::TweakBarPlugin;
using Bars = Bridge<Plugin, PluginKind::kAntTweakBar, Access::kIfLoaded>;
using Loading = Bridge<Plugin, PluginKind::kAntTweakBar, Access::kLoad>;

template <typename Operation, typename... Arguments>
int call_or_minus_one(Operation operation, Arguments... arguments) {
  return Bars::get() ? Bars::call(operation, arguments...) : -1;
}

}  // namespace

tvc::Plugin* tve_twbar_get_plugin() { return Loading::plugin(); }
int tve_twbar_init(bool option) { return Loading::call(&Plugin::bars_init, option); }
int tve_twbar_is_initialized() { return Bars::call(&Plugin::bars_are_initialized); }
void tve_twbar_terminate() { Bars::call(&Plugin::bars_terminate); }

void tve_twbar_resize(int width, int height) { Bars::call(&Plugin::resize, width, height); }

void tve_twbar_draw() { Bars::call(&Plugin::draw); }

int tve_twbar_process_messages(void* event) { return Bars::call(&Plugin::process_messages, event); }

int tve_twbar_mouse_move(int x, int y) { return call_or_minus_one(&Plugin::mouse_move, x, y); }

int tve_twbar_mouse_button(int a, int b) { return call_or_minus_one(&Plugin::mouse_button, a, b); }

int tve_twbar_key_pressed(int a, int b) { return call_or_minus_one(&Plugin::key_pressed, a, b); }

int tve_twbar_define(const char* definition) { return Bars::call(&Plugin::define, definition); }

int tve_twbar_create(const char* name, const char* definition, int* bar) {
  if (!Bars::get()) {
    // Said once: a script may try in every frame.
    static std::atomic<bool> said = false;
    if (!said.exchange(true)) {
      Utils::tracef_warning("No tweak bar is created before the tweak bars are initialised: call twbar_init first.");
    }
    return 0;
  }
  return Bars::call(&Plugin::create, name, definition, bar);
}

int tve_twbar_kill(int bar) { return Bars::call(&Plugin::kill, bar); }

int tve_twbar_add_separator(int bar) { return Bars::call(&Plugin::add_separator, bar); }

int tve_twbar_add_caption(int bar, const char* caption) { return Bars::call(&Plugin::add_caption, bar, caption); }

int tve_twbar_add_var_float(int bar, const char* name, float value, const char* definition) {
  return Bars::call(&Plugin::add_var_float, bar, name, value, definition);
}

int tve_twbar_add_var_integer(int bar, const char* name, int value, const char* definition) {
  return Bars::call(&Plugin::add_var_integer, bar, name, value, definition);
}

int tve_twbar_add_var_boolean(int bar, const char* name, bool value, const char* definition) {
  return Bars::call(&Plugin::add_var_boolean, bar, name, value, definition);
}

int tve_twbar_add_var_rgba(int bar, const char* name, float r, float g, float b, float a, const char* definition) {
  return Bars::call(&Plugin::add_var_rgba, bar, name, r, g, b, a, definition);
}

int tve_twbar_add_var_rgb(int bar, const char* name, float r, float g, float b, const char* definition) {
  return Bars::call(&Plugin::add_var_rgb, bar, name, r, g, b, definition);
}

int tve_twbar_add_var_dir3f(int bar, const char* name, float x, float y, float z, const char* definition) {
  return Bars::call(&Plugin::add_var_dir3f, bar, name, x, y, z, definition);
}

int tve_twbar_add_var_quat4f(int bar, const char* name, float x, float y, float z, float w, const char* definition) {
  return Bars::call(&Plugin::add_var_quat4f, bar, name, x, y, z, w, definition);
}

size_t tve_twbar_get_num_bars() { return Bars::call(&Plugin::get_num_bars); }

int tve_twbar_get_bar_id(size_t index) { return call_or_minus_one(&Plugin::get_bar_id, index); }

int tve_twbar_get_num_vars(int bar, size_t* count) { return Bars::call(&Plugin::get_num_vars, bar, count); }

int tve_twbar_get_var_type(int bar, size_t variable, int* type) {
  return Bars::call(&Plugin::get_var_type, bar, variable, type);
}

int tve_twbar_get_var_name(int bar, size_t variable, const char** name) {
  return Bars::call(&Plugin::get_var_name, bar, variable, name);
}

int tve_twbar_get_var_float(int bar, size_t variable, float* value) {
  return Bars::call(&Plugin::get_var_float, bar, variable, value);
}

int tve_twbar_get_var_integer(int bar, size_t variable, int* value) {
  return Bars::call(&Plugin::get_var_integer, bar, variable, value);
}

int tve_twbar_get_var_boolean(int bar, size_t variable, bool* value) {
  return Bars::call(&Plugin::get_var_boolean, bar, variable, value);
}

int tve_twbar_get_var_xyzw(int bar, size_t variable, float* values) {
  return Bars::call(&Plugin::get_var_xyzw, bar, variable, values);
}

int tve_twbar_get_var_xyz(int bar, size_t variable, float* values) {
  return Bars::call(&Plugin::get_var_xyz, bar, variable, values);
}
