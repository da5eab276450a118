// Loading a program's stages from text and binaries.

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <tuple>
#include <vector>

#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/render/shader_check/shader_check.h"
#include "core/render/shader_files.h"
#include "core/render/smolv.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

constexpr std::string_view kStageMarkers[kNumGlslStages] = {
    "[Vertex_Shader]",   "[Pixel_Shader]",   "[Geometry_Shader]", "[TessControl_Shader]",
    "[TessEval_Shader]", "[Compute_Shader]", "[Mesh_Shader]",     "[Task_Shader]",
};

constexpr std::string_view kErrorFrame = "*****************************************************";

using Sections = std::array<std::optional<std::string_view>, kNumGlslStages>;

/// The text after the first occurrence of each marker, up to the next such occurrence.
Sections split_sections(std::string_view text) {
  std::array<std::size_t, kNumGlslStages> starts;
  std::ranges::transform(kStageMarkers, starts.begin(), [&](std::string_view marker) { return text.find(marker); });

  Sections sections;
  for (std::size_t stage = 0; stage < kNumGlslStages; ++stage) {
    if (starts[stage] == text.npos) continue;
    std::size_t end = text.size();
    for (std::size_t start : starts) {
      if (start > starts[stage]) end = std::min(end, start);
    }
    sections[stage] = text.substr(0, end).substr(starts[stage] + kStageMarkers[stage].size());
  }
  return sections;
}

bool make_a_program(const Sections& sections) {
  return sections[GPU_SHADER_COMPUTE] ||
         (sections[GPU_SHADER_PIXEL] && (sections[GPU_SHADER_VERTEX] || sections[GPU_SHADER_MESH]));
}

bool is_glsl_stage(GPU_SHADER_TYPE stage) { return static_cast<std::size_t>(stage) < kNumGlslStages; }

std::string_view up_to_terminator(const char* text, std::size_t length) {
  return text ? std::string_view(text, strnlen(text, length)) : "";
}

unsigned char* to_array(const std::optional<Bytes>& bytes, std::size_t* out_size) {
  if (out_size) *out_size = bytes ? bytes->size() : 0;
  if (!bytes) return nullptr;
  auto* array = new unsigned char[bytes->size()];
  std::ranges::copy(*bytes, array);
  return array;
}

template <typename Convert>
std::optional<Bytes> convert_file(const char* path, Convert convert) {
  if (!path) return std::nullopt;
  const std::optional<Bytes> input = utils::file_content_read(path);
  std::optional<Bytes> output = input ? convert(*input) : std::nullopt;
  if (!output) tracef_warning("SMOL-V - the file %s cannot be read or is no valid module.", path);
  return output;
}

/// The words of a module whose id bound runs far past its ids, numbered again, which readers and drivers then take
/// without setting room aside for each id below the bound; nothing for any other module.
std::optional<std::vector<std::uint32_t>> with_compact_ids(const unsigned char* bytes, std::size_t size) {
  if (!bytes || size == 0) return std::nullopt;
  return spirv::compacted_ids(spirv::words_of(std::as_bytes(std::span(bytes, size))));
}

const unsigned char* bytes_of(const std::vector<std::uint32_t>& words) {
  return reinterpret_cast<const unsigned char*>(words.data());
}

bool write_file(const char* path, const std::optional<Bytes>& bytes) {
  return path && bytes && utils::file_content_write(path, *bytes);
}

}  // namespace

bool GpuProgram::load_from_memory(Renderer* renderer, const char* text, std::size_t length, const char* file) {
  const Sections sections = split_sections(up_to_terminator(text, length));
  if (!make_a_program(sections)) {
    tracef_warning(
        "GPU program %s - the text needs [Pixel_Shader] with [Vertex_Shader] or [Mesh_Shader], or [Compute_Shader].",
        get_name());
    return false;
  }
  for (std::size_t stage = 0; stage < kNumGlslStages; ++stage) {
    if (sections[stage])
      shader_judge_soon(renderer, GPU_SHADER_TYPE(stage), sections[stage]->data(), sections[stage]->size());
  }
  for (std::size_t stage = 0; stage < kNumGlslStages; ++stage) {
    const auto& section = sections[stage];
    if (section && !shader_load_from_memory(renderer, GPU_SHADER_TYPE(stage), section->data(), section->size(), file)) {
      return false;
    }
  }
  return true;
}

bool GpuProgram::load_from_file(Renderer* renderer, const char* path) {
  const auto text = read_shader_file(get_name(), path);
  return text && load_from_memory(renderer, text->data(), text->size(), path);
}

bool GpuProgram::shader_load_from_memory(Renderer* renderer, GPU_SHADER_TYPE stage, const char* text,
                                         std::size_t length, const char* file) {
  GpuProgramStage* slot = data_.get_stage(stage);
  if (!renderer || !slot || !text) return false;
  std::string source(up_to_terminator(text, length));
  const std::string whole = slot->version_line + source;
  slot->refused = false;
  slot->loaded = renderer->gpu_program_load_shader_from_memory(&data_, stage, whole.c_str(), whole.size());
  if (slot->loaded) {
    slot->source = std::move(source);
  } else {
    report_text_failure(stage, file);
  }
  return slot->loaded;
}

