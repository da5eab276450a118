#include "core/runtime/zip.h"

#include <zip.h>

#include <algorithm>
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

Archive open_memory(ByteView bytes) {
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
  Archive archive(zip_open_from_source(source, ZIP_RDONLY, nullptr));
  if (!archive) zip_source_free(source);
  return archive;
}

/// The buffer grows with the bytes that really arrive, so a size that lies reserves nothing. An entry whose bytes are
/// not what the archive states is logged by its name.
std::optional<Bytes> read_entry(zip_file_t* file, const zip_stat_t& status) try {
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
      tracef_error("%s cannot be read from the archive: %s.", status.name,
                   zip_error_strerror(zip_file_get_error(file)));
      return std::nullopt;
    }
    if (count == 0) break;
    length += count;
  }
  if (length != stated_size) {
    tracef_error("%s holds %s bytes than the archive states (%llu): it is not read.", status.name,
                 length > stated_size ? "more" : "fewer", Count{stated_size});
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
} catch (const std::bad_alloc&) {
  return std::nullopt;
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
  if (std::string why = too_large(status); !why.empty()) {
    tracef_error("%s: it is not read.", why.c_str());
    if (refusal) *refusal = std::move(why);
    return std::nullopt;
  }
  const std::unique_ptr<zip_file_t, ReleaseWith<zip_fclose>> file(zip_fopen_index(archive, index, 0));
  return file ? read_entry(file.get(), status) : std::nullopt;
}

void warn_of_case(const std::string& entry, zip_t* archive, zip_int64_t index) {
  tracef_warning("The archive has no %s: %s, whose name differs in letter case only, is read in its place.",
                 entry.c_str(), zip_get_name(archive, index, 0));
}

/// The entry that a path names, as the disk would read it: repeated slashes are one, and "." parts and a leading
/// slash name nothing, so that a folder's name that ends in "/" may be followed by "/" and a file's name. A folder's
/// entry keeps its closing slash.
std::string entry_name(std::string_view path) {
  std::string name;
  name.reserve(path.size());
  const bool folder = path.ends_with('/');
  for (std::string_view rest = path; !rest.empty();) {
    const std::size_t end = std::min(rest.find('/'), rest.size());
    const std::string_view part = rest.substr(0, end);
    if (!part.empty() && part != ".") name.append(name.empty() ? "" : "/").append(part);
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  if (folder && !name.empty()) name += '/';
  return name;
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

struct ZipArchive::Handle {
  Archive archive;
};

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle, std::shared_ptr<const Bytes> owner, bool decipher)
    : handle_(std::move(handle)), owner_(std::move(owner)), decipher_(decipher) {}

ZipArchive::~ZipArchive() = default;

std::unique_ptr<ZipArchive> ZipArchive::open_file(const std::string& path) {
  Archive archive(zip_open(path.c_str(), ZIP_RDONLY, nullptr));
  if (!archive) return nullptr;
  return std::unique_ptr<ZipArchive>(
      new ZipArchive(std::make_unique<Handle>(Handle{std::move(archive)}), nullptr, true));
}

std::unique_ptr<ZipArchive> ZipArchive::open_memory(ByteView bytes, std::shared_ptr<const Bytes> owner, bool decipher) {
  Archive archive = tvc::utils::open_memory(bytes);
  if (!archive) return nullptr;
  return std::unique_ptr<ZipArchive>(
      new ZipArchive(std::make_unique<Handle>(Handle{std::move(archive)}), std::move(owner), decipher));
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

std::optional<Bytes> memory_zip_extract(int id, const std::string& entry) {
  std::shared_ptr<const ZipArchive> archive;
  {
    const ScopedLock lock(state_lock);
    const auto found = memory_zips.find(id);
    if (found == memory_zips.end()) return std::nullopt;
    archive = found->second.archive;
  }
  return archive ? archive->extract(entry) : std::nullopt;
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
