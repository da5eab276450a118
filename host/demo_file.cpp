#include "host/demo_file.h"

#include <utility>

#include "core/runtime/files.h"
#include "core/runtime/keys.h"
#include "core/runtime/zip.h"
#include "engine/core/binary_scene.h"
#include "engine/core/scene_detection.h"
#include "host/container.h"

namespace host {
namespace {

namespace utils = tvc::utils;

constexpr const char* kXmlEntry = "main.xml";
constexpr const char* kBinaryEntry = "main.bin";

bool is_binary_scene(const std::optional<tvc::Bytes>& bytes) {
  return bytes && tve::check_binary_scene_buffer(bytes->data(), bytes->size());
}

/// The archive over `bytes`, which it keeps.
std::unique_ptr<utils::ZipArchive> archive_of(const std::shared_ptr<tvc::Bytes>& bytes) {
  return utils::ZipArchive::open_memory(*bytes, bytes);
}

std::optional<DemoFile> read_container(const std::string& path, tvc::Bytes file, std::string& problem) {
  const auto key = tvc::read_key(tvc::Key::kContainer, utils::get_app_directory() + "keys.conf", &problem);
  if (!key) return std::nullopt;
  std::optional<tvc::Bytes> deciphered = host_decipher_scene(std::move(file), *key);
  const auto container = deciphered ? std::make_shared<tvc::Bytes>(std::move(*deciphered)) : nullptr;
  std::unique_ptr<utils::ZipArchive> archive = container ? archive_of(container) : nullptr;
  if (!archive) {
    problem = "The container " + path + " holds no scene: it is damaged, or was packed with other keys.";
    return std::nullopt;
  }
  std::string refusal;
  std::optional<tvc::Bytes> xml = archive->extract(kXmlEntry, utils::EntryMatch::kAnyCase, &refusal);
  const std::string xml_problem = xml ? tve::xml_scene_problem(tvc::as_text(*xml)) : "";
  if (xml && xml_problem.empty()) {
    return DemoFile{path, std::move(*xml), true, true, container, std::move(archive)};
  }
  std::optional<tvc::Bytes> scene = archive->extract(kBinaryEntry);
  if (is_binary_scene(scene)) return DemoFile{path, std::move(*scene), false, true, container, std::move(archive)};

  problem = "The container " + path + " holds no scene: " +
            (xml                ? "its main.xml " + xml_problem + '.'
             : !refusal.empty() ? "its " + refusal + '.'
             : scene            ? "it has no main.xml, and its main.bin is no binary scene."
                                : "it has no main.xml.");
  return std::nullopt;
}

std::string why_not_a_demo(const std::string& path, const tvc::Bytes& file, const utils::ZipArchive* archive) {
  std::string refusal;
  if (tve::is_xml_scene_graph_from_memory(reinterpret_cast<const char*>(file.data()), file.size()) ||
      (archive && archive->extract(kXmlEntry, utils::EntryMatch::kAnyCase, &refusal))) {
    return path +
           " holds a plain XML scene. \"pyrotex --demofile\" runs it, and \"scripts/run FOLDER\" packs and plays it.";
  }
  if (!refusal.empty()) return "The zip archive " + path + " holds no scene that is read: its " + refusal + '.';
  return path + " is no demo file: not a container, a binary scene or a zip archive with one.";
}

}  // namespace

std::optional<DemoFile> read_demo_file(const std::string& path, std::string& problem) {
  std::optional<tvc::Bytes> file = utils::file_content_read(path);
  if (!file) {
    // An empty file is read as none, and is no demo file like any other.
    if (const std::string failure = utils::file_check_failure(path); !failure.empty()) {
      problem = "Unable to open the demo file " + path + ": " + failure + '.';
      return std::nullopt;
    }
    file.emplace();
  }
  if (host_is_ciphered_scene(*file)) return read_container(path, std::move(*file), problem);
  const auto bytes = std::make_shared<tvc::Bytes>(std::move(*file));
  std::unique_ptr<utils::ZipArchive> archive = archive_of(bytes);
  if (std::optional<tvc::Bytes> scene = archive ? archive->extract(kBinaryEntry) : std::nullopt;
      is_binary_scene(scene)) {
    return DemoFile{.path = path, .scene = std::move(*scene), .is_archive = true, .archive = std::move(archive)};
  }
  if (tve::check_binary_scene_buffer(bytes->data(), bytes->size())) return DemoFile{.path = path, .scene = *bytes};
  problem = why_not_a_demo(path, *bytes, archive.get());
  return std::nullopt;
}

}  // namespace host
