#include "engine/core/xml_elements.h"

#include <algorithm>
#include <cstring>
#include <ranges>
#include <span>

#include "core/runtime/bytes.h"
#include "core/runtime/text.h"
#include "engine/core/core3d.h"
#include "engine/core/default_nodes.h"
#include "engine/core/demo_files.h"
#include "engine/core/scene_node_gpu_program.h"
#include "engine/core/scene_node_window.h"
#include "engine/core/script_modules.h"
#include "engine/core/utils.h"
#include "engine/core/xml_attributes.h"

namespace tve {
namespace {

using xml::Element;

constexpr xml::Field<WindowAttributes> kWindowFields[] = {
    {"renderer_options", &WindowAttributes::renderer_options},
    {"resizable", &WindowAttributes::resizable},
    {"style", &WindowAttributes::style},
    {"topmost", &WindowAttributes::topmost},
    {"menubar", &WindowAttributes::menubar},
    {"build_opengl_extensions_list", &WindowAttributes::build_opengl_extensions_list},
    {"display_progress_bar", &WindowAttributes::display_progress_bar},
    {"init_delay", &WindowAttributes::init_delay},
    {"gl_version_major", &WindowAttributes::gl_version_major},
    {"gl_version_minor", &WindowAttributes::gl_version_minor},
    {"gl_core_profile", &WindowAttributes::gl_core_profile},
    {"gl_debug_profile", &WindowAttributes::gl_debug_profile},
    {"gl_forward_compatible", &WindowAttributes::gl_forward_compatible},
    {"gl_context_no_error", &WindowAttributes::gl_context_no_error},
    {"gl_context_robustness", &WindowAttributes::gl_context_robustness},
    {"gl_context_release_none", &WindowAttributes::gl_context_release_none},
    {"double_buffer", &WindowAttributes::double_buffer},
    {"sw_renderer", &WindowAttributes::sw_renderer},
    {"width", &WindowAttributes::width},
    {"width", &WindowAttributes::no_dpi_scale_width},
    {"height", &WindowAttributes::height},
    {"height", &WindowAttributes::no_dpi_scale_height},
    {"x_offset", &WindowAttributes::x_offset},
    {"y_offset", &WindowAttributes::y_offset},
    {"gpu_index", &WindowAttributes::gpu_index},
    {"color_bits", &WindowAttributes::color_bits},
    {"depth_bits", &WindowAttributes::depth_bits},
    {"fullscreen", &WindowAttributes::fullscreen},
    {"update_title_bar", &WindowAttributes::update_title_bar},
    {"use_desktop_resolution", &WindowAttributes::use_desktop_resolution},
    {"alpha", &WindowAttributes::alpha},
    {"rpi_alpha_flag", &WindowAttributes::rpi_alpha_flag},
    {"dpi_scale", &WindowAttributes::dpi_scale},
    {"render_timer_interval", &WindowAttributes::render_timer_interval},
    {"separate_render_thread", &WindowAttributes::separate_render_thread},
    {"osx_syphon_enabled", &WindowAttributes::osx_syphon_enabled},
    {"vsync", &WindowAttributes::vsync},
    {"vk_present_mode", &WindowAttributes::vk_present_mode},
    {"vk_max_concurrent_frames", &WindowAttributes::vk_max_concurrent_frames},
    {"vulkan_instance_layers", &WindowAttributes::vulkan_instance_layers},
    {"vulkan_instance_extensions", &WindowAttributes::vulkan_instance_extensions},
    {"vulkan_device_layers", &WindowAttributes::vulkan_device_layers},
    {"vulkan_device_extensions", &WindowAttributes::vulkan_device_extensions},
};

constexpr xml::Field<SceneNodeGpuProgram> kProgramFields[] = {
    {"filename", &SceneNodeGpuProgram::filename},
    {"absolute_path", &SceneNodeGpuProgram::absolute_path},
    {"zip_filename", &SceneNodeGpuProgram::zip_filename},
};

/// Written once on a program, these apply to all of its stages.
constexpr xml::Field<GpuProgramStage> kAllStagesFields[] = {
    {"livecoding_from_file_update_delay", &GpuProgramStage::update_delay},
    {"livecoding_update_delay", &GpuProgramStage::update_delay},
};

/// Each name is followed by one of kStageSuffixes.
constexpr xml::Field<GpuProgramStage> kStageFields[] = {
    {"filename_", &GpuProgramStage::filename},
    {"filename_common_", &GpuProgramStage::common_filename},
    {"glsl_version_", &GpuProgramStage::glsl_version},
    {"absolute_path_", &GpuProgramStage::absolute_path},
    {"livecoding_from_file_", &GpuProgramStage::livecoding},
    {"livecoding_", &GpuProgramStage::livecoding},
};

constexpr const char* kStageSuffixes[SceneNodeGpuProgram::kNumStages] = {"vs",  "ps", "gs", "tcs",
                                                                         "tes", "cs", "ms", "ts"};

constexpr xml::Field<SceneNodeTexture> kTextureFields[] = {
    {"filename", &SceneNodeTexture::filename},
    {"absolute_path", &SceneNodeTexture::absolute_path},
    {"pixel_format", &SceneNodeTexture::pixel_format},
};

constexpr std::pair<std::string_view, SCRIPT_RUN_MODE> kRunModes[] = {
    {"ZOMBIE", SCRIPT_RUN_MODE_ZOMBIE},
    {"INIT", SCRIPT_RUN_MODE_INIT},
    {"FRAME", SCRIPT_RUN_MODE_FRAME},
    {"FRAME2", SCRIPT_RUN_MODE_FRAME2},
    {"SIZE", SCRIPT_RUN_MODE_SIZE},
    {"TERMINATE", SCRIPT_RUN_MODE_TERMINATE},
    {"DRAG_N_DROP", SCRIPT_RUN_MODE_DRAG_N_DROP},
    {"TIMER", SCRIPT_RUN_MODE_TIMER},
    {"PREFRAME", SCRIPT_RUN_MODE_PREFRAME},
};

constexpr std::pair<std::string_view, SCRIPT_LANGUAGE> kLanguages[] = {
    {"LUA", SCRIPT_LANGUAGE_LUA},
    {"PYTHON", SCRIPT_LANGUAGE_PYTHON_2},
    {"PYTHON_2", SCRIPT_LANGUAGE_PYTHON_2},
    {"PYTHON_3", SCRIPT_LANGUAGE_PYTHON_3},
    {"PYTHON_3_7", SCRIPT_LANGUAGE_PYTHON_3_7},
    {"PYTHON_3_8", SCRIPT_LANGUAGE_PYTHON_3_8},
    {"PYTHON_3_9", SCRIPT_LANGUAGE_PYTHON_3_9},
    {"PYTHON_3_10", SCRIPT_LANGUAGE_PYTHON_3_10},
    {"PYTHON_3_11", SCRIPT_LANGUAGE_PYTHON_3_11},
    {"PYTHON_3_12", SCRIPT_LANGUAGE_PYTHON_3_12},
    {"PYTHON_3_13", SCRIPT_LANGUAGE_PYTHON_3_13},
    {"PYTHON_3_14", SCRIPT_LANGUAGE_PYTHON_3_14},
    {"WREN", SCRIPT_LANGUAGE_WREN},
};

constexpr std::string_view kThisPlatform = "linux";

/// The renderers that start here, which the line on an unknown one offers.
constexpr std::string_view kRendererTypes[] = {"OpenGL", "Vulkan2"};
/// Renderers that the format knows and these programs do not have: a window that names one is told so when it starts.
constexpr std::string_view kRendererTypesNotHere[] = {"Vulkan", "Direct3D12"};

// The attributes that the readers below take by name, beside those of their tables of fields. With the tables they
// are all that an element may carry: any other is named as unknown.
constexpr std::string_view kNodeAttributes[] = {"name", "layer", "window"};
constexpr std::string_view kWindowAttributes[] = {"title", "msaa", "renderer_type", "shared_window"};
constexpr std::string_view kProgramAttributes[] = {"target_platform", "livecoding"};
constexpr std::string_view kScriptLiveCoding[] = {"update_from_file_every_frame", "livecoding_from_file", "livecoding"};
constexpr std::string_view kScriptLiveCodingDelay[] = {"livecoding_from_file_update_delay", "livecoding_interval"};
constexpr std::string_view kScriptAttributes[] = {
    "active", "run_mode", "language", "filename", "zip_filename", "absolute_path", "lua_create_new_state"};

/// No image that is written out in hexadecimal digits comes near this.
constexpr int kMaxRawDataSize = 256 << 20;
/// Bytes without digits are 0. Were there no end to them, a few lines of XML could take all memory.
constexpr size_t kMaxBytesWithoutDigits = 4096;

void read_node(const Element& element, SceneNode& node) {
  node.set_name(element.Attribute("name"));
  node.set_layer_id(xml::read_or(element, "layer", 0));
  node.set_window3d_name(element.Attribute("window"));
}

void read_python_homes(Core3D& core, const Element& element, WindowAttributes& window) {
  for (int minor = kOldestPython3Minor; minor <= kNewestPython3Minor; ++minor) {
    std::string& home = window.python3_home[minor - kOldestPython3Minor];
    const std::string name = tvc::utils::format("python3_%d_home", minor);
    if (xml::read(element, (name + "_rel").c_str(), home)) home = core.demo_files().path_of(home, false);
    xml::read(element, name.c_str(), home);
    core.script_modules().python_set_home_dir(home.c_str(), 3, minor);
  }
}

void read_window(Core3D& core, const Element& element) {
  SceneNodeWindow& node = *scene_graph_create_default_node_window(*core.get_scene_data());
  read_node(element, node);
  xml::read_fields<WindowAttributes>(element, kWindowFields, node);
  node.set_caption(element.Attribute("title"));
  node.set_msaa(element.Attribute("msaa"));
  node.set_renderer_type(element.Attribute("renderer_type"));
  node.set_shared_win3d_name(element.Attribute("shared_window"));
  if (node.render_timer_interval < 1) node.render_timer_interval = -1;
  read_python_homes(core, element, node);
}

bool is_for_this_platform(const Element& program) {
  const char* platform = program.Attribute("target_platform");
  if (!platform || platform == kThisPlatform) return true;
  if (const char* name = program.Attribute("name")) {
    Utils::tracef_warning("GPU program %s can be compiled on %s platform only.", name, platform);
  }
  return false;
}

void read_source(const Element& parent, const std::string& child_name, std::string& source) {
  if (const Element* child = parent.LastChildElement(child_name.c_str())) source = xml::text_of(*child);
}

void read_gpu_program(Core3D& core, const Element& element) {
  if (!is_for_this_platform(element)) return;
  SceneNodeGpuProgram& node = *scene_graph_create_default_node_gpu_program(*core.get_scene_data());
  read_node(element, node);
  xml::read_fields(element, kProgramFields, node);
  node.enable_livecoding(xml::read_or(element, "livecoding", 0) == 1);
  read_source(element, "raw_data", node.combined_source);
  for (size_t i = 0; i < node.stages.size(); ++i) {
    GpuProgramStage& stage = node.stages[i];
    xml::read_fields(element, kAllStagesFields, stage);
    xml::read_fields(element, kStageFields, stage, kStageSuffixes[i]);
    read_source(element, std::string("raw_data_") + kStageSuffixes[i], stage.source);
  }
}

/// Takes the value of the next digit off the front of `text`, passing over one line feed; 0 at the end.
int take_digit(std::string_view& text) {
  if (text.starts_with('\n')) text.remove_prefix(1);
  if (text.empty()) return 0;
  const char digit = text.front();
  text.remove_prefix(1);
  return Utils::to_hex(digit);
}

tvc::Bytes decode_hex(std::string_view text, size_t size) {
  tvc::Bytes bytes(std::min(size, text.size() / 2 + kMaxBytesWithoutDigits));
  for (size_t i = 0; i < bytes.size() && !text.empty(); ++i) {
    const int high = take_digit(text);
    bytes[i] = static_cast<uint8_t>(high * 16 + take_digit(text));
  }
  return bytes;
}

void read_texture(Core3D& core, const Element& element) {
  SceneNodeTexture& node = *scene_graph_create_default_node_texture(*core.get_scene_data());
  read_node(element, node);
  xml::read_fields(element, kTextureFields, node);
  xml::for_each_child(element, "raw_data", [&](const Element& data) {
    const int size = xml::read_or(data, "raw_data_size_bytes", 0);
    const std::string_view digits = xml::text_of(data);
    if (size > 0 && size <= kMaxRawDataSize && !digits.empty()) node.raw_data = decode_hex(digits, size);
  });
}

void read_live_coding(const Element& element, Script& script) {
  bool live = script.get_run_mode() == SCRIPT_RUN_MODE_FRAME || script.get_run_mode() == SCRIPT_RUN_MODE_FRAME2;
  for (const std::string_view name : kScriptLiveCoding) xml::read(element, name.data(), live);
  script.enable_livecoding(live);

  float delay = script.get_frame_update_delay();
  for (const std::string_view name : kScriptLiveCodingDelay) xml::read(element, name.data(), delay);
  script.set_frame_update_delay(delay);
}

void read_script(Core3D& core, const Element& element) {
  SceneNodeScript& node = *scene_graph_create_default_node_script(*core.get_scene_data());
  read_node(element, node);
  node.set_active_state(xml::read_or(element, "active", true));

  Script& script = *node.get_script();
  script.set_name(node.get_name());
  script.set_run_mode(xml::read_keyword(element, "run_mode", kRunModes, script.get_run_mode()));
  script.set_language(xml::read_keyword(element, "language", kLanguages, script.get_language()));
  read_live_coding(element, script);
  script.set_window3d_name(element.Attribute("window"));
  script.set_filename(element.Attribute("filename"));
  script.set_zip_filename(element.Attribute("zip_filename"));
  script.set_absolute_path(xml::read_or(element, "absolute_path", false));
  script.set_create_new_state(xml::read_or(element, "lua_create_new_state", false));
  if (const Element* data = element.LastChildElement("raw_data")) {
    script.set_inline_source(xml::text_of(*data));
  }
  core.demo_files().load_script_file(&node);
}

template <typename Names>
bool holds(const Names& names, std::string_view name) {
  return std::ranges::any_of(names, [&](const auto& known) { return std::string_view(known) == name; });
}

template <typename Record, size_t N>
bool holds_field(const xml::Field<Record> (&fields)[N], std::string_view name, std::string_view suffix = {}) {
  return std::ranges::any_of(fields, [&](const auto& field) {
    return name.size() == std::strlen(field.name) + suffix.size() && name.starts_with(field.name) &&
           name.ends_with(suffix);
  });
}

bool is_python_home(std::string_view name) {
  for (int minor = kOldestPython3Minor; minor <= kNewestPython3Minor; ++minor) {
    const std::string home = tvc::utils::format("python3_%d_home", minor);
    if (name == home || name == home + "_rel") return true;
  }
  return false;
}

bool is_known_attribute(std::string_view kind, std::string_view name) {
  if (holds(kNodeAttributes, name)) return true;
  if (kind == "window")
    return holds_field(kWindowFields, name) || holds(kWindowAttributes, name) || is_python_home(name);
  if (kind == "texture") return holds_field(kTextureFields, name);
  if (kind == "script")
    return holds(kScriptAttributes, name) || holds(kScriptLiveCoding, name) || holds(kScriptLiveCodingDelay, name);
  if (kind != "gpu_program") return true;
  if (holds_field(kProgramFields, name) || holds_field(kAllStagesFields, name) || holds(kProgramAttributes, name)) {
    return true;
  }
  return std::ranges::any_of(kStageSuffixes,
                             [&](const char* suffix) { return holds_field(kStageFields, name, suffix); });
}

/// How the lines that name what the scene format does not know begin.
constexpr std::string_view kUnknownContent = "The scene's <";

/// How a message calls the element: its kind, its name when it has one, and its line.
std::string describe(const Element& element) {
  const char* name = element.Attribute("name");
  return tvc::utils::format("<%s%s%s%s> on line %d", element.Name(), name ? " name=\"" : "", name ? name : "",
                            name ? "\"" : "", element.GetLineNum());
}

/// A keyword attribute whose text is none of the words it takes, nor of those known that are `told_elsewhere`.
template <typename Words, typename Others = std::span<const std::string_view>>
void name_unknown_word(const Element& element, const char* attribute, const Words& words, const char* outcome,
                       const Others& told_elsewhere = {}) {
  const char* text = element.Attribute(attribute);
  if (!text || holds(words, text) || holds(told_elsewhere, text)) return;
  std::string known;
  for (const auto& word : words) known.append(known.empty() ? "" : ", ").append(word);
  Utils::tracef_error("The scene's %s has an unknown %s=\"%s\": %s (%s takes %s).", describe(element).c_str(),
                      attribute, text, outcome, attribute, known.c_str());
}

/// A mistyped name would otherwise leave its default in silence. The scene loads as it would without it.
void name_unknown_attributes(const Element& element) {
  const std::string_view kind = element.Name();
  for (const tinyxml2::XMLAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
    if (is_known_attribute(kind, attribute->Name())) continue;
    Utils::tracef_error(
        "The scene's %s has an unknown attribute %s=\"%s\", which is passed over "
        "(docs/scene-format.md lists the attributes).",
        describe(element).c_str(), attribute->Name(), attribute->Value());
  }
  if (kind == "window") {
    name_unknown_word(element, "renderer_type", kRendererTypes, "the window runs OpenGL", kRendererTypesNotHere);
  } else if (kind == "script") {
    constexpr auto kWord = [](const auto& entry) { return entry.first; };
    name_unknown_word(element, "run_mode", std::views::transform(kRunModes, kWord),
                      "the script is a ZOMBIE, which never runs");
    name_unknown_word(element, "language", std::views::transform(kLanguages, kWord), "the script is Lua");
  }
}

}  // namespace

bool names_unknown_scene_content(std::string_view line) {
  return line.starts_with(kUnknownContent) && line.find(" unknown ") != std::string_view::npos;
}

void read_scene_element(Core3D& core, const Element& element) {
  const std::string_view kind = element.Name();
  if (kind == "window") {
    read_window(core, element);
  } else if (kind == "gpu_program") {
    read_gpu_program(core, element);
  } else if (kind == "texture") {
    read_texture(core, element);
  } else if (kind == "script") {
    read_script(core, element);
  } else {
    // A mistyped element would otherwise take what it declares away in silence, such as a script that never runs.
    Utils::tracef_error(
        "The scene's %s is an unknown element, which is passed over with its attributes (a scene holds window, "
        "gpu_program, texture and script elements).",
        describe(element).c_str());
    return;
  }
  name_unknown_attributes(element);
}

}  // namespace tve
