#pragma once

// The two ready-made effects of the outside plug-in "DemoLib". The `init` functions load it; the others return 0 until
// then. What the settings mean is the plug-in's business, and `progress` is the share of the progress bar to use.

#include <cstddef>

namespace tvc {
class Plugin;
}

/// The plug-in, loaded if need be; null when it is absent.
tvc::Plugin* tve_demolib_get_plugin();

/// Sets the fur-covered torus up, with a file if one is named. A stage that fails ends it, and nothing is undone.
int tve_demolib_pyrotex_init(int window, size_t width, size_t height, int setting_1, int setting_2, float setting_3,
                             const char* file, bool absolute_path, float setting_4, float setting_5, int setting_6,
                             float progress);

/// Draws the torus.
int tve_demolib_pyrotex_render(int window, float value, int camera);

/// Frees an effect.
int tve_demolib_pyrotex_cleanup(int window);
int tve_demolib_julia4d_cleanup(int window);

/// Sets the fractal up from an OpenCL source in a file, a data library or memory. Without a texture, each device gets a
/// new one.
int tve_demolib_julia4d_init_from_file(int window, size_t platform, size_t width, size_t height, const char* file,
                                       int absolute_path, int option, int texture, float progress);
int tve_demolib_julia4d_init_from_dynlib(int window, size_t platform, size_t width, size_t height, const char* file,
                                         bool absolute_path, const char* entry, int option, int texture,
                                         float progress);
int tve_demolib_julia4d_init_from_memory(int window, size_t platform, size_t width, size_t height, const char* source,
                                         size_t size, int option, int texture, float progress);

/// Computes one picture of the fractal.
int tve_demolib_julia4d_compute(int window, float value, int texture);

/// Asks the plug-in about OpenCL platforms and devices. Name buffers hold 128 bytes.
int tve_demolib_julia4d_get_num_cl_platforms(int window, size_t* count);
int tve_demolib_julia4d_get_cl_platform_name(int window, size_t platform, char* name);
int tve_demolib_julia4d_cl_get_num_devices_by_type(int window, size_t platform, int type, size_t* count);
int tve_demolib_julia4d_get_num_cl_devices(int window, size_t platform, size_t* count);
int tve_demolib_julia4d_cl_get_device_type(int window, size_t platform, size_t device, int* type);
int tve_demolib_julia4d_get_cl_device_name(int window, size_t platform, size_t device, char* name);
int tve_demolib_julia4d_get_cl_device_config(int window, size_t platform, size_t device, size_t* first, size_t* second);

/// Gets the texture that a device draws into.
int tve_demolib_julia4d_get_cl_device_texture_id(int window, size_t platform, size_t device, int* texture);

/// Sizes, writes or reads a platform's list of the devices that take part.
int tve_demolib_julia4d_cl_device_indices_init(int window, size_t platform, size_t count);
int tve_demolib_julia4d_cl_device_indices_set_value(int window, size_t platform, size_t position, size_t device);
int tve_demolib_julia4d_cl_device_indices_get_value(int window, size_t platform, size_t position, size_t* device);

/// Chooses the platform that the settings below are for.
int tve_demolib_julia4d_set_current_cl_platform(size_t platform);

/// Changes settings of the fractal.
int tve_demolib_julia4d_update_render_params(int setting_1, int setting_2, int setting_3, int setting_4,
                                             float setting_5, int setting_6);
int tve_demolib_julia4d_update_global_params(int setting, int option);
int tve_demolib_julia4d_update_device_params(size_t device, const float* four_values, float value);
int tve_demolib_julia4d_update_light_params(const float* three_values);
int tve_demolib_julia4d_update_camera_params(const float* first_vector, const float* second_vector);
int tve_demolib_julia4d_update_mu_params(const float* mu);
