#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "core/math/vec.h"
#include "core/render/renderer_types.h"

namespace tvc {

inline constexpr size_t kMaxColorTargets = 8;

/// The GL names and enumerations of a render target. Only the OpenGL renderer writes them.
struct GpuRenderTargetDataGL {
  unsigned framebuffer = 0;
  unsigned texture_target = 0;
  bool rectangle = false;
  std::array<unsigned, kMaxColorTargets> color_renderbuffers{};
  size_t num_color_renderbuffers = 0;
  unsigned depth_renderbuffer = 0;
  std::array<unsigned, kMaxColorTargets> color_textures{};
  unsigned array_texture = 0;  ///< Of an array target; otherwise the first colour texture again.
  unsigned color_filter = 0;
  unsigned color_addressing = 0;
  unsigned color_internal_format = 0;
  unsigned color_pixel_format = 0;
  unsigned color_pixel_type = 0;
  unsigned depth_internal_format = 0;
  unsigned depth_cube_texture = 0;
  unsigned color_cube_texture = 0;
  unsigned depth_texture = 0;
  unsigned depth_filter = 0;
  unsigned depth_addressing = 0;
};

/// What scripts can set for a Direct3D 12 renderer. None of the built-in renderers reads it.
struct GpuRenderTargetDataD3D12 {
  std::array<size_t, kMaxColorTargets> color_handle_indices{};
  std::array<unsigned, 2> texture_update_options{1, 0};
  size_t depth_handle_index = 0;
  vec4 optimized_clear_color;
};

/// The Vulkan renderer's own record.
using GpuRenderTargetDataVK = std::unique_ptr<BackendData>;

/// An off-screen destination for drawing, owned by the renderer that created it.
struct GpuRenderTarget {
  GpuRenderTarget();

  int getid() const { return id; }

  /// GL texture names; 0 for an attachment that the target does not have.
  unsigned gl_get_color_texture(size_t index) const { return index < kMaxColorTargets ? gl.color_textures[index] : 0; }
  unsigned gl_get_depth_texture() const { return gl.depth_texture; }
  unsigned gl_get_color_cube_texture() const { return gl.color_cube_texture; }
  unsigned gl_get_depth_cube_texture() const { return gl.depth_cube_texture; }

  void d3d12_set_optimized_clear_color(const vec4& color) { d3d12.optimized_clear_color = color; }
  void d3d12_set_texture_update_options(unsigned a, unsigned b) { d3d12.texture_update_options = {a, b}; }
  void d3d12_set_depth_handle_index(size_t value) { d3d12.depth_handle_index = value; }
  int d3d12_set_color_handle_index(size_t index, size_t value);

  const int id;
  std::string name;
  size_t num_color_targets = 1;
  int width = 0;
  int height = 0;
  size_t num_layers = 0;  ///< Of an array target.
  PIXEL_FORMAT pixel_format{};
  int msaa_samples = 0;  ///< 0 or less for none.
  bool depth_as_renderbuffer = true;
  bool linear_filtering = true;
  bool clamp_to_edge = true;  ///< Otherwise repeat.
  bool mipmaps = false;
  GpuRenderTargetDataGL gl;
  GpuRenderTargetDataD3D12 d3d12;
  GpuRenderTargetDataVK vk;
};

}  // namespace tvc
