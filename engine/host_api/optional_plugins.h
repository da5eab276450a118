#pragma once

/// Loads an optional plug-in ahead of its first use: "imagemagick", "ffmpeg", "spout", "physx3", "physx4", "openvr" or
/// "bullet3", in either letter case. 0 when it is absent, and for any other name.
int tve_utils_load_plugin(const char* name);
