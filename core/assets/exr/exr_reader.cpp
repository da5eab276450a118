// The OpenEXR reader's library: the OpenEXR library's core reads the headers, which are held to the file and to its
// size before anything is decoded, and its image library decodes the pixels. Its exceptions end here.

#include "core/assets/exr/exr_reader.h"

#include <Iex.h>
#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfInputPart.h>
#include <ImfMultiPartInputFile.h>
#include <ImfRgbaFile.h>
#include <openexr.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/runtime/bytes.h"

namespace {

using tvc::ByteView;

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  va_list arguments;
  va_start(arguments, pattern);
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, pattern, arguments);
  va_end(arguments);
  std::string text(std::size_t(std::max(length, 0)), '\0');
  std::vsnprintf(text.data(), text.size() + 1, pattern, again);
  va_end(again);
  return text;
}

/// A tile side may reach past the image, as writers' usual tiles do past a small one, but no further than this.
constexpr std::int64_t kMostTileSideBeyondImage = 1024;
/// Sides past this never fit in memory, as for every image.
constexpr std::int64_t kLargestSide = std::int64_t{1} << 24;
/// The rows of luminance and chroma that are converted to RGBA at a time.
constexpr int kChromaStripRows = 32;
/// The rows around each row that the library keeps to rebuild its chroma, and a little more.
constexpr int kChromaFilterRows = 40;

/// The most bytes of samples that one byte of a chunk gives, by the part's compression. A raw chunk holds its samples;
/// run-length coding gives a run of up to 128 bytes from 2; deflate gives at most 1032 bytes of a byte, and PIZ's
/// shortest codes, a run of 256 samples from 10 bits, less than that; PXR24 deflates floats kept in 3 bytes of their
/// 4; B44A gives a flat block of 32 bytes from 3. DWA codes a flat block of 64 samples as an end-of-block code among
/// the run-length codes of its Huffman coding: a bound well above what that gives.
std::uint64_t most_sample_bytes_per_byte(exr_compression_t compression) {
  switch (compression) {
    case EXR_COMPRESSION_NONE:
      return 1;
    case EXR_COMPRESSION_RLE:
      return 64;
    case EXR_COMPRESSION_B44:
    case EXR_COMPRESSION_B44A:
      return 11;
    case EXR_COMPRESSION_PXR24:
      return 1032 * 4 / 3 + 1;
    case EXR_COMPRESSION_DWAA:
    case EXR_COMPRESSION_DWAB:
      return std::uint64_t{1} << 16;
    default:
      return 1032;
  }
}

/// Which channels give the colours.
enum class Colours {
  rgba,              ///< R, G, B and A, each where the file has it (colours 0, alpha 1 where not)
  luminance,         ///< Y as grey, and A
  luminance_chroma,  ///< Y with RY and BY, the library's conversion to RGBA
};

/// What the codec reads of a file, found from its headers alone.
struct Plan {
  int part = 0;
  std::int64_t width = 0, height = 0;
  Colours colours = Colours::rgba;
  /// The layer whose channels are read, with its trailing dot; "" for the channels without a layer.
  std::string layer;
  /// What the decoder holds besides the image while it decodes, in bytes.
  std::uint64_t decoder_bytes = 0;
  /// Wider or higher than the largest side taken: the rest is not planned.
  bool beyond_side = false;
};

/// The bytes of a file as the library's core reads them.
struct CoreStream {
  ByteView file;
  std::string error;
};

