#pragma once

// The names by which geometry and programs agree on vertex attributes.

#include <cstddef>
#include <string>

namespace tvc {

/// Attribute, uniform and subroutine names count up to this many characters.
inline constexpr std::size_t kMaxShaderNameLength = 63;

/// By location: the four standard attributes, then the instancing streams.
inline constexpr const char* kBuiltInAttribNames[] = {
    "tve3d_Position",       "tve3d_TexCoord0",         "tve3d_Normal",
    "tve3d_Color",          "tve3d_Instance_Position", "tve3d_Instance_Rotation",
    "tve3d_Instance_Scale", "tve3d_Instance_Color",    "tve3d_Instance_Misc",
};

/// The name of any other attribute.
inline std::string numbered_attrib_name(std::size_t number) { return "tve3d_Attrib" + std::to_string(number); }

}  // namespace tvc
