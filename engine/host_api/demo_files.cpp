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

bool can_read(const void* data, std::size_t size) {
  const std::size_t known = with_core([&](Core3D& core) { return core.memory_buffers().bytes_from(data).size(); });
  return data && size > 0 && size <= (known ? known : PTRDIFF_MAX);
}

}  // namespace tve
