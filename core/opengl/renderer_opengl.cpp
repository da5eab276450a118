// Life cycle, GPU records, and error reporting.

#include "core/opengl/renderer_opengl.h"

#include <algorithm>

#include "core/opengl/enum_tables.h"
#include "core/opengl/glx_context.h"
#include "core/opengl/opengl.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

/// GL keeps one flag for each kind of error, but a lost context may report one for ever.
constexpr size_t kMaxErrors = 16;

constexpr gl::NamedConstant kErrors[] = {
    {"GL_NO_ERROR", GL_NO_ERROR},
    {"GL_INVALID_ENUM", GL_INVALID_ENUM},
    {"GL_INVALID_VALUE", GL_INVALID_VALUE},
    {"GL_INVALID_OPERATION", GL_INVALID_OPERATION},
    {"GL_STACK_OVERFLOW", GL_STACK_OVERFLOW},
    {"GL_STACK_UNDERFLOW", GL_STACK_UNDERFLOW},
    {"GL_OUT_OF_MEMORY", GL_OUT_OF_MEMORY},
    {"GL_INVALID_FRAMEBUFFER_OPERATION", GL_INVALID_FRAMEBUFFER_OPERATION},
    {"GL_CONTEXT_LOST", GL_CONTEXT_LOST},
    {"GL_TABLE_TOO_LARGE", GL_TABLE_TOO_LARGE},
};

constexpr gl::NamedConstant kDebugSources[] = {
    {"GL_DEBUG_SOURCE_API_ARB", GL_DEBUG_SOURCE_API_ARB},
    {"GL_DEBUG_SOURCE_WINDOW_SYSTEM_ARB", GL_DEBUG_SOURCE_WINDOW_SYSTEM_ARB},
    {"GL_DEBUG_SOURCE_SHADER_COMPILER_ARB", GL_DEBUG_SOURCE_SHADER_COMPILER_ARB},
    {"GL_DEBUG_SOURCE_THIRD_PARTY_ARB", GL_DEBUG_SOURCE_THIRD_PARTY_ARB},
    {"GL_DEBUG_SOURCE_APPLICATION_ARB", GL_DEBUG_SOURCE_APPLICATION_ARB},
    {"GL_DEBUG_SOURCE_OTHER_ARB", GL_DEBUG_SOURCE_OTHER_ARB},
};

constexpr gl::NamedConstant kDebugTypes[] = {
    {"GL_DEBUG_TYPE_ERROR_ARB", GL_DEBUG_TYPE_ERROR_ARB},
    {"GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR_ARB", GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR_ARB},
    {"GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR_ARB", GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR_ARB},
    {"GL_DEBUG_TYPE_PORTABILITY_ARB", GL_DEBUG_TYPE_PORTABILITY_ARB},
    {"GL_DEBUG_TYPE_PERFORMANCE_ARB", GL_DEBUG_TYPE_PERFORMANCE_ARB},
    {"GL_DEBUG_TYPE_OTHER_ARB", GL_DEBUG_TYPE_OTHER_ARB},
};

void GL_DEBUG_LOG_Proc(GLenum source, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message, const void*) {
  tracef("[OpenGL Debug] source: %s - type: %s - message: %s", gl::name_of(kDebugSources, source, ""),
         gl::name_of(kDebugTypes, type, ""), message);
}

void write_log(LogLevel level, const char* api, const char* format, va_list values) {
  LogMgr::get()->get_default_log()->tracef(level, "%s renderer - %s", api, utils::vformat(format, values).c_str());
}

struct gl_gpu_data : BackendData {
  std::string name;
};

}  // namespace

std::unique_ptr<Renderer> create_opengl_renderer() { return std::make_unique<RendererOpenGL>(); }

void yield_opengl_state(Renderer* renderer) {
  if (auto* opengl = dynamic_cast<RendererOpenGL*>(renderer)) {
    opengl->state().settle_vertex_array();
    opengl->state().forget();
  }
}

RendererOpenGL::RendererOpenGL() {
  set_identity(PLUGIN_TYPE_RENDERER, "OpenGL", "OpenGL renderer (OpenGL 2, 3.x and 4.x supported).", {0, 1, 0});
  set_api_name("OpenGL");
  set_api_type(API3D_OPENGL);
  track_camera(&projection_, &view_);
}

RendererOpenGL::~RendererOpenGL() { InertRenderer::render_window_killall(); }

int RendererOpenGL::initialize() {
  initialized_ = true;
  return 1;
}

int RendererOpenGL::terminate() {
  if (!initialized_) return 1;
  render_window_killall();
  renderer_gpu_killall();
  initialized_ = false;
  return 1;
}

