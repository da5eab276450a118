#pragma once

// Conveniences that the core library offers its hosts.

#include "core/kernel/vertex_lighting.h"
#include "core/math/mat4.h"
#include "core/node/ref.h"

namespace tvc {

class GpuProgramData;
class Model;
class Plugin;
struct GeometryCoreAllocParams;

namespace aux {

/// Load a model with whichever loader takes it, or with the 3DS, the current OBJ or the "FBX" loader. Null on failure.
Ref<Model> load_model_from_file(const GeometryCoreAllocParams& params, const char* path, const char* model_dir,
                                const char* resource_dir, float scale);
Ref<Model> load_model_from_file_lib3ds(const GeometryCoreAllocParams& params, const char* path, const char* model_dir,
                                       const char* resource_dir);
Ref<Model> load_model_from_file_obj(const GeometryCoreAllocParams& params, const char* path, const char* model_dir,
                                    const char* resource_dir);
Ref<Model> load_model_from_file_fbx(const GeometryCoreAllocParams& params, const char* path, const char* model_dir,
                                    const char* resource_dir);

using tvc::compute_object_vertex_color;
using tvc::compute_object_vertex_color_v2;

/// The matrix that takes world space or, given `camera_view`, that camera's view space to a shadow map: x and y from
/// 0 to 1, depth as the light's projection leaves it. It is cached in `program` as `uniform_name` (by default
/// "TVC_TextureMatrix") and copied to `out`; each may be null.
void shadow_mapping_compute_texture_matrix(const mat4& light_projection, const mat4& light_view,
                                           const mat4* camera_view, GpuProgramData* program, const char* uniform_name,
                                           mat4* out);

// One Vulkan renderer without a window, for questions about the GPUs. Callers take turns in using it.

/// Loads and initialises it with all its GPUs, unless it exists. `options` may be null.
int vk_init(const char* options);
/// Both make it if need be, the second with the GPU reports off. Null when it cannot be had.
Plugin* vk_get_renderer();
Plugin* vk_get_renderer2();
int vk_cleanup();

}  // namespace aux
}  // namespace tvc
