#include "tests/fuzz/targets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "cli/apply_options.h"
#include "cli/command_line.h"
#include "core/drawables/bm_charset.h"
#include "core/drawables/model.h"
#include "core/drawables/scene.h"
#include "core/kernel/kernel.h"
#include "core/kernel/model_loading.h"
#include "core/mesh/mesh.h"
#include "core/opengl/spirv_limits.h"
#include "core/render/fonts/glyph_atlas.h"
#include "core/render/gpu_program.h"
#include "core/render/shader_check/shader_check.h"
#include "core/render/smolv.h"
#include "core/render/texture.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/binary.h"
#include "core/runtime/files.h"
#include "core/runtime/keys.h"
#include "core/runtime/text.h"
#include "core/runtime/zip.h"
#include "core/scene/material_mgr.h"
#include "core/ui/font_atlas.h"
#include "core/ui/vector/face.h"
#include "engine/core/binary_scene.h"
#include "engine/core/binary_scene_format.h"
#include "engine/core/core3d.h"
#include "engine/core/scene_detection.h"
#include "engine/core/version_reply.h"
#include "engine/core/xml_scene.h"
#include "host/command_line.h"
#include "host/config_files.h"
#include "host/container.h"
#include "host/demo_file.h"
#include "host/drop_target.h"
#include "plugins/gpumon/drm.h"
#include "plugins/gpumon/raspberry_pi.h"
#include "plugins/gpumon/sources.h"
#include "plugins/vulkan2/spirv_limits.h"
#include "sdk/runtime/submission/record.h"
#include "sdk/runtime/submission/transport.h"
#include "tests/support/paths.h"
#include "tests/support/recording_renderer.h"

