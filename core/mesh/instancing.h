#pragma once

#include <array>
#include <cstddef>

namespace tvc {

/// The numbers of the per-instance streams that have a built-in meaning. Further streams follow them.
enum InstanceStream : std::size_t {
  kInstancePosition,
  kInstanceRotation,  ///< A quaternion.
  kInstanceScale,
  kInstanceColor,
  kInstanceMisc,
  kNumBuiltInInstanceStreams,
};

struct InstancingInitParams {
  void disable_all() { streams_used = {}; }

  /// The caller's note of the built-in streams that it fills. It does not change which are created.
  std::array<bool, kNumBuiltInInstanceStreams> streams_used{true, true, true, true, false};
  std::size_t num_streams = kNumBuiltInInstanceStreams;
  /// Name the streams "tve3d_Instance_Position" and so on, instead of "tve3d_Instance_Attrib<location>".
  bool use_built_in_names = true;
};

}  // namespace tvc
