// Packs a folder into one ciphered file, with the keys of the build's bin/keys.conf.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/runtime/cipher.h"
#include "core/runtime/files.h"
#include "core/runtime/keys.h"
#include "core/runtime/process.h"
#include "engine/core/binary_scene.h"
#include "engine/core/scene_detection.h"
#include "host/container.h"
#include "host/whole_files.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: pack FOLDER OUT           a demo's folder, with its main.xml, as a container for the player\n"
    "       pack --assets FOLDER OUT  an assets archive for the demo SDK; its entries begin with the folder's name\n"
    "       pack --help               this text\n";

bool fail(const std::string& message) {
  std::fprintf(stderr, "pack: %s\n", message.c_str());
  return false;
}

fs::path no_path(const std::string& message) {
  fail(message);
  return {};
}

/// The entries are named by their paths from `base`. The messages name `out`, the file that the archive goes into.
bool write_zip(const std::string& path, const std::string& out, const std::vector<fs::path>& files,
               const fs::path& base) {
  std::unique_ptr<zip_t, tvc::ReleaseWith<zip_discard>> zip(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr));
  if (!zip) return fail("cannot write " + out);
  for (const fs::path& file : files) {
    // The archive reads its files only when it is closed, and then no longer says which one failed.
    if (!tvc::utils::file_open(file, "rb")) return fail("cannot read " + file.string() + ": " + std::strerror(errno));
    zip_source_t* source = zip_source_file(zip.get(), file.c_str(), 0, 0);
    if (!source || zip_file_add(zip.get(), file.lexically_relative(base).c_str(), source, ZIP_FL_ENC_GUESS) < 0) {
      zip_source_free(source);
      return fail("cannot add " + file.string() + ": " + zip_strerror(zip.get()));
    }
  }
  if (zip_close(zip.get()) != 0) return fail("cannot write " + out + ": " + zip_strerror(zip.get()));
  zip.release();  // Closing has freed it.
  return true;
}

/// Unlike a container, an assets archive has no header.
bool write_assets_archive(const std::string& zip_path, const std::string& out, tvc::ByteView key) {
  std::optional<tvc::Bytes> archive = tvc::utils::file_content_read(zip_path);
  if (archive) tvc::utils::cypher_buffer_xor_rot(*archive, key);
  return archive && host::replace_file(out, tvc::as_text(*archive));
}

/// Whether the player can play the folder once it is packed: its main.xml is a scene, or its main.bin a binary one.
/// The message names what stands in the way.
bool holds_a_scene(const fs::path& folder) {
  const fs::path xml = folder / "main.xml";
  const fs::path binary = folder / "main.bin";
  if (!fs::exists(xml) && !fs::exists(binary)) return fail(folder.string() + " has no main.xml");
  std::string problems;
  if (fs::exists(xml)) {
    const std::optional<std::string> text = tvc::utils::file_text_read(xml);
    const std::string problem = text ? tve::xml_scene_problem(*text) : "cannot be read";
    // A player takes a main.xml that is a scene before any main.bin, and then needs a script in it.
    if (problem.empty() && tve::xml_scene_has_script(*text)) return true;
    if (problem.empty()) return fail(xml.string() + " has no script: no player could play it");
    problems = xml.string() + " " + problem;
  }
  if (fs::exists(binary)) {
    const std::optional<tvc::Bytes> scene = tvc::utils::file_content_read(binary);
    if (scene && tve::check_binary_scene_buffer(scene->data(), scene->size())) return true;
    problems += (problems.empty() ? "" : ", and ") + binary.string() + " is no binary scene";
  }
  return fail(problems + ": no player could play it");
}

/// What stands at a path whose mode is `mode`, where only a regular file is replaced; empty for a regular file.
std::string not_a_file(mode_t mode) {
  constexpr std::pair<mode_t, const char*> kKinds[] = {
      {S_IFREG, ""},
      {S_IFDIR, "a folder"},
      {S_IFCHR, "a character device"},
      {S_IFBLK, "a block device"},
      {S_IFIFO, "a FIFO"},
      {S_IFSOCK, "a socket"},
      {S_IFLNK, "a link"},
  };
  const auto kind = std::ranges::find(kKinds, mode & S_IFMT, &std::pair<mode_t, const char*>::first);
  return kind == std::end(kKinds) ? "no regular file" : kind->second;
}