namespace fuzz {

unsigned char fresh_memory_fill = 0;

namespace {

namespace utils = tvc::utils;
using tvc::as_text;
using tvc::ByteView;

void require(bool kept, const char* promise) {
  if (kept) return;
  std::fprintf(stderr, "Broken promise: %s\n", promise);
  std::abort();
}

/// For the readers that take only files.
const test::TempDir& scratch() {
  static const test::TempDir folder;
  return folder;
}

// Scenes

void xml_scene(ByteView input) {
  const std::string text(as_text(input));
  tve::Core3D core;
  core.start();
  tve::is_tarvon_xml_from_memory(as_text(input).data(), input.size());
  tve::read_xml_scene_version_required_from_memory(core, text.c_str());
  tve::load_xml_scene_graph_from_memory(core, text.c_str(), 0, 0);
}

void binary_scene(ByteView input) {
  using tve::binary_scene::FileHeader;
  tve::Core3D core;
  core.start();
  tvc::Bytes file = tvc::to_bytes(input);
  tve::import_scene_buffer(core, file.data(), file.size(), {});
  // Once more with the right size in the header, which hardly any mutation has.
  tvc::write_at<std::uint32_t>(file, offsetof(FileHeader, size), file.size() - sizeof(FileHeader));
  tve::import_scene_buffer(core, file.data(), file.size(), {});
}

/// The input is a demo file as it stands, and also the archive inside a container.
void container(ByteView input) {
  utils::set_app_directory(test::source_path("core/runtime/").c_str());
  static const tvc::Bytes key = tvc::read_key(tvc::Key::kContainer).value();
  std::string problem;
  const std::string plain = scratch().write("demo.zip", as_text(input)), ciphered = scratch().path("demo.tvez");
  require(host::read_demo_file(plain, problem) || !problem.empty(), "a demo file is refused with a reason");
  if (host::host_write_ciphered_scene(plain, ciphered, key)) host::read_demo_file(ciphered, problem);
  tve::is_zip_scene_file_from_memory(input.data(), input.size(), "main.xml", true);
}

// Shaders and fonts

void shader_text(ByteView input) {
  test::RecordingRenderer renderer;
  tvc::GpuProgram program;
  program.load_from_memory(&renderer, as_text(input).data(), input.size());
  for (const auto& shader : renderer.shaders) {
    require(utils::contains(as_text(input), shader.code), "a stage is a piece of the text");
  }
}

void smolv(ByteView input) {
  tvc::smolv::decode(input);
  for (const unsigned flags : {0u, tvc::smolv::kStripDebugInfo}) {
    const auto packed = tvc::smolv::encode(input, flags);
    if (!packed) continue;
    const auto module = tvc::smolv::decode(*packed);
    require(module.has_value(), "what was encoded can be decoded");
    require(flags != 0 || std::ranges::equal(*module, input), "a module comes back as it was");
  }
}

/// What the Vulkan renderer reads of a module that the validator passes, for every stage of each of its entry points:
/// its resources, and the locations of its inputs and outputs.
/// Limits as Mesa's software drivers have them, for both renderers' checks.
const tvc::spirv::Limits& vulkan_limits() {
  static const tvc::spirv::Limits limits = [] {
    VkPhysicalDeviceLimits limits{.maxVertexInputAttributes = 32,
                                  .maxVertexOutputComponents = 128,
                                  .maxTessellationControlPerVertexInputComponents = 128,
                                  .maxTessellationControlPerVertexOutputComponents = 128,
                                  .maxTessellationEvaluationInputComponents = 128,
                                  .maxTessellationEvaluationOutputComponents = 128,
                                  .maxGeometryInputComponents = 64,
                                  .maxGeometryOutputComponents = 128,
                                  .maxFragmentInputComponents = 128,
                                  .maxFragmentOutputAttachments = 8,
                                  .maxClipDistances = 8,
                                  .maxCullDistances = 8,
                                  .maxCombinedClipAndCullDistances = 8};
    limits.maxPushConstantsSize = 128;
    limits.maxTessellationPatchSize = 32;
    limits.maxTessellationControlPerPatchOutputComponents = 120;
    limits.maxTessellationControlTotalOutputComponents = 4096;
    limits.maxGeometryOutputVertices = 1024;
    limits.maxGeometryShaderInvocations = 32;
    limits.maxGeometryTotalOutputComponents = 1024;
    limits.maxComputeWorkGroupSize[0] = limits.maxComputeWorkGroupSize[1] = limits.maxComputeWorkGroupSize[2] = 1024;
    limits.maxComputeWorkGroupInvocations = 1024;
    limits.maxComputeSharedMemorySize = 32768;
    limits.maxSampleMaskWords = 1;
    limits.minTexelOffset = -8, limits.maxTexelOffset = 7;
    limits.minTexelGatherOffset = -32, limits.maxTexelGatherOffset = 31;
    // The other counts of each stage are left wide, so that modules with many resources reach the rest.
    limits.maxPerStageDescriptorUniformBuffers = 15;
    limits.maxPerStageDescriptorSamplers = limits.maxPerStageDescriptorSampledImages = 1000000;
    limits.maxPerStageDescriptorStorageBuffers = 1000000;
    limits.maxPerStageDescriptorStorageImages = limits.maxPerStageDescriptorInputAttachments = 1000000;
    limits.maxPerStageResources = limits.maxFragmentCombinedOutputResources = 1000000;
    return tvc::vulkan::spirv_limits(limits, {.shaderClipDistance = VK_TRUE, .shaderCullDistance = VK_TRUE});
  }();
  return limits;
}

const tvc::spirv::Limits& opengl_limits() {
  static const tvc::spirv::Limits limits = tvc::gl::spirv_limits([](GLenum name, int) {
    switch (name) {
      case GL_MAX_VERTEX_ATTRIBS:
      case GL_MAX_DRAW_BUFFERS:
      case GL_MAX_CLIP_DISTANCES:
      case GL_MAX_CULL_DISTANCES:
      case GL_MAX_COMBINED_CLIP_AND_CULL_DISTANCES:
        return name == GL_MAX_VERTEX_ATTRIBS ? 16 : 8;
      case GL_MAX_UNIFORM_BLOCK_SIZE:
        return 65536;
      case GL_MAX_SHADER_STORAGE_BLOCK_SIZE:
        return 1 << 27;
      case GL_MAX_UNIFORM_BUFFER_BINDINGS:
      case GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS:
        return 84;
      case GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS:
      case GL_MAX_IMAGE_UNITS:
      case GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS:
        return 16;
      default:
        return 128;  // the components of each stage
    }
  });
  return limits;
}

/// What each renderer does with a module before its driver sees it: the validator under the renderer's rules, the
/// reading of each entry point, its limits, and the interfaces of each pair of stages.
void spirv_module(ByteView input) {
  namespace spirv = tvc::spirv;
  const std::vector<std::uint32_t> words = spirv::words_of(std::as_bytes(std::span(input)));
  const std::pair<tvc::SpirvTarget, const spirv::Limits*> renderers[] = {{{}, &vulkan_limits()},
                                                                         {{.opengl = true}, &opengl_limits()}};
  for (const auto& [target, limits] : renderers) {
    if (tvc::spirv_module_fault(input, target)) continue;
    std::vector<spirv::EntryPoint> read;
    for (int stage = 0; stage <= tvc::GPU_SHADER_INTERSECTION; ++stage) {
      for (const std::string& name : spirv::entry_points_of(words, tvc::GPU_SHADER_TYPE(stage))) {
        spirv::Reading reading = spirv::read_entry_point(words, tvc::GPU_SHADER_TYPE(stage), name);
        require(reading.entry_point.has_value() != !reading.fault.empty(), "a module is read, or refused with why");
        if (!reading.entry_point) continue;
        for (const spirv::Resource& resource : reading.entry_point->resources) {
          require(resource.count >= 1, "a resource has at least one descriptor");
        }
        spirv::limit_fault(*reading.entry_point, *limits);
        read.push_back(std::move(*reading.entry_point));
      }
    }
    for (const spirv::EntryPoint& previous : read) {
      for (const spirv::EntryPoint& next : read) spirv::interface_mismatch(previous, next);
    }
  }
}

void bmfont(ByteView input) { tvc::BMCharset::parse(std::string(as_text(input)).c_str()); }

/// As a glyph atlas, as the face of vector text and as a font of the UI.
void truetype(ByteView input) {
  const auto atlas = tvc::GlyphAtlas::bake(input, 24, 256, 256, 32, 256);
  require(!atlas || atlas->bitmap().size() == 256 * 256, "an atlas has the size asked for");
  if (const auto face = tvc::nvg::Face::from(tvc::Bytes(input.begin(), input.end()), "fuzzed")) {
    constexpr int kSize = 24 * tvc::nvg::Glyph::kSubpixels;
    for (const auto& item : face->set("Ag ~\xC3\xA9\xE2\x82\xAC", kSize, 1).items) {
      face->draw({.face = face.get(), .index = item.glyph, .size = kSize, .shift = 1, .blur = 2});
    }
  }
  ImFontAtlas ui;
  tvc::imgui::FontAtlasFiller filler(ui);
  const tvc::Bytes file(input.begin(), input.end());
  if (filler.add(file, "fuzzed", 24, {})) ui.Build();
}

// Images

void check_loaded(tvc::Texture* texture, tvc::PIXEL_FORMAT wanted) {
  if (!texture) return;
  const tvc::Image& image = *texture->get_image_ptr();
  require(image.get_size_in_bytes() == image.get_width() * image.get_height() * image.get_pixel_format_size(),
          "an image has the pixels of its size");
  require(wanted == tvc::PIXEL_FORMAT_UNKNOWN || image.get_pixel_format() == wanted,
          "an image has the format asked for");
  tvc::TextureMgr::get()->release_texture(nullptr, texture, nullptr);
}

/// The pixels of a texture loaded from memory, and the texture released; none where the input is refused.
std::optional<tvc::Bytes> load_pixels(ByteView input, tvc::PIXEL_FORMAT format) {
  tvc::Texture* texture =
      tvc::TextureMgr::get()->create_texture_2d_from_memory(input.data(), input.size(), false, format);
  if (!texture) return std::nullopt;
  const tvc::Image& image = *texture->get_image_ptr();
  const auto* pixels = static_cast<const std::uint8_t*>(image.get_pixels());
  std::optional<tvc::Bytes> bytes = pixels ? tvc::Bytes(pixels, pixels + image.get_size_in_bytes()) : tvc::Bytes();
  check_loaded(texture, format);
  return bytes;
}

/// The texture loader's whole way, for each kind of pixels that a scene or script can ask for, from memory and from a
/// file. The file and its bytes are also tried with the codec "tinyexr" first, as a demo that chooses it has them, so
/// OpenEXR is read too.
void image(ByteView input) {
  tvc::Kernel::get()->start();
  tvc::TextureMgr& textures = *tvc::TextureMgr::get();
  for (const tvc::PIXEL_FORMAT format :
       {tvc::PIXEL_FORMAT_RGB_U8, tvc::PIXEL_FORMAT_RGBA_U8, tvc::PIXEL_FORMAT_BGR_U8, tvc::PIXEL_FORMAT_R_U8,
        tvc::PIXEL_FORMAT_RG_U8, tvc::PIXEL_FORMAT_RGB_F32, tvc::PIXEL_FORMAT_RGBA_F32, tvc::PIXEL_FORMAT_R_F32}) {
    // Twice, with the decoders' memory filled otherwise: each pixel is one that the input gave.
    fresh_memory_fill = 0;
    const std::optional<tvc::Bytes> first = load_pixels(input, format);
    fresh_memory_fill = 0xA5;
    require(load_pixels(input, format) == first, "a decoded pixel is one that the file gave");
    fresh_memory_fill = 0;
  }
  for (const tvc::PIXEL_FORMAT format : {tvc::PIXEL_FORMAT_RGB_F32, tvc::PIXEL_FORMAT_RGBA_F32}) {
    tvc::Texture* texture = textures.create_texture();
    textures.load_hdr_texture_2d_from_memory(texture, input.data(), input.size(), false, format);
    check_loaded(texture, tvc::PIXEL_FORMAT_UNKNOWN);
  }
  const std::string path = scratch().write("image", as_text(input));
  textures.set_current_image_codec_name("tinyexr");
  check_loaded(textures.create_texture_2d_from_file(path.c_str(), false, tvc::PIXEL_FORMAT_RGBA_U8),
               tvc::PIXEL_FORMAT_UNKNOWN);
  check_loaded(textures.create_texture_2d_from_memory(input.data(), input.size(), false, tvc::PIXEL_FORMAT_RGBA_U8),
               tvc::PIXEL_FORMAT_UNKNOWN);
  textures.set_current_image_codec_name("stb");
}

// Models

void check_faces(const tvc::Node* parent) {
  tvc::for_each_child<tvc::Mesh>(parent, [](tvc::Mesh& mesh) {
    const auto& data = mesh.data();
    for (size_t i = 0; i < data.get_num_faces(); ++i) {
      const auto [a, b, c] = data.get_face_indices(i).value();
      require(std::max({a, b, c}) < data.get_num_vertices(), "a face names only vertices of its mesh");
    }
  });
}

void load_model(const char* loader, const char* name, std::string_view contents, const char* options = nullptr) {
  tvc::Kernel::get()->start();
  scratch().write(name, contents);
  check_faces(
      tvc::load_model_from_file_v2(loader, name, {.model_dir = scratch().path().c_str(), .options = options}).get());
  tvc::MaterialMgr::get()->release_all_resources(nullptr);
}

/// The text after a form feed is the material library "m.mtl".
void obj(ByteView input) {
  std::string_view library = as_text(input);
  const std::string_view model = utils::take_until(library, '\f');
  scratch().write("m.mtl", library);
  for (const char* loader : {"ObjLoaderV1", "ObjLoaderV2"}) load_model(loader, "m.obj", model);
}

void stl(ByteView input) { load_model(tvc::kLoaderStl, "m.stl", as_text(input)); }

void gltf(ByteView input) {
  tvc::Kernel::get()->start();
  // From memory, where the sanitizer knows the end of the bytes exactly.
  tvc::load_model_from_memory_v2(tvc::kLoaderGltf, input, {.options = "cgltf_file_type_glb"});
  const bool binary = as_text(input).starts_with("glTF");
  load_model(tvc::kLoaderGltf, "m.gltf", as_text(input), binary ? "print_info cgltf_file_type_glb" : "print_info");
}

void model_3ds(ByteView input) {
  load_model(tvc::kLoader3ds, "m.3ds", as_text(input));
  tvc::Scene scene;
  const std::string folder = scratch().path();
  tvc::load_scene_from_file(tvc::kLoader3ds, &scene, "m.3ds", {.model_dir = folder.c_str()});
}

// What other programs say

void drop_list(ByteView input) {
  for (const std::string& name : host::host_parse_uri_list(as_text(input))) {
    utils::wide_to_utf8(utils::utf8_to_wide(name));
  }
}

/// Of the update server and of the score server.
void server_reply(ByteView input) {
  tve::find_version_in_reply(as_text(input));
  gpuDbData2 record;
  gpudb_read_reply(record, as_text(input));
}

/// Form feeds divide the input among the files of a graphics card.
void sensor_text(ByteView input) {
  namespace gpumon = tvc::gpumon;
  static const std::string card = "sys/class/drm/card0/device/", sensors = card + "hwmon/hwmon3/";
  static const std::string files[] = {
      card + "vendor",
      card + "device",
      card + "revision",
      card + "vbios_version",
      card + "gpu_busy_percent",
      sensors + "name",
      sensors + "temp1_input",
      sensors + "power1_input",
      sensors + "power1_average",
      sensors + "freq1_input",
      sensors + "fan2_input",
      "sys/kernel/debug/dri/0/gpu_usage",
      "sys/devices/platform/axi/1002000000.v3d/gpu_stats",
      "sys/kernel/debug/dri/1002000000.v3d/measure_clock",
  };
  std::string_view rest = as_text(input);
  for (const std::string& file : files) scratch().write(file, utils::take_until(rest, '\f'));
  setenv("TARVON_GPUMON_ROOT", scratch().path().c_str(), 1);

  gpumon::GpuList list;
  gpumon::linux_drm_init_gpus(list, false, tvc::Plugin());
  auto& gpu = *list.create_gpu();
  gpumon::linux_arm64_rpi_read_gpu_usage_v1(gpu);
  gpumon::linux_arm64_rpi_read_gpu_usage_v2(gpu);
  gpumon::linux_arm64_rpi_read_gpu_core_clock();
}

// Command lines

/// Also as the two files that hold the same settings.
void player_options(ByteView input) {
  const std::string text(as_text(input));
  host::HostSettings settings;
  host::host_parse_early_options(text, settings);
  host::host_parse_conf_xml(text, settings);
  host::host_parse_init0_xml(text, settings);
  host::host_parse_options(text, settings);
}

/// An argument on each line.
void pyrotex_options(ByteView input) {
  std::vector<std::string> arguments = {"pyrotex"};
  for (std::string_view rest = as_text(input); !rest.empty();) arguments.emplace_back(utils::take_until(rest, '\n'));
  cli::cli_apply_options(cli::CommandLine(arguments));
}

/// The files of a folder of the repository, and of its folders.
std::vector<std::string> files_in(const char* folder) {
  std::vector<std::string> names;
  for (const auto& file : std::filesystem::recursive_directory_iterator(test::source_path(folder))) {
    if (file.is_regular_file()) names.push_back(file.path());
  }
  std::ranges::sort(names);
  return names;
}

/// From Debian's assimp-testmodels.
std::string model(const char* name) { return std::string("/usr/share/assimp/models/") + name; }

}  // namespace

std::span<const Target> targets() {
  static const Target all[] = {
      {"xml_scene", xml_scene, {"engine/core/scenes/error_scene.xml"}},
      {"binary_scene", binary_scene},
      {"container", container},
      {"shader_text", shader_text},
      {"smolv",
       smolv,
       {"tests/core/render/smolv/lit.smolv", "tests/core/render/smolv/sum.smolv", "tests/core/render/smolv/sum.spv"}},
      {"spirv_module",
       spirv_module,
       {test::build_path("examples/vulkan/spirv/ring.vert.spv"),
        test::build_path("examples/vulkan/spirv/ring.frag.spv"), "tests/core/render/smolv/sum.spv"}},
      {"bmfont", bmfont},
      {"truetype", truetype, {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"}},
      {"image", image, files_in("tests/core/assets/data")},
      {"obj", obj, {model("OBJ/concave_polygon.obj"), model("OBJ/number_formats.obj"), model("OBJ/testmixed.obj")}},
      {"stl", stl, {model("STL/triangle.stl")}},
      {"gltf",
       gltf,
       {model("glTF2/BoxBadNormals-glTF-Binary/BoxBadNormals.glb"), model("glTF2/simple_skin/simple_skin.gltf"),
        model("glTF2/RecursiveNodes/RecursiveNodes.gltf")}},
      {"3ds",
       model_3ds,
       {model("3DS/CameraRollAnimWithChildObject.3ds"), model("3DS/TargetCameraAnim.3ds"),
        model("3DS/cube_with_diffuse_texture.3DS")}},
      {"drop_list", drop_list},
      {"server_reply", server_reply},
      {"sensor_text", sensor_text},
      {"player_options", player_options},
      {"pyrotex_options", pyrotex_options},
  };
  return all;
}

std::vector<std::string> Target::inputs() const {
  std::vector<std::string> paths;
  for (const std::string& sample : samples) paths.push_back(test::source_path(sample));
  for (const auto& file : std::filesystem::directory_iterator(test::source_path("tests/fuzz/inputs/") + name)) {
    paths.push_back(file.path());
  }
  return paths;
}

}  // namespace fuzz
