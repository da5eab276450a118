#pragma once

#include <GL/gl.h>

#include <functional>

#include "core/render/shader_check/shader_check.h"

namespace tvc::gl {

/// What an OpenGL context holds each SPIR-V module to, by the names of its limits. `get` answers one of the context's
/// integers, element `index` of an indexed one or the plain one for -1, and 0 for a name that the context does not
/// know, whose limit is then not checked.
spirv::Limits spirv_limits(const std::function<int(GLenum name, int index)>& get);

}  // namespace tvc::gl