std::int64_t read_core(exr_const_context_t, void* user, void* buffer, std::uint64_t size, std::uint64_t offset,
                       exr_stream_error_func_ptr_t) {
  const ByteView file = static_cast<CoreStream*>(user)->file;
  if (offset >= file.size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(size, file.size() - offset);
  std::memcpy(buffer, file.data() + offset, count);
  return static_cast<std::int64_t>(count);
}

std::int64_t core_size(exr_const_context_t, void* user) {
  return static_cast<std::int64_t>(static_cast<CoreStream*>(user)->file.size());
}

/// Keeps the first message of the library's core, which names the fault, instead of printing it.
void keep_core_error(exr_const_context_t context, exr_result_t code, const char* message) {
  void* user = nullptr;
  if (exr_get_user_data(context, &user) != EXR_ERR_SUCCESS || !user) return;
  std::string& error = static_cast<CoreStream*>(user)->error;
  if (error.empty()) error = message && *message ? message : exr_get_default_error_message(code);
}

/// The core's reading of a file's headers, closed with it.
class CoreHeaders {
 public:
  explicit CoreHeaders(ByteView file) : stream_{file, {}} {
    exr_context_initializer_t init = EXR_DEFAULT_CONTEXT_INITIALIZER;
    init.error_handler_fn = keep_core_error;
    init.user_data = &stream_;
    init.read_fn = read_core;
    init.size_fn = core_size;
    result_ = exr_start_read(&context_, "the file", &init);
  }
  ~CoreHeaders() { exr_finish(&context_); }
  CoreHeaders(const CoreHeaders&) = delete;
  CoreHeaders& operator=(const CoreHeaders&) = delete;

  exr_const_context_t context() const { return result_ == EXR_ERR_SUCCESS ? context_ : nullptr; }
  /// What the core said of a failure of `result`.
  std::string error(exr_result_t result) const {
    return !stream_.error.empty() ? stream_.error : exr_get_default_error_message(result);
  }
  exr_result_t result() const { return result_; }

 private:
  CoreStream stream_;
  exr_context_t context_ = nullptr;
  exr_result_t result_ = EXR_ERR_UNKNOWN;
};

std::string damaged(const std::string& why) { return "it is damaged: " + why; }

/// The layer and colours of the channels in `names`: the channels without a layer if they give colours, else the first
/// layer, in the order of names, that does.
std::optional<std::pair<std::string, Colours>> choose_channels(const std::set<std::string>& names) {
  std::vector<std::string> layers = {""};
  for (const std::string& name : names) {
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && std::ranges::find(layers, name.substr(0, dot + 1)) == layers.end())
      layers.push_back(name.substr(0, dot + 1));
  }
  for (const std::string& layer : layers) {
    const auto has = [&](const char* channel) { return names.contains(layer + channel); };
    if (has("R") || has("G") || has("B")) return std::pair(layer, Colours::rgba);
    if (has("Y")) return std::pair(layer, has("RY") || has("BY") ? Colours::luminance_chroma : Colours::luminance);
    if (has("A")) return std::pair(layer, Colours::rgba);
  }
  return std::nullopt;
}

/// What the codec needs of the header of a part.
struct PartFacts {
  bool is_image = false;  ///< rows or tiles of flat samples, not deep ones
  std::int64_t min_x = 0, min_y = 0, max_x = -1, max_y = -1;
  std::uint64_t chunks = 0;
  /// The most bytes of one chunk unpacked, with all its channels.
  std::uint64_t unpacked_chunk = 0;
  bool tiled = false;
  std::uint32_t tile_x = 0, tile_y = 0;
  exr_compression_t compression = EXR_COMPRESSION_NONE;
  struct Channel {
    std::string name;
    int sample_size = 2;
    int x_sampling = 1, y_sampling = 1;
  };
  std::vector<Channel> channels;
};
using Facts = std::variant<std::vector<PartFacts>, std::string>;

/// The parts as the library's core reads their headers, or why it refuses them.
Facts core_facts(ByteView file) {
  const CoreHeaders headers(file);
  const exr_const_context_t context = headers.context();
  if (!context) return damaged(headers.error(headers.result()));
  int count = 0;
  if (const exr_result_t result = exr_get_count(context, &count); result != EXR_ERR_SUCCESS || count < 1)
    return damaged(headers.error(result));
  std::vector<PartFacts> parts(static_cast<std::size_t>(count));
  for (int p = 0; p < count; ++p) {
    PartFacts& part = parts[std::size_t(p)];
    std::int32_t chunks = 0;
    exr_storage_t storage = EXR_STORAGE_LAST_TYPE;
    exr_attr_box2i_t window{};
    const exr_attr_chlist_t* channels = nullptr;
    for (const exr_result_t result : {exr_get_chunk_count(context, p, &chunks), exr_get_storage(context, p, &storage),
                                      exr_get_data_window(context, p, &window), exr_get_channels(context, p, &channels),
                                      exr_get_compression(context, p, &part.compression),
                                      exr_get_chunk_unpacked_size(context, p, &part.unpacked_chunk)}) {
      if (result != EXR_ERR_SUCCESS) return damaged(headers.error(result));
    }
    part.is_image = storage == EXR_STORAGE_SCANLINE || storage == EXR_STORAGE_TILED;
    part.chunks = std::uint64_t(std::max(chunks, 0));
    part.min_x = window.min.x, part.min_y = window.min.y, part.max_x = window.max.x, part.max_y = window.max.y;
    part.tiled = exr_get_tile_descriptor(context, p, &part.tile_x, &part.tile_y, nullptr, nullptr) == EXR_ERR_SUCCESS;
    for (int c = 0; c < channels->num_channels; ++c) {
      const exr_attr_chlist_entry_t& channel = channels->entries[c];
      part.channels.push_back(
          {std::string(channel.name.str ? channel.name.str : "", std::size_t(std::max(channel.name.length, 0))),
           channel.pixel_type == EXR_PIXEL_HALF ? 2 : 4, channel.x_sampling, channel.y_sampling});
    }
  }
  return parts;
}

