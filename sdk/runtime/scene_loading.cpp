#include "sdk/runtime/scene_loading.h"

#include "core/runtime/files.h"
#include "core/runtime/keys.h"
#include "core/runtime/log.h"
#include "core/runtime/zip.h"
#include "engine/core/app_engine.h"
#include "engine/core/scene_detection.h"
#include "host/container.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/demo_create_params.h"
#include "sdk/runtime/globals.h"

namespace {

constexpr const char* kMainEntry = "main.xml";
/// Stands for the file name of an archive that is held in memory.
constexpr const char* kMemoryArchiveName = "::zip::";

/// Loads the main entry of the demo's archive, when it is a scene. `opened` is the archive on disk named
/// `archive_name`, and null for one in memory.
int load_main_entry(const std::optional<tvc::Bytes>& xml, const char* archive_name, const std::string& demo_dir,
                    std::unique_ptr<tvc::utils::ZipArchive> opened = nullptr) {
  if (!xml) {
    qz_tracef("*** unable to extract %s from the compressed file %s", kMainEntry, archive_name);
    return 0;
  }
  if (!TVE->core3d_is_scene_file_from_memory(xml->data(), xml->size(), true)) return 0;
  if (opened) {
    TVE->core3d_set_main_scene_zip_archive(archive_name, std::move(opened));
  } else {
    TVE->core3d_set_main_scene_zip_filename(archive_name);
  }
  TVE->set_demo_dir(demo_dir.c_str());
  const std::string text(tvc::as_text(*xml));
  return TVE->core3d_load_xml_scene_graph_from_memory(text.c_str(), text.size(), QZ.demo_width, QZ.demo_height);
}

int load_container(const char* path, std::string& problem) {
  const std::optional<tvc::Bytes> key = tvc::read_key(tvc::Key::kContainer);
  std::optional<tvc::Bytes> zip = key ? host::host_read_ciphered_scene(path, *key) : std::nullopt;
  if (!zip) return 0;

  QZ.main_zip_buffer = std::move(*zip);
  TVE->core3d_set_main_scene_zip_buffer(QZ.main_zip_buffer.data(), QZ.main_zip_buffer.size());
  return load_main_entry(tvc::utils::zip_extract_file_from_memory(QZ.main_zip_buffer, kMainEntry,
                                                                  tvc::utils::EntryMatch::kAnyCase, &problem),
                         kMemoryArchiveName, tvc::utils::extract_dir_from_filename(path));
}

/// `problem` receives why the demo's main entry, when it is there, is too large to be read.
int qz_tve_demo_load_from_file(const char* path, int width, int height, std::string& problem) {
  // Forget the archive of an earlier run, in which this demo's files would be looked for first.
  TVE->core3d_set_main_scene_zip_buffer(nullptr, 0);
  TVE->core3d_set_main_scene_zip_filename(nullptr);
  QZ.main_zip_buffer = {};

  if (TVE->core3d_is_ciphered_scene_file(path)) return load_container(path, problem);
  // Its directory is read once: the archive that finds the scene is the one that its files are read from.
  if (std::unique_ptr<tvc::utils::ZipArchive> archive = tvc::utils::ZipArchive::open_file(path)) {
    std::optional<tvc::Bytes> xml = archive->extract(kMainEntry, tvc::utils::EntryMatch::kAnyCase, &problem);
    if (xml || !problem.empty()) {
      return load_main_entry(xml, path, tvc::utils::extract_dir_from_filename(path), std::move(archive));
    }
  }
  return TVE->core3d_is_tarvon_xml(path) && TVE->core3d_load_xml_scene_graph(path, width, height);
}

/// Why the demo in `path` did not load, said of the file ("it is not well-formed XML (... on line 3)"); empty when its
/// scene is sound, and the engine's log tells the rest.
std::string load_problem(const std::string& path) {
  const std::optional<tvc::Bytes> file = tvc::utils::file_content_read(path);
  if (!file) {
    const std::string failure = tvc::utils::file_check_failure(path);
    return failure.empty() ? "it is empty" : "it cannot be read (" + failure + ")";
  }
  std::optional<tvc::Bytes> archive;
  if (TVE->core3d_is_ciphered_scene_file(path.c_str())) {
    std::string problem;
    const std::optional<tvc::Bytes> key = tvc::read_key(tvc::Key::kContainer, QZ.app_dir + "keys.conf", &problem);
    if (!key) return problem;
    archive = host::host_read_ciphered_scene(path, *key);
    if (!archive || !tvc::utils::zip_is_archive(*archive)) {
      return "the container holds no scene: it is damaged, or was packed with other keys";
    }
  } else if (tvc::utils::zip_is_archive(*file)) {
    archive = file;
  }
  const std::optional<tvc::Bytes> xml = archive ? tvc::utils::zip_extract_file_from_memory(*archive, kMainEntry) : file;
  if (!xml) return std::string("it has no ") + kMainEntry;
  const std::string problem = tve::xml_scene_problem(tvc::as_text(*xml));
  return problem.empty() ? "" : (archive ? std::string("its ") + kMainEntry : std::string("it")) + ' ' + problem;
}

}  // namespace

int qz_tve_demo_load_scene(const QZ_DemoCreateParams& request) {
  if (!request.filename.empty()) {
    std::string problem;
    if (qz_tve_demo_load_from_file(request.filename.c_str(), request.width, request.height, problem)) return 1;
    if (problem.empty()) problem = load_problem(request.filename);
    // This line tells the failure; the log has the engine's errors that led to it.
    tvc::LogMgr::get()->get_default_log()->drop_errors();
    qz_errorfln("unable to load the demo (%s)%s.", request.filename.c_str(),
                problem.empty() ? "" : (": " + problem).c_str());
    return 0;
  }
  if (!request.memory_buffer || request.memory_buffer_size == 0) return 1;
  if (TVE->core3d_load_xml_scene_graph_from_memory(request.memory_buffer, request.memory_buffer_size, request.width,
                                                   request.height)) {
    return 1;
  }
  qz_error("unable to load the demo from memory buffer.");
  return 0;
}
