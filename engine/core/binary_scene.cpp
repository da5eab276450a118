#include "engine/core/binary_scene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "engine/core/binary_scene_format.h"
#include "engine/core/core3d.h"
#include "engine/core/default_nodes.h"
#include "engine/core/demo_files.h"
#include "engine/core/scene_data.h"
#include "engine/core/scene_node_gpu_program.h"
#include "engine/core/scene_node_window.h"
#include "engine/core/utils.h"

namespace tve {
namespace {

using namespace binary_scene;

/// Scrambling twice gives the original back.
void scramble(std::span<uint8_t> file, const SceneKeys& keys) {
  for (const tvc::ByteView key : {keys.first, keys.second}) {
    if (key.empty()) continue;
    // A mask and not a remainder, whatever the key's length: existing files depend on it.
    for (size_t i = kMagic.size(); i < file.size(); ++i) file[i] ^= key[i & (key.size() - 1)];
  }
}

/// Calls `copy(record's field, window's member)` for each number and flag of the window record.
template <typename Record, typename Window, typename Copy>
void for_each_window_number(Record& record, Window& window, Copy copy) {
  copy(record.width, window.width);
  copy(record.height, window.height);
  copy(record.x_offset, window.x_offset);
  copy(record.y_offset, window.y_offset);
  copy(record.fullscreen, window.fullscreen);
  copy(record.color_bits, window.color_bits);
  copy(record.depth_bits, window.depth_bits);
  copy(record.gpu_index, window.gpu_index);
  copy(record.gl_version_major, window.gl_version_major);
  copy(record.gl_version_minor, window.gl_version_minor);
  copy(record.resizable, window.resizable);
  copy(record.display_progress_bar, window.display_progress_bar);
  copy(record.gl_core_profile, window.gl_core_profile);
  copy(record.sw_renderer, window.sw_renderer);
  copy(record.alpha, window.alpha);
  copy(record.style, window.style);
  copy(record.render_timer_interval, window.render_timer_interval);
  copy(record.separate_render_thread, window.separate_render_thread);
}

class Writer {
 public:
  void write(const SceneNodeWindow& node) {
    WindowRecord record{};
    for_each_window_number(record, node, [](auto& field, auto value) { field = value; });
    node.msaa.copy(record.msaa, sizeof record.msaa);
    tvc::utils::copy_text(record.renderer_type, node.renderer_type);
    tvc::utils::copy_text(record.caption, node.caption);
    add_node(node, record, {});
  }

  void write(const SceneNodeScript& node) {
    const std::string_view source = tvc::utils::view(node.get_script()->get_source_code());
    if (source.empty()) return;
    ScriptRecord record{};
    record.source_length = source.size();
    record.language = node.get_language();
    record.run_mode = node.get_run_mode();
    add_node(node, record, source);
  }

  void write(const SceneNodeGpuProgram& node) {
    GpuProgramRecord record{};
    record.combined_length = node.combined_source.size();
    std::string stage_texts;
    for (int i = 0; i < GpuProgramRecord::kNumStages; ++i) {
      record.stage_lengths[i] = node.stages[i].source.size();
      stage_texts += node.stages[i].source;
    }
    add_node(node, record, node.combined_source.empty() ? stage_texts : node.combined_source);
  }

  void write(const SceneNodeTexture& node) {
    if (node.raw_data.empty()) return;
    const TextureRecord record{static_cast<uint32_t>(node.pixel_format), static_cast<uint32_t>(node.raw_data.size())};
    add_node(node, record, tvc::as_text(node.raw_data));
  }

  template <typename Kind>
  void write_all(const SceneData& scene) {
    for (const auto& node : scene.nodes<Kind>()) write(*node);
  }

  /// The whole file, not yet scrambled; empty when it is too large for the format.
  tvc::Bytes finish() {
    if (file_.size() > std::numeric_limits<uint32_t>::max()) return {};
    FileHeader header{};
    kMagic.copy(header.magic, sizeof header.magic);
    header.version = kVersion;
    header.size = file_.size() - sizeof header;
    std::memcpy(file_.data(), &header, sizeof header);
    return std::move(file_);
  }

 private:
  template <typename Record>
  void add_node(const SceneNode& node, const Record& record, std::string_view data) {
    NodeHeader header{};
    tvc::utils::copy_text(header.name, node.get_name());
    header.payload_size = sizeof record + data.size();
    header.kind = node.get_type();
    append(&header, sizeof header);
    append(&record, sizeof record);
    append(data.data(), data.size());
  }

