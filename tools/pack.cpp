// Packs a folder into one ciphered file, with the keys of the build's bin/keys.conf.

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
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
    "       pack --assets FOLDER OUT  an assets archive for the demo SDK; its entries begin with the folder's name\n";

bool fail(const std::string& message) {
  std::fprintf(stderr, "pack: %s\n", message.c_str());
  return false;
}

/// The files below `folder` in a fixed order, without hidden ones.
std::vector<fs::path> files_of(const fs::path& folder) {
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator entry(folder), end; entry != end; ++entry) {
    if (entry->path().filename().string().starts_with('.')) {
      entry.disable_recursion_pending();
    } else if (entry->is_regular_file()) {
      files.push_back(*entry);
    }
  }
  std::ranges::sort(files);
  return files;
}

/// The entries are named by their paths from `base`.
bool write_zip(const std::string& path, const std::vector<fs::path>& files, const fs::path& base) {
  std::unique_ptr<zip_t, tvc::ReleaseWith<zip_discard>> zip(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr));
  if (!zip) return fail("cannot create " + path);
  for (const fs::path& file : files) {
    // The archive reads its files only when it is closed, and then no longer says which one failed.
    if (!tvc::utils::file_open(file, "rb")) return fail("cannot read " + file.string() + ": " + std::strerror(errno));
    zip_source_t* source = zip_source_file(zip.get(), file.c_str(), 0, 0);
    if (!source || zip_file_add(zip.get(), file.lexically_relative(base).c_str(), source, ZIP_FL_ENC_GUESS) < 0) {
      zip_source_free(source);
      return fail("cannot add " + file.string() + ": " + zip_strerror(zip.get()));
    }
  }
  if (zip_close(zip.get()) != 0) return fail("cannot write " + path + ": " + zip_strerror(zip.get()));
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

/// Where writing `out` puts the file, with links and ".." resolved. The file need not exist. A link at `out` is
/// followed to where it points, even when nothing is there yet.
fs::path written_path(const fs::path& out) {
  // As the system counts links in one path before it gives up.
  constexpr int kMaxLinks = 40;
  fs::path path = fs::absolute(out);
  for (int links = 0; fs::is_symlink(path); ++links) {
    if (links == kMaxLinks) {
      throw fs::filesystem_error("cannot follow", out, std::make_error_code(std::errc::too_many_symbolic_link_levels));
    }
    // A relative link is read from the folder that holds it; an absolute one replaces the whole path.
    path = path.parent_path() / fs::read_symlink(path);
  }
  const fs::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return fs::weakly_canonical(path);
  return fs::weakly_canonical(path.parent_path()) / name;
}

/// What stands at `path` when it is neither missing nor a regular file, which alone are written; else empty.
std::string not_a_file(const fs::path& path) {
  switch (fs::status(path).type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular:
      return "";
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::character:
      return "a character device";
    case fs::file_type::block:
      return "a block device";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "no regular file";
  }
}

/// Whether `path` is `folder` or lies below it. Both are canonical.
bool is_within(const fs::path& path, const fs::path& folder) {
  return std::ranges::mismatch(folder, path).in1 == folder.end();
}

bool pack(const fs::path& given_folder, const std::string& out, bool assets) {
  if (!fs::is_directory(given_folder)) return fail(given_folder.string() + " is not a folder");
  const fs::path folder = fs::canonical(given_folder);
  // It would write over a file that it packs, or pack what it wrote before.
  const fs::path written = written_path(out);
  if (is_within(written, folder)) {
    return fail(out + (written == folder ? " is" : " is inside " + given_folder.string() + ",") +
                " the folder being packed");
  }
  if (const std::string kind = not_a_file(written); !kind.empty()) {
    return fail(out + (fs::is_symlink(out) ? " leads to " + written.string() + ", which is " : " is ") + kind +
                ": only a regular file is replaced");
  }
  if (!assets && !holds_a_scene(given_folder)) return false;
  const std::vector<fs::path> files = files_of(folder);
  if (files.empty()) return fail(given_folder.string() + " is empty");

  std::string error;
  const auto key = tvc::read_key(assets ? tvc::Key::kAssetsArchive : tvc::Key::kContainer,
                                 tvc::utils::get_app_directory() + "../bin/keys.conf", &error);
  if (!key) return fail(error);

  // Beside the file that is written: in the folder of a link's target, not in the link's.
  const std::string zip = written.string() + ".zip.tmp";
  if (!write_zip(zip, files, assets ? folder.parent_path() : folder)) return false;
  const bool done =
      assets ? write_assets_archive(zip, written, *key) : host::host_write_ciphered_scene(zip, written, *key);
  fs::remove(zip);
  return done || fail("cannot write " + out);
}

}  // namespace

int main(int argc, char** argv) {
  tvc::utils::open_missing_standard_streams();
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