/// A file's bytes as the library's image reader reads them. Reading past the end throws, as from a file.
class MemoryStream final : public Imf::IStream {
 public:
  /// The library's messages name the file: the lines that give them name it already.
  explicit MemoryStream(ByteView file) : Imf::IStream("the file"), file_(file) {}

  bool read(char c[], int n) override {
    if (n < 0 || at_ > file_.size() || std::size_t(n) > file_.size() - at_)
      throw Iex::InputExc("It ends before the data that it names.");
    std::memcpy(c, file_.data() + at_, std::size_t(n));
    at_ += std::size_t(n);
    return at_ < file_.size();
  }
  std::uint64_t tellg() override { return at_; }
  void seekg(std::uint64_t at) override { at_ = at; }

 private:
  ByteView file_;
  std::uint64_t at_ = 0;
};

/// The rows of a chunk, by compression.
int rows_per_chunk(exr_compression_t compression) {
  switch (compression) {
    case EXR_COMPRESSION_ZIP:
    case EXR_COMPRESSION_PXR24:
      return 16;
    case EXR_COMPRESSION_PIZ:
    case EXR_COMPRESSION_B44:
    case EXR_COMPRESSION_B44A:
    case EXR_COMPRESSION_DWAA:
      return 32;
    case EXR_COMPRESSION_DWAB:
      return 256;
    default:
      return 1;
  }
}

/// The parts of a file of several as the image library reads their headers, which name their chunk counts. The core
/// refuses some that the image library reads, such as files with deep parts beside image parts.
Facts header_facts(ByteView file) {
  MemoryStream stream(file);
  int version = 0;
  stream.seekg(4);
  stream.read(reinterpret_cast<char*>(&version), 4);
  std::vector<PartFacts> parts;
  for (std::uint64_t at = 8;;) {
    char next = 0;
    stream.read(&next, 1);
    if (next == '\0') break;
    stream.seekg(at);
    Imf::Header header;
    header.readFrom(stream, version);
    at = stream.tellg();
    PartFacts part;
    part.is_image = !header.hasType() || !header.type().starts_with("deep");
    if (!header.hasChunkCount()) return damaged("a part of it has no chunk count");
    part.chunks = std::uint64_t(std::max(header.chunkCount(), 0));
    const Imath::Box2i window = header.dataWindow();
    part.min_x = window.min.x, part.min_y = window.min.y, part.max_x = window.max.x, part.max_y = window.max.y;
    part.compression = static_cast<exr_compression_t>(header.compression());
    std::uint64_t pixel_bytes = 0;
    for (auto channel = header.channels().begin(); channel != header.channels().end(); ++channel) {
      const int size = channel.channel().type == Imf::HALF ? 2 : 4;
      part.channels.push_back(
          PartFacts::Channel{channel.name(), size, channel.channel().xSampling, channel.channel().ySampling});
      pixel_bytes += std::uint64_t(size);
    }
    part.tiled = header.hasTileDescription();
    if (part.tiled) {
      part.tile_x = header.tileDescription().xSize, part.tile_y = header.tileDescription().ySize;
      part.unpacked_chunk = std::uint64_t(part.tile_x) * part.tile_y * pixel_bytes;
    } else {
      part.unpacked_chunk =
          std::uint64_t(rows_per_chunk(part.compression)) * std::uint64_t(part.max_x - part.min_x + 1) * pixel_bytes;
    }
    parts.push_back(std::move(part));
  }
  if (parts.empty()) return damaged("it has no part");
  return parts;
}

