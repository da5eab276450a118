#pragma once

#include <string_view>

namespace tinyxml2 {
class XMLElement;
}

namespace tve {

class Core3D;

/// Adds the node that a `window`, `gpu_program`, `texture` or `script` element declares to the engine core's scene.
/// Other elements, and GPU programs meant for another platform, add nothing: an unknown element, attribute or word is
/// named in an error line.
void read_scene_element(Core3D& core, const tinyxml2::XMLElement& element);

/// Whether a log line is one of those that name what the scene format does not know. A host that tells a failed start
/// in a line of its own lets these through: a mistyped name is often what made the start fail.
bool names_unknown_scene_content(std::string_view line);

}  // namespace tve
