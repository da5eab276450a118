#pragma once

#include <GL/gl.h>

#include <array>
#include <string>

#include "core/render/gpu_program.h"
#include "engine/core/core3d.h"
#include "engine/core/scene_data.h"
#include "engine/core/window3d.h"
#include "tests/support/engine/test_engine.h"

namespace test {

using Rgb = std::array<unsigned char, 3>;

inline constexpr const char* kVertexShader = "void main() { gl_Position = gl_Vertex; }\n";

/// A pixel shader that writes one colour, such as "1, 0, 0".
inline std::string pixel_shader(const std::string& rgb) {
  return "void main() { gl_FragColor = vec4(" + rgb + ", 1); }\n";
}

/// A pixel of the current context's back buffer, which the software driver keeps across a swap.
inline Rgb pixel_at(int x, int y) {
  Rgb pixel{};
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel.data());
  return pixel;
}

/// The colour with which a GPU program of the scene fills the first window.
inline Rgb colour_drawn_by(Engine& engine, const char* name) {
  tve::Window3D& window = *engine.window();
  window.apply_ctx(true);
  auto* program = tvc::node_cast<tvc::GpuProgram>(engine.core().get_scene_data()->get_node(name)->get_TVC_node());
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  program->bind(window.get_renderer());
  glRectf(-1, -1, 1, 1);
  program->unbind(window.get_renderer());
  return pixel_at(1, 1);
}

/// A script for each run mode that prints the mode's name.
inline std::string printing_scripts() {
  std::string scripts;
  for (const std::string mode :
       {"TERMINATE", "FRAME2", "FRAME", "PREFRAME", "TIMER", "DRAG_N_DROP", "SIZE", "INIT", "ZOMBIE"}) {
    scripts += script(mode, "print('" + mode + "')");
  }
  return scripts;
}

}  // namespace test
