// What the driver says about itself: names, versions, limits and memory.

#include "core/opengl/enum_tables.h"
#include "core/opengl/renderer_opengl.h"
#include "core/runtime/system.h"

namespace tvc {
namespace {

using gl::store;

/// Some GL_ATI_meminfo drivers answer this, though the registry has no name for it.
constexpr GLenum kTotalPhysicalMemoryAti = 0x87FE;

/// The states that a script may read by name.
constexpr gl::NamedConstant kReadableStates[] = {
    {"GL_CULL_FACE", GL_CULL_FACE},
    {"GL_BLEND", GL_BLEND},
    {"GL_DEPTH_TEST", GL_DEPTH_TEST},
    {"GL_SCISSOR_TEST", GL_SCISSOR_TEST},
    {"GL_ARRAY_BUFFER_BINDING", GL_ARRAY_BUFFER_BINDING},
    {"GL_ELEMENT_ARRAY_BUFFER_BINDING", GL_ELEMENT_ARRAY_BUFFER_BINDING},
    {"GL_VERTEX_ARRAY_BINDING", GL_VERTEX_ARRAY_BINDING},
    {"GL_TEXTURE_BINDING_2D", GL_TEXTURE_BINDING_2D},
    {"GL_PROGRAM_PIPELINE_BINDING", GL_PROGRAM_PIPELINE_BINDING},
    {"GL_CURRENT_PROGRAM", GL_CURRENT_PROGRAM},
};

/// What glGetIntegerv answers beside those states and the limits of the capabilities.
constexpr gl::NamedConstant kIntegerQueries[] = {
    {"GL_MAJOR_VERSION", GL_MAJOR_VERSION},
    {"GL_MINOR_VERSION", GL_MINOR_VERSION},
    {"GL_NUM_EXTENSIONS", GL_NUM_EXTENSIONS},
    {"GL_NUM_SHADING_LANGUAGE_VERSIONS", GL_NUM_SHADING_LANGUAGE_VERSIONS},
    {"GL_CONTEXT_FLAGS", GL_CONTEXT_FLAGS},
    {"GL_CONTEXT_PROFILE_MASK", GL_CONTEXT_PROFILE_MASK},
    {"GL_MAX_3D_TEXTURE_SIZE", GL_MAX_3D_TEXTURE_SIZE},
    {"GL_MAX_CUBE_MAP_TEXTURE_SIZE", GL_MAX_CUBE_MAP_TEXTURE_SIZE},
    {"GL_MAX_RENDERBUFFER_SIZE", GL_MAX_RENDERBUFFER_SIZE},
    {"GL_MAX_TEXTURE_BUFFER_SIZE", GL_MAX_TEXTURE_BUFFER_SIZE},
    {"GL_MAX_TEXTURE_LOD_BIAS", GL_MAX_TEXTURE_LOD_BIAS},
    {"GL_MAX_TEXTURE_MAX_ANISOTROPY", GL_MAX_TEXTURE_MAX_ANISOTROPY},
    {"GL_MAX_ELEMENTS_VERTICES", GL_MAX_ELEMENTS_VERTICES},
    {"GL_MAX_ELEMENTS_INDICES", GL_MAX_ELEMENTS_INDICES},
    {"GL_MAX_VIEWPORTS", GL_MAX_VIEWPORTS},
    {"GL_MAX_CLIP_DISTANCES", GL_MAX_CLIP_DISTANCES},
    {"GL_MAX_SERVER_WAIT_TIMEOUT", GL_MAX_SERVER_WAIT_TIMEOUT},
    {"GL_MAX_IMAGE_UNITS", GL_MAX_IMAGE_UNITS},
    {"GL_MAX_ELEMENT_INDEX", GL_MAX_ELEMENT_INDEX},
    {"GL_MAX_LABEL_LENGTH", GL_MAX_LABEL_LENGTH},
    {"GL_MAX_TEXTURE_UNITS", GL_MAX_TEXTURE_UNITS},
    {"GL_VIEWPORT", GL_VIEWPORT},
    {"GL_SCISSOR_BOX", GL_SCISSOR_BOX},
    {"GL_ACTIVE_TEXTURE", GL_ACTIVE_TEXTURE},
    {"GL_TEXTURE_BINDING_1D", GL_TEXTURE_BINDING_1D},
    {"GL_TEXTURE_BINDING_3D", GL_TEXTURE_BINDING_3D},
    {"GL_TEXTURE_BINDING_CUBE_MAP", GL_TEXTURE_BINDING_CUBE_MAP},
    {"GL_TEXTURE_BINDING_2D_ARRAY", GL_TEXTURE_BINDING_2D_ARRAY},
    {"GL_SAMPLER_BINDING", GL_SAMPLER_BINDING},
    {"GL_DRAW_FRAMEBUFFER_BINDING", GL_DRAW_FRAMEBUFFER_BINDING},
    {"GL_READ_FRAMEBUFFER_BINDING", GL_READ_FRAMEBUFFER_BINDING},
    {"GL_RENDERBUFFER_BINDING", GL_RENDERBUFFER_BINDING},
    {"GL_UNIFORM_BUFFER_BINDING", GL_UNIFORM_BUFFER_BINDING},
    {"GL_SHADER_STORAGE_BUFFER_BINDING", GL_SHADER_STORAGE_BUFFER_BINDING},
    {"GL_DRAW_INDIRECT_BUFFER_BINDING", GL_DRAW_INDIRECT_BUFFER_BINDING},
    {"GL_PIXEL_PACK_BUFFER_BINDING", GL_PIXEL_PACK_BUFFER_BINDING},
    {"GL_PIXEL_UNPACK_BUFFER_BINDING", GL_PIXEL_UNPACK_BUFFER_BINDING},
    {"GL_DEPTH_FUNC", GL_DEPTH_FUNC},
    {"GL_DEPTH_WRITEMASK", GL_DEPTH_WRITEMASK},
    {"GL_STENCIL_TEST", GL_STENCIL_TEST},
    {"GL_FRONT_FACE", GL_FRONT_FACE},
    {"GL_CULL_FACE_MODE", GL_CULL_FACE_MODE},
    {"GL_POLYGON_MODE", GL_POLYGON_MODE},
    {"GL_BLEND_SRC_RGB", GL_BLEND_SRC_RGB},
    {"GL_BLEND_DST_RGB", GL_BLEND_DST_RGB},
    {"GL_BLEND_SRC_ALPHA", GL_BLEND_SRC_ALPHA},
    {"GL_BLEND_DST_ALPHA", GL_BLEND_DST_ALPHA},
    {"GL_BLEND_EQUATION_RGB", GL_BLEND_EQUATION_RGB},
    {"GL_BLEND_EQUATION_ALPHA", GL_BLEND_EQUATION_ALPHA},
    {"GL_COLOR_WRITEMASK", GL_COLOR_WRITEMASK},
    {"GL_PACK_ALIGNMENT", GL_PACK_ALIGNMENT},
    {"GL_UNPACK_ALIGNMENT", GL_UNPACK_ALIGNMENT},
    {"GL_PATCH_VERTICES", GL_PATCH_VERTICES},
    {"GL_FRAMEBUFFER_SRGB", GL_FRAMEBUFFER_SRGB},
    {"GL_MULTISAMPLE", GL_MULTISAMPLE},
};

}  // namespace

GLenum gl::integer_query_named(const char* name) {
  if (const NamedConstant* state = find_named(kReadableStates, name)) return state->value;
  if (const NamedConstant* query = find_named(kIntegerQueries, name)) return query->value;
  return limit_named(name);
}

int RendererOpenGL::optional_integer(GLenum name) {
  collect_errors();
  const int value = gl::get_integer(name);
  glGetError();
  return value;
}

int RendererOpenGL::extension_integer(const char* extension, GLenum name) {
  return context_.has_extension(extension) ? optional_integer(name) : 0;
}

int RendererOpenGL::limit(const char* name) {
  int value = 0;
  capability_get_4i(name, &value, nullptr, nullptr, nullptr);
  return value;
}

const char* RendererOpenGL::get_renderer_model() { return gl::get_string(GL_RENDERER); }

const char* RendererOpenGL::get_renderer_vendor() { return gl::get_string(GL_VENDOR); }

const char* RendererOpenGL::get_api_version() { return gl::get_string(GL_VERSION); }

const char* RendererOpenGL::get_shading_language_version() { return gl::get_string(GL_SHADING_LANGUAGE_VERSION); }

const char* RendererOpenGL::get_renderer_gl_extensions_raw_string() {
  // Core profiles have only the list.
  return started_ && !context_.fixed_function && !context_.es ? nullptr : gl::get_string(GL_EXTENSIONS);
}

int RendererOpenGL::is_opengl_es() { return utils::contains(utils::view(get_api_version()), "OpenGL ES"); }

int RendererOpenGL::get_api_version_major() { return context_.major; }

int RendererOpenGL::get_api_version_minor() { return context_.minor; }

int RendererOpenGL::get_opengl_version(int* major, int* minor) {
  // The text is used because GL_MAJOR_VERSION is an error before OpenGL 3.
  int found_major = 0, found_minor = 0;
  const char* text = get_api_version();
  const bool found = gl::parse_version(text, found_major, found_minor);
  if (found_major >= 3) {
    tracef_debug("OpenGL version - GL_MAJOR_VERSION: %d - GL_MINOR_VERSION: %d", found_major, found_minor);
  } else if (text) {
    tracef_debug("OpenGL version - GL_VERSION: %s", text);
  }
  store(major, found_major);
  store(minor, found_minor);
  return found;
}

int RendererOpenGL::is_opengl_version_supported(int major, int minor) {
  int have_major = 0, have_minor = 0;
  return get_opengl_version(&have_major, &have_minor) && _is_gl_version_supported(have_major, have_minor, major, minor);
}

int RendererOpenGL::get_num_shading_language_versions() { return optional_integer(GL_NUM_SHADING_LANGUAGE_VERSIONS); }

const char* RendererOpenGL::get_shading_language_version_by_index(int count, int index) {
  if (index < 0 || index >= count) return nullptr;
  return reinterpret_cast<const char*>(gl_.glGetStringi(GL_SHADING_LANGUAGE_VERSION, index));
}

int RendererOpenGL::check_gl_extension(const char* name) { return check_opengl_extension(nullptr, name); }

size_t RendererOpenGL::capability_get_num() { return capabilities_.all().size(); }

const char* RendererOpenGL::capability_get_name(size_t index) {
  return index < capability_get_num() ? capabilities_.all()[index].name.c_str() : nullptr;
}

int RendererOpenGL::capability_is_registered(const char* name) { return capabilities_.capability_get(name) != nullptr; }

int RendererOpenGL::capability_get_4i(const char* name, int* x, int* y, int* z, int* w) {
  OpenGLCap* record = capabilities_.capability_get(name);
  if (!record) return 0;
  if (!record->cached) {
    collect_errors();
    if (!record->read(gl_)) return 0;
    while (glGetError() == GL_INVALID_ENUM) continue;  // A limit that the driver does not know is 0.
  }
  store(x, record->values[0]);
  store(y, record->values[1]);
  store(z, record->values[2]);
  store(w, record->values[3]);
  return 1;
}

void RendererOpenGL::gl_get_integerv_1i(int name, int* value) {
  gl_get_integerv_4i(name, value, nullptr, nullptr, nullptr);
}

void RendererOpenGL::gl_get_integerv_4i(int name, int* x, int* y, int* z, int* w) {
  state_.settle_vertex_array();
  const gl::Integers values = gl::get_integers(name);
  store(x, values[0]);
  store(y, values[1]);
  store(z, values[2]);
  store(w, values[3]);
}

void RendererOpenGL::gl_get_integeri_1i(int name, int index, int* value) {
  if (!gl_.glGetIntegeri_v) return;
  GLint values[16] = {};
  gl_.glGetIntegeri_v(name, index, values);
  store(value, values[0]);
}

int RendererOpenGL::get_render_state_1i(const char* name, int* value) {
  if (!name || !value) return 0;
  state_.settle_vertex_array();
  const gl::NamedConstant* state = gl::find_named(kReadableStates, name);
  *value = state ? optional_integer(state->value) : 0;
  return 1;
}

int RendererOpenGL::get_max_texture_units() { return optional_integer(GL_MAX_TEXTURE_UNITS); }

int RendererOpenGL::get_max_texture_size() { return gl::get_integer(GL_MAX_TEXTURE_SIZE); }

float RendererOpenGL::get_max_texture_anisotropy() {
  float value = 0;
  if (context_.offers(gl::kAnisotropy)) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &value);
  return value;
}

