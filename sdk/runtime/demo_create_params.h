#pragma once

#include <cstdint>
#include <string>

#include "sdk/runtime/qz.h"

/// A request for a demo object.
struct QZ_DemoCreateParams {
  int width = 1280;
  int height = 720;

  // The context that the demo needs; its `demo_init_create_params` overwrites these.
  bool core_profile = false;
  int gl_version_major = 2;
  int gl_version_minor = 1;
  int vk_max_concurrent_frames = 0;
  bool msaa_change_allowed = true;

  std::string code;
  int type = qz::kBuiltInDemo;
  std::string filename;                 ///< The scene of a scripted demo.
  const char* memory_buffer = nullptr;  ///< Without a file name: the scene's XML text, borrowed.
  std::uint64_t memory_buffer_size = 0;

  /// Takes the size and the context, but not what says which demo is meant.
  void copy(const QZ_DemoCreateParams* other) {
    width = other->width;
    height = other->height;
    core_profile = other->core_profile;
    gl_version_major = other->gl_version_major;
    gl_version_minor = other->gl_version_minor;
    vk_max_concurrent_frames = other->vk_max_concurrent_frames;
    msaa_change_allowed = other->msaa_change_allowed;
  }
};
