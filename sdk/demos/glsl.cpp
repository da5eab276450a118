#include "sdk/demos/glsl.h"

#include "core/runtime/text.h"
#include "sdk/demos/shaders/prelude.frag.h"
#include "sdk/demos/shaders/prelude.vert.h"

namespace {

std::string stage(GlslLevel level, std::string_view prelude, std::initializer_list<std::string_view> texts) {
  std::string source = tvc::utils::format("#version %d \n", int(level));
  source += prelude;
  for (std::string_view text : texts) source += text;
  return source;
}

}  // namespace

GlslLevel glsl_level_of(int gl_major, int gl_minor) {
  if (gl_major < 3) return GlslLevel::k120;
  if (gl_major > 3 || gl_minor > 1) return GlslLevel::k150;
  return gl_minor == 0 ? GlslLevel::k130 : GlslLevel::k140;
}

std::string glsl_vertex_stage(GlslLevel level, std::initializer_list<std::string_view> texts) {
  return stage(level, embedded::prelude_vert, texts);
}

std::string glsl_pixel_stage(GlslLevel level, std::initializer_list<std::string_view> texts) {
  return stage(level, embedded::prelude_frag, texts);
}
