#pragma once

#include "core/render/renderer_types.h"

namespace tve {

using tvc::GPU_SHADER_TYPE;

/// When a script runs. The numbers are stored in binary scenes and seen by scripts.
enum SCRIPT_RUN_MODE : int {
  SCRIPT_RUN_MODE_ZOMBIE = 1,  ///< only when called by name
  SCRIPT_RUN_MODE_INIT = 2,
  SCRIPT_RUN_MODE_FRAME = 3,
  SCRIPT_RUN_MODE_FRAME2 = 4,
  SCRIPT_RUN_MODE_SIZE = 5,
  SCRIPT_RUN_MODE_TERMINATE = 7,
  SCRIPT_RUN_MODE_DRAG_N_DROP = 8,
  SCRIPT_RUN_MODE_TIMER = 9,
  SCRIPT_RUN_MODE_PREFRAME = 10,
};

/// The language of a script. The numbers are stored in binary scenes and seen by scripts.
enum SCRIPT_LANGUAGE : int {
  SCRIPT_LANGUAGE_LUA = 1,
  SCRIPT_LANGUAGE_PYTHON_2 = 2,
  SCRIPT_LANGUAGE_PYTHON_3 = 3,  ///< the newest Python 3 that is installed
  SCRIPT_LANGUAGE_PYTHON_3_7 = 4,
  SCRIPT_LANGUAGE_PYTHON_3_8 = 5,
  SCRIPT_LANGUAGE_PYTHON_3_9 = 6,
  SCRIPT_LANGUAGE_PYTHON_3_10 = 7,
  SCRIPT_LANGUAGE_PYTHON_3_11 = 8,
  SCRIPT_LANGUAGE_PYTHON_3_12 = 9,
  SCRIPT_LANGUAGE_PYTHON_3_13 = 10,
  SCRIPT_LANGUAGE_PYTHON_3_14 = 11,
  SCRIPT_LANGUAGE_WREN = 12,
};

enum INPUT_MOUSE_BUTTON : int {
  INPUT_MOUSE_BUTTON_LEFT = 1,
  INPUT_MOUSE_BUTTON_RIGHT = 2,
  INPUT_MOUSE_BUTTON_MIDDLE = 3,  ///< reported by hosts, but has no state of its own
};

/// What only some renderers need to create a window. The texts are borrowed for the call.
struct create_window3d_params {
  /// Space-separated names.
  const char* vulkan_instance_layers = nullptr;
  const char* vulkan_instance_extensions = nullptr;
  const char* vulkan_device_layers = nullptr;
  const char* vulkan_device_extensions = nullptr;
  bool double_buffer = true;
  const char* renderer_options = nullptr;
  unsigned vk_present_mode = 0;
  unsigned vk_max_concurrent_frames = 0;
};

}  // namespace tve