int RendererOpenGL::get_active_gpu_program() { return gl::get_integer(GL_CURRENT_PROGRAM); }

int RendererOpenGL::get_active_texture_binding(size_t unit) {
  const GLenum active = gl::get_integer(GL_ACTIVE_TEXTURE);
  gl_.glActiveTexture(GL_TEXTURE0 + unit);
  const int texture = gl::get_integer(GL_TEXTURE_BINDING_2D);
  gl_.glActiveTexture(active);
  return texture;
}

int RendererOpenGL::is_geometry_instancing_supported() {
  return gl_.glDrawArraysInstancedARB && gl_.glDrawElementsInstancedARB;
}

void RendererOpenGL::shader_thread_group_get_properties_nv(int* warp_size, int* warps_per_sm, int* sm_count) {
  constexpr const char* kExtension = "GL_NV_shader_thread_group";
  store(warp_size, extension_integer(kExtension, GL_WARP_SIZE_NV));
  store(warps_per_sm, extension_integer(kExtension, GL_WARPS_PER_SM_NV));
  store(sm_count, extension_integer(kExtension, GL_SM_COUNT_NV));
}

void RendererOpenGL::conservative_rasterization_get_properties_nv(int* x_bits, int* y_bits, int* max_bias_bits) {
  constexpr const char* kExtension = "GL_NV_conservative_raster";
  store(x_bits, extension_integer(kExtension, GL_SUBPIXEL_PRECISION_BIAS_X_BITS_NV));
  store(y_bits, extension_integer(kExtension, GL_SUBPIXEL_PRECISION_BIAS_Y_BITS_NV));
  store(max_bias_bits, extension_integer(kExtension, GL_MAX_SUBPIXEL_PRECISION_BIAS_BITS_NV));
}

