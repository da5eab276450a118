#pragma once

#include <cstddef>

// Panels of editable values, through the outside plug-in "AntTweakBar". tve_twbar_init loads it; until then the other
// functions do nothing and return 0, or -1 where they say so. Definitions are in the plug-in's own syntax.

namespace tvc {
class Plugin;
}

/// The plug-in, loaded if need be; null when it is absent.
tvc::Plugin* tve_twbar_get_plugin();

/// Makes the bars ready for use in the current window.
int tve_twbar_init(bool option);
int tve_twbar_is_initialized();

/// Removes all bars.
void tve_twbar_terminate();

/// Tells the bars the window's size.
void tve_twbar_resize(int width, int height);

/// Draws the bars.
void tve_twbar_draw();

/// Hands the bars an event of the window system.
int tve_twbar_process_messages(void* event);

/// Hand the bars the mouse and the keys; -1 without the plug-in.
int tve_twbar_mouse_move(int x, int y);
int tve_twbar_mouse_button(int a, int b);
int tve_twbar_key_pressed(int a, int b);

/// Applies a definition.
int tve_twbar_define(const char* definition);

/// Creates a bar.
int tve_twbar_create(const char* name, const char* definition, int* bar);

/// Removes a bar.
int tve_twbar_kill(int bar);

/// Adds a dividing line to a bar.
int tve_twbar_add_separator(int bar);

/// Adds a line of text to a bar.
int tve_twbar_add_caption(int bar, const char* caption);

/// Adds a variable with its first value to a bar.
int tve_twbar_add_var_float(int bar, const char* name, float value, const char* definition);
int tve_twbar_add_var_integer(int bar, const char* name, int value, const char* definition);
int tve_twbar_add_var_boolean(int bar, const char* name, bool value, const char* definition);
int tve_twbar_add_var_rgba(int bar, const char* name, float r, float g, float b, float a, const char* definition);
int tve_twbar_add_var_rgb(int bar, const char* name, float r, float g, float b, const char* definition);
int tve_twbar_add_var_dir3f(int bar, const char* name, float x, float y, float z, const char* definition);
int tve_twbar_add_var_quat4f(int bar, const char* name, float x, float y, float z, float w, const char* definition);

/// The number of bars, and the id of the one at an index; that is -1 without the plug-in.
size_t tve_twbar_get_num_bars();
int tve_twbar_get_bar_id(size_t index);

/// Gets the number of a bar's variables.
int tve_twbar_get_num_vars(int bar, size_t* count);

/// Gets a variable's type (a tvc::TweakBarPlugin::VariableType) or its name.
int tve_twbar_get_var_type(int bar, size_t variable, int* type);
int tve_twbar_get_var_name(int bar, size_t variable, const char** name);

/// Gets a variable's present value.
int tve_twbar_get_var_float(int bar, size_t variable, float* value);
int tve_twbar_get_var_integer(int bar, size_t variable, int* value);
int tve_twbar_get_var_boolean(int bar, size_t variable, bool* value);
int tve_twbar_get_var_xyzw(int bar, size_t variable, float* values);
int tve_twbar_get_var_xyz(int bar, size_t variable, float* values);
