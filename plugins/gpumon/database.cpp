#include "plugins/gpumon/database.h"

#include <algorithm>
#include <vector>

#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "plugins/gpumon/sources.h"

namespace tvc::gpumon {
namespace {

using std::string_view;

struct Board {
  std::uint64_t vendor_id, device_id, subvendor_id, subdevice_id;
  Revision revision;
  std::string name;
};

struct Vendor {
  std::uint64_t id;
  string_view prefix;  ///< pci.ids leaves the maker out of a device's name.
};

constexpr Vendor kVendors[] = {{kVendorNvidia, "NVIDIA "},
                               {kVendorAmd, "AMD "},
                               {kVendorIntel, "Intel "},
                               {kVendorS3, "S3 "},
                               {kVendorMooreThreads, "Moore Threads "},
                               {kVendorVmware, ""}};

/// pci.ids also names a subsystem after the laptop or mainboard that holds it, which is no name for a GPU.
bool names_a_graphics_board(string_view name) {
  constexpr string_view kFamilies[] = {"GeForce", "Quadro", "RTX ", "GTX ", "Radeon", "RX ", "FirePro", "Arc ", "MTT "};
  return std::ranges::any_of(kFamilies, [&](string_view family) { return utils::contains(name, family); });
}

/// From such as "GA102 [GeForce RTX 3090]", or a bare name.
GpuModel model_named(const Vendor& vendor, std::uint64_t device_id, string_view text) {
  string_view codename;
  if (const size_t open = text.find(" ["); open != text.npos && text.ends_with(']')) {
    codename = text.substr(0, open);
    text = text.substr(open + 2, text.size() - open - 3);
  }
  const string_view prefix = text.starts_with(vendor.prefix) ? string_view() : vendor.prefix;
  return {vendor.id, device_id, {}, std::string(codename), std::string(prefix).append(text)};
}

struct Tables {
  Tables() {
    add_amdgpu_ids(utils::file_text_read("/usr/share/libdrm/amdgpu.ids").value_or(""));
    std::optional<std::string> pci_ids = utils::file_text_read("/usr/share/misc/pci.ids");
    if (!pci_ids) pci_ids = utils::file_text_read("/usr/share/hwdata/pci.ids");
    if (pci_ids) add_pci_ids(*pci_ids);
  }

  /// Lines "device,<tab>revision,<tab>name".
  void add_amdgpu_ids(string_view text) {
    while (!text.empty()) {
      string_view line = utils::take_until(text, '\n');
      const auto device = str_to_hex(utils::take_until(line, ','), 0, 4);
      const auto revision = str_to_hex(utils::trim(utils::take_until(line, ',')), 0, 2);
      if (device && revision) models.push_back({kVendorAmd, *device, *revision, "", std::string(utils::trim(line))});
    }
  }

  /// Lines "vendor  name", "<tab>device  name" and "<tab><tab>subvendor subdevice  name", each below its parent.
  void add_pci_ids(string_view text) {
    const Vendor* vendor = std::end(kVendors);
    std::uint64_t device_id = 0;
    while (!text.empty()) {
      const string_view line = utils::take_until(text, '\n');
      const size_t depth = std::min(line.find_first_not_of('\t'), line.size());
      const auto id = str_to_hex(line, depth, 4);
      if (!id) continue;
      if (depth == 0) vendor = std::ranges::find(kVendors, *id, &Vendor::id);
      if (depth == 0 || vendor == std::end(kVendors)) continue;

      string_view rest = utils::trim(line.substr(depth + 4));
      if (depth == 1) {
        device_id = *id;
        models.push_back(model_named(*vendor, device_id, rest));
      } else if (const auto subdevice = str_to_hex(utils::take_word(rest), 0, 4);
                 subdevice && names_a_graphics_board(rest)) {
        boards.push_back({vendor->id, device_id, *id, *subdevice, {}, std::string(utils::trim(rest))});
      }
    }
  }

  std::vector<GpuModel> models = {
      {kVendorNvidia, 0x2B85, {}, "GB202-300", "NVIDIA GeForce RTX 5090", 21760, 680, 176, 575},
      {kVendorNvidia, 0x2206, {}, "GA102", "NVIDIA GeForce RTX 3080", 8704, 272, 96, 320},
      {kVendorNvidia, 0x0302, {}, "NV30", "NVIDIA GeForce FX 5800", 0, 8, 4, 0},
      {kVendorAmd, 0x7551, 0xC0, "Navi 48", "AMD Radeon AI PRO R9700", 4096, 256, 128, 300},
      {kVendorAmd, 0x7551, 0xC8, "Navi 48", "AMD Radeon AI PRO R9600D", 3072, 192, 96, 150},
      {kVendorVmware, 0x0405, {}, "", "SVGA II Adapter"},
  };
  std::vector<Board> boards = {
      {kVendorNvidia, 0x2B85, 0x10DE, 0x2057, {}, "NVIDIA GeForce RTX 5090 Founders Edition"},
      {kVendorAmd, 0x744C, 0x1002, 0x0E3B, 0xC8, "AMD RX 7900 XTX (MBA)"},
      {kVendorAmd, 0x744C, 0x1002, 0x0E3B, 0xCE, "AMD RX 7900 GRE (MBA)"},
      {kVendorIntel, 0xE20B, 0x8086, 0x1100, {}, "Intel Arc B580 Limited Edition"},
      {kVendorMooreThreads, 0x0201, 0x1ED5, 0x0201, {}, "Moore Threads MTT S80 16G"},
  };
};

const Tables& tables() {
  static const Tables all;
  return all;
}

bool fits(const Revision& a, const Revision& b) { return !a || !b || a == b; }

}  // namespace

const GpuModel* gpu_db_find(std::uint64_t vendor_id, std::uint64_t device_id, Revision revision) {
  for (const GpuModel& model : tables().models) {
    if (model.vendor_id == vendor_id && model.device_id == device_id && fits(model.revision, revision)) return &model;
  }
  return nullptr;
}

void gpu_db_complete(GPU& gpu, Revision revision) {
  const GpuModel* model = gpu_db_find(gpu.vendor_id, gpu.device_id, revision);
  if (!model) return;
  utils::copy_text(gpu.name, model->name);
  utils::copy_text(gpu.codename, model->codename);
  if (gpu.num_cores == 0) gpu.num_cores = model->unified_shaders;
  gpu.num_tmus = model->texture_units;
  gpu.num_rops = model->rops;
  gpu.tdp_w = model->tdp_w;
  if (gpu.nv_index >= 0) {
    gpu.num_cores_db = model->unified_shaders;
    gpu.num_rops_db = model->rops;
  }
}

bool update_gpu_marketing_name(GPU& gpu) {
  // Sold under another name than the chip's.
  if (gpu.vendor_id == kVendorAmd && gpu.device_id == 0x68F9 && gpu.subdevice_id == 0x2126) {
    utils::copy_text(gpu.name, "AMD Radeon HD 6350");
  }
  const auto board = std::ranges::find_if(tables().boards, [&](const Board& row) {
    return row.vendor_id == gpu.vendor_id && row.device_id == gpu.device_id && row.subvendor_id == gpu.subvendor_id &&
           row.subdevice_id == gpu.subdevice_id && fits(row.revision, gpu.revision_id);
  });
  gpu.has_marketing_name = board != tables().boards.end();
  if (gpu.has_marketing_name) utils::copy_text(gpu.marketing_name, board->name);
  return gpu.has_marketing_name;
}

}  // namespace tvc::gpumon
