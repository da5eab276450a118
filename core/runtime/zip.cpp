#include "core/runtime/zip.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include "core/runtime/cipher.h"
#include "core/runtime/files.h"
#include "core/runtime/id.h"
#include "core/runtime/log.h"
#include "core/runtime/text.h"
#include "core/runtime/thread.h"

namespace tvc::utils {
namespace {

using Archive = std::unique_ptr<zip_t, ReleaseWith<zip_discard>>;

struct MemoryZip {
  std::string path;
  std::shared_ptr<const ZipArchive> archive;  ///< Shared with the extractions under way; null for no archive.
};

ThreadLock state_lock;
Bytes entry_key;
std::map<int, MemoryZip> memory_zips;

/// The archive in memory; null when libzip refuses it, with its reason in `error` if given (then fini it).
Archive open_memory(ByteView bytes, zip_error_t* error = nullptr) {
  zip_error_t unused;
  if (!error) error = &unused;
  zip_error_init(error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, error);
  Archive archive(source ? zip_open_from_source(source, ZIP_RDONLY, error) : nullptr);
  if (!archive) zip_source_free(source);
  if (error == &unused) zip_error_fini(&unused);
  return archive;
}

/// An unsigned little-endian field of `size` bytes at `at`; 0 past the end.
std::uint64_t field(ByteView bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size; i-- > 0;) value = value << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
  return value;
}

/// The size of the central directory that the end of an archive states, or 0 where it states none. `read(offset,
/// length)` gives the archive's bytes there, fewer at its end.
template <typename Read>
std::uint64_t directory_size(std::uint64_t archive_size, Read read) {
  // The end record, 22 bytes and a comment of up to 65535, then the ZIP64 locator of 20 bytes before it.
  constexpr std::uint64_t kEndSize = 22, kLocatorSize = 20, kEnd64Size = 56, kMostTail = kEndSize + 65535;
  const std::uint64_t tail_start = archive_size - std::min(archive_size, kMostTail);
  const Bytes tail = read(tail_start, archive_size - tail_start);
  for (std::size_t at = tail.size() >= kEndSize ? tail.size() - kEndSize + 1 : 0; at-- > 0;) {
    if (field(tail, at, 4) != 0x06054b50) continue;
    const std::uint64_t size = field(tail, at + 12, 4);
    if (size != 0xFFFFFFFF && field(tail, at + 10, 2) != 0xFFFF) return size;
    const std::uint64_t end = tail_start + at;
    if (end < kLocatorSize) return 0;
    const Bytes locator = read(end - kLocatorSize, kLocatorSize);
    if (field(locator, 0, 4) != 0x07064b50) return 0;
    const Bytes end64 = read(field(locator, 8, 8), kEnd64Size);
    return field(end64, 0, 4) == 0x06064b50 ? field(end64, 40, 8) : 0;
  }
  return 0;
}

/// libzip's reason for refusing an archive. It gives the same "Not a zip archive" for a directory that it could not
/// read, as when memory runs short, so the size of the directory that the archive states (`stated`, 0 for none) is
/// named beside it.
std::string open_fault(const zip_error_t& error, std::uint64_t stated) {
  std::string reason = zip_error_strerror(const_cast<zip_error_t*>(&error));
  if (zip_error_code_zip(&error) == ZIP_ER_NOZIP && stated > 0) {
    reason += format(", though its end states a directory of %llu bytes", static_cast<unsigned long long>(stated));
  }
  return reason;
}

/// What a kept archive holds besides its directory's own bytes: libzip's record of each entry, measured at about
/// 230 bytes, and the look-up by either case, a copy of each name in a hash table.
constexpr std::uint64_t kHeldPerEntry = 256 + 128;

std::uint64_t held_by(zip_t* archive, std::uint64_t directory_size, std::uint64_t owned_size) {
  const zip_int64_t entries = std::max<zip_int64_t>(zip_get_num_entries(archive, 0), 0);
  // Names are held twice, by libzip and by the look-up.
  return 2 * directory_size + static_cast<std::uint64_t>(entries) * kHeldPerEntry + owned_size;
}

/// The buffer grows with the bytes that really arrive, so a size that lies reserves nothing. For an entry whose bytes
/// are not what the archive states, `why` receives the reason, beginning with the entry's name.
std::optional<Bytes> read_entry(zip_file_t* file, const zip_stat_t& status, std::string& why) {
  constexpr std::size_t kFirstStep = 1 << 20;
  using Count = unsigned long long;
  const std::uint64_t stated_size = status.size;
  Bytes bytes;
  std::size_t length = 0;
  // The checksum is tested by the read that finds the end, so ask for one byte too many.
  while (length <= stated_size) {
    if (length == bytes.size()) bytes.resize(std::min<std::uint64_t>(stated_size, 2 * length + kFirstStep) + 1);
    const zip_int64_t count = zip_fread(file, bytes.data() + length, bytes.size() - length);
    if (count < 0) {
      why = format("%s cannot be read from the archive: %s", status.name, zip_error_strerror(zip_file_get_error(file)));
      return std::nullopt;
    }
    if (count == 0) break;
    length += count;
  }
  if (length != stated_size) {
    why = format("%s holds %s bytes than the archive states (%llu): it is not read", status.name,
                 length > stated_size ? "more" : "fewer", Count{stated_size});
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

/// Why an entry of this size may not be read, or empty when it may.
std::string too_large(const zip_stat_t& status) {
  using Count = unsigned long long;
  if (status.size > kZipEntryMaxSize) {
    return format("%s would inflate to %llu bytes, more than an archive entry may (%llu)", status.name,
                  Count{status.size}, Count{kZipEntryMaxSize});
  }
  if (status.size > kZipEntryRatioFreeSize && status.size / kZipEntryMaxRatio > status.comp_size) {
    return format(
        "%s would inflate from %llu bytes to %llu, more than %llu times, as an archive entry over %llu bytes "
        "may not",
        status.name, Count{status.comp_size}, Count{status.size}, Count{kZipEntryMaxRatio},
        Count{kZipEntryRatioFreeSize});
  }
  return {};
}

/// The entry at `index`; nothing for a negative one.
std::optional<Bytes> extract_entry(zip_t* archive, zip_int64_t index, std::string* refusal) {
  zip_stat_t status;
  if (index < 0 || zip_stat_index(archive, index, 0, &status) != 0) return std::nullopt;
  const auto refuse = [&](std::string why, const char* ending = ".") -> std::optional<Bytes> {
    tracef_error("%s%s", why.c_str(), ending);
    if (refusal) *refusal = std::move(why);
    return std::nullopt;
  };
  if (std::string why = too_large(status); !why.empty()) return refuse(std::move(why), ": it is not read.");
  const std::unique_ptr<zip_file_t, ReleaseWith<zip_fclose>> file(zip_fopen_index(archive, index, 0));
  if (!file) return refuse(format("%s cannot be read from the archive: %s", status.name, zip_strerror(archive)));
  try {
    std::string why;
    std::optional<Bytes> bytes = read_entry(file.get(), status, why);
    return bytes ? std::move(bytes) : refuse(std::move(why));
  } catch (const std::bad_alloc&) {
    return refuse(format("%s cannot be read: there is no memory for its %llu bytes", status.name,
                         static_cast<unsigned long long>(status.size)));
  }
}

void warn_of_case(const std::string& entry, zip_t* archive, zip_int64_t index) {
  tracef_warning("The archive has no %s: %s, whose name differs in letter case only, is read in its place.",
                 entry.c_str(), zip_get_name(archive, index, 0));
}

/// An entry of an archive opened for one read: found through libzip's hash table or, in either case, by a walk of the
/// entries.
std::optional<Bytes> extract(const Archive& archive, const std::string& path, EntryMatch match = EntryMatch::kAnyCase,
                             std::string* refusal = nullptr) {
  if (!archive) return std::nullopt;
  const std::string entry = entry_name(path);
  zip_int64_t index = zip_name_locate(archive.get(), entry.c_str(), 0);
  if (index < 0 && match == EntryMatch::kAnyCase) {
    index = zip_name_locate(archive.get(), entry.c_str(), ZIP_FL_NOCASE);
    if (index >= 0) warn_of_case(entry, archive.get(), index);
  }
  return extract_entry(archive.get(), index, refusal);
}

std::optional<Bytes> deciphered(std::optional<Bytes> bytes) {
  const ScopedLock lock(state_lock);
  if (bytes) decypher_buffer_xor_rot(*bytes, entry_key);
  return bytes;
}

}  // namespace

/// The entry that a path names, as the disk would read it: repeated slashes are one, "." parts and a leading slash
/// name nothing, and ".." leaves the folder before it, so that a folder's name that ends in "/" may be followed by "/"
/// and a file's name. A path that leaves the archive's top names no entry (""). A folder's entry keeps its closing
/// slash.
std::string entry_name(std::string_view path) {
  std::string name;
  name.reserve(path.size());
  const bool folder = path.ends_with('/');
  for (std::string_view rest = path; !rest.empty();) {
    const std::size_t end = std::min(rest.find('/'), rest.size());
    const std::string_view part = rest.substr(0, end);
    if (part == "..") {
      if (name.empty()) return "";
      const std::size_t parent = name.rfind('/');
      name.resize(parent == std::string::npos ? 0 : parent);
    } else if (!part.empty() && part != ".") {
      name.append(name.empty() ? "" : "/").append(part);
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  if (folder && !name.empty()) name += '/';
  return name;
}

struct ZipArchive::Handle {
  Archive archive;
};

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle, std::shared_ptr<const Bytes> owner, bool decipher,
                       std::uint64_t directory_size)
    : handle_(std::move(handle)),
      owner_(std::move(owner)),
      decipher_(decipher),
      held_bytes_(held_by(handle_->archive.get(), directory_size, owner_ ? owner_->size() : 0)) {}

ZipArchive::~ZipArchive() = default;

std::unique_ptr<ZipArchive> ZipArchive::open_file(const std::string& path, std::string* why) {
  int error = 0;
  Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
  std::ifstream file(path, std::ios::binary);
  const auto read = [&](std::uint64_t offset, std::uint64_t length) {
    Bytes bytes(length);
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    bytes.resize(file ? length : static_cast<std::uint64_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return bytes;
  };
  const std::int64_t size = file_size(path);
  const std::uint64_t directory = size > 0 ? directory_size(size, read) : 0;
  if (!archive) {
    if (why) {
      zip_error_t reason;
      zip_error_init_with_code(&reason, error);
      *why = open_fault(reason, directory);
      zip_error_fini(&reason);
    }
    return nullptr;
  }
  return std::unique_ptr<ZipArchive>(
      new ZipArchive(std::make_unique<Handle>(Handle{std::move(archive)}), nullptr, true, directory));
}

std::unique_ptr<ZipArchive> ZipArchive::open_memory(ByteView bytes, std::shared_ptr<const Bytes> owner, bool decipher,
                                                    std::string* why) {
  const auto read = [&](std::uint64_t offset, std::uint64_t length) {
    return offset < bytes.size() ? to_bytes(bytes.subspan(offset, std::min(length, bytes.size() - offset))) : Bytes();
  };
  const std::uint64_t directory = directory_size(bytes.size(), read);
  zip_error_t error;
  Archive archive = tvc::utils::open_memory(bytes, &error);
  if (!archive && why) *why = open_fault(error, directory);
  zip_error_fini(&error);
  if (!archive) return nullptr;
  return std::unique_ptr<ZipArchive>(
      new ZipArchive(std::make_unique<Handle>(Handle{std::move(archive)}), std::move(owner), decipher, directory));
}

std::int64_t ZipArchive::locate(const std::string& path, EntryMatch match) const {
  zip_t* archive = handle_->archive.get();
  const std::string entry = entry_name(path);
  // libzip finds exact names through a hash table of its own, and other names by walking every entry.
  const zip_int64_t index = zip_name_locate(archive, entry.c_str(), 0);
  if (index >= 0 || match == EntryMatch::kExact) return index;
  if (!std::exchange(folded_, true)) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    folded_names_.reserve(count);
    for (zip_int64_t i = 0; i < count; ++i) {
      if (const char* name = zip_get_name(archive, i, 0)) folded_names_.emplace(to_lower(name), i);
    }
  }
  const auto found = folded_names_.find(to_lower(entry));
  if (found == folded_names_.end()) return -1;
  warn_of_case(entry, archive, found->second);
  return found->second;
}

std::optional<Bytes> ZipArchive::extract(const std::string& entry, EntryMatch match, std::string* refusal) const {
  std::optional<Bytes> bytes;
  {
    const std::lock_guard lock(mutex_);
    bytes = extract_entry(handle_->archive.get(), locate(entry, match), refusal);
  }
  return decipher_ ? deciphered(std::move(bytes)) : bytes;
}

std::optional<Bytes> zip_extract_file(const std::string& archive_path, const std::string& entry, EntryMatch match,
                                      std::string* refusal) {
  return deciphered(extract(Archive(zip_open(archive_path.c_str(), ZIP_RDONLY, nullptr)), entry, match, refusal));
}

std::optional<Bytes> zip_extract_file_from_memory(ByteView archive, const std::string& entry, EntryMatch match,
                                                  std::string* refusal) {
  return deciphered(extract(open_memory(archive), entry, match, refusal));
}

bool zip_is_archive(ByteView archive) { return open_memory(archive) != nullptr; }

const ZipArchiveCache::Archive* ZipArchiveCache::find(const std::string& key, const std::string& stamp) {
  const auto found = std::ranges::find(kept_, key, &Kept::key);
  if (found == kept_.end() || found->stamp != stamp) return nullptr;
  kept_.splice(kept_.begin(), kept_, found);
  return &kept_.front().archive;
}

ZipArchiveCache::Archive ZipArchiveCache::keep(const std::string& key, const std::string& stamp, Archive archive) {
  const auto held = [](const Kept& kept) { return kept.archive->held_bytes(); };
  if (const auto old = std::ranges::find(kept_, key, &Kept::key); old != kept_.end()) {
    held_ -= held(*old);
    kept_.erase(old);
  }
  if (!archive) return archive;
  kept_.push_front({key, stamp, archive});
  held_ += held(kept_.front());
  while (kept_.size() > 1 && (held_ > most_bytes_ || kept_.size() > most_archives_)) {
    held_ -= held(kept_.back());
    kept_.pop_back();
  }
  return archive;
}

void zip_set_decypher_key(ByteView key) {
  const ScopedLock lock(state_lock);
  entry_key = to_bytes(key);
}

int memory_zip_open(const std::string& path, ByteView key) {
  std::optional<Bytes> bytes = file_content_read(path);
  if (!bytes) return 0;
  decypher_buffer_xor_rot(*bytes, key);
  const auto owner = std::make_shared<const Bytes>(std::move(*bytes));
  // Deciphered as a whole, so its entries are not deciphered again.
  std::shared_ptr<const ZipArchive> archive = ZipArchive::open_memory(*owner, owner, false);
  const int id = gen_id();
  const ScopedLock lock(state_lock);
  memory_zips[id] = {path, std::move(archive)};
  return id;
}

int memory_zip_get(const std::string& path) {
  const ScopedLock lock(state_lock);
  for (const auto& [id, zip] : memory_zips) {
    if (zip.path == path) return id;
  }
  return 0;
}

std::optional<Bytes> memory_zip_extract(int id, const std::string& entry, std::string* refusal) {
  std::shared_ptr<const ZipArchive> archive;
  {
    const ScopedLock lock(state_lock);
    const auto found = memory_zips.find(id);
    if (found == memory_zips.end()) return std::nullopt;
    archive = found->second.archive;
  }
  return archive ? archive->extract(entry, EntryMatch::kAnyCase, refusal) : std::nullopt;
}

int memory_zip_close(int id) {
  const ScopedLock lock(state_lock);
  return memory_zips.erase(id) > 0;
}

void memory_zip_close_all() {
  const ScopedLock lock(state_lock);
  memory_zips.clear();
}

}  // namespace tvc::utils
