#pragma once

// Names and figures of GPUs and boards by their PCI identity. A few rows are built in. The system's lists amdgpu.ids
// and pci.ids, read at the first look-up, give names for the rest, but no figures.

#include <cstdint>
#include <optional>
#include <string>

#include "core/interfaces/gpu_record.h"

namespace tvc::gpumon {

/// Where a row has none, it serves all revisions; where a look-up has none, any row serves.
using Revision = std::optional<std::uint64_t>;

struct GpuModel {
  std::uint64_t vendor_id;
  std::uint64_t device_id;
  Revision revision;
  std::string codename;
  std::string name;
  // 0 where not known.
  int unified_shaders = 0;
  int texture_units = 0;
  int rops = 0;
  int tdp_w = 0;
};

/// The first row that fits, which lasts as long as the plug-in is loaded; else null.
const GpuModel* gpu_db_find(std::uint64_t vendor_id, std::uint64_t device_id, Revision revision = {});

/// Gives the record its model's names and figures, but keeps a core count that it has already.
void gpu_db_complete(GPU& gpu, Revision revision = {});

/// Gives the record its board's name, and tells whether that is known.
bool update_gpu_marketing_name(GPU& gpu);

}  // namespace tvc::gpumon
