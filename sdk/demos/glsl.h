#pragma once

// One shader text serves every GLSL level. It is written in the dialect of shaders/prelude.vert and prelude.frag,
// which hide what differs between 1.20 and the later levels. Formulas that Vulkan needs too live in .glsl files,
// as functions that touch no input, output or uniform.

#include <initializer_list>
#include <string>
#include <string_view>

enum class GlslLevel { k120 = 120, k130 = 130, k140 = 140, k150 = 150, k400 = 400 };

/// The newest level that an OpenGL version is sure to have, up to 1.50. Only a shader that needs 4.00 asks for it.
GlslLevel glsl_level_of(int gl_major, int gl_minor);

/// A whole shader: the level's version line, the stage's prelude and the texts.
std::string glsl_vertex_stage(GlslLevel level, std::initializer_list<std::string_view> texts);
std::string glsl_pixel_stage(GlslLevel level, std::initializer_list<std::string_view> texts);
