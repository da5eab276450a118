#pragma once

namespace tve {

class Core3D;

/// Loads the scene that is shown when no other is given: the application's name and some facts about the renderer.
int load_default_xml_scene_graph(Core3D& core, int width, int height);

/// Loads the scene that tells the user that loading failed.
int load_default_error_xml_scene_graph(Core3D& core);

}  // namespace tve
