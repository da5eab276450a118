#include "core/runtime/system.h"

#include <ifaddrs.h>

#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>

#include "core/runtime/dynamic_library.h"
#include "core/runtime/files.h"
#include "core/runtime/system_text.h"
#include "core/runtime/text.h"

namespace tvc::utils {
namespace {

struct Vendor {
  int pci_id;
  const char* name;
};

constexpr Vendor kVendors[] = {
    {0x1002, "AMD"},      {0x1010, "Imagination"}, {0x1022, "AMD"},      {0x106B, "Apple"},  {0x10DE, "NVIDIA"},
    {0x13B5, "ARM"},      {0x1414, "Microsoft"},   {0x14E4, "Broadcom"}, {0x15AD, "VMware"}, {0x1AF4, "Red Hat"},
    {0x5143, "Qualcomm"}, {0x8086, "Intel"},       {0x10005, "Mesa"},
};

const utsname& system_names() {
  static const utsname names = [] {
    utsname result{};
    uname(&result);
    return result;
  }();
  return names;
}

}  // namespace

const char* get_linux_sysname() { return system_names().sysname; }
const char* get_linux_release() { return system_names().release; }
const char* get_linux_version() { return system_names().version; }
const char* get_linux_machine() { return system_names().machine; }

const char* get_os_codename() { return ""; }

int get_os_version_major() { return 0; }
int get_os_version_minor() { return 0; }
int get_os_version_build() { return 0; }

const char* get_vendor_name(int pci_vendor_id) {
  for (const Vendor& vendor : kVendors) {
    if (vendor.pci_id == pci_vendor_id) return vendor.name;
  }
  return "unknown";
}

std::optional<std::string> get_cpu_name() { return read_field("/proc/cpuinfo", "model name", ':'); }

std::optional<std::string> get_mac_address() {
  constexpr int kAddressLength = 6;
  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) return std::nullopt;
  const std::unique_ptr<ifaddrs, ReleaseWith<freeifaddrs>> list(first);

  std::optional<std::string> address;
  for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || entry->ifa_flags & IFF_LOOPBACK) continue;
    const auto& link = *reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    if (link.sll_halen != kAddressLength || (address && view(entry->ifa_name) != "enp0s3")) continue;
    const unsigned char* b = link.sll_addr;
    address = format("%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
  }
  return address;
}

std::optional<std::uint64_t> get_available_memory() {
  constexpr std::uint64_t kBytesPerKb = 1024;
  const auto kb = leading_number<std::uint64_t>(read_field("/proc/meminfo", "MemAvailable", ':').value_or(""));
  return kb ? std::optional(*kb * kBytesPerKb) : std::nullopt;
}

std::optional<std::uint64_t> get_address_space_left() {
  rlimit address_space{}, data{};
  const bool has_address_space = getrlimit(RLIMIT_AS, &address_space) == 0 && address_space.rlim_cur != RLIM_INFINITY;
  const bool has_data = getrlimit(RLIMIT_DATA, &data) == 0 && data.rlim_cur != RLIM_INFINITY;
  if (!has_address_space && !has_data) return std::nullopt;
  // The mapped size is the first field, the data and stack the sixth, in pages.
  std::uint64_t fields[6] = {};
  if (const std::optional<std::string> statm = file_text_read("/proc/self/statm")) {
    const char* at = statm->c_str();
    for (std::uint64_t& field : fields) {
      char* end = nullptr;
      field = std::strtoull(at, &end, 10) * sysconf(_SC_PAGESIZE);
      at = end;
    }
  }
  const auto room = [](std::uint64_t limit, std::uint64_t used) { return limit > used ? limit - used : 0; };
  std::uint64_t left = UINT64_MAX;
  if (has_address_space) left = room(address_space.rlim_cur, fields[0]);
  if (has_data) left = std::min<std::uint64_t>(left, room(data.rlim_cur, fields[5]));
  return left;
}

std::string in_megabytes(std::uint64_t bytes) {
  return format("%llu MB", static_cast<unsigned long long>((bytes + (1 << 20) - 1) >> 20));
}

std::optional<float> linux_cpu_temp_read() {
  for (const char* path :
       {"/sys/class/thermal/thermal_zone0/hwmon0/temp1_input", "/sys/class/thermal/thermal_zone0/temp"}) {
    if (const auto millidegrees = leading_number<float>(file_text_read(path).value_or(""))) return *millidegrees / 1000;
  }
  return std::nullopt;
}

std::optional<float> linux_rpi_pmic_temp_read() {
  const std::string line = first_line_of_command("vcgencmd measure_temp pmic 2>/dev/null").value_or("");
  std::string_view answer = line;  // temp=42.5'C
  return take_until(answer, '=') == "temp" ? leading_number<float>(answer) : std::nullopt;
}

int check_vulkan_support() { return static_cast<bool>(DynamicLibrary("libvulkan.so.1")); }

}  // namespace tvc::utils
