#pragma once

// Skyboxes: a cube map behind everything else. Draw one first, like any object.

/// Creates a skybox from six image files, in the order +X, -X, +Y, -Y, +Z, -Z. Unless the paths are absolute they are
/// in the demo's folder. When the files do not load, the id is -1.
int tve_skybox_create(int window, int* skybox, const char* const* faces, bool absolute_paths, int pixel_format);

/// Sets the size of a skybox's quad. The sky fills the viewport whatever that is.
int tve_skybox_resize(int window, int skybox, float width, float height);
