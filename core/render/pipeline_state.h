#pragma once

#include <string>

#include "core/render/renderer_types.h"
#include "core/runtime/id.h"

namespace tvc {

/// The description of a pipeline. The renderer makes and owns it (`pipeline_state_create`); the caller sets the
/// fields and then builds it (`pipeline_state_init...`). Later changes take effect at the next build.
struct GpuPipelineStateData {
  int getid() const { return id; }

  const int id = utils::gen_id();
  std::string name = "GpuPipelineStateData_" + std::to_string(id);  ///< For the log.
  /// A build changes it to patches for a program that tessellates, and from patches for one that does not.
  PRIMITIVE_TYPE primitive_type = PRIMITIVE_TRIANGLES;
  bool blending = false;
  RENDERER_BLEND_FACTOR src_color_factor = BLEND_ONE;
  RENDERER_BLEND_FACTOR dst_color_factor = BLEND_ONE;
  /// A build changes it to fill on a GPU that can do nothing else.
  RENDERER_POLYGON_MODE fill_mode = POLYGON_MODE_FILL;
  RENDERER_POLYGON_FACE cull_mode = POLYGON_FACE_BACK;  ///< Any other number, such as 0, culls nothing.
  bool ccw = true;                                      ///< Front faces are counter-clockwise.
  float line_width = 1.0f;
  // The three bias values are kept for the caller; pipelines are built without a depth bias.
  float depth_bias = 0.0f;
  float depth_bias_clamp = 0.0f;
  float depth_bias_slope_scaled = 0.0f;
  bool depth_test = false;
  bool depth_read_only = false;
  RENDERER_CMP_FUNC depth_func = CMP_LESS;
  bool stencil_test = false;
  bool sample_shading = false;
  float min_sample_shading = 0.25f;
  bool has_vertex_binding = true;         ///< False for shaders that fetch or make their own vertices.
  GpuProgramData* gpu_program = nullptr;  ///< Supplies the shader modules. Borrowed, and read only by a build.
};

}  // namespace tvc
