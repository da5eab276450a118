#include "engine/host_api/demo_files.h"

#include "engine/core/core3d.h"
#include "engine/core/demo_files.h"
#include "engine/core/memory_buffers.h"
#include "engine/host_api/lookup.h"

namespace tve {

std::string demo_path(const char* name, bool absolute) {
  return with_core([&](Core3D& core) { return core.demo_files().path_of(tvc::utils::view(name), absolute); });
}

std::optional<tvc::Bytes> read_demo_zip_entry(const char* zip, const char* entry) {
  if (!entry) return std::nullopt;
  return with_core([&](Core3D& core) { return core.demo_files().get_buffer_from_main_scene_zip_data(zip, entry); });
}

void* keep_for_scripts(std::optional<tvc::Bytes> bytes, std::size_t* size) {
  std::span<std::uint8_t> kept;
  if (bytes) with_core([&](Core3D& core) { kept = core.memory_buffers().memory_buffer_new(std::move(*bytes)); });
  put(size, kept.size());
  return kept.data();
}

std::size_t reachable_bytes(const void* data) {
  constexpr std::size_t kAddressSpace = std::size_t{1} << 47;
  if (!data) return 0;
  const std::size_t known = with_core([&](Core3D& core) { return core.memory_buffers().bytes_from(data).size(); });
  return known ? known : kAddressSpace;
}

bool can_read(const void* data, std::size_t size) { return size > 0 && size <= reachable_bytes(data); }

}  // namespace tve