/// The bytes that the library holds while it decodes `part`, besides the image: the offset tables of every part, and
/// for the part that it reads one chunk as the file holds it and unpacked, the compressor's buffers of the same size,
/// and for tiles the row of tiles that it cuts the image's rows from (as floats, or halves for chroma).
std::uint64_t decoder_bytes(const PartFacts& part, std::uint64_t offset_entries, const Plan& plan) {
  std::uint64_t bytes = offset_entries * 2 * sizeof(std::uint64_t) + 4 * part.unpacked_chunk + (std::uint64_t{1} << 20);
  const std::uint64_t pixel = plan.colours == Colours::luminance_chroma ? 4 * 2 : 4 * sizeof(float);
  if (part.tiled && part.tile_x > 0) {
    const std::uint64_t across = (std::uint64_t(plan.width) + part.tile_x - 1) / part.tile_x * part.tile_x;
    bytes += across * part.tile_y * pixel;
  }
  if (plan.colours == Colours::luminance_chroma)
    bytes += std::uint64_t(plan.width) * (kChromaStripRows + kChromaFilterRows) * pixel;
  return bytes;
}

/// What to read of `file`, or why it is refused: from its headers alone. An image beyond `largest_side` (when not 0)
/// is planned no further than its size.
std::variant<Plan, std::string> plan_reading(ByteView file, std::uint64_t largest_side) {
  Facts facts = core_facts(file);
  constexpr std::uint32_t kSeveralParts = 0x1000;
  std::uint32_t version = 0;
  if (file.size() >= 8) std::memcpy(&version, file.data() + 4, 4);
  if (std::holds_alternative<std::string>(facts) && (version & kSeveralParts)) {
    // The core's reason stands when the image library cannot read the headers either.
    try {
      if (Facts others = header_facts(file); std::holds_alternative<std::vector<PartFacts>>(others))
        facts = std::move(others);
    } catch (const std::exception&) {
    }
  }
  if (const auto* refusal = std::get_if<std::string>(&facts)) return *refusal;
  const std::vector<PartFacts>& parts = std::get<std::vector<PartFacts>>(facts);
  // Every chunk of every part takes an entry of 8 bytes in the file's offset tables, which the library reads whole.
  std::uint64_t offset_entries = 0;
  int chosen = -1;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    offset_entries += parts[p].chunks;
    if (chosen < 0 && parts[p].is_image) chosen = int(p);
  }
  if (offset_entries > file.size() / 8) {
    return format("it claims %llu chunks, more than its %zu bytes can hold",
                  static_cast<unsigned long long>(offset_entries), file.size());
  }
  if (chosen < 0) return std::string("it holds only deep images, which the codec does not read");
  const PartFacts& part = parts[std::size_t(chosen)];

  Plan plan;
  plan.part = chosen;
  plan.width = part.max_x - part.min_x + 1;
  plan.height = part.max_y - part.min_y + 1;
  if (plan.width < 1 || plan.height < 1) return damaged("its data window is empty");
  if (largest_side > 0 && (std::uint64_t(plan.width) > largest_side || std::uint64_t(plan.height) > largest_side)) {
    plan.beyond_side = true;
    return plan;
  }
  if (plan.width > kLargestSide || plan.height > kLargestSide) return std::string("its size is too large");
  if (part.tiled &&
      (part.tile_x < 1 || part.tile_y < 1 || part.tile_x > std::max(plan.width, kMostTileSideBeyondImage) ||
       part.tile_y > std::max(plan.height, kMostTileSideBeyondImage))) {
    return format("its tiles of %u x %u pixels reach past its image of %lld x %lld and past %lld pixels", part.tile_x,
                  part.tile_y, static_cast<long long>(plan.width), static_cast<long long>(plan.height),
                  static_cast<long long>(kMostTileSideBeyondImage));
  }

  std::set<std::string> names;
  std::map<std::string, std::pair<int, int>> sampling;
  // The bytes of a pixel's samples, each channel's shared by the pixels of its sampling.
  double sample_bytes = 0;
  for (const PartFacts::Channel& channel : part.channels) {
    names.insert(channel.name);
    sampling[channel.name] = {channel.x_sampling, channel.y_sampling};
    sample_bytes += channel.sample_size / std::max(1.0, double(channel.x_sampling) * double(channel.y_sampling));
  }
  const double samples = double(plan.width) * double(plan.height) * sample_bytes;
  if (samples > double(std::uint64_t{1} << 20) &&
      samples / double(most_sample_bytes_per_byte(part.compression)) > double(file.size())) {
    return format("it claims %lld x %lld pixels, more than its %zu bytes can hold", static_cast<long long>(plan.width),
                  static_cast<long long>(plan.height), file.size());
  }
  const auto choice = choose_channels(names);
  if (!choice) {
    std::string listed;
    for (const std::string& name : names) listed += (listed.empty() ? "" : ", ") + name;
    return "it has no channel R, G, B, A or Y, in any layer: its channels are " + listed;
  }
  std::tie(plan.layer, plan.colours) = *choice;
  // Only chroma comes at fewer samples than pixels, as the library reads it.
  for (const char* colour : {"R", "G", "B", "A", "Y"}) {
    const auto found = sampling.find(plan.layer + colour);
    if (found != sampling.end() && found->second != std::pair(1, 1)) {
      return format("its channel %s has a sample for every %d x %d pixels, which the codec does not read",
                    found->first.c_str(), found->second.first, found->second.second);
    }
  }
  // The library converts luminance and chroma only in the file's first part.
  if (plan.colours == Colours::luminance_chroma && chosen != 0)
    return format("its image is luminance and chroma in part %d, and those are read only in the first", chosen);
  plan.decoder_bytes = decoder_bytes(part, offset_entries, plan);
  return plan;
}

