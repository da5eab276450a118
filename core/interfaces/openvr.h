#pragma once

#include "core/runtime/plugin.h"

namespace tvc {

class Object;
class Renderer;
struct GpuRenderTarget;
struct mat4;

/// The outside plug-in "OpenVR" (PLUGIN_TYPE_OTHER). A `reference` transform may be null, and poses are given relative
/// to it. The order of the operations is part of the plug-in ABI.
class OpenVrInterface : public Plugin {
 public:
  /// Called around every frame of a window, with 0.
  virtual int frame_begin(int argument) = 0;
  virtual int frame_end(int argument) = 0;
  virtual size_t get_num_controllers() = 0;
  virtual int update_controllers_state() = 0;
  virtual int get_controller_button_state(size_t controller, int* first, int* second) = 0;
  /// Draws `object` at each controller.
  virtual int draw_controllers(Renderer* renderer, Object* object) = 0;
  /// Moves `object` to a controller.
  virtual int update_controller_transform(size_t controller, Object* object, const mat4* reference) = 0;
  /// Sends the two eyes' pictures to the headset.
  virtual int compose(Renderer* renderer, GpuRenderTarget* left, GpuRenderTarget* right) = 0;
  virtual void get_projection_matrices(mat4* left, mat4* right, float z_near, float z_far) = 0;
  virtual void unused_10() {}
  virtual void get_view_matrices(const mat4* reference, mat4* left, mat4* right) = 0;
  virtual void unused_12() {}
  virtual int get_recommended_render_target_size(unsigned* width, unsigned* height) = 0;
};

}  // namespace tvc
