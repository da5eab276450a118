#include "engine/host_api/demo_files.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>

#include "core/runtime/files.h"
#include "core/runtime/log.h"
#include "core/runtime/text.h"
#include "engine/core/core3d.h"
#include "engine/core/demo_files.h"
#include "engine/core/memory_buffers.h"
#include "engine/host_api/lookup.h"

namespace tve {

std::string demo_path(const char* name, bool absolute) {
  return with_core([&](Core3D& core) { return core.demo_files().find_on_disk(tvc::utils::view(name), absolute); });
}

DemoFiles::Found find_demo_file(const char* name, bool absolute) {
  return with_core([&](Core3D& core) { return core.demo_files().find(tvc::utils::view(name), absolute); });
}

FoundDemoFiles find_demo_files(std::span<const char* const> names, bool absolute) {
  FoundDemoFiles found;
  std::vector<std::optional<tvc::Bytes>> packed;
  for (const char* name : names) {
    DemoFiles::Found file = find_demo_file(name, absolute);
    found.paths.push_back(std::move(file.path));
    packed.push_back(std::move(file.packed));
  }
  if (std::ranges::none_of(packed, [](const auto& file) { return file.has_value(); })) return found;
  found.bytes.emplace();
  for (size_t i = 0; i < packed.size(); ++i) {
    found.bytes->push_back(packed[i] ? std::move(*packed[i])
                                     : tvc::utils::file_content_read(found.paths[i]).value_or(tvc::Bytes()));
    if (found.bytes->back().empty()) {
      tvc::tracef_error("%s is missing or empty, in the demo's folder and in its archive", found.paths[i].c_str());
    }
  }
  return found;
}

std::optional<tvc::Bytes> read_demo_file(const char* name, bool absolute) {
  if (!name) return std::nullopt;
  DemoFiles::Found file = find_demo_file(name, absolute);
  return file.packed ? std::move(file.packed) : tvc::utils::file_content_read(file.path);
}

std::optional<tvc::Bytes> read_demo_path(const char* path) {
  if (!path) return std::nullopt;
  return with_core([&](Core3D& core) { return core.demo_files().read_path(path); });
}

std::optional<tvc::Bytes> read_demo_zip_entry(const char* zip, const char* entry, std::string* missing) {
  if (!entry) return std::nullopt;
  DemoFiles::ArchiveSearch search = DemoFiles::ArchiveSearch::kNowhere;
  auto bytes = with_core(
      [&](Core3D& core) { return core.demo_files().get_buffer_from_node_zip_or_as_named(zip, entry, &search); });
  // As a scene node's files are, so that a demo plays alike loose, with no archive, and packed.
  if (!bytes) bytes = read_demo_file(entry, false);
  if (bytes) return bytes;

  using enum DemoFiles::ArchiveSearch;
  const bool own = tvc::utils::is_empty(zip) || zip == DemoFiles::kMainZip;
  std::string why;
  if (search == kEntryUnreadable) {
    // Named with its reason as it was read.
  } else if (own) {
    why = search == kFound
              ? tvc::utils::format("The demo's archive has no entry %s, nor has its folder such a file.", entry)
              : tvc::utils::format(
                    "The demo has no file %s: it has no archive, and its folder has no "
                    "such file.",
                    entry);
  } else if (search == kFound) {
    why = tvc::utils::format("The archive %s has no entry %s, nor has the demo such a file.", zip, entry);
  } else if (search == kNowhere) {
    why = tvc::utils::format(
        "The archive %s is neither in the demo's folder nor in its archive: %s is not read from it.", zip, entry);
  }
  // An archive that cannot be read, or an entry of one, was named with its reason as it was tried.
  if (missing) {
    *missing = std::move(why);
  } else if (!why.empty()) {
    tvc::tracef_error("%s", why.c_str());
  }
  return std::nullopt;
}

void* keep_for_scripts(std::optional<tvc::Bytes> bytes, std::size_t* size) {
  std::span<std::uint8_t> kept;
  if (bytes) with_core([&](Core3D& core) { kept = core.memory_buffers().memory_buffer_new(std::move(*bytes)); });
  put(size, kept.size());
  return kept.data();
}

namespace {

/// How many bytes from `data` lie in readable and writable pages of the process, such as a mapped GPU buffer: 0 for
/// an address that points at none, which a script may give as easily as a real one.
std::size_t mapped_bytes(const void* data) {
  const auto address = reinterpret_cast<std::uintptr_t>(data);
  std::ifstream maps("/proc/self/maps");
  std::uintptr_t reached = 0;
  for (std::string line; std::getline(maps, line);) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char read = 0;
    char write = 0;
    if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " %c%c", &start, &end, &read, &write) != 4) continue;
    const bool usable = read == 'r' && write == 'w';
    if (reached) {
      // The pages that follow on without a gap.
      if (start != reached || !usable) break;
      reached = end;
    } else if (address >= start && address < end) {
      if (!usable) break;
      reached = end;
    }
  }
  return reached ? reached - address : 0;
}

}  // namespace

std::size_t reachable_bytes(const void* data) {
  if (!data) return 0;
  const std::size_t known = with_core([&](Core3D& core) { return core.memory_buffers().bytes_from(data).size(); });
  if (known) return known;
  const std::size_t mapped = mapped_bytes(data);
  if (!mapped) tvc::tracef_error("A script gave the address %p, which points at no memory of the program.", data);
  return mapped;
}

bool can_read(const void* data, std::size_t size) {
  if (size == 0) return false;
  const std::size_t reachable = reachable_bytes(data);
  if (size <= reachable) return true;
  // An address that points at nothing has been named already.
  if (reachable)
    tvc::tracef_error("A script gave %zu bytes at %p, of which only %zu can be read.", size, data, reachable);
  return false;
}

}  // namespace tve
