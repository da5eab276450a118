#pragma once

#include <cstddef>

namespace tve {

class Core3D;

// The loaders add the nodes that an XML scene declares to the engine core's scene, uncompiled, and a default window
// when it declares none. They answer 0, with error lines in the log and the scene unchanged, when the document
// cannot be read. Given no scene at all, they load the default scene with a window of `width` by `height`.

/// Also makes the file's folder the demo's folder.
int load_xml_scene_graph(Core3D& core, const char* path, int width, int height);

/// A `length` of 0 means that the text ends at its first zero.
int load_xml_scene_graph_from_memory_v2(Core3D& core, const char* text, size_t length, int width, int height);
int load_xml_scene_graph_from_memory(Core3D& core, const char* text, int width, int height);

/// Reads only the required version, of a scene whose root has the configured name. Answers 0, and leaves the stored
/// version alone, for anything else.
int read_xml_scene_version_required(Core3D& core, const char* path);
int read_xml_scene_version_required_from_memory(Core3D& core, const char* text);

}  // namespace tve
