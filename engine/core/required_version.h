#pragma once

#include <array>

namespace tve {

/// The engine version that the scene asks for. -1 in a field means no requirement from that field on.
class RequiredVersion {
 public:
  void set_engine_version_required(int major, int minor, int patch, int build) {
    fields_ = {major, minor, patch, build};
  }
  int get_engine_version_required_major() const { return fields_[0]; }
  int get_engine_version_required_minor() const { return fields_[1]; }
  int get_engine_version_required_patch() const { return fields_[2]; }
  int get_engine_version_required_build() const { return fields_[3]; }

  /// Whether the version that the host gave the engine is at least the required one.
  int is_required_version_supported() const;

 private:
  std::array<int, 4> fields_ = {-1, -1, -1, -1};
};

}  // namespace tve
