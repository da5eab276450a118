#include "engine/host_api/system_info.h"

#include "core/runtime/system.h"
#include "engine/core/core3d.h"
#include "engine/core/demo_files.h"
#include "engine/host_api/lookup.h"

using namespace tve;
namespace utils = tvc::utils;

namespace {

constexpr int kVertexSize = 64;
constexpr size_t kMacAddressSize = 32;
constexpr float kNoTemperature = -1;

int point_at(const char** out, const char* text) {
  put(out, text);
  return out != nullptr;
}

int copy_name(char* out, const char* name) {
  put_name(out, name);
  return out && !utils::is_empty(name);
}

int put_temperature(float* out, std::optional<float> celsius) {
  put(out, celsius.value_or(kNoTemperature));
  return out && celsius;
}

}  // namespace

int tve_utils_get_app_version(int* major, int* minor, int* patch, int* build) {
  Kernel::get()->get_app_version(major, minor, patch, build);
  return 1;
}

int tve_utils_get_app_build_date(char* date) { return copy_name(date, Kernel::get()->get_app_buld_date()); }
int tve_utils_get_app_name(char* name) { return copy_name(name, Kernel::get()->get_app_name()); }
int tve_utils_get_command_line(const char** line) { return point_at(line, Kernel::get()->get_command_line()); }

int tve_utils_get_host_app_dir(const char** directory) {
  return point_at(directory, Kernel::get()->get_app_directory());
}

int tve_utils_get_scripting_libs_dir(const char** directory) {
  return point_at(directory, Kernel::get()->get_scripting_libs_directory());
}

int TVE_C_Utils_GetScenegraphDirectory(const char** directory) {
  return with_core([&](Core3D& core) { return point_at(directory, core.demo_files().get_scenegraph_directory()); });
}

int tve_utils_get_vertex_size() { return kVertexSize; }

int TVE_C_Utils_GetRendererPtr(int window, void** renderer) {
  return renderer && with_window(window, [&](Window3D& w) { *renderer = w.get_renderer(); });
}

int TVE_C_Utils_GetRenderWindowPtr(int window, void** render_window) {
  return render_window && with_window(window, [&](Window3D& w) { *render_window = w.get_render_window(); });
}

int tve_utils_get_platform() { return utils::get_platform_type(); }
int tve_utils_get_platform_id() { return utils::get_platform_id(); }
int tve_utils_get_platform_name(const char** name) { return point_at(name, utils::get_platform_name()); }
int tve_utils_get_hw_platform(char* name) { return copy_name(name, Kernel::get()->get_hw_platform()); }
int tve_utils_is_rpi() { return utils::get_platform_type() == utils::kPlatformRaspberryPi; }
int tve_utils_is_sprocket_board() { return utils::get_platform_type() == utils::kPlatformSprocketBoard; }
int tve_utils_is_sbc() { return tve_utils_is_rpi() || tve_utils_is_sprocket_board(); }

int tve_utils_get_os_info(char* name, char* codename, int* major, int* minor, int* build) {
  put_name(name, utils::get_os_name());
  put_name(codename, utils::get_os_codename());
  put(major, utils::get_os_version_major());
  put(minor, utils::get_os_version_minor());
  put(build, utils::get_os_version_build());
  return 1;
}

const char* tve_utils_vendor_name_from_vendor_id(int vendor_id) { return utils::get_vendor_name(vendor_id); }

int tve_utils_get_cpu_name(char* name) {
  const auto found = utils::get_cpu_name();
  return found && copy_name(name, found->c_str());
}

int tve_utils_get_mac_address(char* address) {
  const auto found = utils::get_mac_address();
  return found && utils::copy_text(address, kMacAddressSize, *found) > 0;
}

int tve_utils_linux_cpu_temp_read(float* celsius) { return put_temperature(celsius, utils::linux_cpu_temp_read()); }

int tve_utils_linux_rpi_pmic_temp_read(float* celsius) {
  return put_temperature(celsius, utils::linux_rpi_pmic_temp_read());
}