  void append(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    file_.insert(file_.end(), bytes, bytes + size);
  }

  tvc::Bytes file_ = tvc::Bytes(sizeof(FileHeader));
};

/// A field's text, which need not be terminated.
template <size_t N>
std::string text_in(const char (&field)[N]) {
  return {field, strnlen(field, N)};
}

/// Reads a whole file before it makes any node, so that a damaged one leaves the scene as it was.
class Reader {
 public:
  explicit Reader(tvc::ByteView file) : rest_(file) {}

  /// False when the file is damaged; problem() then says how, when it can.
  bool read_into(SceneData& scene) {
    if (rest_.size() < sizeof(FileHeader)) return false;
    const auto header = take_header<FileHeader>();
    if (header.version != kVersion || header.size != rest_.size()) return false;
    while (intact_ && !rest_.empty()) read_node(take_header<NodeHeader>());
    if (!intact_) return false;
    for (const auto& create : creators_) create(scene);
    return true;
  }

  const std::string& problem() const { return problem_; }

 private:
  void read_node(const NodeHeader& header) {
    if (!intact_) return;
    const std::string name = text_in(header.name);
    // Each kind reads its own record, within the bytes that its header states: no more than the file holds, and all
    // of them, so that a record whose lengths disagree with its header does not run into the next node.
    if (header.payload_size > rest_.size()) {
      fail(tvc::utils::format("the node %s claims %u bytes, and only %zu follow it", name.c_str(), header.payload_size,
                              rest_.size()));
      return;
    }
    record_ = rest_.first(header.payload_size);
    rest_ = rest_.subspan(header.payload_size);
    node_ = name;
    if (header.kind == SCENE_NODE_WINDOW) {
      read_window(name);
    } else if (header.kind == SCENE_NODE_GPU_PROGRAM) {
      read_gpu_program(name);
    } else if (header.kind == SCENE_NODE_SCRIPT) {
      read_script(name);
    } else if (header.kind == SCENE_NODE_TEXTURE) {
      read_texture(name);
    } else {
      Utils::tracef_warning("Binary scene - the node %s is of a kind that is not read (%d): it is passed over.",
                            name.c_str(), header.kind);
      record_ = {};
    }
    if (intact_ && !record_.empty()) {
      fail(tvc::utils::format("the node %s states %u bytes, and its record reads %zu of them", name.c_str(),
                              header.payload_size, header.payload_size - record_.size()));
    }
  }

  void read_window(const std::string& name) {
    creators_.push_back([name, record = take<WindowRecord>("window record")](SceneData& scene) {
      SceneNodeWindow& node = *scene_graph_create_default_node_window(scene);
      node.set_name(name.c_str());
      for_each_window_number(record, node, [](auto field, auto& value) { value = field; });
      node.set_msaa(text_in(record.msaa).c_str());
      node.set_renderer_type(text_in(record.renderer_type).c_str());
      node.set_caption(text_in(record.caption).c_str());
    });
  }

  void read_gpu_program(const std::string& name) {
    static constexpr std::array<const char*, GpuProgramRecord::kNumStages> kStageTexts = {
        "vertex text", "pixel text", "geometry text", "tessellation control text", "tessellation evaluation text",
        "compute text"};
    const auto record = take<GpuProgramRecord>("program record");
    const std::string_view combined = tvc::as_text(take_bytes(record.combined_length, "combined text"));
    std::array<std::string_view, GpuProgramRecord::kNumStages> stages;
    for (size_t i = 0; i < stages.size() && combined.empty(); ++i) {
      stages[i] = tvc::as_text(take_bytes(record.stage_lengths[i], kStageTexts[i]));
    }
    creators_.push_back([=](SceneData& scene) {
      SceneNodeGpuProgram& node = *scene_graph_create_default_node_gpu_program(scene);
      node.set_name(name.c_str());
      node.combined_source = combined;
      for (size_t i = 0; i < stages.size(); ++i) node.stages[i].source = stages[i];
    });
  }

  void read_script(const std::string& name) {
    const auto record = take<ScriptRecord>("script record");
    const std::string_view source = tvc::as_text(take_bytes(record.source_length, "script source"));
    if (source.empty()) return;
    creators_.push_back([=](SceneData& scene) {
      SceneNodeScript& node = *scene_graph_create_default_node_script(scene);
      node.set_name(name.c_str());
      node.get_script()->set_name(name.c_str());
      node.set_language(static_cast<SCRIPT_LANGUAGE>(record.language));
      node.set_run_mode(static_cast<SCRIPT_RUN_MODE>(record.run_mode));
      node.get_script()->set_stored_source(std::string(source).c_str());
    });
  }

