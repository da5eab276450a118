#pragma once

#include <cstddef>
#include <string>

#include "core/runtime/thread.h"

namespace tve {

/// A script's request that the host load another scene. Safe on any thread.
class SceneSwitch {
 public:
  static constexpr size_t kFilenameSize = 1024;
  static constexpr size_t kMsaaSize = 64;

  /// Stores the request; a null text counts as an empty one, and an empty file name means "no request".
  void load_new_scene_set_data(const char* filename, int width, int height, int fullscreen, const char* msaa);

  /// Copies out each part whose pointer is not null. The buffers hold kFilenameSize and kMsaaSize characters.
  void load_new_scene_get_data(char* filename, int* width, int* height, int* fullscreen, char* msaa) const;

  /// Not 0 while a request is pending.
  size_t load_new_scene_get_filename_len() const;

  void load_new_scene_reset_data();

 private:
  struct Request {
    std::string filename;
    int width = -1;
    int height = -1;
    bool fullscreen = false;
    std::string msaa = "Off";
  };

  mutable tvc::ThreadLock lock_;
  Request request_;
};

}  // namespace tve
