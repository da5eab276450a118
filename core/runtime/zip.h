#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/runtime/bytes.h"

// Every extraction gives nothing when the archive or the entry is missing, or when the entry's bytes do not
// match the size and checksum that the archive states, which is logged as an error that names the entry. An entry is
// named by a path as the disk reads one: "a//b", "./a/b" and "/a/b" all name "a/b". Entry names match in either
// letter case unless only the exact name is asked for; a match that needs that is logged as a warning that names the
// entry. All of this may be called from any thread.
//
// Nor does an entry larger than an archive may hold: one that inflates to more than `kZipEntryMaxSize` bytes or, past
// `kZipEntryRatioFreeSize`, to more than `kZipEntryMaxRatio` times the bytes that it takes in the archive, so that a
// few megabytes cannot stand for gigabytes. The size that the archive states is tested before anything is inflated,
// and no read goes past it. Such an entry is logged as an error that names it and says why.
namespace tvc::utils {

inline constexpr std::uint64_t kZipEntryMaxSize = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kZipEntryRatioFreeSize = std::uint64_t{64} << 20;
inline constexpr std::uint64_t kZipEntryMaxRatio = 100;

/// How an entry's name must match the name asked for.
enum class EntryMatch { kAnyCase, kExact };

/// An archive whose directory is read once: from then on an entry is found by its name in constant time, in either
/// letter case. Made for the archives that are read again and again, such as a demo's own; a single read may as well
/// go through the functions below. Reads from several threads take turns.
class ZipArchive {
 public:
  /// Null when the file is missing or is no archive; then `why` (if given) receives libzip's reason.
  static std::unique_ptr<ZipArchive> open_file(const std::string& path, std::string* why = nullptr);
  /// Null when the bytes are no archive. They are not copied: the caller keeps them alive and unchanged as long as
  /// the archive is used, or hands them over as `owner`. Without `decipher`, entries are given as they are stored.
  static std::unique_ptr<ZipArchive> open_memory(ByteView bytes, std::shared_ptr<const Bytes> owner = nullptr,
                                                 bool decipher = true, std::string* why = nullptr);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  /// As zip_extract_file.
  std::optional<Bytes> extract(const std::string& entry, EntryMatch match = EntryMatch::kAnyCase,
                               std::string* refusal = nullptr) const;

  /// The memory that the open archive holds, in bytes, counted from above: its directory as libzip and the look-up
  /// by either case keep it, and the bytes that it owns.
  std::uint64_t held_bytes() const { return held_bytes_; }

 private:
  struct Handle;
  ZipArchive(std::unique_ptr<Handle> handle, std::shared_ptr<const Bytes> owner, bool decipher,
             std::uint64_t directory_size);
  /// The entry's index, or -1. Under the lock.
  std::int64_t locate(const std::string& entry, EntryMatch match) const;

  mutable std::mutex mutex_;
  std::unique_ptr<Handle> handle_;
  std::shared_ptr<const Bytes> owner_;
  const bool decipher_;
  /// Names folded to lower case, with the first entry of each; built by the first look-up in either case.
  mutable std::unordered_map<std::string, std::int64_t> folded_names_;
  mutable bool folded_ = false;
  std::uint64_t held_bytes_ = 0;
};

/// Archives kept open for later reads, bounded by the memory that they hold (held_bytes) and by their count, since
/// each may hold its file open. The ones read least recently go first; the one kept last stays even when it alone is
/// past the bound, so that the reads that follow it are not each an opening. Not locked: its owner locks.
class ZipArchiveCache {
 public:
  using Archive = std::shared_ptr<const ZipArchive>;
  ZipArchiveCache(std::uint64_t most_bytes, std::size_t most_archives)
      : most_bytes_(most_bytes), most_archives_(most_archives) {}

  /// The archive kept under `key` when it was kept with the same `stamp`; else what `open()` gives, kept in its
  /// place unless it is null (a name that is no archive is tried again at its next read).
  template <typename Open>
  Archive get(const std::string& key, const std::string& stamp, Open open) {
    if (const Archive* kept = find(key, stamp)) return *kept;
    return keep(key, stamp, open());
  }

  void clear() {
    kept_.clear();
    held_ = 0;
  }
  std::size_t size() const { return kept_.size(); }
  std::uint64_t held_bytes() const { return held_; }

 private:
  struct Kept {
    std::string key, stamp;
    Archive archive;
  };
  /// Null when the key is not kept with that stamp; a kept one becomes the most recent.
  const Archive* find(const std::string& key, const std::string& stamp);
  Archive keep(const std::string& key, const std::string& stamp, Archive archive);

  const std::uint64_t most_bytes_;
  const std::size_t most_archives_;
  std::uint64_t held_ = 0;
  std::list<Kept> kept_;  ///< The most recent first.
};

/// When an entry is there but cannot be read (too large, damaged, or with no memory for it), `refusal` (if given)
/// receives the words that the log gives, beginning with the entry's name; otherwise it is left as it is.
std::optional<Bytes> zip_extract_file(const std::string& archive_path, const std::string& entry,
                                      EntryMatch match = EntryMatch::kAnyCase, std::string* refusal = nullptr);
std::optional<Bytes> zip_extract_file_from_memory(ByteView archive, const std::string& entry,
                                                  EntryMatch match = EntryMatch::kAnyCase,
                                                  std::string* refusal = nullptr);
/// Whether the bytes open as a zip archive, as bytes deciphered with another key do not.
bool zip_is_archive(ByteView archive);

/// From now on the two functions above decipher each entry with this key (see decypher_buffer_xor_rot).
/// An empty key ends that.
void zip_set_decypher_key(ByteView key);

/// The entry that `path` names, as the disk would read it: repeated slashes are one, "." parts and a leading slash
/// name nothing, and ".." leaves the folder before it. A path that leaves the archive's top names no entry ("").
std::string entry_name(std::string_view path);

/// Reads an archive into memory, deciphers it as a whole unless `key` is empty, and keeps it under its path.
/// Returns its id, or 0 when the file is missing or empty.
int memory_zip_open(const std::string& path, ByteView key = {});
/// The id of the archive opened from `path`, or 0.
int memory_zip_get(const std::string& path);
std::optional<Bytes> memory_zip_extract(int id, const std::string& entry, std::string* refusal = nullptr);
/// Returns 0 for an unknown id.
int memory_zip_close(int id);
void memory_zip_close_all();

}  // namespace tvc::utils
