#include "core/render/shader_check/glsl_verdicts.h"

#include <dirent.h>
#include <fcntl.h>
#include <link.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/render/shader_check/glsl_judges.h"
#include "core/render/shader_check/glsl_text.h"
#include "core/render/shader_check/spirv_check.h"
#include "core/runtime/digest.h"
#include "core/runtime/encoding.h"
#include "core/runtime/process.h"
#include "core/runtime/stop_signals.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

namespace fs = std::filesystem;

/// The build of the library that holds the check, as the linker's build id names it: nothing where it has none, and
/// then no verdict outlives the run, for another build may judge otherwise.
const std::optional<std::string>& build_identity() {
  static const std::optional<std::string> identity = []() -> std::optional<std::string> {
    // The library is the one whose loaded segments hold this function: found by address, since asking for the
    // function's symbol would search the library's whole table of them.
    struct Search {
      ElfW(Addr) address;
      std::optional<std::string> found;
    } search{reinterpret_cast<ElfW(Addr)>(&build_identity), std::nullopt};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
          auto& search = *static_cast<Search*>(data);
          bool holds_function = false;
          for (int i = 0; i < info->dlpi_phnum && !holds_function; ++i) {
            const ElfW(Phdr)& header = info->dlpi_phdr[i];
            const ElfW(Addr) start = info->dlpi_addr + header.p_vaddr;
            holds_function =
                header.p_type == PT_LOAD && search.address >= start && search.address - start < header.p_memsz;
          }
          if (!holds_function) return 0;
          for (int i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& header = info->dlpi_phdr[i];
            if (header.p_type != PT_NOTE) continue;
            const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + header.p_vaddr);
            for (const unsigned char* end = at + header.p_memsz; at + sizeof(ElfW(Nhdr)) <= end;) {
              ElfW(Nhdr) note;
              std::memcpy(&note, at, sizeof note);
              const unsigned char* name = at + sizeof note;
              const unsigned char* description = name + utils::align_up_u64(note.n_namesz, 4);
              at = description + utils::align_up_u64(note.n_descsz, 4);
              if (at > end) break;
              if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0)
                search.found = utils::to_hex(ByteView(description, note.n_descsz));
            }
          }
          return 1;
        },
        &search);
    return search.found;
  }();
  return identity;
}

void append(std::string& key, std::uint64_t value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); }
void append(std::string& key, const char* name) {
  // A null name, which means no limit, is told from an empty one.
  if (name)
    key.append(name).push_back('\x1f');
  else
    key.push_back('\x1e');
}

/// Every limit that judged the text, with the names that its refusals quote.
void append(std::string& key, const spirv::Limits& device) {
  static_assert(sizeof(GlslLimits) == 10 * sizeof(std::uint64_t), "a new limit must join the key");
  struct Appender {
    std::string& key;
    void operator()(const char* name) const { append(key, name); }
    void operator()(std::uint64_t value) const { append(key, value); }
    void operator()(std::int64_t value) const { append(key, static_cast<std::uint64_t>(value)); }
    void operator()(std::uint32_t value) const { append(key, std::uint64_t{value}); }
    void operator()(bool value) const { append(key, std::uint64_t{value}); }
    void count(const std::vector<spirv::ResourceLimit>& resources) const { append(key, resources.size()); }
  };
  spirv::for_each_limit_field(device, Appender{key});
}

/// The digest of the device's limits, worked out again only where they change: a renderer asks with the same limits
/// for each of its texts.
std::string device_digest(const spirv::Limits& device) {
  thread_local std::string last_limits, last_digest;
  std::string limits;
  append(limits, device);
  if (limits != last_limits || last_digest.empty()) {
    const Bytes digest = utils::sha256_from_buffer(as_bytes(limits));
    last_digest.assign(digest.begin(), digest.end());
    last_limits = std::move(limits);
  }
  return last_digest;
}

/// The digest of everything that the verdict on `text` follows from, but for the driver's answers.
std::string key_of(std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device, const GlslLimits& limits,
                   bool asks_driver) {
  std::string key = "GLSL verdict\n" + build_identity().value_or("") + '\n';
  append(key, static_cast<std::uint64_t>(stage));
  if (device) {
    key += "device:";
    key += device_digest(*device);
  }
  for (const std::uint64_t limit :
       {limits.macro_per_token, limits.macro_allowance, limits.max_structure_members, limits.max_depth,
        limits.max_function_calls, limits.max_array_constants, limits.max_uniform_components,
        limits.subroutine_per_byte, limits.subroutine_allowance, limits.driver_judges})
    append(key, limit);
  // The driver's answers are kept with the verdict, as the check asked them, and asked again before it is used.
  key += asks_driver ? "driver\n" : "no driver\n";
  key += text;
  const Bytes digest = utils::sha256_from_buffer(as_bytes(key));
  return {digest.begin(), digest.end()};
}

