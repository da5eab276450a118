#pragma once

namespace tinyxml2 {
class XMLElement;
}

namespace tve {

class Core3D;

/// Adds the node that a `window`, `gpu_program`, `texture` or `script` element declares to the engine core's scene.
/// Other elements, and GPU programs meant for another platform, add nothing.
void read_scene_element(Core3D& core, const tinyxml2::XMLElement& element);

}  // namespace tve
