#pragma once

#include "core/runtime/plugin.h"

namespace tvc {

class Camera;
class Renderer;
class RenderWindow;
class Texture;

/// Takes a percentage and a caption, which may be null.
using ProgressCallback = void (*)(float percent, const char* caption);

/// The outside plug-in "DemoLib" (PLUGIN_TYPE_OTHER): a fur-covered torus, and a 4D Julia fractal computed with OpenCL.
/// What the settings mean is the plug-in's business; `progress` is the share of the progress bar that a step may use.
/// The order of the operations is part of the plug-in ABI.
class DemoLibPlugin : public Plugin {
 public:
  virtual void unused_1() {}
  virtual void set_progress_callbacks(ProgressCallback set, ProgressCallback advance, void* user) = 0;
  virtual void pyrotex_configure(size_t width, size_t height, int setting_1, int setting_2, float setting_3) = 0;
  virtual void pyrotex_cleanup(Renderer* renderer) = 0;
  /// The last step of the set-up, after the two stages.
  virtual bool pyrotex_finish_init(Renderer* renderer) = 0;
  virtual void unused_6() {}
  virtual bool pyrotex_load(Renderer* renderer, const char* path) = 0;
  virtual void unused_8() {}
  virtual void unused_9() {}
  virtual void unused_10() {}
  virtual void unused_11() {}
  virtual bool pyrotex_init_stage_1(Renderer* renderer, float progress) = 0;
  virtual bool pyrotex_init_stage_2(Renderer* renderer, float progress) = 0;
  virtual bool pyrotex_set_params(int setting_6, float setting_4, float setting_5) = 0;
  virtual void unused_15() {}
  /// `camera` may be null, and so may the textures below.
  virtual void pyrotex_render(Renderer* renderer, Camera* camera, float value) = 0;
  virtual void unused_17() {}
  virtual int julia4d_init(Renderer* renderer, RenderWindow* window, size_t platform, size_t width, size_t height,
                           const char* source, size_t size, bool option, Texture* texture, float progress) = 0;
  virtual void julia4d_cleanup(Renderer* renderer) = 0;
  virtual int julia4d_compute(Renderer* renderer, Texture* texture, float value) = 0;
  virtual void julia4d_update_render_params(int setting_1, int setting_2, int setting_3, int setting_4, int setting_6,
                                            float setting_5) = 0;
  virtual void julia4d_update_global_params(int setting, bool option) = 0;
  virtual void julia4d_set_current_cl_platform(size_t platform) = 0;
  virtual void julia4d_update_device_params(size_t device, const float* four_values, float value) = 0;
  virtual void julia4d_update_light_params(const float* three_values) = 0;
  virtual void julia4d_update_camera_params(const float* first_vector, const float* second_vector) = 0;
  virtual void julia4d_update_mu_params(const float* mu) = 0;
  /// Starts OpenCL; called before anything is asked about platforms.
  virtual bool julia4d_cl_start() = 0;
  /// Name buffers hold 128 bytes.
  virtual int julia4d_get_num_cl_platforms(size_t* count) = 0;
  virtual int julia4d_get_cl_platform_name(size_t platform, char* name) = 0;
  virtual int julia4d_cl_get_num_devices_by_type(size_t platform, int type, size_t* count) = 0;
  virtual int julia4d_get_num_cl_devices(size_t platform, size_t* count) = 0;
  virtual int julia4d_cl_get_device_type(size_t platform, size_t device, int* type) = 0;
  virtual int julia4d_get_cl_device_name(size_t platform, size_t device, char* name) = 0;
  virtual int julia4d_get_cl_device_config(size_t platform, size_t device, size_t* first, size_t* second) = 0;
  virtual void julia4d_set_cl_device_texture(size_t platform, size_t device, Texture* texture) = 0;
  virtual int julia4d_get_cl_device_texture_id(size_t platform, size_t device, int* texture) = 0;
  /// Each platform has a list of the devices that take part.
  virtual int julia4d_cl_device_indices_init(size_t platform, size_t count) = 0;
  virtual void julia4d_cl_device_indices_get_count(size_t platform, size_t* count) = 0;
  virtual int julia4d_cl_device_indices_set_value(size_t platform, size_t position, size_t device) = 0;
  virtual int julia4d_cl_device_indices_get_value(size_t platform, size_t position, size_t* device) = 0;
};

}  // namespace tvc
