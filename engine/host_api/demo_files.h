#pragma once

// Where host functions take their input from: the demo's folder, its archives, and memory that a script points at.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/runtime/bytes.h"
#include "engine/core/demo_files.h"

namespace tve {

/// Where the demo's file `name` is read from on disk (DemoFiles::find_on_disk). A null name counts as empty.
std::string demo_path(const char* name, bool absolute);
/// Where the demo's file `name` is, on disk or in its own archive (DemoFiles::find), so that scripts find a demo's
/// files where its scene finds them. A null name counts as empty.
DemoFiles::Found find_demo_file(const char* name, bool absolute);
/// The demo's files `names`, each found as find_demo_file finds it, for a thing made of them all, such as a cube map.
struct FoundDemoFiles {
  std::vector<std::string> paths;
  /// When any of the files is in the demo's archive, the bytes of each, so that all are taken from memory: none for
  /// one that cannot be read.
  std::optional<std::vector<tvc::Bytes>> bytes;
};
FoundDemoFiles find_demo_files(std::span<const char* const> names, bool absolute);
/// The whole of the demo's file `name`, from disk or else from the demo's own archive. Nothing when it is in neither,
/// or empty.
std::optional<tvc::Bytes> read_demo_file(const char* name, bool absolute);

/// Why read_demo_path found nothing, for a log line that names the file.
inline constexpr const char* kNotInDemo = "it is neither on disk nor in the demo's archive";
/// A file that a script names by its path, as fonts and models are named: read as DemoFiles::read_path reads it, so
/// that a path within the demo's folder, or a name from there, finds the same file on disk and in the demo's
/// archive. Nothing for null, and for a file that is nowhere.
std::optional<tvc::Bytes> read_demo_path(const char* path);

/// An entry of the archive `zip`, or else of the demo's own archive, or else the demo's file of that name
/// (read_demo_file). The archive is found as DemoFiles::get_buffer_from_node_zip finds a scene node's, and else as it
/// is named. Nothing when it is missing or empty everywhere, with one line that names the archive and the entry: in
/// `missing` when that is given (empty when an archive that could not be read was named already), else in the log.
std::optional<tvc::Bytes> read_demo_zip_entry(const char* zip, const char* entry, std::string* missing = nullptr);

/// Makes bytes an engine memory buffer, and gets its size. Null, and 0, when there are none.
void* keep_for_scripts(std::optional<tvc::Bytes> bytes, std::size_t* size);

/// How many bytes lie between `data` and the end of its engine memory buffer or, for other memory such as a mapped GPU
/// buffer, of the readable and writable pages it lies in. 0 for null and for an address of no such memory, which is
/// logged.
std::size_t reachable_bytes(const void* data);

/// False for null, for no bytes, and for bytes that run past the end of the engine memory buffer they begin in.
/// Other memory, such as a mapped GPU buffer, must lie in readable and writable pages. Bytes that run past the end are
/// logged with the count that can be read.
bool can_read(const void* data, std::size_t size);

}  // namespace tve
