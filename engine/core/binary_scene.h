#pragma once

#include <cstddef>

#include "core/runtime/bytes.h"

namespace tve {

class Core3D;

/// The two keys with which a binary scene is scrambled. Their order does not matter, and an empty one does nothing.
struct SceneKeys {
  tvc::ByteView first;
  tvc::ByteView second;
};

/// Writes the scene's windows, scripts, GPU programs and embedded textures as a binary scene file. Layers, mesh and
/// task stages, textures from files and most window settings are not part of the format. 0 when writing fails.
int export_scene_file(const Core3D& core, const char* path, const SceneKeys& keys);

/// Adds the nodes of a binary scene to the engine core's scene, uncompiled, and makes the file's folder the demo's
/// folder. A file that is cut, damaged or scrambled with other keys adds nothing: it is logged and answers 0.
int import_scene_file(Core3D& core, const char* path, const SceneKeys& keys);

/// The same for a scene in memory, which is unscrambled in place.
int import_scene_buffer(Core3D& core, unsigned char* data, size_t length, const SceneKeys& keys);

/// Whether it begins with the format's magic and is longer than a file header.
int check_binary_scene_file(const char* path);
int check_binary_scene_buffer(const unsigned char* data, size_t length);

}  // namespace tve
