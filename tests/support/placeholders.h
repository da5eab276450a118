#pragma once

#include "core/render/renderer.h"

namespace test {

/// Checks the operations that no renderer can carry out on this system and that every renderer answers alike:
/// bitmap fonts of the window system, macOS screens, Direct3D 12 samplers, and the context stack and vsync query
/// of a window. `window` and `gpu` are the renderer's own, ready for drawing.
void expect_platform_placeholders(tvc::Renderer& renderer, tvc::RenderWindow* window, tvc::RendererGpu* gpu);

}  // namespace test