/// Adds the files below `folder` to `files`, where `way` holds the folders that lead there, `folder` among them.
/// Links are followed, and hidden files and folders left out. False, with a message, when a folder cannot be read, a
/// link leads to nothing or to a folder on its own way, or something is neither a file nor a folder: a packed demo
/// never lacks what its folder holds.
bool add_files(const fs::path& folder, std::vector<fs::path>& files, std::vector<std::pair<dev_t, ino_t>>& way) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const fs::path& path = entries->path();
    if (path.filename().string().starts_with('.')) continue;
    struct stat state {};
    if (stat(path.c_str(), &state) != 0) {
      const int failure = errno;
      return fail(failure == ENOENT
                      ? path.string() + " is a link to " + fs::read_symlink(path).string() + ", where there is nothing"
                      : "cannot read " + path.string() + ": " + std::strerror(failure));
    }
    const std::string leads = fs::is_symlink(path) ? " leads to " + fs::canonical(path).string() + ", which is" : " is";
    if (S_ISREG(state.st_mode)) {
      files.push_back(path);
    } else if (!S_ISDIR(state.st_mode)) {
      return fail(path.string() + leads + ' ' + not_a_file(state.st_mode) + ": only files and folders are packed");
    } else if (std::ranges::find(way, std::pair{state.st_dev, state.st_ino}) != way.end()) {
      return fail(path.string() + " leads to " + fs::canonical(path).string() +
                  ", which holds it: it would be packed without end");
    } else {
      way.emplace_back(state.st_dev, state.st_ino);
      if (!add_files(path, files, way)) return false;
      way.pop_back();
    }
  }
  return !error || fail("cannot read " + folder.string() + ": " + error.message());
}

/// The files below `folder` in a fixed order, or nothing when `add_files` refuses them.
std::optional<std::vector<fs::path>> files_of(const fs::path& folder) {
  struct stat state {};
  if (stat(folder.c_str(), &state) != 0) return std::nullopt;
  std::vector<fs::path> files;
  std::vector<std::pair<dev_t, ino_t>> way = {{state.st_dev, state.st_ino}};
  if (!add_files(folder, files, way)) return std::nullopt;
  std::ranges::sort(files);
  return files;
}