int RendererOpenGL::start_v2(bool log_entry_points) {
  log_entry_points_ = log_entry_points;
  return start();
}

int RendererOpenGL::start() {
  if (started_) return 1;
  update_thread();
  if (read_current_context().major == 0) {
    k_log_error("cannot start without a current context");
    return 0;
  }
  tracef_debug("start() - GL_VERSION: %s", get_api_version());
  renderer_gpu_initialize(renderer_gpu_create(), nullptr);

  started_ = gl_.init(log_entry_points_, context_);
  // The driver's judge makes a context like this one meanwhile, for the first program.
  if (started_) gl::begin_driver_judge(gl::current_judge_context());
  use_vertex_arrays_ = context_.major > 2;
  capabilities_.register_all_capabilities();
  reset_render_states();

  if (find_option("opengl_list_shading_language_versions")) {
    const int count = get_num_shading_language_versions();
    tracef("GL_NUM_SHADING_LANGUAGE_VERSIONS: %d", count);
    for (int i = 0; i < count; ++i) {
      const char* version = get_shading_language_version_by_index(count, i);
      if (version) tracef("GL_SHADING_LANGUAGE_VERSION %d: %s", i, version);
    }
  }
  return started_;
}

const gl::ContextInfo& RendererOpenGL::read_current_context() {
  const void* current = gl::current_context();
  if (!current || current != context_read_from_) {
    context_ = gl::ContextInfo::of_current_context();
    context_read_from_ = current;
  }
  return context_;
}

int RendererOpenGL::stop() {
  if (!started_) return 1;
  gpu_render_target_killall(nullptr);
  state_.release();
  capabilities_.unregister_all_capabilities();
  gl_.clear();
  active_program_ = nullptr;
  started_ = false;
  return 1;
}

void RendererOpenGL::k_log(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_log(LogLevel::kInfo, get_api_name(), format, values);
  va_end(values);
}

void RendererOpenGL::k_log_warning(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_log(LogLevel::kWarning, get_api_name(), format, values);
  va_end(values);
}

void RendererOpenGL::k_log_error(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_log(LogLevel::kError, get_api_name(), format, values);
  va_end(values);
}

void RendererOpenGL::k_log_debug(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_log(LogLevel::kDebug, get_api_name(), format, values);
  va_end(values);
}

void RendererOpenGL::collect_errors() {
  for (size_t i = 0; i < kMaxErrors; ++i) {
    const GLenum code = glGetError();
    if (code == GL_NO_ERROR) break;
    if (std::ranges::count(errors_, code) == 0) errors_.push_back(code);
  }
}

int RendererOpenGL::get_opengl_error(bool verbose, const char* context) {
  collect_errors();
  const GLenum first = errors_.empty() ? GL_NO_ERROR : errors_.front();
  if (!verbose) {
    std::erase(errors_, first);
    return first;
  }
  std::string line = first == GL_NO_ERROR ? "GL_OK" : "GL_ERROR";
  if (context) line.append(" - ").append(context);
  if (first != GL_NO_ERROR) {
    line += " - ";
    for (GLenum code : errors_) line.append(" ").append(opengl_error_code_to_str(code));
    line += utils::format(" (%u)", first);
  }
  errors_.clear();
  tracef("%s", line.c_str());
  return first;
}

const char* RendererOpenGL::opengl_error_code_to_str(int code) {
  return gl::name_of(kErrors, code, "GL_UNKNOWN_ERROR");
}

int RendererOpenGL::init_debug_callback(void* callback, void* user_param) {
  if (!gl_.glDebugMessageCallbackARB) return 0;
  gl_.glDebugMessageCallbackARB(callback ? reinterpret_cast<GLDEBUGPROCARB>(callback) : GL_DEBUG_LOG_Proc, user_param);
  return 1;
}

int RendererOpenGL::enable_all_gpu_bugfixes(const char* gpu_name, bool) {
  // No workaround is needed at present, so there is nothing to switch.
  return utils::contains(utils::view(gpu_name), "radeon");
}

int RendererOpenGL::renderer_gpu_initialize(RendererGpu* gpu, RenderWindow*) {
  const char* model = get_renderer_model();
  if (!gpu || !model) return 0;
  if (!gpu->getrdata()) gpu->setrdata(std::make_unique<gl_gpu_data>());
  gpu->getrdata<gl_gpu_data>()->name = model;
  return 1;
}

int RendererOpenGL::renderer_gpu_cleanup(RendererGpu*, RenderWindow*) { return 1; }

const char* RendererOpenGL::renderer_gpu_get_name(RendererGpu* gpu) {
  if (!gpu) return nullptr;
  return gpu->getrdata() ? gpu->getrdata<gl_gpu_data>()->name.c_str() : "";
}

}  // namespace tvc