/// A verdict's file: the magic line, the key's digest, whether the text is refused, the length and the bytes of the
/// refusal, of the driver's text and of the driver's answers, each length in four bytes from the lowest, then the
/// seal of all that: its keyed digest (HMAC-SHA-256) under the seal's key of the user's folder, which no one else can
/// read, so that no one else can make an entry that the driver compiles.
constexpr std::string_view kMagic = "tarvon GLSL verdict 4\n";
constexpr std::size_t kDigestBytes = 32;
/// The bytes of the key's digest that name its file.
constexpr std::size_t kNameBytes = 16;
/// A verdict of more is kept in memory only.
constexpr std::size_t kMostEntryBytes = 4 << 20;
constexpr std::uint64_t kBlock = 4096;
/// The most texts that a scene's list names: past that, it names those judged since.
constexpr std::size_t kMostListed = 4096;
/// The most bytes of verdicts kept in memory: past that they are forgotten, and found again on disk.
constexpr std::size_t kMostInMemory = 32 << 20;
/// The most bytes of verdicts that a scene's preparation reads into memory: a list also names the texts of edits that
/// the scene no longer uses.
constexpr std::size_t kMostReadAhead = 4 << 20;

void append_length(std::string& entry, std::size_t length) {
  for (int shift = 0; shift < 32; shift += 8) entry += static_cast<char>((length >> shift) & 0xFF);
}

/// A verdict with the driver's answers that it followed from: for each, the version line and the name that it was
/// asked of, each behind its length, and '1' or '0'.
struct Kept {
  GlslVerdict verdict;
  std::string asked;
};

/// The keyed digest of `body` under `seal_key` (HMAC-SHA-256).
std::string seal_of(std::string_view seal_key, std::string_view body) {
  constexpr std::size_t kBlockBytes = 64;
  std::string key(seal_key);
  if (key.size() > kBlockBytes) key = std::string(as_text(utils::sha256_from_buffer(as_bytes(key))));
  key.resize(kBlockBytes, '\0');
  std::string inner(kBlockBytes, '\0'), outer(kBlockBytes, '\0');
  for (std::size_t i = 0; i < kBlockBytes; ++i) {
    inner[i] = static_cast<char>(key[i] ^ 0x36);
    outer[i] = static_cast<char>(key[i] ^ 0x5C);
  }
  inner += body;
  outer += as_text(utils::sha256_from_buffer(as_bytes(inner)));
  return std::string(as_text(utils::sha256_from_buffer(as_bytes(outer))));
}

std::string entry_of(const std::string& key, const Kept& kept, std::string_view seal_key) {
  const GlslVerdict& verdict = kept.verdict;
  std::string entry(kMagic);
  entry += key;
  entry += verdict.refusal ? '\1' : '\0';
  const std::string no_refusal;
  for (const std::string* part : {verdict.refusal ? &*verdict.refusal : &no_refusal, &verdict.text, &kept.asked}) {
    append_length(entry, part->size());
    entry += *part;
  }
  return entry.append(seal_of(seal_key, entry));
}

/// Takes the next part of `body`, behind its length; nothing where the body is shorter.
std::optional<std::string_view> take_part(std::string_view& body) {
  if (body.size() < 4) return std::nullopt;
  std::size_t length = 0;
  for (int i = 0; i < 4; ++i) length |= std::size_t{static_cast<unsigned char>(body[i])} << (8 * i);
  if (body.size() - 4 < length) return std::nullopt;
  const std::string_view part = body.substr(4, length);
  body.remove_prefix(4 + length);
  return part;
}

void append_answer(std::string& asked, std::string_view head, std::string_view name, bool defined) {
  for (const std::string_view part : {head, name}) {
    append_length(asked, part.size());
    asked += part;
  }
  asked += defined ? '1' : '0';
}

/// Takes the next answer of a list that append_answer() made: the version line, the name and the answer.
std::optional<std::tuple<std::string_view, std::string_view, bool>> take_answer(std::string_view& asked) {
  const std::optional<std::string_view> head = take_part(asked), name = take_part(asked);
  if (!head || !name || asked.empty()) return std::nullopt;
  const bool defined = asked.front() == '1';
  asked.remove_prefix(1);
  return std::tuple{*head, *name, defined};
}

enum class Answers { kHold, kDiffer, kUnknown };

/// Whether the driver still answers as it did when the verdict was made; unknown where `known` has no answer.
Answers answers_hold(std::string_view asked, const KnownDriverMacros& known) {
  while (!asked.empty()) {
    const auto answer = take_answer(asked);
    if (!answer || !known) return Answers::kDiffer;
    const auto& [head, name, defined] = *answer;
    const std::optional<bool> now = known(head, name);
    if (!now) return Answers::kUnknown;
    if (*now != defined) return Answers::kDiffer;
  }
  return Answers::kHold;
}

/// The verdict that `entry` holds for `key`; nothing for one damaged, cut short or made for another key.
std::optional<Kept> verdict_of(std::string_view entry, const std::string& key, std::string_view seal_key) {
  if (entry.size() < kMagic.size() + 2 * kDigestBytes + 1 || !entry.starts_with(kMagic)) return std::nullopt;
  if (entry.substr(kMagic.size(), kDigestBytes) != key) return std::nullopt;
  std::string_view body = entry.substr(0, entry.size() - kDigestBytes);
  if (entry.substr(body.size()) != seal_of(seal_key, body)) return std::nullopt;
  body.remove_prefix(kMagic.size() + kDigestBytes);
  const char refused = body.front();
  body.remove_prefix(1);
  const std::optional<std::string_view> refusal = take_part(body), text = take_part(body), asked = take_part(body);
  if (!refusal || !text || !asked || !body.empty() || (refused != '\1' && (refused != '\0' || !refusal->empty())))
    return std::nullopt;
  Kept kept{.verdict = {.text = std::string(*text)}, .asked = std::string(*asked)};
  if (refused == '\1') kept.verdict.refusal = std::string(*refusal);
  return kept;
}

