#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

// The records of a binary scene file: a FileHeader, then for each node a NodeHeader and its payload. All but the magic
// is scrambled. Texts in fixed fields are padded with zeros; those that follow a record have no terminator.
namespace tve::binary_scene {

static_assert(std::endian::native == std::endian::little, "the records are copied as they lie in memory");

inline constexpr std::string_view kMagic = "T4RV";
inline constexpr uint8_t kVersion = 1;

struct FileHeader {
  char magic[4];
  uint8_t version;
  uint8_t reserved[3];
  uint32_t size;  ///< Of all that follows the header.
};
static_assert(sizeof(FileHeader) == 12);

struct NodeHeader {
  char name[64];
  uint32_t payload_size;
  uint8_t kind;  ///< A SCENE_NODE_TYPE.
  uint8_t reserved[3];
};
static_assert(sizeof(NodeHeader) == 72);

struct WindowRecord {
  int32_t width;
  int32_t height;
  int32_t x_offset;
  int32_t y_offset;
  char msaa[32];  ///< May fill the field.
  uint8_t fullscreen;
  uint8_t reserved1[3];
  int32_t color_bits;
  int32_t depth_bits;
  uint32_t gpu_index;
  char renderer_type[32];
  uint8_t gl_version_major;
  uint8_t gl_version_minor;
  uint8_t resizable;
  uint8_t display_progress_bar;
  uint8_t gl_core_profile;
  uint8_t sw_renderer;
  uint8_t reserved2[2];
  float alpha;
  int32_t style;
  int32_t render_timer_interval;
  uint32_t separate_render_thread;
  char caption[64];
};
static_assert(sizeof(WindowRecord) == 184);

/// Followed by the source.
struct ScriptRecord {
  uint32_t source_length;
  uint8_t language;
  uint8_t run_mode;
  uint8_t reserved[2];
};
static_assert(sizeof(ScriptRecord) == 8);

/// Followed by the bytes of an image file.
struct TextureRecord {
  uint32_t pixel_format;
  uint32_t data_size;
};
static_assert(sizeof(TextureRecord) == 8);

/// Followed by the combined text when there is one, and otherwise by the texts of the stages.
struct GpuProgramRecord {
  static constexpr int kNumStages = 6;  ///< Vertex to compute.

  uint32_t combined_length;
  uint32_t stage_lengths[kNumStages];
};
static_assert(sizeof(GpuProgramRecord) == 28);

}  // namespace tve::binary_scene
