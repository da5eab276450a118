#pragma once

#include <cstddef>

// Text through the outside plug-in "FreeTypeGL", in the calling script's window. Loading a font, making a text object
// and starting the demonstration load it; the other functions return 0 until then, and for an id of the wrong kind.
// What the lettered values mean is the plug-in's business.

namespace tvc {
class Plugin;
}

/// The plug-in, loaded if need be; null when it is absent.
tvc::Plugin* tve_ftgl_get_plugin();

/// Loads a font file at a size.
int tve_utils_ftgl_font_load(int* font, const char* path, float size, size_t a, size_t b, int c, float d);

/// Frees a font, or all.
int tve_utils_ftgl_font_kill(int font);
int tve_utils_ftgl_font_killall();

/// Makes a text object that uses a font.
int tve_utils_ftgl_text2d_init(int* object, int font, const char* text);

/// Frees what the plug-in keeps for a text object.
int tve_utils_ftgl_text2d_cleanup(int object);

/// Adds a string to a text object.
int tve_utils_ftgl_text2d_add(int object, float a, float b, float c, float d, float e, float f, const char* text);
int tve_utils_ftgl_text3d_add(int object, float a, float b, float c, float d, float e, float f, float g,
                              const char* text);

/// Draws a text object with the plug-in's own GPU program.
int tve_utils_ftgl_text2d_render(int object);

/// Removes a text object's strings.
int tve_utils_ftgl_text2d_clear(int object);

/// Draw text objects with a GPU program of the demo's: set it up, draw each, and finish.
int tve_utils_ftgl_text2d_render_setup(int program);
int tve_utils_ftgl_text2d_render_draw(int object, int program);
int tve_utils_ftgl_text2d_render_finish();

/// The plug-in's own demonstration.
int tve_utils_ftgl_demo_start(const char* font_path);
int tve_utils_ftgl_demo_stop();
int tve_utils_ftgl_demo_render();
