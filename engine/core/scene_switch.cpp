#include "engine/core/scene_switch.h"

#include "core/runtime/text.h"

namespace tve {

using tvc::utils::copy_text;
using tvc::utils::view;

void SceneSwitch::load_new_scene_set_data(const char* filename, int width, int height, int fullscreen,
                                          const char* msaa) {
  const tvc::ScopedLock lock(lock_);
  request_ = {std::string(view(filename)), width, height, fullscreen != 0, std::string(view(msaa))};
}

void SceneSwitch::load_new_scene_get_data(char* filename, int* width, int* height, int* fullscreen, char* msaa) const {
  const tvc::ScopedLock lock(lock_);
  copy_text(filename, kFilenameSize, request_.filename);
  if (width) *width = request_.width;
  if (height) *height = request_.height;
  if (fullscreen) *fullscreen = request_.fullscreen;
  copy_text(msaa, kMsaaSize, request_.msaa);
}

size_t SceneSwitch::load_new_scene_get_filename_len() const {
  const tvc::ScopedLock lock(lock_);
  return request_.filename.size();
}

void SceneSwitch::load_new_scene_reset_data() {
  const tvc::ScopedLock lock(lock_);
  request_ = {};
}

}  // namespace tve
