#pragma once

#include <cstddef>

// Facts about the application, its folders and the machine. A `char*` without a limit holds 128 characters.
// A `const char**` is pointed at a text that the engine keeps.

// --- The application

/// Gets the application's version.
int tve_utils_get_app_version(int* major, int* minor, int* patch, int* build);

/// Gets the day on which the application was built.
int tve_utils_get_app_build_date(char* date);

/// Gets the application's name; 0 when it has none.
int tve_utils_get_app_name(char* name);

/// Gets the command line that the application was started with.
int tve_utils_get_command_line(const char** line);

/// Gets the application's folder, with its closing slash.
int tve_utils_get_host_app_dir(const char** directory);

/// Gets the folder of the shared script libraries.
int tve_utils_get_scripting_libs_dir(const char** directory);

/// Gets the folder of the running demo, with its closing slash.
int TVE_C_Utils_GetScenegraphDirectory(const char** directory);

/// The bytes of one interleaved vertex.
int tve_utils_get_vertex_size();

/// Gets the address of a window's renderer or render window, for the `_ptr` functions.
int TVE_C_Utils_GetRendererPtr(int window, void** renderer);
int TVE_C_Utils_GetRenderWindowPtr(int window, void** render_window);

// --- The platform

/// The platform's number: 3 for Linux.
int tve_utils_get_platform();
int tve_utils_get_platform_id();

/// Gets the platform's name, "Linux".
int tve_utils_get_platform_name(const char** name);

/// Gets the kind of hardware, such as "pc".
int tve_utils_get_hw_platform(char* name);

/// Whether this is a Raspberry Pi, a Sprocket board, or any single-board computer. Never, on this platform.
int tve_utils_is_rpi();
int tve_utils_is_sprocket_board();
int tve_utils_is_sbc();

/// Gets the kernel's name, the distribution's codename and the kernel's version.
int tve_utils_get_os_info(char* name, char* codename, int* major, int* minor, int* build);

// --- The machine

/// The maker that a PCI vendor id stands for.
const char* tve_utils_vendor_name_from_vendor_id(int vendor_id);

/// Gets the processor's model name.
int tve_utils_get_cpu_name(char* name);

/// Gets the hardware address of a network interface, as AA:BB:CC:DD:EE:FF, into a buffer of 32 characters.
int tve_utils_get_mac_address(char* address);

/// Gets the temperature of the first thermal zone in degrees Celsius; -1 when there is no reading.
int tve_utils_linux_cpu_temp_read(float* celsius);

/// The same for a Raspberry Pi's power management chip.
int tve_utils_linux_rpi_pmic_temp_read(float* celsius);
