#include "plugins/gpumon/opengl_info.h"

#include "core/render/renderer.h"
#include "core/runtime/text.h"

namespace tvc::gpumon {
namespace {

constexpr size_t kLongestText = 127, kLongestExtension = 63;

/// Only these have three values.
constexpr const char* kWorkGroupLimits[] = {"GL_MAX_COMPUTE_WORK_GROUP_COUNT", "GL_MAX_COMPUTE_WORK_GROUP_SIZE"};

constexpr const char* kLimits[] = {"GL_MAX_VIEWPORT_DIMS",
                                   "GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS",
                                   "GL_MAX_COLOR_ATTACHMENTS",
                                   "GL_MAX_DRAW_BUFFERS",
                                   "GL_MAX_TEXTURE_SIZE",
                                   "GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS",
                                   "GL_MAX_ARRAY_TEXTURE_LAYERS",
                                   "GL_MAX_VERTEX_STREAMS",
                                   "GL_MAX_GEOMETRY_SHADER_INVOCATIONS",
                                   "GL_MAX_PATCH_VERTICES",
                                   "GL_MAX_TESS_GEN_LEVEL",
                                   "GL_MAX_TRANSFORM_FEEDBACK_BUFFERS",
                                   "GL_MAX_FRAMEBUFFER_WIDTH",
                                   "GL_MAX_FRAMEBUFFER_HEIGHT",
                                   "GL_MAX_FRAMEBUFFER_LAYERS",
                                   "GL_MAX_FRAMEBUFFER_SAMPLES",
                                   "GL_MAX_WIDTH",
                                   "GL_MAX_HEIGHT",
                                   "GL_MAX_DEPTH",
                                   "GL_MAX_LAYERS",
                                   "GL_MAX_COMBINED_DIMENSIONS",
                                   "GL_MAX_VERTEX_ATTRIB_STRIDE",
                                   "GL_MAX_SAMPLES",
                                   "GL_MAX_SUBROUTINES",
                                   "GL_MAX_UNIFORM_BUFFER_BINDINGS",
                                   "GL_MAX_UNIFORM_BLOCK_SIZE",
                                   "GL_MAX_VERTEX_UNIFORM_BLOCKS",
                                   "GL_MAX_FRAGMENT_UNIFORM_BLOCKS",
                                   "GL_MAX_GEOMETRY_UNIFORM_BLOCKS",
                                   "GL_MAX_TESS_CONTROL_UNIFORM_BLOCKS",
                                   "GL_MAX_TESS_EVALUATION_UNIFORM_BLOCKS",
                                   "GL_MAX_COMPUTE_UNIFORM_BLOCKS",
                                   "GL_MAX_COMBINED_UNIFORM_BLOCKS",
                                   "GL_MAX_SHADER_STORAGE_BLOCK_SIZE",
                                   "GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS",
                                   "GL_MAX_VERTEX_SHADER_STORAGE_BLOCKS",
                                   "GL_MAX_FRAGMENT_SHADER_STORAGE_BLOCKS",
                                   "GL_MAX_GEOMETRY_SHADER_STORAGE_BLOCKS",
                                   "GL_MAX_TESS_CONTROL_SHADER_STORAGE_BLOCKS",
                                   "GL_MAX_TESS_EVALUATION_SHADER_STORAGE_BLOCKS",
                                   "GL_MAX_COMPUTE_SHADER_STORAGE_BLOCKS",
                                   "GL_MAX_COMBINED_SHADER_STORAGE_BLOCKS",
                                   "GL_MAX_ATOMIC_COUNTER_BUFFER_SIZE",
                                   "GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS",
                                   "GL_MAX_COMBINED_ATOMIC_COUNTER_BUFFERS",
                                   "GL_MAX_VERTEX_ATOMIC_COUNTERS",
                                   "GL_MAX_FRAGMENT_ATOMIC_COUNTERS",
                                   "GL_MAX_GEOMETRY_ATOMIC_COUNTERS",
                                   "GL_MAX_TESS_CONTROL_ATOMIC_COUNTERS",
                                   "GL_MAX_TESS_EVALUATION_ATOMIC_COUNTERS",
                                   "GL_MAX_COMPUTE_ATOMIC_COUNTERS",
                                   "GL_MAX_CULL_DISTANCES",
                                   "GL_MAX_COMBINED_CLIP_AND_CULL_DISTANCES"};

std::string cut(const char* text, size_t length) { return std::string(utils::view(text).substr(0, length)); }

}  // namespace

void OpenGlInfo::read(Renderer& source, RenderWindow* window) {
  vendor = cut(source.get_renderer_vendor(), kLongestText);
  renderer = cut(source.get_renderer_model(), kLongestText);
  version = cut(source.get_api_version(), kLongestText);
  source.get_opengl_version(&major, &minor);
  if (window) {
    extensions.resize(source.get_num_opengl_extensions(window));
    for (size_t i = 0; i < extensions.size(); ++i) {
      extensions[i] = cut(source.get_opengl_extension(window, i), kLongestExtension);
    }
  }
  int y = 0, z = 0, w = 0;
  for (const char* name : kWorkGroupLimits) {
    Limit& limit = limits[name];
    source.capability_get_4i(name, &limit.x, &limit.y, &limit.z, &w);
  }
  for (const char* name : kLimits) source.capability_get_4i(name, &limits[name].x, &y, &z, &w);
}

}  // namespace tvc::gpumon