/// Reads R, G, B and A, or Y and A, of the part as floats into `pixels`.
void read_channels(Imf::MultiPartInputFile& file, const Plan& plan, float* pixels) {
  Imf::InputPart part(file, plan.part);
  const Imath::Box2i window = part.header().dataWindow();
  const std::array<const char*, 4> names = plan.colours == Colours::luminance
                                               ? std::array<const char*, 4>{"Y", nullptr, nullptr, "A"}
                                               : std::array<const char*, 4>{"R", "G", "B", "A"};
  constexpr std::size_t kPixel = 4 * sizeof(float);
  Imf::FrameBuffer frame;
  for (std::size_t c = 0; c < names.size(); ++c) {
    if (!names[c]) continue;
    frame.insert(plan.layer + names[c], Imf::Slice::Make(Imf::FLOAT, pixels + c, window, kPixel,
                                                         kPixel * std::size_t(plan.width), 1, 1, c == 3 ? 1.0 : 0.0));
  }
  part.setFrameBuffer(frame);
  part.readPixels(window.min.y, window.max.y);
  if (plan.colours != Colours::luminance) return;
  const std::size_t count = std::size_t(plan.width) * std::size_t(plan.height);
  for (std::size_t i = 0; i < count; ++i) pixels[4 * i + 1] = pixels[4 * i + 2] = pixels[4 * i];
}

/// Reads luminance and chroma as the library converts them to RGBA, a strip of rows at a time.
void read_luminance_chroma(MemoryStream& stream, const Plan& plan, float* pixels) {
  std::string layer = plan.layer;
  if (!layer.empty()) layer.pop_back();
  Imf::RgbaInputFile file(stream, layer, 0);
  const Imath::Box2i window = file.dataWindow();
  const std::size_t width = std::size_t(plan.width);
  std::vector<Imf::Rgba> strip(width * kChromaStripRows);
  for (int top = window.min.y; top <= window.max.y; top += kChromaStripRows) {
    const int bottom = std::min(window.max.y, top + kChromaStripRows - 1);
    // The library finds pixel (x, y) at base + x + y * width: the strip's first pixel is (min x, top).
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(strip.data());
    const std::uintptr_t base =
        first -
        (std::uintptr_t(std::intptr_t(window.min.x)) + std::uintptr_t(std::intptr_t(top)) * width) * sizeof(Imf::Rgba);
    file.setFrameBuffer(reinterpret_cast<Imf::Rgba*>(base), 1, width);
    file.readPixels(top, bottom);
    float* out = pixels + std::size_t(top - window.min.y) * width * 4;
    for (std::size_t i = 0; i < std::size_t(bottom - top + 1) * width; ++i) {
      const Imf::Rgba& in = strip[i];
      out[4 * i] = in.r;
      out[4 * i + 1] = in.g;
      out[4 * i + 2] = in.b;
      out[4 * i + 3] = in.a;
    }
  }
}

