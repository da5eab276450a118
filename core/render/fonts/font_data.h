#pragma once

#include <memory>
#include <string>

#include "core/render/renderer_types.h"

namespace tvc {

/// What a renderer needs to draw text with a bitmap font of the window system.
struct FontData {
  std::string name = "Arial";
  int size = 14;
  int viewport_x = 0, viewport_y = 0, viewport_width = 0, viewport_height = 0;
  int renderer_id = 0;
  std::unique_ptr<BackendData> backend;
};

}  // namespace tvc
