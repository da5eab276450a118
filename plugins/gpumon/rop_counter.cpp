#include "plugins/gpumon/rop_counter.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "plugins/gpumon/sources.h"

namespace tvc::gpumon {
namespace {

using std::uint32_t;

// The driver's records. It answers with a status of 0 for success.

struct ClientAllocation {
  static constexpr unsigned long kRequest = 0xC020462B;
  uint32_t root = 0, parent = 0, handle = 0, object_class = 0;
  alignas(8) void* parameters = nullptr;
  alignas(8) uint32_t parameters_size = 0;
  uint32_t status = 0;
};

struct ObjectAllocation {
  static constexpr unsigned long kRequest = 0xC030462B;
  uint32_t root, parent, handle, object_class;
  alignas(8) void* parameters;
  alignas(8) void* rights = nullptr;
  alignas(8) uint32_t parameters_size = 0;
  uint32_t flags = 0, status = 0, padding = 0;
};

struct Control {
  static constexpr unsigned long kRequest = 0xC020462A;
  uint32_t client, object, command, flags;
  alignas(8) void* parameters;
  alignas(8) uint32_t parameters_size;
  uint32_t status = 0;
};

static_assert(sizeof(ClientAllocation) == 32 && sizeof(ObjectAllocation) == 48 && sizeof(Control) == 32);

constexpr unsigned long kRegisterControlNode = 0xC00446C9;
constexpr uint32_t kDeviceClass = 0x80, kSubdeviceClass = 0x2080;
constexpr uint32_t kDeviceHandle = 0xB1000000, kSubdeviceHandle = 0xB2000000;  // Ours to choose.
constexpr uint32_t kGetRopInfo = 0x20801213;

struct DeviceNode {
  explicit DeviceNode(const std::string& name) : descriptor(open(system_path(name).c_str(), O_RDWR | O_CLOEXEC)) {}
  DeviceNode(const DeviceNode&) = delete;
  ~DeviceNode() {
    if (descriptor >= 0) close(descriptor);
  }

  int descriptor;
};

}  // namespace

RopStatus linux_nv_read_rop_counter(int gpu_index, int& rops, const DriverRequest& send) {
  // Closing the control node frees the client and its objects.
  DeviceNode control("/dev/nvidiactl");
  if (control.descriptor < 0) return kRopNoControlNode;
  const auto accepted = [&](auto&& record) {
    return send(control.descriptor, record.kRequest, &record) == 0 && record.status == 0;
  };

  ClientAllocation allocation;
  if (!accepted(allocation)) return kRopNoClient;
  const uint32_t client = allocation.handle;

  const DeviceNode gpu("/dev/nvidia" + std::to_string(gpu_index));
  if (gpu.descriptor < 0 || send(gpu.descriptor, kRegisterControlNode, &control.descriptor) != 0) return kRopNoGpuNode;

  std::uint64_t device_parameters[7] = {};
  if (!accepted(ObjectAllocation{client, client, kDeviceHandle, kDeviceClass, device_parameters})) return kRopNoDevice;
  uint32_t subdevice_parameters = 0;
  if (!accepted(ObjectAllocation{client, kDeviceHandle, kSubdeviceHandle, kSubdeviceClass, &subdevice_parameters})) {
    return kRopNoSubdevice;
  }
  uint32_t answer[3] = {};
  if (!accepted(Control{client, kSubdeviceHandle, kGetRopInfo, 0, answer, sizeof answer})) return kRopNoAnswer;
  rops = static_cast<int>(answer[2]);
  return kRopOk;
}

void count_rops(GPU& gpu, const Plugin& log) {
  const RopStatus status = linux_nv_read_rop_counter(
      gpu.nv_index, gpu.num_rops,
      [](int descriptor, unsigned long request, void* record) { return ioctl(descriptor, request, record); });
  if (status != kRopOk) return log.tracef("  - ROP counter (from driver): not available (err: %d)", status);
  log.tracef("  - ROP counter (from driver): %d", gpu.num_rops);
  if (gpu.missing_rops()) log.tracef("  - warning: GPU with missing ROP (%d) detected", gpu.missing_rops());
}

}  // namespace tvc::gpumon