void GpuProgram::shader_judge_soon(Renderer* renderer, GPU_SHADER_TYPE stage, const char* text, std::size_t length) {
  const GpuProgramStage* slot = data_.get_stage(stage);
  if (!renderer || !slot || !text) return;
  const std::string whole = slot->version_line + std::string(up_to_terminator(text, length));
  renderer->gpu_program_judge_soon(stage, whole.c_str());
}

bool GpuProgram::shader_load_from_file(Renderer* renderer, GPU_SHADER_TYPE stage, const char* path) {
  const auto text = read_shader_file(get_name(), path);
  return text && shader_load_from_memory(renderer, stage, text->data(), text->size(), path);
}

void GpuProgram::report_text_failure(GPU_SHADER_TYPE stage, const char* file) {
  const GpuProgramStage* slot = data_.get_stage(stage);
  if (!slot) return;
  if (slot->refused) {
    report_refusal(stage, file ? utils::format("text %s", file).c_str() : "text", slot->info_log);
  } else {
    report_compile_failure(stage, "shader", file);
  }
}

void GpuProgram::report_compile_failure(GPU_SHADER_TYPE stage, const char* kind, const char* file) {
  const std::string& text = data_.stages[stage].info_log;
  if (text.empty()) return;
  Log& log = *LogMgr::get()->get_default_log();
  const bool is_error = utils::contains(text, "error");
  // The heading names the program, so it goes wherever the text goes: a log of errors only shows both.
  const LogLevel level = is_error ? LogLevel::kError : LogLevel::kInfo;
  // The frame sets the block apart in the log; the console gets the heading and the text alone.
  const auto frame = [&] {
    const ConsoleQuiet quiet;
    log.trace(LogLevel::kError, kErrorFrame);
  };
  if (is_error) frame();
  log.tracef(level, "GPU program %s - %s %s info log%s:", get_name(), GpuProgramData::shader_type_to_string(stage),
             kind, file ? utils::format(" of %s", file).c_str() : "");
  log.trace(level, text);
  if (is_error) frame();
}

bool GpuProgram::shader_set_glsl_version(const char* text, GPU_SHADER_TYPE stage) {
  if (!text || !is_glsl_stage(stage)) return false;
  data_.stages[stage].version_line = *text ? std::string(text) + '\n' : "";
  return true;
}

const char* GpuProgram::shader_get_glsl_version(GPU_SHADER_TYPE stage) {
  return is_glsl_stage(stage) ? data_.stages[stage].version_line.c_str() : nullptr;
}

const char* GpuProgram::get_shaders_info_log() {
  joined_logs_.clear();
  for (int stage = 0; stage < kNumShaderStages; ++stage) {
    const std::string& log = data_.stages[stage].info_log;
    if (log.empty()) continue;
    joined_logs_ += utils::format("\n%s shader info log: %s",
                                  GpuProgramData::shader_type_to_string(GPU_SHADER_TYPE(stage)), log.c_str());
  }
  return joined_logs_.c_str();
}

bool GpuProgram::gl_spirv_shader_load_from_memory(Renderer* renderer, GPU_SHADER_TYPE stage, const unsigned char* bytes,
                                                  std::size_t size, const char* origin) {
  GpuProgramStage* slot = data_.get_stage(stage);
  if (!renderer || !slot) return false;
  return within_memory(stage, origin, [&] {
    const std::optional<std::vector<std::uint32_t>> compact = with_compact_ids(bytes, size);
    if (compact) std::tie(bytes, size) = std::pair(bytes_of(*compact), compact->size() * sizeof(std::uint32_t));
    // OpenGL drivers trust a module as Vulkan's do. Validating takes about 0.1 ms per kilobyte of module: a quarter of
    // a millisecond for each of the Vulkan example's modules, half of the time that loading one takes.
    BoundedIndices bounded;  // the words that the driver is given
    if (bytes && size > 0) {
      if (const auto refusal = spirv_refusal({bytes, size}, {.opengl = true})) {
        slot->loaded = false;
        report_refusal(stage, origin, *refusal);
        return false;
      }
      bounded = with_bounded_indices({bytes, size}, {.opengl = true});
      if (!bounded.words) {
        slot->loaded = false;
        report_refusal(stage, origin, bounded.refusal);
        return false;
      }
      std::tie(bytes, size) = std::pair(bytes_of(*bounded.words), bounded.words->size() * sizeof(std::uint32_t));
    }
    slot->refused = false;
    slot->loaded = renderer->gpu_program_load_spirv_shader_from_memory(&data_, stage, bytes, size);
    if (slot->loaded) return true;
    if (slot->refused) {
      report_refusal(stage, origin, slot->info_log);
    } else {
      report_compile_failure(stage, "SPIRV shader");
    }
    return false;
  });
}

