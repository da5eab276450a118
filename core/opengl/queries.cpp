// Query objects: pipeline statistics and GPU timers.

#include "core/opengl/enum_tables.h"
#include "core/opengl/renderer_opengl.h"

namespace tvc {
namespace {

constexpr gl::NamedConstant kQueryTargets[] = {
    {"GL_VERTICES_SUBMITTED_ARB", GL_VERTICES_SUBMITTED_ARB},
    {"GL_PRIMITIVES_SUBMITTED_ARB", GL_PRIMITIVES_SUBMITTED_ARB},
    {"GL_VERTEX_SHADER_INVOCATIONS_ARB", GL_VERTEX_SHADER_INVOCATIONS_ARB},
    {"GL_TESS_CONTROL_SHADER_PATCHES_ARB", GL_TESS_CONTROL_SHADER_PATCHES_ARB},
    {"GL_TESS_EVALUATION_SHADER_INVOCATIONS_ARB", GL_TESS_EVALUATION_SHADER_INVOCATIONS_ARB},
    {"GL_GEOMETRY_SHADER_INVOCATIONS", GL_GEOMETRY_SHADER_INVOCATIONS},
    {"GL_GEOMETRY_SHADER_PRIMITIVES_EMITTED_ARB", GL_GEOMETRY_SHADER_PRIMITIVES_EMITTED_ARB},
    {"GL_FRAGMENT_SHADER_INVOCATIONS_ARB", GL_FRAGMENT_SHADER_INVOCATIONS_ARB},
    {"GL_COMPUTE_SHADER_INVOCATIONS_ARB", GL_COMPUTE_SHADER_INVOCATIONS_ARB},
    {"GL_CLIPPING_INPUT_PRIMITIVES_ARB", GL_CLIPPING_INPUT_PRIMITIVES_ARB},
    {"GL_CLIPPING_OUTPUT_PRIMITIVES_ARB", GL_CLIPPING_OUTPUT_PRIMITIVES_ARB},
    {"GL_TIME_ELAPSED", GL_TIME_ELAPSED},
};

GLenum query_target(const char* name) { return gl::value_named(kQueryTargets, name, GL_VERTICES_SUBMITTED_ARB); }

}  // namespace

unsigned RendererOpenGL::query_create() {
  GLuint query = 0;
  gl_.glGenQueries(1, &query);
  return query;
}

void RendererOpenGL::query_kill(unsigned query) { gl_.glDeleteQueries(1, &query); }

int RendererOpenGL::query_start(unsigned query, const char* target) {
  if (target) gl_.glBeginQuery(query_target(target), query);
  return target != nullptr;
}

int RendererOpenGL::query_stop(unsigned, const char* target) {
  if (target) gl_.glEndQuery(query_target(target));
  return target != nullptr;
}

int RendererOpenGL::query_is_available(unsigned query) {
  GLuint available = 0;
  gl_.glGetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
  return available != 0;
}

int RendererOpenGL::query_get(unsigned query) {
  GLuint result = 0;
  gl_.glGetQueryObjectuiv(query, GL_QUERY_RESULT, &result);
  return result;
}

unsigned RendererOpenGL::gpu_timer_begin() {
  const GLuint query = query_create();
  gl_.glBeginQuery(GL_TIME_ELAPSED, query);
  return query;
}

void RendererOpenGL::gpu_timer_end(unsigned) { gl_.glEndQuery(GL_TIME_ELAPSED); }

unsigned RendererOpenGL::gpu_timer_read(unsigned query) {
  const unsigned nanoseconds = query_get(query);
  query_kill(query);
  return nanoseconds;
}

}  // namespace tvc
