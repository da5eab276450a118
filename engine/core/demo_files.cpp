#include "engine/core/demo_files.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

#include "core/render/shader_check/shader_check.h"
#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "core/runtime/zip.h"
#include "engine/core/scene_node.h"
#include "engine/core/utils.h"

namespace tve {

using tvc::utils::is_empty;

void DemoFiles::set_scenegraph_filename(const char* name) {
  if (name) scene_filename_ = name;
}

int DemoFiles::set_scenegraph_directory(const char* directory) {
  if (!directory) return 0;
  directory_ = directory;
  return 1;
}

int DemoFiles::init_script_directory(const char* scene_path) {
  if (!scene_path) return 0;
  directory_ = *scene_path ? tvc::utils::extract_dir_from_filename(scene_path) : "./";
  return 1;
}

std::string DemoFiles::path_of(std::string_view name, bool absolute) const {
  return absolute ? std::string(name) : std::string(directory_).append(name);
}

std::string DemoFiles::disk_name(std::string_view name, bool absolute) const {
  std::string asked(name);
  if (asked.empty() || absolute) return asked;
  std::optional<std::string> found = tvc::utils::find_file_any_case(directory_, asked);
  if (!found || *found == asked) return asked;
  Utils::tracef_warning("%s is not there: %s, whose name differs in letter case only, is read in its place.",
                        path_of(asked, false).c_str(), path_of(*found, false).c_str());
  return std::move(*found);
}

std::string DemoFiles::find_on_disk(std::string_view name, bool absolute) const {
  return path_of(disk_name(name, absolute), absolute);
}

DemoFiles::Found DemoFiles::find(std::string_view name, bool absolute) const {
  Found file{path_of(name, absolute), std::nullopt};
  if (name.empty() || tvc::utils::file_check(file.path)) return file;
  if (absolute) {
    // A path within the demo's folder, or a relative one, names the file that its name from the folder names.
    std::string_view within = name;
    if (!directory_.empty() && within.starts_with(directory_)) {
      within.remove_prefix(directory_.size());
    } else if (within.starts_with('/')) {
      return file;
    }
    // Either is moved out: an entry of the demo's archive may be large.
    if (Found found = find(within, false); found.packed || tvc::utils::file_check(found.path)) return found;
    return file;
  }
  const std::string entry(name);
  file.packed = from_own_archive(entry, tvc::utils::EntryMatch::kExact);
  if (file.packed) return file;
  if (std::string on_disk = find_on_disk(name, absolute); on_disk != file.path) {
    file.path = std::move(on_disk);
    return file;
  }
  file.packed = from_own_archive(entry);
  return file;
}

std::optional<tvc::Bytes> DemoFiles::read_path(const std::string& path) const {
  Found file = find(path, true);
  if (file.packed) return std::move(file.packed);
  if (!tvc::utils::file_check(file.path)) return std::nullopt;
  return tvc::utils::file_content_read(file.path).value_or(tvc::Bytes());
}

void DemoFiles::set_main_scene_zip_filename(const char* name, std::unique_ptr<tvc::utils::ZipArchive> opened) {
  zip_filename_ = name ? name : "";
  if (zip_filename_.empty()) {
    zip_file_archive_ = nullptr;
  } else {
    zip_file_archive_ = opened ? std::move(opened) : tvc::utils::ZipArchive::open_file(zip_filename_);
  }
  const std::lock_guard lock(kept_archives_lock_);
  inner_archives_.clear();
  unreadable_inner_.clear();
  disk_archives_.clear();
}

void DemoFiles::set_main_scene_zip_buffer(unsigned char* data, size_t size) {
  zip_data_ = data;
  zip_size_ = size;
  zip_data_archive_ = data ? tvc::utils::ZipArchive::open_memory({data, size}) : nullptr;
  const std::lock_guard lock(kept_archives_lock_);
  inner_archives_.clear();
  unreadable_inner_.clear();
  disk_archives_.clear();
}

unsigned char* DemoFiles::get_main_scene_zip_buffer(size_t* size) const {
  if (size) *size = zip_size_;
  return zip_data_;
}

namespace {

/// Whether an archive was named that is not the demo's own.
bool names_other_zip(const char* zip_name) { return !is_empty(zip_name) && zip_name != DemoFiles::kMainZip; }

/// A look-up that found nothing, or an empty file, gives nothing.
std::optional<tvc::Bytes> found(std::optional<tvc::Bytes> bytes) {
  return bytes && !bytes->empty() ? std::move(bytes) : std::nullopt;
}

/// The name in the demo's own archive of an archive that a scene node names: a packed demo carries the archives of its
/// folder inside its own, named from the folder or by their path in it. None for a path outside the folder.
std::optional<std::string_view> packed_name(std::string_view name, const std::string& directory) {
  if (!directory.empty() && name.starts_with(directory)) {
    return name.substr(std::min(name.find_first_not_of('/', directory.size()), name.size()));
  }
  if (name.starts_with('/')) return std::nullopt;
  return name;
}

/// Where an archive that a scene node names is on disk. A relative name is taken as the demo's own archive takes it,
/// so that "sub/../lib.zip" is the folder's lib.zip also where the folder has no "sub".
std::string archive_on_disk(const DemoFiles& files, std::string_view name, bool absolute) {
  if (absolute || name.starts_with('/')) return files.path_of(name, true);
  const std::string within = tvc::utils::entry_name(name);
  return files.path_of(within.empty() ? name : std::string_view(within), false);
}

/// Notes that a search came as far as `reached`, unless it came further before.
void reach(DemoFiles::ArchiveSearch& search, DemoFiles::ArchiveSearch reached) { search = std::max(search, reached); }

/// Notes an entry that was found and refused, whose reason the extraction logged, in `search` (if given).
std::optional<tvc::Bytes> noting_refusal(const std::string& refusal, std::optional<tvc::Bytes> bytes,
                                         DemoFiles::ArchiveSearch* search) {
  if (!refusal.empty() && search) reach(*search, DemoFiles::ArchiveSearch::kEntryUnreadable);
  return found(std::move(bytes));
}

std::optional<tvc::Bytes> entry_of(const tvc::utils::ZipArchive& archive, const std::string& entry,
                                   DemoFiles::ArchiveSearch* search,
                                   tvc::utils::EntryMatch match = tvc::utils::EntryMatch::kAnyCase) {
  std::string refusal;
  std::optional<tvc::Bytes> bytes = archive.extract(entry, match, &refusal);
  return noting_refusal(refusal, std::move(bytes), search);
}

std::optional<tvc::Bytes> from_registered_zip(const std::string& zip_name, const std::string& entry,
                                              DemoFiles::ArchiveSearch& search) {
  const int id = tvc::utils::memory_zip_get(zip_name);
  if (!id) return std::nullopt;
  reach(search, DemoFiles::ArchiveSearch::kFound);
  std::string refusal;
  std::optional<tvc::Bytes> bytes = tvc::utils::memory_zip_extract(id, entry, &refusal);
  return noting_refusal(refusal, std::move(bytes), &search);
}

}  // namespace

std::optional<tvc::Bytes> DemoFiles::from_own_archive(const std::string& entry, tvc::utils::EntryMatch match,
                                                      ArchiveSearch* search) const {
  std::optional<tvc::Bytes> bytes;
  if (zip_data_archive_) bytes = entry_of(*zip_data_archive_, entry, search, match);
  if (!bytes && zip_file_archive_) bytes = entry_of(*zip_file_archive_, entry, search, match);
  return bytes;
}

std::shared_ptr<const tvc::utils::ZipArchive> DemoFiles::inner_archive(const std::string& name,
                                                                       ArchiveSearch& search) const {
  const std::lock_guard lock(kept_archives_lock_);
  const auto unreadable = [&](const std::string& why) {
    reach(search, ArchiveSearch::kUnreadable);
    Utils::tracef_error("The archive %s in the demo's own cannot be read: %s.", name.c_str(), why.c_str());
    return nullptr;
  };
  if (const auto known = unreadable_inner_.find(name); known != unreadable_inner_.end())
    return unreadable(known->second);
  std::shared_ptr<const tvc::utils::ZipArchive> archive =
      inner_archives_.get(name, "", [&]() -> std::shared_ptr<const tvc::utils::ZipArchive> {
        auto bytes = from_own_archive(name);
        if (!bytes) return nullptr;
        const auto owner = std::make_shared<const tvc::Bytes>(std::move(*bytes));
        std::string why;
        std::unique_ptr<tvc::utils::ZipArchive> opened = tvc::utils::ZipArchive::open_memory(*owner, owner, true, &why);
        if (!opened) unreadable_inner_.emplace(name, why);
        return opened;
      });
  if (archive) {
    reach(search, ArchiveSearch::kFound);
  } else if (const auto known = unreadable_inner_.find(name); known != unreadable_inner_.end()) {
    return unreadable(known->second);
  }
  return archive;
}

std::optional<tvc::Bytes> DemoFiles::from_disk_archive(const std::string& path, const std::string& entry,
                                                       ArchiveSearch& search) const {
  // The file as it stands: a file written again, or another put in its place, differs in one of these.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  const std::string stamp =
      tvc::utils::format("%ju %ju %jd %jd.%09ld", static_cast<std::uintmax_t>(status.st_dev),
                         static_cast<std::uintmax_t>(status.st_ino), static_cast<std::intmax_t>(status.st_size),
                         static_cast<std::intmax_t>(status.st_mtim.tv_sec), static_cast<long>(status.st_mtim.tv_nsec));
  std::shared_ptr<const tvc::utils::ZipArchive> archive;
  {
    const std::lock_guard lock(kept_archives_lock_);
    archive = disk_archives_.get(path, stamp, [&] {
      std::string why;
      std::unique_ptr<tvc::utils::ZipArchive> opened = tvc::utils::ZipArchive::open_file(path, &why);
      if (!opened) Utils::tracef_error("The archive %s cannot be read: %s.", path.c_str(), why.c_str());
      return opened;
    });
  }
  reach(search, archive ? ArchiveSearch::kFound : ArchiveSearch::kUnreadable);
  return archive ? entry_of(*archive, entry, &search) : std::nullopt;
}

std::optional<tvc::Bytes> DemoFiles::get_buffer_from_main_scene_zip_data(const char* zip_name,
                                                                         const char* entry) const {
  if (is_empty(entry)) return std::nullopt;
  std::optional<tvc::Bytes> bytes;
  if (names_other_zip(zip_name)) {
    ArchiveSearch search = ArchiveSearch::kNowhere;
    bytes = from_registered_zip(zip_name, entry, search);
    if (!bytes) bytes = from_disk_archive(zip_name, entry, search);
  }
  return bytes ? std::move(bytes) : from_own_archive(entry);
}

std::optional<tvc::Bytes> DemoFiles::get_buffer_from_node_zip(const char* zip_name, bool absolute, const char* entry,
                                                              ArchiveSearch* search) const {
  ArchiveSearch ignored = ArchiveSearch::kNowhere;
  ArchiveSearch& reached = search ? *search : ignored;
  reached = ArchiveSearch::kNowhere;
  if (!names_other_zip(zip_name) && (zip_data_archive_ || zip_file_archive_)) reached = ArchiveSearch::kFound;
  if (is_empty(entry)) return std::nullopt;
  std::optional<tvc::Bytes> bytes;
  if (names_other_zip(zip_name)) {
    const std::string_view name = zip_name;
    bytes = from_registered_zip(zip_name, entry, reached);
    const std::optional<std::string_view> within = packed_name(name, directory_);
    const std::shared_ptr<const tvc::utils::ZipArchive> inner =
        bytes || !within ? nullptr : inner_archive(std::string(*within), reached);
    if (inner) bytes = entry_of(*inner, entry, &reached);
    if (!bytes) bytes = from_disk_archive(archive_on_disk(*this, name, absolute), entry, reached);
  }
  return bytes ? std::move(bytes) : from_own_archive(entry, tvc::utils::EntryMatch::kAnyCase, &reached);
}

std::optional<tvc::Bytes> DemoFiles::get_buffer_from_node_zip_or_as_named(const char* zip_name, const char* entry,
                                                                          ArchiveSearch* search) const {
  ArchiveSearch ignored = ArchiveSearch::kNowhere;
  ArchiveSearch& reached = search ? *search : ignored;
  std::optional<tvc::Bytes> bytes = get_buffer_from_node_zip(zip_name, false, entry, &reached);
  if (bytes || is_empty(entry) || !names_other_zip(zip_name)) return bytes;
  // The registered archives and the demo's own were tried already, and so was the file on disk where it is the same.
  std::error_code unknown;
  const std::string tried = archive_on_disk(*this, zip_name, false);
  if (tried == zip_name || std::filesystem::equivalent(tried, zip_name, unknown)) return bytes;
  return from_disk_archive(zip_name, entry, reached);
}

int DemoFiles::load_script_file(SceneNodeScript* node) const {
  if (!node) return 0;
  Script& script = *node->get_script();
  if (script.get_source_code()) return 1;
  if (!script.get_filename()) return 0;

  if (const auto bytes =
          get_buffer_from_node_zip(script.get_zip_filename(), script.get_absolute_path(), script.get_filename())) {
    script.set_source_code(std::string(tvc::as_text(*bytes)).c_str());
    tvc::GlslVerdicts::user().prepare_also(tvc::as_text(*bytes));
    script.enable_livecoding(false);
    return script.get_source_code() != nullptr;
  }

  const std::string path = find_on_disk(script.get_filename(), script.get_absolute_path());
  const auto text = tvc::utils::file_text_read(path);
  if (!text) {
    Utils::tracef_error("Lua/Python - loading %s failed", path.c_str());
    return 0;
  }
  script.set_filename(path.c_str());
  script.set_absolute_path(true);
  script.set_source_code(text->c_str());
  tvc::GlslVerdicts::user().prepare_also(*text);
  return script.get_source_code() != nullptr;
}

int DemoFiles::load_script_file_live_coding(SceneNodeScript* node, const char* path) {
  if (!node || is_empty(path)) return 0;
  const auto text = tvc::utils::file_text_read(path);
  if (!text || text->empty()) return 0;
  Script& script = *node->get_script();
  script.set_source_code(text->c_str());
  script.set_filename(path);
  script.set_absolute_path(true);
  script.set_compiled(false);
  script.set_errors_state(false);  // or a FRAME script that was broken would never be tried again
  script.enable_livecoding(false);
  return 1;
}

}  // namespace tve
