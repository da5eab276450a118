#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Facts about the machine. Texts returned as `const char*` are never null and last as long as the process.
namespace tvc::utils {

enum PlatformType { kPlatformLinuxPc = 3, kPlatformRaspberryPi = 4, kPlatformSprocketBoard = 5 };

constexpr int get_platform_type() { return kPlatformLinuxPc; }
constexpr int get_platform_id() { return kPlatformLinuxPc; }
constexpr const char* get_platform_name() { return "Linux"; }

/// 1 in a 64-bit build, else 0.
constexpr bool is_64_bit_app() { return sizeof(void*) == 8; }
constexpr int get_platform_bitness() { return is_64_bit_app() ? 64 : 32; }

// The fields of uname().
const char* get_linux_sysname();
const char* get_linux_release();
const char* get_linux_version();
const char* get_linux_machine();

/// The kernel's name.
inline const char* get_os_name() { return get_linux_sysname(); }
/// The system's release codename: always empty here, where the kernel's name is the whole of what is reported.
const char* get_os_codename();
// The system's version numbers: always 0 here. The kernel's release is `get_linux_release`.
int get_os_version_major();
int get_os_version_minor();
int get_os_version_build();

/// The maker that a PCI vendor id stands for, or "unknown".
const char* get_vendor_name(int pci_vendor_id);

/// The processor's model name.
std::optional<std::string> get_cpu_name();
/// "AA:BB:CC:DD:EE:FF" of the interface "enp0s3", else of the first one that is not the loopback.
std::optional<std::string> get_mac_address();

/// The memory that programs can still be given without swapping, in bytes.
std::optional<std::uint64_t> get_available_memory();
/// What this process's limits on its address space and its data (RLIMIT_AS, RLIMIT_DATA) still leave it, in bytes;
/// nothing when it has neither. Without them, only an allocation's failure tells that memory is short.
std::optional<std::uint64_t> get_address_space_left();
/// Bytes in whole megabytes, rounded up, as "12 MB".
std::string in_megabytes(std::uint64_t bytes);

/// The first thermal zone, in degrees Celsius.
std::optional<float> linux_cpu_temp_read();
/// A Raspberry Pi's power management chip, in degrees Celsius.
std::optional<float> linux_rpi_pmic_temp_read();

/// Whether the Vulkan loader is installed.
int check_vulkan_support();
constexpr int check_d3d12_support() { return 0; }

}  // namespace tvc::utils
