#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/runtime/bytes.h"
#include "core/runtime/zip.h"

namespace tve {

class SceneNodeScript;

/// Knows where the running demo's files are: in its folder, or in the zip archive that it came from. The host sets
/// the places while no script runs; reading from them is safe on any thread.
class DemoFiles {
 public:
  /// The archive name that stands for the demo's own archive.
  static constexpr std::string_view kMainZip = "::zip::";
  /// What the archives kept for later reads may hold, in bytes and in number, those within the demo's own archive and
  /// those on disk each.
  static constexpr std::uint64_t kKeptArchivesMostBytes = std::uint64_t{256} << 20;
  static constexpr std::size_t kKeptArchivesMost = 64;

  /// A null name is ignored.
  void set_scenegraph_filename(const char* name);
  const char* get_scenegraph_filename() const { return scene_filename_.c_str(); }

  /// Stores the folder as given; 0 for null.
  int set_scenegraph_directory(const char* directory);
  const char* get_scenegraph_directory() const { return directory_.c_str(); }
  const char* get_demo_dir() const { return directory_.c_str(); }

  /// Makes the folder of a scene file, with a closing slash, the demo's folder; 0 for null.
  int init_script_directory(const char* scene_path);

  /// `name` itself when it is `absolute`, else the demo's folder followed by it.
  std::string path_of(std::string_view name, bool absolute) const;
  /// The name by which the file `name` is read from disk: `name` itself, unless nothing is there but a file whose
  /// name differs from it in letter case only, as an archive's entries may, which is then taken with a warning that
  /// names it. Only a name within the demo's folder is matched so, part by part; the folder and an `absolute` name
  /// are taken as they stand.
  std::string disk_name(std::string_view name, bool absolute) const;
  /// path_of the disk_name.
  std::string find_on_disk(std::string_view name, bool absolute) const;

  /// Where a demo's file is: on disk, or in the demo's own archive.
  struct Found {
    std::string path;                  ///< On disk; path_of when the file is not on disk.
    std::optional<tvc::Bytes> packed;  ///< The archive entry's bytes, when the file is read from there.
  };
  /// Looks for the file `name` as scene nodes do: on disk, then in the demo's own archive, by the exact name first and
  /// only then by a name that differs in letter case (with a warning that names the file found). An `absolute` name
  /// that is not on disk is looked for so by its name within the demo's folder (the name itself, when that does not
  /// begin with the folder and is relative), so that a full path names the same file on disk and in the archive.
  Found find(std::string_view name, bool absolute) const;

  /// A file that a script or a model loader names by its path, as find() finds an `absolute` name. A file on disk
  /// that is empty gives no bytes; nothing when the file is nowhere.
  std::optional<tvc::Bytes> read_path(const std::string& path) const;

  /// The demo's archive on disk. Null stands for none, both ways. `opened` is that file's archive when the caller
  /// has opened it already, so that its directory is not read a second time.
  void set_main_scene_zip_filename(const char* name, std::unique_ptr<tvc::utils::ZipArchive> opened = nullptr);
  const char* get_main_scene_zip_filename() const { return zip_filename_.empty() ? nullptr : zip_filename_.c_str(); }

  /// The demo's archive in memory. It is not copied: the caller keeps it alive until it sets another or null.
  void set_main_scene_zip_buffer(unsigned char* data, size_t size);
  unsigned char* get_main_scene_zip_buffer(size_t* size) const;

  /// How far a read from a named archive came: the archive was nowhere, it was found but could not be read (which is
  /// logged with the reason, once for each read), it was found, or the entry was found in it and could not be read
  /// (logged with the reason likewise). For a name that stands for the demo's own archive, whether the demo has one.
  enum class ArchiveSearch { kNowhere, kUnreadable, kFound, kEntryUnreadable };

  /// The bytes of an archive entry. Tries the archive `zip_name` (registered in memory, then on disk) unless that is
  /// null, empty or kMainZip, then the demo's own archive (in memory, then on disk). An empty entry counts as missing.
  std::optional<tvc::Bytes> get_buffer_from_main_scene_zip_data(const char* zip_name, const char* entry) const;
  /// The same for a scene node that names the archive `zip_name`, which is found as the node's files are: registered
  /// in memory under that name, in the demo's own archive, then on disk in the demo's folder, where a name that is
  /// `absolute` or begins with "/" is taken as it stands instead. A path within the demo's folder names the same
  /// archive in the demo's own as its name from the folder does. `search` (if given) receives how far the search for
  /// the named archive came.
  std::optional<tvc::Bytes> get_buffer_from_node_zip(const char* zip_name, bool absolute, const char* entry,
                                                     ArchiveSearch* search = nullptr) const;
  /// The same for a relative name, and else the archive as named, from the working directory; each place once, so
  /// that an archive that cannot be opened is opened and named once.
  std::optional<tvc::Bytes> get_buffer_from_node_zip_or_as_named(const char* zip_name, const char* entry,
                                                                 ArchiveSearch* search = nullptr) const;

  /// Gives a script without a source the text of its file, from an archive (which turns its live coding off) or from
  /// disk. Answers 1 when the script has a source afterwards.
  int load_script_file(SceneNodeScript* node) const;

  /// Replaces a script's source by a file's text, to be compiled at its next run, and stops watching its old file.
  static int load_script_file_live_coding(SceneNodeScript* node, const char* path);

 private:
  /// From the demo's own archive, in memory then on disk. `search` (if given) notes an entry that cannot be read.
  std::optional<tvc::Bytes> from_own_archive(const std::string& entry,
                                             tvc::utils::EntryMatch match = tvc::utils::EntryMatch::kAnyCase,
                                             ArchiveSearch* search = nullptr) const;

  /// An archive within the demo's own, opened once while it is kept; null for a name that is none, and for one that is
  /// no archive, which is logged with the reason. `search` receives how far the search came, unless it came further
  /// before.
  std::shared_ptr<const tvc::utils::ZipArchive> inner_archive(const std::string& name, ArchiveSearch& search) const;
  /// An entry of an archive on disk. The archive is opened again only when its file has changed since the last read.
  std::optional<tvc::Bytes> from_disk_archive(const std::string& path, const std::string& entry,
                                              ArchiveSearch& search) const;

  std::string scene_filename_;
  std::string directory_;
  std::string zip_filename_;
  unsigned char* zip_data_ = nullptr;
  size_t zip_size_ = 0;
  // The demo's archives, each opened once when it is set, so that a read finds its entry without walking them all.
  std::unique_ptr<tvc::utils::ZipArchive> zip_file_archive_;
  std::unique_ptr<tvc::utils::ZipArchive> zip_data_archive_;
  mutable std::mutex kept_archives_lock_;
  /// Archives within the demo's own that were read, under their names. Each holds its bytes.
  mutable tvc::utils::ZipArchiveCache inner_archives_{kKeptArchivesMostBytes, kKeptArchivesMost};
  /// Entries of the demo's own archive that are no archive, with the reason, so that each is inflated once.
  mutable std::map<std::string, std::string, std::less<>> unreadable_inner_;
  /// Archives on disk that were read, under their paths, with what their file was when they were opened. Each holds
  /// its file open.
  mutable tvc::utils::ZipArchiveCache disk_archives_{kKeptArchivesMostBytes, kKeptArchivesMost};
};

}  // namespace tve
