#pragma once

#include <cstddef>

#include "core/runtime/plugin.h"

namespace tvc {

/// The outside plug-in "AntTweakBar" (PLUGIN_TYPE_OTHER): panels of editable values. A bar is named by an id, and a
/// variable by its bar and its index there. Definitions are in the plug-in's own syntax. The order of the operations
/// is part of the plug-in ABI.
class TweakBarPlugin : public Plugin {
 public:
  /// What `get_var_type` writes.
  enum VariableType { kInteger = 1, kFloat, kThreeFloats, kFourFloats, kBoolean };

  virtual int bars_init(bool option) = 0;
  virtual int bars_are_initialized() = 0;
  virtual void bars_terminate() = 0;
  virtual void resize(int width, int height) = 0;
  virtual void draw() = 0;
  virtual int process_messages(void* event) = 0;
  virtual int mouse_move(int x, int y) = 0;
  virtual int mouse_button(int a, int b) = 0;
  virtual int key_pressed(int a, int b) = 0;
  virtual int define(const char* definition) = 0;
  virtual int create(const char* name, const char* definition, int* bar) = 0;
  virtual int kill(int bar) = 0;
  virtual int add_separator(int bar) = 0;
  virtual int add_caption(int bar, const char* caption) = 0;
  virtual int add_var_float(int bar, const char* name, float value, const char* definition) = 0;
  virtual int add_var_integer(int bar, const char* name, int value, const char* definition) = 0;
  virtual int add_var_boolean(int bar, const char* name, bool value, const char* definition) = 0;
  virtual int add_var_rgba(int bar, const char* name, float r, float g, float b, float a, const char* definition) = 0;
  virtual int add_var_rgb(int bar, const char* name, float r, float g, float b, const char* definition) = 0;
  virtual int add_var_dir3f(int bar, const char* name, float x, float y, float z, const char* definition) = 0;
  virtual int add_var_quat4f(int bar, const char* name, float x, float y, float z, float w, const char* definition) = 0;
  virtual size_t get_num_bars() = 0;
  virtual int get_bar_id(size_t index) = 0;
  virtual int get_num_vars(int bar, size_t* count) = 0;
  virtual int get_var_type(int bar, size_t variable, int* type) = 0;
  /// The name stays the plug-in's.
  virtual int get_var_name(int bar, size_t variable, const char** name) = 0;
  virtual int get_var_float(int bar, size_t variable, float* value) = 0;
  virtual int get_var_integer(int bar, size_t variable, int* value) = 0;
  virtual int get_var_boolean(int bar, size_t variable, bool* value) = 0;
  virtual int get_var_xyzw(int bar, size_t variable, float* values) = 0;
  virtual int get_var_xyz(int bar, size_t variable, float* values) = 0;
};

}  // namespace tvc