std::size_t bytes_of(const std::string& key, const Kept& kept) {
  return key.size() + (kept.verdict.refusal ? kept.verdict.refusal->size() : 0) + kept.verdict.text.size() +
         kept.asked.size();
}

/// A refusal that the text's bytes do not decide, which another attempt may not repeat.
bool transient(const GlslVerdict& verdict) {
  return verdict.refusal &&
         (std::string_view(*verdict.refusal).ends_with(kNoMemoryForModule) || *verdict.refusal == kReadingStopped);
}

std::uint64_t blocks_of(std::uint64_t bytes) { return utils::align_up_u64(std::max<std::uint64_t>(bytes, 1), kBlock); }

bool is_entry_name(std::string_view name) {
  return name.size() == 2 * kNameBytes &&
         std::ranges::all_of(name, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

/// The key of the answers kept for a driver of `identity`.
std::string driver_verdict_key(std::string_view identity, std::string_view work) {
  std::string key = "driver verdict\n" + build_identity().value_or("") + '\n';
  append(key, identity.size());
  key += identity;
  key += work;
  const Bytes digest = utils::sha256_from_buffer(as_bytes(key));
  return {digest.begin(), digest.end()};
}

std::string answers_key(std::string_view identity) {
  const Bytes digest = utils::sha256_from_buffer(
      as_bytes("GLSL driver answers\n" + build_identity().value_or("") + '\n' + std::string(identity)));
  return {digest.begin(), digest.end()};
}

/// The preparations under way. The library of digests that they use ends at exit, so the process's end waits for
/// them first, from a handler registered once the library has started, which runs before the library's end.
std::mutex preparations_mutex;
std::condition_variable preparations_ended;
int preparations = 0;

void begin_preparation() {
  const std::scoped_lock lock(preparations_mutex);
  ++preparations;
}

void end_preparation() {
  {
    const std::scoped_lock lock(preparations_mutex);
    --preparations;
  }
  preparations_ended.notify_all();
}

void wait_for_preparations_at_exit() {
  utils::start_digests();
  static std::once_flag registered;
  std::call_once(registered, [] {
    std::atexit([] {
      std::unique_lock lock(preparations_mutex);
      preparations_ended.wait(lock, [] { return preparations == 0; });
    });
  });
}

/// One preparation under way, for as long as it lives.
struct Preparation {
  Preparation() { begin_preparation(); }
  ~Preparation() { end_preparation(); }
  Preparation(const Preparation&) = delete;
  Preparation& operator=(const Preparation&) = delete;
};

/// A file descriptor, closed with it.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

/// Whether the file open at `fd` is this user's, and no one else may write into it.
bool users_own(int fd, mode_t type) {
  struct stat facts {};
  return fstat(fd, &facts) == 0 && (facts.st_mode & S_IFMT) == type && facts.st_uid == ::geteuid() &&
         (facts.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

/// The folder `folder`, opened one level at a time from `root` down, each level held at its opening to be a folder,
/// no link, of this user's, that no one else may write into: a verdict found there makes the driver compile what it
/// holds, so a folder that another user may write into or swap (a home of /tmp, say) is not used. With `create`, the
/// levels missing are made, the user's alone. Not open where a level is missing or not this user's alone.
Descriptor open_trusted(const fs::path& root, const fs::path& folder, bool create) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  const auto open_level = [&](int at, const char* name) {
    int fd = ::openat(at, name, kFlags);
    if (fd < 0 && errno == ENOENT && create && ::mkdirat(at, name, 0700) == 0) fd = ::openat(at, name, kFlags);
    Descriptor level(fd);
    if (level && !users_own(level.get(), S_IFDIR)) return Descriptor();
    return level;
  };
  if (create) {
    std::error_code failed;
    if (!fs::exists(root, failed) && fs::create_directories(root, failed))
      fs::permissions(root, fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove, failed);
  }
  Descriptor at = open_level(AT_FDCWD, root.c_str());
  for (const fs::path& level : folder.lexically_relative(root)) {
    if (!at) break;
    at = open_level(at.get(), level.c_str());
  }
  return at;
}

}  // namespace

struct GlslVerdicts::Store {
  fs::path folder;
  std::uint64_t most_bytes = 0;
  GlslJudge judge;
  std::mutex mutex;
  std::unordered_map<std::string, Kept> in_memory;
  /// The keys of verdicts that a scene's preparation read and no text has taken yet.
  std::unordered_set<std::string> read_unused;
  std::size_t in_memory_bytes = 0;
  /// The scene last prepared: the key of its list, and the texts in that list, each as the version line that it
  /// begins with and the name of its verdict's file, one to a line.
  struct Scene {
    std::string key;
    std::unordered_set<std::string> listed;
    std::string list;
    /// Whether texts joined the list since it was last written.
    bool unwritten = false;
  };
  std::optional<Scene> scene;
  /// The texts that judge_soon() is judging, by key; judge() waits for them.
  std::unordered_map<std::string, std::shared_ptr<GlslTicket::State>> judging;
  /// By the digest of a driver's identity, each question asked of it (the stage, the version line and the name, behind
  /// their lengths) with its answer, and their list, as append_answer() makes it, which is kept as a verdict is.
  struct DriverAnswers {
    std::unordered_map<std::string, bool> answers;
    std::string list;
  };
  std::unordered_map<std::string, DriverAnswers> driver_answers;
  /// What the folder holds, read at the first verdict written: each file with the time of its last use.
  struct File {
    std::int64_t used = 0;  ///< CLOCK_REALTIME nanoseconds
    std::string name;
    std::uint64_t bytes = 0;
  };
  std::optional<std::vector<File>> files;
  std::uint64_t folder_bytes = 0;
  /// The folder that `folder` is held to be the user's from, level by level: the user's cache folder, or else the
  /// folder that holds it.
  fs::path root;
  /// When the folder changed last as this program's last write left it (changed_at()).
  std::int64_t last_change = -1;
  std::atomic<unsigned> written{0};

  /// The folder, held to be the user's at this opening: a level may have been swapped since the last.
  Descriptor open_folder(bool create = false) const { return open_trusted(root, folder, create); }

  /// The key that seals the entries of the folder open at `at`, read from its file, which only the user may read, or
  /// with `create` made where there is none; nothing where it is not to be had.
  std::optional<std::string> seal_key(int at, bool create = false) {
    static constexpr const char* kName = "seal";
    static constexpr std::size_t kBytes = 32;
    {
      const std::scoped_lock lock(seal_mutex);
      if (seal) return seal;
    }
    const auto read_key = [&]() -> std::optional<std::string> {
      const Descriptor file(::openat(at, kName, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
      struct stat facts {};
      if (!file || !users_own(file.get(), S_IFREG) || fstat(file.get(), &facts) != 0 ||
          (facts.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return std::nullopt;
      std::string key(kBytes, '\0');
      if (::read(file.get(), key.data(), kBytes) != static_cast<ssize_t>(kBytes)) return std::nullopt;
      return key;
    };
    std::optional<std::string> found = read_key();
    if (!found && create && errno == ENOENT) {
      // Made whole under a name of its own, then linked to its name, which fails where another program made one.
      std::string key(kBytes, '\0');
      const std::string part = utils::format("seal.%d-%u.part", static_cast<int>(getpid()), written++);
      if (::getrandom(key.data(), kBytes, 0) == static_cast<ssize_t>(kBytes)) {
        const int file = ::openat(at, part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (file >= 0) {
          const bool whole = ::write(file, key.data(), kBytes) == static_cast<ssize_t>(kBytes);
          if (::close(file) == 0 && whole) ::linkat(at, part.c_str(), at, kName, 0);
          ::unlinkat(at, part.c_str(), 0);
        }
      }
      found = read_key();
    }
    const std::scoped_lock lock(seal_mutex);
    if (found) seal = found;
    return found;
  }
  std::mutex seal_mutex;
  std::optional<std::string> seal;

  static std::string name_of(const std::string& key) {
    return utils::to_hex(ByteView(reinterpret_cast<const std::uint8_t*>(key.data()), kNameBytes));
  }

  std::optional<Kept> read(const std::string& key) {
    const Descriptor at = open_folder();
    if (!at) return std::nullopt;
    const std::string name = name_of(key);
    const std::optional<std::string> seal = seal_key(at.get());
    if (!seal) return std::nullopt;
    auto verdict = verdict_of(entry_at(at.get(), name), key, *seal);
    if (verdict) used(at.get(), name);
    return verdict;
  }

  /// Reads the verdict that the file `name` of a trusted folder holds into memory, with the key that it was made
  /// for; false where there is none to be had. For the texts of a scene's list, which names no keys. Called without
  /// the lock, which it takes only to keep what it read, so that a text judged meanwhile does not wait for the files.
  /// Past `budget` bytes, it only looks for the file. A verdict read counts as used once a text takes it.
  bool read_ahead(std::string_view name, std::size_t& budget) {
    const Descriptor at = open_folder();
    if (!at) return false;
    if (budget == 0) {
      struct stat facts {};
      return fstatat(at.get(), std::string(name).c_str(), &facts, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(facts.st_mode);
    }
    const std::string entry = entry_at(at.get(), std::string(name));
    budget -= std::min(budget, entry.size());
    if (entry.size() < kMagic.size() + kDigestBytes) return false;
    const std::string key = entry.substr(kMagic.size(), kDigestBytes);
    const std::optional<std::string> seal = seal_key(at.get());
    const std::optional<Kept> verdict = seal && name_of(key) == name ? verdict_of(entry, key, *seal) : std::nullopt;
    if (!verdict) return false;
    const std::scoped_lock lock(mutex);
    remember(key, *verdict);
    read_unused.insert(key);
    return true;
  }

  /// The bytes of the verdict's file `name` in the folder open at `at`; nothing where it is not one that may be read:
  /// a file of the user's that no one else may write into.
  static std::string entry_at(int at, const std::string& name) {
    // Without blocking on a FIFO left in the folder, and without following a link out of it.
    const int file = ::openat(at, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0) return {};
    std::string entry;
    struct stat facts {};
    if (users_own(file, S_IFREG) && fstat(file, &facts) == 0 && facts.st_size > 0 &&
        static_cast<std::uint64_t>(facts.st_size) <= kMostEntryBytes) {
      entry.resize(static_cast<std::size_t>(facts.st_size));
      std::size_t done = 0;
      for (ssize_t got = 1; done < entry.size() && got > 0; done += got > 0 ? got : 0)
        got = ::read(file, entry.data() + done, entry.size() - done);
      entry.resize(done);
    }
    ::close(file);
    return entry;
  }

  /// Notes the last use of the verdict's file `name` in the folder open at `at`, for the oldest to go first.
  void used(int at, const std::string& name) {
    ::utimensat(at, name.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
    if (files) {
      const auto listed = std::ranges::find(*files, name, &File::name);
      if (listed != files->end()) listed->used = now_ns();
    }
  }
  void used(const std::string& name) {
    if (const Descriptor at = open_folder()) used(at.get(), name);
  }

  /// Adds the text of `key` to the list of the scene prepared last, which a later run reads to know which versions
  /// it needs the tables of.
  void list(const std::string& key, std::string_view text) {
    if (!scene) return;
    std::string name = name_of(key);
    if (scene->listed.contains(name)) return;
    if (scene->listed.size() >= kMostListed) {
      scene->listed.clear();
      scene->list.clear();
    }
    std::string head = glsl::version_line(text);
    head.resize(std::min(head.find('\n'), head.size()));
    scene->list += (head.empty() ? std::string("#version 110") : head) + '\t' + name + '\n';
    scene->listed.insert(std::move(name));
    scene->unwritten = true;
  }

  /// Writes the scene's list where texts joined it: once, rather than as each joins, since a file written again frees
  /// the blocks of the one that it replaces, which a file system that discards them at once waits for.
  void write_list() {
    if (!scene || !scene->unwritten || folder.empty()) return;
    scene->unwritten = false;
    write(scene->key, {.verdict = {.text = scene->list}});
  }

  /// The verdict on `text`: the one kept where the driver still answers as it did, or else the judge's, then kept;
  /// nothing where `known` has no answer to a question asked of the driver.
  std::optional<GlslVerdict> decide(const std::string& key, std::string_view text, GPU_SHADER_TYPE stage,
                                    const spirv::Limits* device, const GlslLimits& limits,
                                    const KnownDriverMacros& known) {
    std::optional<Kept> kept;
    {
      const std::scoped_lock lock(mutex);
      list(key, text);
      if (const auto found = in_memory.find(key); found != in_memory.end()) {
        kept = found->second;
        if (read_unused.erase(key) > 0) used(name_of(key));
      } else if (!folder.empty() && (kept = read(key))) {
        remember(key, *kept);
      }
    }
    // The driver is asked outside the lock: it compiles.
    if (kept) {
      const Answers held = answers_hold(kept->asked, known);
      if (held == Answers::kHold) return std::move(kept->verdict);
      if (held == Answers::kUnknown) return std::nullopt;
    }
    Kept judged;
    bool unanswered = false;
    DriverMacros asking;
    if (known) {
      asking = [&](std::string_view head, std::string_view name) {
        const std::optional<bool> defined = known(head, name);
        unanswered |= !defined;
        append_answer(judged.asked, head, name, defined.value_or(false));
        return defined.value_or(false);
      };
    }
    judged.verdict = judge(text, stage, device, limits, asking);
    if (unanswered) return std::nullopt;
    if (transient(judged.verdict)) return judged.verdict;
    const std::scoped_lock lock(mutex);
    remember(key, judged);
    if (!folder.empty()) write(key, judged);
    return judged.verdict;
  }

  /// Waits until no worker judges the text of `key`.
  void wait_for_worker(const std::string& key) {
    std::shared_ptr<GlslTicket::State> worker;
    {
      const std::scoped_lock lock(mutex);
      if (const auto found = judging.find(key); found != judging.end()) worker = found->second;
    }
    if (worker) GlslTicket(std::move(worker)).wait();
  }

  /// The answers kept for the driver of `identity`, read from the folder at the first question of the run.
  DriverAnswers& answers_of(std::string_view identity) {
    const std::string key = answers_key(identity);
    const auto [found, added] = driver_answers.try_emplace(key);
    if (added && !folder.empty()) {
      if (const std::optional<Kept> kept = read(key)) {
        std::string_view list = kept->verdict.text;
        for (auto answer = take_answer(list); answer; answer = take_answer(list)) {
          const auto& [question, name, defined] = *answer;
          append_answer(found->second.list, question, name, defined);
          found->second.answers.insert_or_assign(std::string(question) + '\0' + std::string(name), defined);
        }
      }
    }
    return found->second;
  }

  void remember(const std::string& key, const Kept& kept) {
    if (in_memory_bytes + bytes_of(key, kept) > kMostInMemory) {
      in_memory.clear();
      read_unused.clear();
      in_memory_bytes = 0;
    }
    if (const auto [place, added] = in_memory.insert_or_assign(key, kept); added)
      in_memory_bytes += bytes_of(key, kept);
  }

  void write(const std::string& key, const Kept& kept) {
    const Descriptor at = open_folder(true);
    if (!at) return;
    const std::optional<std::string> seal = seal_key(at.get(), true);
    if (!seal) return;
    const std::string entry = entry_of(key, kept, *seal);
    if (entry.size() > kMostEntryBytes) return;
    const std::string name = name_of(key);
    // Programs that run at once share the folder and its bound: each writes under the folder's lock, and takes stock
    // again where the folder changed since its own last write, another program's files counted with its own. A
    // program that holds the lock for long (one stopped in a debugger) is not waited for: the stock is taken anew.
    bool locked = false;
    for (int tries = 0; tries < 50 && !(locked = ::flock(at.get(), LOCK_EX | LOCK_NB) == 0); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!files || !locked || changed_at(at.get()) != last_change) take_stock(at.get());
    const std::string part = name + utils::format(".%d-%u.part", static_cast<int>(getpid()), written++);
    const int file = ::openat(at.get(), part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file >= 0) {
      const bool whole = ::write(file, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
      if (::close(file) != 0 || !whole || ::renameat(at.get(), part.c_str(), at.get(), name.c_str()) != 0) {
        ::unlinkat(at.get(), part.c_str(), 0);
      } else {
        // A file written again (a scene's list as it grows) is counted once, as its last size.
        const auto listed = std::ranges::find(*files, name, &File::name);
        if (listed != files->end()) {
          folder_bytes -= listed->bytes;
          files->erase(listed);
        }
        files->push_back({now_ns(), name, blocks_of(entry.size())});
        folder_bytes += files->back().bytes;
        if (folder_bytes > most_bytes) make_room(at.get());
      }
    }
    last_change = locked ? changed_at(at.get()) : -1;
    if (locked) ::flock(at.get(), LOCK_UN);
  }

  /// When the folder open at `at` last changed: a file made, renamed or removed in it (CLOCK_REALTIME nanoseconds).
  static std::int64_t changed_at(int at) {
    struct stat facts {};
    if (fstat(at, &facts) != 0) return -1;
    return std::int64_t{facts.st_mtim.tv_sec} * 1'000'000'000 + facts.st_mtim.tv_nsec;
  }

  static std::int64_t now_ns() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
  }

  /// Reads what the folder open at `at` holds, and removes what writers that ended before their rename left.
  void take_stock(int at) {
    files.emplace();
    folder_bytes = 0;
    const std::int64_t stale = now_ns() - std::int64_t{60} * 1'000'000'000;
    DIR* listing = ::fdopendir(::dup(at));
    if (!listing) return;
    while (const dirent* item = ::readdir(listing)) {
      const std::string name = item->d_name;
      struct stat facts {};
      if (fstatat(at, name.c_str(), &facts, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(facts.st_mode)) continue;
      const std::int64_t used = std::int64_t{facts.st_mtim.tv_sec} * 1'000'000'000 + facts.st_mtim.tv_nsec;
      if (name.ends_with(".part")) {
        if (used < stale) ::unlinkat(at, name.c_str(), 0);
      } else if (is_entry_name(name)) {
        files->push_back({used, name, blocks_of(static_cast<std::uint64_t>(facts.st_size))});
        folder_bytes += files->back().bytes;
      }
    }
    ::closedir(listing);
  }

  /// Removes the least recently used verdicts until the folder open at `at` takes three quarters of its most.
  void make_room(int at) {
    std::ranges::sort(*files, {}, &File::used);
    std::size_t gone = 0;
    for (; gone < files->size() && folder_bytes > most_bytes / 4 * 3; ++gone) {
      ::unlinkat(at, (*files)[gone].name.c_str(), 0);
      folder_bytes -= (*files)[gone].bytes;
    }
    files->erase(files->begin(), files->begin() + static_cast<std::ptrdiff_t>(gone));
  }
};

struct GlslTicket::State {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;

  void end() {
    {
      const std::scoped_lock lock(mutex);
      done = true;
    }
    ended.notify_all();
  }
};

GlslTicket::GlslTicket() : GlslTicket(std::make_shared<State>()) { state_->done = true; }
GlslTicket::GlslTicket(std::shared_ptr<State> state) : state_(std::move(state)) {}

bool GlslTicket::ready() const {
  const std::scoped_lock lock(state_->mutex);
  return state_->done;
}

void GlslTicket::wait() const {
  std::unique_lock lock(state_->mutex);
  state_->ended.wait(lock, [&] { return state_->done; });
}

/// A few threads that judge texts as they come, the oldest first; at their end they judge what waits.
struct GlslVerdicts::Ahead {
  /// The most texts waiting for a worker: past that, they are judged where they are used.
  static constexpr std::size_t kMostWaiting = 256;

  std::mutex mutex;
  std::condition_variable work;
  std::deque<std::function<void()>> tasks;
  std::vector<std::thread> workers;
  std::size_t idle = 0;
  bool ending = false;

  /// One core is the thread that waits for the verdicts'.
  static std::size_t most_workers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
  }

  /// Whether `task` is left to a worker: not where none can be started.
  bool add(std::function<void()>& task) {
    try {
      const std::scoped_lock lock(mutex);
      if (ending || tasks.size() >= kMostWaiting) return false;
      if (idle <= tasks.size() && workers.size() < most_workers()) {
        try {
          workers.emplace_back([this] { work_on(); });
        } catch (const std::exception&) {
          if (workers.empty()) return false;  // where the process may start no more threads
        }
      }
      tasks.push_back(std::move(task));
    } catch (const std::bad_alloc&) {
      return false;
    }
    work.notify_one();
    return true;
  }

  void work_on() {
    std::unique_lock lock(mutex);
    for (;;) {
      ++idle;
      work.wait(lock, [&] { return ending || !tasks.empty(); });
      --idle;
      if (tasks.empty()) return;
      std::function<void()> task = std::move(tasks.front());
      tasks.pop_front();
      lock.unlock();
      task();
      lock.lock();
    }
  }

  ~Ahead() {
    {
      const std::scoped_lock lock(mutex);
      ending = true;
    }
    work.notify_all();
    for (std::thread& worker : workers) worker.join();
  }
};

GlslVerdicts::GlslVerdicts(fs::path folder, std::uint64_t most_bytes, GlslJudge judge)
    : store_(std::make_unique<Store>()), ahead_(std::make_unique<Ahead>()) {
  store_->judge = std::move(judge);
  // A verdict of another build is not this build's to trust.
  if (build_identity()) {
    store_->root = folder.parent_path();
    store_->folder = std::move(folder);
  }
  store_->most_bytes = most_bytes;
}

GlslVerdicts::~GlslVerdicts() { write_waiting(); }

void GlslVerdicts::write_waiting() {
  const std::scoped_lock lock(store_->mutex);
  store_->write_list();
}

GlslVerdicts& GlslVerdicts::user() {
  // The library of digests is started first, and the builder of the front end's tables made first, so that both end
  // after the verdicts, which write what waits and whose workers may wait for the tables.
  static const bool digests_first = (utils::start_digests(), true);
  static const bool tables_first = (glsl_prepare({}), true);
  // The user's cache folder, from which each level down to the verdicts' is held to be the user's.
  static const fs::path cache = []() -> fs::path {
    const std::string_view named = utils::view(std::getenv("XDG_CACHE_HOME"));
    if (!named.empty() && named.starts_with('/')) return fs::path(named);
    const std::string_view home = utils::view(std::getenv("HOME"));
    if (!home.empty() && home.starts_with('/')) return fs::path(home) / ".cache";
    return {};
  }();
  static GlslVerdicts verdicts(cache.empty() ? fs::path() : cache / "tarvon" / "glsl");
  static const bool rooted = (verdicts.store_->root = cache, true);
  (void)rooted;
  // The program's end passes over the verdicts' own.
  static const bool written_at_end = (utils::at_process_end([] { GlslVerdicts::user().write_waiting(); }), true);
  (void)digests_first;
  (void)tables_first;
  (void)written_at_end;
  return verdicts;
}

const fs::path& GlslVerdicts::folder() const { return store_->folder; }

std::vector<std::string> GlslVerdicts::prepare(std::string_view scene) {
  // An end of the process that another thread begins meanwhile waits for the digests taken here.
  wait_for_preparations_at_exit();
  const Preparation preparation;
  Store& store = *store_;
  std::vector<std::pair<std::string, std::string>> kept;  // the version line and the file of each listed text
  {
    const std::scoped_lock lock(store.mutex);
    store.write_list();
    store.scene.reset();
    if (store.folder.empty()) return glsl_prepare(scene);
    const Bytes digest =
        utils::sha256_from_buffer(as_bytes("GLSL scene\n" + *build_identity() + '\n' + std::string(scene)));
    Store::Scene& now = store.scene.emplace();
    now.key.assign(digest.begin(), digest.end());
    const std::optional<Kept> last = store.read(now.key);
    if (!last) return glsl_prepare(scene);
    // The tables of a version are needed only where a text of it has no verdict kept. Those kept are read now, so
    // that the texts find them in memory.
    now.list = last->verdict.text;
    for (std::size_t at = 0, end; at < now.list.size(); at = end + 1) {
      end = std::min(now.list.find('\n', at), now.list.size());
      const std::string_view line = std::string_view(now.list).substr(at, end - at);
      const std::size_t tab = line.find('\t');
      if (tab == line.npos) continue;
      const std::string_view name = line.substr(tab + 1);
      now.listed.emplace(name);
      if (is_entry_name(name)) kept.emplace_back(line.substr(0, tab), name);
    }
  }
  std::vector<std::string> heads;
  std::size_t budget = kMostReadAhead;
  for (const auto& [head, name] : kept) {
    if (!store.read_ahead(name, budget) && std::ranges::find(heads, head) == heads.end()) heads.push_back(head);
  }
  for (const std::string& head : heads) glsl_prepare(head);
  return heads;
}

void GlslVerdicts::prepare_also(std::string_view text) {
  {
    const std::scoped_lock lock(store_->mutex);
    if (store_->scene && !store_->scene->list.empty()) return;
  }
  glsl_prepare(text);
}

GlslVerdict GlslVerdicts::judge(std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device,
                                const GlslLimits& limits, const DriverMacros& driver_defines) {
  Store& store = *store_;
  std::string key;
  try {
    key = key_of(text, stage, device, limits, static_cast<bool>(driver_defines));
  } catch (const std::bad_alloc&) {
    return store.judge(text, stage, device, limits, driver_defines);
  }
  store.wait_for_worker(key);
  KnownDriverMacros known;
  if (driver_defines) {
    known = [&](std::string_view head, std::string_view name) -> std::optional<bool> {
      return driver_defines(head, name);
    };
  }
  return *store.decide(key, text, stage, device, limits, known);
}

GlslTicket GlslVerdicts::judge_soon(std::string text, GPU_SHADER_TYPE stage, const spirv::Limits* device,
                                    const GlslLimits& limits, std::optional<std::string> driver_identity) {
  Store& store = *store_;
  std::string key;
  std::shared_ptr<GlslTicket::State> state;
  std::function<void()> task;
  try {
    key = key_of(text, stage, device, limits, driver_identity.has_value());
    state = std::make_shared<GlslTicket::State>();
    std::optional<spirv::Limits> device_limits;
    if (device) device_limits = *device;
    task = [this, key, text = std::move(text), stage, device_limits = std::move(device_limits), limits,
            identity = std::move(driver_identity), state] {
      Store& store = *store_;
      KnownDriverMacros known;
      if (identity) {
        known = [&](std::string_view head, std::string_view name) {
          return driver_answer(*identity, stage, head, name);
        };
      }
      try {
        store.decide(key, text, stage, device_limits ? &*device_limits : nullptr, limits, known);
      } catch (const std::bad_alloc&) {
        // left to judge()
      }
      {
        const std::scoped_lock lock(store.mutex);
        store.judging.erase(key);
      }
      state->end();
      end_preparation();
    };
    const std::scoped_lock lock(store.mutex);
    if (store.in_memory.contains(key)) return {};
    const auto [found, added] = store.judging.try_emplace(key, state);
    if (!added) return GlslTicket(found->second);
  } catch (const std::bad_alloc&) {
    return {};
  }
  // The process's end waits for what the workers have begun, which uses the library of digests.
  wait_for_preparations_at_exit();
  begin_preparation();
  if (!ahead_->add(task)) {
    end_preparation();
    {
      const std::scoped_lock lock(store.mutex);
      store.judging.erase(key);
    }
    state->end();
  }
  return GlslTicket(std::move(state));
}

std::optional<bool> GlslVerdicts::driver_answer(std::string_view identity, GPU_SHADER_TYPE stage, std::string_view head,
                                                std::string_view name) {
  const std::string question = std::to_string(stage) + '\n' + std::string(head) + '\0' + std::string(name);
  const std::scoped_lock lock(store_->mutex);
  const Store::DriverAnswers& kept = store_->answers_of(identity);
  if (const auto found = kept.answers.find(question); found != kept.answers.end()) return found->second;
  return std::nullopt;
}

void GlslVerdicts::keep_driver_answer(std::string_view identity, GPU_SHADER_TYPE stage, std::string_view head,
                                      std::string_view name, bool defined) {
  const std::string asked = std::to_string(stage) + '\n' + std::string(head);
  std::string question = asked + '\0' + std::string(name);
  Store& store = *store_;
  const std::scoped_lock lock(store.mutex);
  Store::DriverAnswers& kept = store.answers_of(identity);
  if (const auto found = kept.answers.find(question); found != kept.answers.end() && found->second == defined) return;
  if (kept.answers.size() >= kMostDriverAnswers) {
    kept.answers.clear();
    kept.list.clear();
  }
  kept.answers.insert_or_assign(std::move(question), defined);
  append_answer(kept.list, asked, name, defined);
  if (!store.folder.empty()) store.write(answers_key(identity), {.verdict = {.text = kept.list}});
}

std::optional<std::optional<std::string>> GlslVerdicts::driver_verdict(std::string_view identity,
                                                                       std::string_view work) {
  const std::string key = driver_verdict_key(identity, work);
  Store& store = *store_;
  const std::scoped_lock lock(store.mutex);
  std::optional<Kept> kept;
  if (const auto found = store.in_memory.find(key); found != store.in_memory.end()) {
    kept = found->second;
  } else if (!store.folder.empty() && (kept = store.read(key))) {
    store.remember(key, *kept);
  }
  if (!kept) return std::nullopt;
  return kept->verdict.refusal;
}

void GlslVerdicts::keep_driver_verdict(std::string_view identity, std::string_view work,
                                       const std::optional<std::string>& refusal) {
  const std::string key = driver_verdict_key(identity, work);
  const Kept kept{.verdict = {.refusal = refusal}};
  Store& store = *store_;
  const std::scoped_lock lock(store.mutex);
  store.remember(key, kept);
  if (!store.folder.empty()) store.write(key, kept);
}

GlslVerdict glsl_verdict(std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device,
                         const GlslLimits& limits, const DriverMacros& driver_defines) {
  if (std::optional<GlslReading> judged = glsl_judged_apart(text, stage, device, limits, driver_defines))
    return std::move(*judged);
  // A reading here could not be given up: none is begun once the process is to stop.
  if (stop_signals::requested() != 0) return {std::string(kReadingStopped)};
  return read_glsl(text, stage, device, limits, driver_defines);
}

}  // namespace tvc
