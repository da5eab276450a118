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

std::optional<DemoFile> read_container(const std::string& path, std::string& problem) {
  const auto key = tvc::read_key(tvc::Key::kContainer, utils::get_app_directory() + "keys.conf", &problem);
  if (!key) return std::nullopt;
  std::optional<tvc::Bytes> archive = host_read_ciphered_scene(path, *key);
  if (!archive || !utils::zip_is_archive(*archive)) {
    problem = "The container " + path + " holds no scene: it is damaged, or was packed with other keys.";
    return std::nullopt;
  }
  std::string refusal;
  std::optional<tvc::Bytes> xml =
      utils::zip_extract_file_from_memory(*archive, kXmlEntry, utils::EntryMatch::kAnyCase, &refusal);
  const std::string xml_problem = xml ? tve::xml_scene_problem(tvc::as_text(*xml)) : "";
  if (xml && xml_problem.empty()) return DemoFile{path, std::move(*xml), true, true, std::move(*archive)};
  std::optional<tvc::Bytes> scene = utils::zip_extract_file_from_memory(*archive, kBinaryEntry);
  if (is_binary_scene(scene)) return DemoFile{path, std::move(*scene), false, true, std::move(*archive)};

  problem = "The container " + path + " holds no scene: " +
            (xml                ? "its main.xml " + xml_problem + '.'
             : !refusal.empty() ? "its " + refusal + '.'
             : scene            ? "it has no main.xml, and its main.bin is no binary scene."
                                : "it has no main.xml.");
  return std::nullopt;
}

std::string why_not_a_demo(const std::string& path) {
  if (const std::string failure = utils::file_check_failure(path); !failure.empty()) {
    return "Unable to open the demo file " + path + ": " + failure + '.';
  }
  std::string refusal;
  if (tve::is_xml_scene_graph(path.c_str()) ||
      utils::zip_extract_file(path, kXmlEntry, utils::EntryMatch::kAnyCase, &refusal)) {
    return path +
           " holds a plain XML scene. \"pyrotex --demofile\" runs it, and \"scripts/run FOLDER\" packs and plays it.";
  }
  if (!refusal.empty()) return "The zip archive " + path + " holds no scene that is read: its " + refusal + '.';
  return path + " is no demo file: not a container, a binary scene or a zip archive with one.";
}

}  // namespace

std::optional<DemoFile> read_demo_file(const std::string& path, std::string& problem) {
  if (tve::is_ciphered_scene_file(path.c_str())) return read_container(path, problem);
  if (auto scene = utils::zip_extract_file(path, kBinaryEntry); is_binary_scene(scene)) {
    return DemoFile{.path = path, .scene = std::move(*scene), .is_archive = true};
  }
  if (tve::check_binary_scene_file(path.c_str())) {
    if (auto scene = utils::file_content_read(path)) return DemoFile{.path = path, .scene = std::move(*scene)};
  }
  problem = why_not_a_demo(path);
  return std::nullopt;
}

}  // namespace host