/// Copies `text` into `reason`, cut at a whole character to fit with its terminator.
void give_reason(const std::string& text, char* reason, std::size_t reason_size) {
  if (!reason || reason_size == 0) return;
  std::size_t length = std::min(text.size(), reason_size - 1);
  if (length < text.size()) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80) --length;
  }
  std::memcpy(reason, text.data(), length);
  reason[length] = '\0';
}

/// Runs `step`, which gives a result, where every exception of the library ends.
template <typename Step>
int guarded(Step step, char* reason, std::size_t reason_size) noexcept {
  try {
    try {
      return step();
    } catch (const std::bad_alloc&) {
      return TVC_EXR_SHORT_OF_MEMORY;
    } catch (const std::exception& error) {
      give_reason(damaged(error.what()), reason, reason_size);
    } catch (...) {
      give_reason(damaged("the OpenEXR library stopped with an error of no known kind"), reason, reason_size);
    }
  } catch (...) {
    // The reason itself found no memory.
    return TVC_EXR_SHORT_OF_MEMORY;
  }
  return TVC_EXR_REFUSED;
}

/// The plan of `file`, or the result that refuses it with its reason given.
std::variant<Plan, int> planned(ByteView file, std::uint64_t largest_side, char* reason, std::size_t reason_size) {
  std::variant<Plan, std::string> plan = plan_reading(file, largest_side);
  if (const auto* refusal = std::get_if<std::string>(&plan)) {
    give_reason(*refusal, reason, reason_size);
    return TVC_EXR_REFUSED;
  }
  return std::get<Plan>(std::move(plan));
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int tvc_exr_plan(const std::uint8_t* file, std::size_t size,
                                                        std::uint64_t largest_side, TvcExrPlan* plan, char* reason,
                                                        std::size_t reason_size) {
  return guarded(
      [&] {
        std::variant<Plan, int> read = planned(ByteView(file, size), largest_side, reason, reason_size);
        if (const int* refused = std::get_if<int>(&read)) return *refused;
        const Plan& found = std::get<Plan>(read);
        *plan = TvcExrPlan{found.width, found.height, found.decoder_bytes};
        return found.beyond_side ? int(TVC_EXR_BEYOND_SIDE) : int(TVC_EXR_READ);
      },
      reason, reason_size);
}

__attribute__((visibility("default"))) int tvc_exr_decode(const std::uint8_t* file, std::size_t size,
                                                          std::uint64_t largest_side, float* pixels,
                                                          std::uint64_t pixel_count, char* reason,
                                                          std::size_t reason_size) {
  return guarded(
      [&] {
        const ByteView bytes(file, size);
        std::variant<Plan, int> read = planned(bytes, largest_side, reason, reason_size);
        if (const int* refused = std::get_if<int>(&read)) return *refused;
        const Plan& plan = std::get<Plan>(read);
        if (plan.beyond_side) return int(TVC_EXR_BEYOND_SIDE);
        if (std::uint64_t(plan.width) * std::uint64_t(plan.height) != pixel_count) {
          give_reason(format("its image of %lld x %lld pixels is not the %llu pixels given for it",
                             static_cast<long long>(plan.width), static_cast<long long>(plan.height),
                             static_cast<unsigned long long>(pixel_count)),
                      reason, reason_size);
          return int(TVC_EXR_REFUSED);
        }
        MemoryStream stream(bytes);
        if (plan.colours == Colours::luminance_chroma) {
          read_luminance_chroma(stream, plan, pixels);
        } else {
          // With no threads of its own, the library decodes on the thread that calls.
          Imf::MultiPartInputFile input(stream, 0);
          read_channels(input, plan, pixels);
        }
        return int(TVC_EXR_READ);
      },
      reason, reason_size);
}

}  // extern "C"
