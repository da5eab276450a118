#pragma once

#include <string>

#include "core/runtime/id.h"

namespace tvc {

/// A caller's handle on one command buffer. The renderer makes and owns it (`command_list_create`).
struct GpuCommandList {
  static constexpr int kPrimary = 0;
  static constexpr int kSecondary = 1;

  int getid() const { return id; }

  const int id = utils::gen_id();
  std::string name = "GpuCommandList_" + std::to_string(id);
  int type = kPrimary;  ///< Anything but kSecondary is primary.
};

}  // namespace tvc