bool GpuProgram::gl_spirv_shader_load_from_file(Renderer* renderer, GPU_SHADER_TYPE stage, const char* path) {
  return within_memory(stage, path, [&] {
    const auto bytes = read_shader_file(get_name(), path);
    return bytes && gl_spirv_shader_load_from_memory(renderer, stage, as_bytes(*bytes).data(), bytes->size(), path);
  });
}

bool GpuProgram::spirv_shader_module_load_from_memory(Renderer* renderer, GPU_SHADER_TYPE stage,
                                                      const unsigned char* bytes, std::size_t size,
                                                      const char* entry_point, const char* origin) {
  GpuProgramStage* slot = data_.get_stage(stage);
  if (!renderer || !slot) return false;
  return within_memory(stage, origin, [&] {
    const std::optional<std::vector<std::uint32_t>> compact = with_compact_ids(bytes, size);
    if (compact) std::tie(bytes, size) = std::pair(bytes_of(*compact), compact->size() * sizeof(std::uint32_t));
    slot->info_log.clear();
    slot->refused = false;
    if (renderer->gpu_program_load_shader_module_from_memory(nullptr, &data_, stage, bytes, size, entry_point))
      return true;
    // A log without a refusal is the driver's failure, which the renderer has reported with its result.
    if (slot->refused) {
      report_refusal(stage, origin, slot->info_log);
    } else if (slot->info_log.empty()) {
      tracef_error("GPU program %s - %s shader error.", get_name(), GpuProgramData::shader_type_to_string(stage));
    }
    return false;
  });
}

bool GpuProgram::within_memory(GPU_SHADER_TYPE stage, const char* origin, const std::function<bool()>& load) {
  try {
    return load();
  } catch (const std::bad_alloc&) {
    if (GpuProgramStage* slot = data_.get_stage(stage)) slot->loaded = false;
    report_refusal(stage, origin, kNoMemoryForModule);
    return false;
  }
}

void GpuProgram::report_refusal(GPU_SHADER_TYPE stage, const char* origin, const std::string& why) const {
  tracef_error("GPU program %s - %s shader %s refused - %s.", get_name(), GpuProgramData::shader_type_to_string(stage),
               origin ? origin : "module", why.c_str());
}

bool GpuProgram::spirv_shader_module_load_from_file(Renderer* renderer, GPU_SHADER_TYPE stage, const char* path,
                                                    const char* entry_point) {
  return within_memory(stage, path, [&] {
    const auto bytes = read_shader_file(get_name(), path);
    return bytes && spirv_shader_module_load_from_memory(renderer, stage, as_bytes(*bytes).data(), bytes->size(),
                                                         entry_point, path);
  });
}

bool GpuProgram::d3d_shader_load_from_memory(Renderer* renderer, GPU_SHADER_TYPE stage, const char* text,
                                             std::size_t length, const char* entry_point) {
  GpuProgramStage* slot = data_.get_stage(stage);
  if (!renderer || !slot || !text) return false;
  slot->loaded = renderer->gpu_program_load_shader_from_memory_v2(&data_, stage, text, length, entry_point);
  if (slot->loaded) {
    slot->source = up_to_terminator(text, length);
  } else if (!slot->info_log.empty()) {
    tracef_warning("GPU program \"%s\" - %s shader: %s", get_name(), GpuProgramData::shader_type_to_string(stage),
                   slot->info_log.c_str());
  }
  return slot->loaded;
}

bool GpuProgram::d3d_load_from_file(Renderer* renderer, GPU_SHADER_TYPE stage, const char* path,
                                    const char* entry_point) {
  if (!entry_point) return false;
  const auto text = read_shader_file(get_name(), path);
  return text && d3d_shader_load_from_memory(renderer, stage, text->c_str(), text->size() + 1, entry_point);
}

bool GpuProgram::spirv_to_smolv(const char* spirv_path, const char* smolv_path, unsigned flags) {
  return write_file(smolv_path,
                    convert_file(spirv_path, [flags](ByteView spirv) { return smolv::encode(spirv, flags); }));
}

bool GpuProgram::smolv_to_spirv(const char* smolv_path, const char* spirv_path) {
  return write_file(spirv_path, convert_file(smolv_path, smolv::decode));
}

unsigned char* GpuProgram::spirv_to_smolv_memory(const unsigned char* bytes, std::size_t size, std::size_t* out_size,
                                                 unsigned flags) {
  return bytes ? to_array(smolv::encode({bytes, size}, flags), out_size) : nullptr;
}

unsigned char* GpuProgram::smolv_to_spirv_memory(const unsigned char* bytes, std::size_t size, std::size_t* out_size) {
  return bytes ? to_array(smolv::decode({bytes, size}), out_size) : nullptr;
}

unsigned char* GpuProgram::smolv_file_to_spirv_memory(const char* path, std::size_t* out_size) {
  return to_array(convert_file(path, smolv::decode), out_size);
}

}  // namespace tvc
