#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/runtime/dynamic_library.h"
#include "tests/support/paths.h"

namespace test {

/// A machine for the GPU monitor to look at, in place of the real one. It starts without GPUs. A reading is changed by
/// writing its file, and taken away by removing that.
class FakeGpus : public TempDir {
 public:
  using Files = std::initializer_list<std::pair<const char*, const char*>>;

  static constexpr const char* kAmdSensors = "sys/class/drm/card1/device/hwmon/hwmon11/";

  /// This process sees the machine from now on.
  FakeGpus();
  ~FakeGpus();
  /// For a Process that is to see it too.
  std::vector<std::string> environment() const;

  /// A Radeon RX 7900 XTX as card 1: 61 degrees, 37 %, 2500 and 1249 MHz, 215 W, 1500 RPM.
  void add_amdgpu() const;
  /// An integrated Intel GPU as card 0, without sensors.
  void add_i915() const;
  /// GeForce RTX 3080s, behind the management library (below "nvml/"): 66 degrees, 98 %, 1905 and 9501 MHz, 215.7 W.
  void add_nvml(int count = 1) const;
  /// The same behind nvidia-smi (below "smi/"): 71 degrees, 88 %, 1800 and 9251 MHz, 187.45 W.
  void add_smi(int count = 1) const;

  /// Writes one line into each file of a folder.
  void set(const std::string& folder, Files files) const;
  void remove(const std::string& name) const;
  /// Puts a shell script on the PATH.
  void add_tool(const std::string& name, const std::string& script) const;

 private:
  const std::string original_path_;
  tvc::DynamicLibrary cuda_, nvml_;  ///< Once open, these are found by their bare names.
};

}  // namespace test