int RendererOpenGL::get_gpu_memory_dedicated_vidmem_kb_nv() {
  return extension_integer("GL_NVX_gpu_memory_info", GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX);
}

int RendererOpenGL::get_gpu_memory_total_available_kb_nv() {
  return extension_integer("GL_NVX_gpu_memory_info", GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX);
}

int RendererOpenGL::get_gpu_memory_current_available_kb_nv() {
  return extension_integer("GL_NVX_gpu_memory_info", GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX);
}

int RendererOpenGL::get_gpu_memory_usage_kb_nv() {
  return get_gpu_memory_total_available_kb_nv() - get_gpu_memory_current_available_kb_nv();
}

int RendererOpenGL::get_gpu_free_texture_memory_amd() {
  return extension_integer("GL_ATI_meminfo", GL_TEXTURE_FREE_MEMORY_ATI);
}

int RendererOpenGL::get_gpu_free_vbo_memory_amd() {
  return extension_integer("GL_ATI_meminfo", GL_VBO_FREE_MEMORY_ATI);
}

int RendererOpenGL::get_gpu_free_renderbuffer_memory_amd() {
  return extension_integer("GL_ATI_meminfo", GL_RENDERBUFFER_FREE_MEMORY_ATI);
}

int RendererOpenGL::get_gpu_total_physical_memory_amd() {
  return extension_integer("GL_ATI_meminfo", kTotalPhysicalMemoryAti);
}