  void read_texture(const std::string& name) {
    const auto record = take<TextureRecord>("texture record");
    const tvc::ByteView data = take_bytes(record.data_size, "texture data");
    if (data.empty()) return;
    creators_.push_back([=](SceneData& scene) {
      SceneNodeTexture& node = *scene_graph_create_default_node_texture(scene);
      node.set_name(name.c_str());
      node.pixel_format = static_cast<int>(record.pixel_format);
      node.raw_data = tvc::to_bytes(data);
    });
  }

  void fail(std::string problem) {
    problem_ = std::move(problem);
    intact_ = false;
  }

  /// The next bytes of the node's record, `what` they are; nothing, and the file damaged, when the record ends first.
  tvc::ByteView take_bytes(size_t count, const char* what) {
    if (!intact_) return {};
    if (count > record_.size()) {
      fail(tvc::utils::format("the %s of the node %s takes %zu bytes, and its record has %zu left", what, node_.c_str(),
                              count, record_.size()));
      return {};
    }
    const tvc::ByteView bytes = record_.first(count);
    record_ = record_.subspan(count);
    return bytes;
  }

  /// All zeros when the record ends too soon.
  template <typename Record>
  Record take(const char* what) {
    Record record{};
    std::ranges::copy(take_bytes(sizeof record, what), reinterpret_cast<uint8_t*>(&record));
    return record;
  }

  /// A node header or the file header, which lie outside every record; all zeros when the file ends too soon.
  template <typename Header>
  Header take_header() {
    Header header{};
    if (sizeof header > rest_.size()) {
      fail(tvc::utils::format("%zu bytes follow the last node, too few for another's header", rest_.size()));
      return header;
    }
    std::memcpy(&header, rest_.data(), sizeof header);
    rest_ = rest_.subspan(sizeof header);
    return header;
  }

  tvc::ByteView rest_;
  /// What is left of the record being read, and the name of its node.
  tvc::ByteView record_;
  std::string node_;
  bool intact_ = true;
  std::string problem_;
  std::vector<std::function<void(SceneData&)>> creators_;
};

int import_scene(Core3D& core, std::span<uint8_t> file, const SceneKeys& keys, const char* origin) {
  if (!core.get_scene_data()) return 0;
  scramble(file, keys);
  Reader reader(file);
  if (reader.read_into(*core.get_scene_data())) return 1;
  const std::string how = reader.problem().empty() ? "" : " (" + reader.problem() + ")";
  Utils::tracef_error("Binary scene - %s is damaged or was written with other keys%s. Loading aborted.", origin,
                      how.c_str());
  return 0;
}

}  // namespace

int export_scene_file(const Core3D& core, const char* path, const SceneKeys& keys) {
  const SceneData* scene = core.get_scene_data();
  if (!scene || !path) return 0;
  Writer writer;
  writer.write_all<SceneNodeWindow>(*scene);
  writer.write_all<SceneNodeScript>(*scene);
  writer.write_all<SceneNodeGpuProgram>(*scene);
  writer.write_all<SceneNodeTexture>(*scene);
  tvc::Bytes file = writer.finish();
  scramble(file, keys);
  return tvc::utils::file_content_write(path, file);
}

int import_scene_file(Core3D& core, const char* path, const SceneKeys& keys) {
  if (!path) return 0;
  std::optional<tvc::Bytes> file = tvc::utils::file_content_read(path);
  if (!file) {
    Utils::tracef_error("Binary scene - unable to read the file %s. Loading aborted.", path);
    return 0;
  }
  core.demo_files().set_scenegraph_filename(path);
  core.demo_files().init_script_directory(path);
  return import_scene(core, *file, keys, path);
}

int import_scene_buffer(Core3D& core, unsigned char* data, size_t length, const SceneKeys& keys) {
  return data && length > 0 && import_scene(core, {data, length}, keys, "the scene in memory");
}

int check_binary_scene_file(const char* path) {
  const tvc::File file = path ? tvc::utils::file_open(path, "rb") : nullptr;
  unsigned char start[sizeof(FileHeader) + 1];
  return file && check_binary_scene_buffer(start, std::fread(start, 1, sizeof start, file.get()));
}

int check_binary_scene_buffer(const unsigned char* data, size_t length) {
  return data && length > sizeof(FileHeader) && tvc::as_text({data, length}).starts_with(kMagic);
}

}  // namespace tve
