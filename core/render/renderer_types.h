#pragma once

// The enumerations and records that the renderer interface speaks of. Scripts and scene files use the numbers, so
// they are fixed, and any other int may arrive in their place.

#include "core/image/pixel_format.h"

namespace tvc {

class GeometryCore;
class Renderer;
struct FontData;
struct GeometrySlab;
class GpuBufferData;
struct GpuCommandList;
struct GpuPipelineStateData;
class GpuProgramData;
class TextureData;
struct TextureSampler;
struct mat4;
struct vec2;
struct vec3;
struct vec4;

/// What one renderer keeps for itself in a window, a GPU or a resource. The record that holds it owns it.
struct BackendData {
  virtual ~BackendData() = default;
};

enum TVC_API3D : unsigned { API3D_OPENGL = 1, API3D_VULKAN = 5, API3D_DIRECT3D12 = 12 };

enum GPU_SHADER_TYPE : int {
  GPU_SHADER_VERTEX,
  GPU_SHADER_PIXEL,
  GPU_SHADER_GEOMETRY,
  GPU_SHADER_TESS_CONTROL,
  GPU_SHADER_TESS_EVAL,
  GPU_SHADER_COMPUTE,
  GPU_SHADER_MESH,
  GPU_SHADER_TASK,
  GPU_SHADER_RAY_GENERATION,
  GPU_SHADER_ANY_HIT,
  GPU_SHADER_CLOSEST_HIT,
  GPU_SHADER_MISS,
  GPU_SHADER_INTERSECTION,
  GPU_SHADER_D3D_EFFECT = 14,
};
/// The size of an array indexed by stage.
inline constexpr int kNumShaderStages = 15;

enum PRIMITIVE_TYPE : int {
  PRIMITIVE_TRIANGLES,
  PRIMITIVE_TRIANGLE_STRIP,
  PRIMITIVE_LINES,
  PRIMITIVE_LINE_STRIP,
  PRIMITIVE_LINE_LOOP,
  PRIMITIVE_LINES_ADJACENCY,
  PRIMITIVE_LINE_STRIP_ADJACENCY,
  PRIMITIVE_PATCHES,
  PRIMITIVE_POINTS,
  PRIMITIVE_TRIANGLE_FAN,
  PRIMITIVE_QUADS,
  PRIMITIVE_QUAD_STRIP,
};

enum GPU_BUFFER_TYPE : int {
  GPU_BUFFER_VERTEX,
  GPU_BUFFER_INDEX,
  GPU_BUFFER_PIXEL_UNPACK,
  GPU_BUFFER_UNIFORM,
  GPU_BUFFER_SHADER_STORAGE,
  GPU_BUFFER_ATOMIC_COUNTER,
  GPU_BUFFER_TEXTURE,
};

enum BUFFER_OBJECT_USAGE : int {
  BUFFER_USAGE_NONE,  ///< Static draw for a buffer; "do not force" for an override.
  BUFFER_USAGE_STATIC_DRAW,
  BUFFER_USAGE_STATIC_READ,
  BUFFER_USAGE_STATIC_COPY,
  BUFFER_USAGE_DYNAMIC_DRAW,
  BUFFER_USAGE_DYNAMIC_READ,
  BUFFER_USAGE_DYNAMIC_COPY,
  BUFFER_USAGE_STREAM_DRAW,
  BUFFER_USAGE_STREAM_READ,
  BUFFER_USAGE_STREAM_COPY,
};

enum SAMPLER_FILTERING_MODE : int {
  SAMPLER_FILTERING_NEAREST = 1,
  SAMPLER_FILTERING_LINEAR,  ///< Linear within the nearest mipmap.
  SAMPLER_FILTERING_TRILINEAR,
};

enum SAMPLER_ADDRESSING_MODE : int {
  SAMPLER_ADDRESSING_REPEAT = 1,
  SAMPLER_ADDRESSING_CLAMP_TO_EDGE,
  SAMPLER_ADDRESSING_MIRRORED_REPEAT,
  SAMPLER_ADDRESSING_CLAMP_TO_BORDER,
};

enum DATA_ACCESS_TYPE : int { DATA_ACCESS_WRITE_ONLY = 1, DATA_ACCESS_READ_ONLY, DATA_ACCESS_READ_WRITE };

enum CUBEMAP_FACE : int {
  CUBEMAP_POSITIVE_X,
  CUBEMAP_NEGATIVE_X,
  CUBEMAP_POSITIVE_Y,
  CUBEMAP_NEGATIVE_Y,
  CUBEMAP_POSITIVE_Z,
  CUBEMAP_NEGATIVE_Z,
};

/// The depth attachment of a cube or array render target.
enum DEPTH_KIND : int { DEPTH_NONE, DEPTH_LAYERED_TEXTURE, DEPTH_RENDERBUFFER, DEPTH_TEXTURE_2D };

enum RENDERER_BLEND_FACTOR : int {
  BLEND_ZERO,
  BLEND_ONE,
  BLEND_SRC_ALPHA,
  BLEND_ONE_MINUS_DST_ALPHA,
  BLEND_ONE_MINUS_DST_COLOR,
  BLEND_ONE_MINUS_SRC_ALPHA,
  BLEND_DST_COLOR,
  BLEND_DST_ALPHA,
  BLEND_SRC_COLOR,
  BLEND_ONE_MINUS_SRC_COLOR,
  BLEND_CONSTANT_COLOR,
  BLEND_ONE_MINUS_CONSTANT_COLOR,
  BLEND_CONSTANT_ALPHA,
  BLEND_ONE_MINUS_CONSTANT_ALPHA,
  BLEND_SRC_ALPHA_SATURATE,
};

enum RENDERER_BLEND_EQUATION : int { BLEND_ADD, BLEND_SUBTRACT, BLEND_REVERSE_SUBTRACT, BLEND_MIN, BLEND_MAX };

enum RENDERER_CMP_FUNC : int {
  CMP_NEVER,
  CMP_LESS,
  CMP_LEQUAL,
  CMP_GREATER,
  CMP_GEQUAL,
  CMP_EQUAL,
  CMP_NOTEQUAL,
  CMP_ALWAYS,
};

enum RENDERER_CLIP_CONTROL_ORIGIN : int { CLIP_ORIGIN_LOWER_LEFT, CLIP_ORIGIN_UPPER_LEFT };
enum RENDERER_CLIP_CONTROL_DEPTH_MODE : int { CLIP_DEPTH_MINUS_ONE_TO_ONE, CLIP_DEPTH_ZERO_TO_ONE };
enum RENDERER_POLYGON_FACE : int { POLYGON_FACE_BACK = 1, POLYGON_FACE_FRONT, POLYGON_FACE_FRONT_AND_BACK };
enum RENDERER_POLYGON_MODE : int { POLYGON_MODE_POINT, POLYGON_MODE_LINE, POLYGON_MODE_FILL };

/// One attribute in the layout of a raw vertex buffer.
struct VertexAttrib {
  static constexpr int kFloat = 1;
  static constexpr int kUnsignedInt = 2;

  int location = -1;
  int dimension = 0;
  int type = kFloat;
  int stride = 0;  ///< Bytes.
  int offset = 0;  ///< Bytes.
  int divisor = 0;
};

}  // namespace tvc
