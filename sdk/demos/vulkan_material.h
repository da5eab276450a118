#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/math/mat4.h"
#include "core/math/vec.h"
#include "core/node/ref.h"
#include "core/render/renderer_types.h"

namespace tvc {
class Camera;
class GpuBuffer;
class GpuProgram;
class Object;
class Renderer;
class RendererGpu;
class Texture;
struct GpuPipelineStateData;
struct GpuRenderTarget;
struct TextureSampler;
}  // namespace tvc

class QZ_Demo;

/// Vulkan's bits for the shader stages that read a resource.
enum VulkanStage : int { kVertexStage = 0x1, kControlStage = 0x2, kEvaluationStage = 0x4, kPixelStage = 0x10 };

/// What a VulkanMaterial is made of. Its shaders take a mesh's position, texture coordinate, normal and colour at the
/// locations 0 to 3, and find their uniform block at binding 0 of set 0.
struct VulkanRecipe {
  struct Module {
    tvc::GPU_SHADER_TYPE stage;
    std::string_view spirv;        ///< With the entry point "main".
    const char* origin = nullptr;  ///< Its file, which a refusal names; null for one built into the program.
  };
  /// One uploaded texture, or an array of them.
  struct Textures {
    std::vector<tvc::Texture*> elements;
    int stages = kPixelStage;
  };
  struct Pipeline {
    tvc::PRIMITIVE_TYPE primitive_type = tvc::PRIMITIVE_TRIANGLES;
    tvc::RENDERER_POLYGON_MODE fill_mode = tvc::POLYGON_MODE_FILL;
    bool depth_test = false;
    bool cull_back_faces = false;
    bool ccw = true;  ///< Front faces are counter-clockwise.
    /// One and zero mean no blending.
    tvc::RENDERER_BLEND_FACTOR source_factor = tvc::BLEND_ONE;
    tvc::RENDERER_BLEND_FACTOR destination_factor = tvc::BLEND_ZERO;
  };

  const char* name;
  std::vector<Module> modules;
  int uniform_stages = kVertexStage | kPixelStage;
  int push_constant_stages = 0;                    ///< Those that read one pushed vec4.
  std::vector<Textures> textures{};                ///< At the bindings from 1 on. They repeat.
  tvc::GpuRenderTarget* sampled_target = nullptr;  ///< Its colour, for the pixel stage, at the next binding.
  tvc::SAMPLER_FILTERING_MODE filtering = tvc::SAMPLER_FILTERING_LINEAR;
  float anisotropy = 1;
  std::vector<Pipeline> pipelines{Pipeline()};
  const tvc::GpuRenderTarget* target = nullptr;  ///< What the pipelines draw into; null for the window.
};

/// The uniform block of shaders/vulkan/plain.vert and logo.vert.
struct PlainUniforms {
  PlainUniforms(const tvc::Camera& camera, const tvc::Object& object);

  tvc::mat4 view_projection, model;
};

/// Projection × view × model.
tvc::mat4 model_view_projection(const tvc::Camera& camera, const tvc::Object& object);

/// All that Vulkan needs to draw meshes with one GPU program: the program, a sampler and pipelines, and for each frame
/// in flight a uniform buffer and a descriptor set. It must go before its demo's render context does.
class VulkanMaterial {
 public:
  explicit VulkanMaterial(const QZ_Demo& demo);
  VulkanMaterial(const VulkanMaterial&) = delete;
  ~VulkanMaterial();

  /// Call once. Null on success, and else the step that failed: "PROG", "UB", "SAMPLER", "DS" or "PIPELINE".
  const char* build(const VulkanRecipe& recipe);

  /// Has the meshes that are rendered next use one of the recipe's pipelines and `block`, which is laid out as std140.
  /// A frame has one block: the last one counts for all its draws.
  template <class Block>
  void bind(const Block& block, std::size_t pipeline = 0) {
    static_assert(sizeof block <= kBlockCapacity);
    bind(&block, sizeof block, pipeline);
  }
  /// For what changes between the draws of a frame.
  void push(const tvc::vec4& constant);

 private:
  static constexpr unsigned kBlockCapacity = 1024;

  struct Frame {
    tvc::Ref<tvc::GpuBuffer> uniforms;
    int descriptor_set = 0;
  };

  bool init_gpu_program(const VulkanRecipe& recipe);
  bool init_uniform_buffers();
  bool init_texture_sampler(const VulkanRecipe& recipe);
  bool init_descriptor_set(const VulkanRecipe& recipe, Frame& frame);
  bool init_pipeline(const VulkanRecipe& recipe, const VulkanRecipe::Pipeline& settings);
  void bind(const void* block, std::size_t size, std::size_t pipeline);
  const Frame& current_frame() const;

  tvc::Renderer& renderer_;
  tvc::RendererGpu* const gpu_;
  std::vector<Frame> frames_;
  int push_constant_stages_ = 0;
  // Owned through their manager and the renderer.
  tvc::GpuProgram* program_ = nullptr;
  tvc::TextureSampler* sampler_ = nullptr;
  std::vector<tvc::GpuPipelineStateData*> pipelines_;
};