MemoryBudget& RendererOpenGL::buffer_budget() {
  if (buffer_budget_->is_known()) return *buffer_budget_;
  constexpr std::uint64_t kBytesPerKb = 1024, kBytesPerMb = kBytesPerKb * 1024;
  std::uint64_t total = 0;
  const char* source = nullptr;
  const auto take = [&](std::uint64_t bytes, const char* from) {
    total = bytes;
    source = from;
  };
  if (const int kb = get_gpu_memory_dedicated_vidmem_kb_nv(); kb > 0) {
    take(kb * kBytesPerKb, "dedicated video memory");
  } else if (const int total_kb = get_gpu_total_physical_memory_amd(); total_kb > 0) {
    take(total_kb * kBytesPerKb, "the GPU's physical memory");
  } else if (glx_.video_memory_mb > 0) {
    take(glx_.video_memory_mb * kBytesPerMb, "the driver's video memory");
  }
  // Memory that the GPU shares with the machine, as a software driver's, is no more than the machine has free. A
  // figure that cannot be had at all refuses nothing.
  if (!source || glx_.unified_memory) {
    const std::uint64_t available = utils::get_available_memory().value_or(UINT64_MAX);
    if (!source || available < total) take(available, "available on the machine");
  }
  buffer_budget_->set_total(total, source);
  return *buffer_budget_;
}

int RendererOpenGL::get_gpu_memory_usage_kb_amd() {
  // The extension tells only what is free; the total comes from GLX.
  constexpr int kKbPerMb = 1024;
  const int free_kb = get_gpu_free_texture_memory_amd();
  const int total_kb = glx_.video_memory_mb * kKbPerMb;
  return free_kb > 0 && total_kb > free_kb ? total_kb - free_kb : 0;
}

}  // namespace tvc
