#pragma once

#include <optional>
#include <string_view>

#include "core/math/mat4.h"

namespace tve {

class Window3D;

/// GPU buffers know more matrix names than uniforms do.
enum class MatrixNames { kOfUniforms, kOfBuffers };

struct NamedMatrix {
  bool node_missing = false;       ///< The description asks for a camera or an object, and the id names none.
  std::optional<tvc::mat4> value;  ///< Nothing also when the description names no matrix.
};

/// The matrix of a camera or an object that a description such as "camera_view_projection" names.
NamedMatrix find_named_matrix(const Window3D& window, int node, std::string_view description, MatrixNames names);

}  // namespace tve