/// Whether the system would follow the link at `link`, which `state` describes, where it guards links in shared
/// folders: in a folder that everyone may write to and that keeps its entries to their owners, a link is followed only
/// when it belongs to the folder's owner or to the one who follows it.
bool may_follow(const fs::path& link, const struct stat& state) {
  struct stat folder {};
  if (stat(link.parent_path().c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || state.st_uid == folder.st_uid || state.st_uid == geteuid();
}

/// Where writing `out` puts the file, with links and ".." resolved, or empty with a message. The file need not exist:
/// a link at `out` is followed to where it points, even when nothing is there yet, but never where the system itself
/// would not follow it. `mode` is what stands there, 0 when nothing does.
fs::path written_path(const std::string& out, mode_t& mode) {
  mode = 0;
  if (const int descriptor = open(out.c_str(), O_PATH | O_CLOEXEC); descriptor >= 0) {
    struct stat state {};
    std::error_code error;
    fstat(descriptor, &state);
    // The system has followed the links; the file that it opened tells its own path.
    const fs::path opened = fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error);
    close(descriptor);
    mode = state.st_mode;
    // Without /proc, the links that the system has just followed are followed once more.
    return error ? fs::canonical(out) : opened;
  }
  if (errno != ENOENT) return no_path("cannot write " + out + ": " + std::strerror(errno));
  // Nothing is there, or a link leads to nothing: follow the links to the name that is free.
  // As the system counts links in one path before it gives up.
  constexpr int kMaxLinks = 40;
  fs::path path = fs::absolute(out);
  struct stat state {};
  for (int links = 0; lstat(path.c_str(), &state) == 0 && S_ISLNK(state.st_mode); ++links) {
    if (links == kMaxLinks) return no_path("cannot write " + out + ": " + std::strerror(ELOOP));
    if (!may_follow(path, state)) {
      return no_path("cannot write " + out + ": " + path.string() +
                     " is a link in a shared folder that neither you nor the folder's owner made");
    }
    // A relative link is read from the folder that holds it; an absolute one replaces the whole path.
    path = path.parent_path() / fs::read_symlink(path);
  }
  // The system needs each folder on the way as it stands, before a ".." after it is taken back.
  fs::path folder;
  for (auto part = path.begin(); part != path.end() && std::next(part) != path.end(); ++part) {
    folder /= *part;
    if (fs::is_directory(folder)) continue;
    return no_path("cannot write " + out + ": there is no folder " + fs::weakly_canonical(folder).string() +
                   (fs::is_symlink(folder) ? ", only a link to " + fs::read_symlink(folder).string() : ""));
  }
  const fs::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return fs::weakly_canonical(path);
  return fs::weakly_canonical(path.parent_path()) / name;
}

/// Whether `path` is `folder` or lies below it. Both are canonical.
bool is_within(const fs::path& path, const fs::path& folder) {
  return std::ranges::mismatch(folder, path).in1 == folder.end();
}

bool pack(const fs::path& given_folder, const std::string& out, bool assets) {
  if (!fs::is_directory(given_folder)) return fail(given_folder.string() + " is not a folder");
  const fs::path folder = fs::canonical(given_folder);
  mode_t mode = 0;
  const fs::path written = written_path(out, mode);
  if (written.empty()) return false;
  // It would write over a file that it packs, or pack what it wrote before.
  if (is_within(written, folder)) {
    return fail(out + (written == folder ? " is" : " is inside " + given_folder.string() + ",") +
                " the folder being packed");
  }
  if (const std::string kind = not_a_file(mode); mode != 0 && !kind.empty()) {
    return fail(out + (fs::is_symlink(out) ? " leads to " + written.string() + ", which is " : " is ") + kind +
                ": only a regular file is replaced");
  }
  if (!assets && !holds_a_scene(given_folder)) return false;
  const std::optional<std::vector<fs::path>> files = files_of(folder);
  if (!files) return false;
  if (files->empty()) return fail(given_folder.string() + " is empty");

  std::string error;
  const auto key = tvc::read_key(assets ? tvc::Key::kAssetsArchive : tvc::Key::kContainer,
                                 tvc::utils::get_app_directory() + "../bin/keys.conf", &error);
  if (!key) return fail(error);

  // Beside the file that is written: in the folder of a link's target, not in the link's.
  const std::string zip = written.string() + ".zip.tmp";
  if (!write_zip(zip, out, *files, assets ? folder.parent_path() : folder)) return false;
  const bool done =
      assets ? write_assets_archive(zip, written, *key) : host::host_write_ciphered_scene(zip, written, *key);
  const int failure = errno;
  fs::remove(zip);
  if (done) return true;
  // Something else may have been put there while it packed; it is left as it is.
  struct stat state {};
  if (lstat(written.c_str(), &state) == 0 && !not_a_file(state.st_mode).empty()) {
    return fail("cannot write " + out + ": " + not_a_file(state.st_mode) + " was put at " + written.string() +
                " while it packed, and is left as it is");
  }
  return fail("cannot write " + out + ": " + std::strerror(failure));
}

}  // namespace

int main(int argc, char** argv) {
  tvc::utils::open_missing_standard_streams();
  if (argc == 2 && (argv[1] == std::string_view("--help") || argv[1] == std::string_view("-h"))) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const bool assets = argc > 1 && argv[1] == std::string_view("--assets");
  if (argc != (assets ? 4 : 3)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    return pack(argv[argc - 2], argv[argc - 1], assets) ? 0 : 1;
  } catch (const fs::filesystem_error& failure) {
    fail(failure.what());
    return 1;
  }
}
