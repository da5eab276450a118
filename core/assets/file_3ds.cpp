#include "core/assets/file_3ds.h"

#include <lib3ds/camera.h>
#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/node.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "core/runtime/binary.h"
#include "core/runtime/files.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

using Span = std::span<std::uint8_t>;

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kCountSize = sizeof(std::uint16_t);
constexpr std::size_t kPointSize = 3 * sizeof(float);
constexpr std::uint16_t kUnusableFaceFlags = 0xFFFF;
constexpr int kMaxNesting = 8;
constexpr int kMaxNodeDepth = 500;
/// The library reads a header two or three times, and all else once.
constexpr std::size_t kMaxReadsOfAByte = 8;

struct FaceRecord {
  std::uint16_t points[3];
  std::uint16_t flags;
};

/// Calls `visit(id, body)` for each chunk until it gives false. False also for a chunk that does not fit.
template <typename Visit>
bool for_each_chunk(Span bytes, Visit visit) {
  while (!bytes.empty()) {
    const std::size_t size = read_at<std::uint32_t>(bytes, sizeof(std::uint16_t));
    // The library takes a chunk of id 0 for the end of its parent, where this would read on.
    if (size < kHeaderSize || size > bytes.size() || read_at<std::uint16_t>(bytes, 0) == 0) return false;
    if (!visit(read_at<std::uint16_t>(bytes, 0), bytes.subspan(kHeaderSize, size - kHeaderSize))) return false;
    bytes = bytes.subspan(size);
  }
  return true;
}

Span after_name(Span body) {
  const auto terminator = std::ranges::find(body, 0);
  return terminator == body.end() ? Span() : Span(terminator + 1, body.end());
}

/// The count at the start of a list, if that many elements follow.
std::optional<std::size_t> count_of(Span list, std::size_t element_size) {
  const std::size_t count = read_at<std::uint16_t>(list, 0);
  return kCountSize + count * element_size <= list.size() ? std::optional(count) : std::nullopt;
}

bool check_material_group(Span faces, std::size_t num_faces) {
  const std::optional<std::size_t> count = count_of(faces, sizeof(std::uint16_t));
  for (std::size_t i = 0; i < count.value_or(0); ++i) {
    if (read_at<std::uint16_t>(faces, kCountSize + i * sizeof(std::uint16_t)) >= num_faces) return false;
  }
  return count.has_value();
}

/// Points the faces that name no vertex at the first one, and marks them.
bool check_faces(Span list, std::size_t num_points) {
  const std::optional<std::size_t> count = count_of(list, sizeof(FaceRecord));
  if (!count || (*count > 0 && num_points == 0)) return false;
  std::size_t offset = kCountSize;
  for (std::size_t i = 0; i < *count; ++i, offset += sizeof(FaceRecord)) {
    const auto face = read_at<FaceRecord>(list, offset);
    if (std::ranges::max(face.points) >= num_points) write_at(list, offset, FaceRecord{.flags = kUnusableFaceFlags});
  }
  return for_each_chunk(list.subspan(offset), [&](int id, Span body) {
    return id != LIB3DS_MSH_MAT_GROUP || check_material_group(after_name(body), *count);
  });
}

bool check_mesh(Span mesh) {
  std::optional<std::size_t> num_points = 0;
  const auto count_points = [&](int id, Span body) {
    if (id == LIB3DS_POINT_ARRAY) num_points = count_of(body, kPointSize);
    return num_points.has_value();
  };
  return for_each_chunk(mesh, count_points) && for_each_chunk(mesh, [&](int id, Span body) {
           return id != LIB3DS_FACE_ARRAY || check_faces(body, *num_points);
         });
}

struct NodeLink {
  std::uint16_t id;
  std::uint16_t parent = 0;  ///< What the library assumes for a node without a header.
};

/// Every chain of parents must be unambiguous and end soon: the library follows them by recursion.
bool forms_trees(const std::vector<NodeLink>& nodes) {
  std::multimap<std::uint16_t, std::uint16_t> parents;
  for (const NodeLink& node : nodes) parents.emplace(node.id, node.parent);
  for (const NodeLink& node : nodes) {
    int depth = 0;
    for (std::uint16_t id = node.parent; id != LIB3DS_NO_PARENT && parents.contains(id);
         id = parents.find(id)->second) {
      if (parents.count(id) > 1 || ++depth > kMaxNodeDepth) return false;
    }
  }
  return true;
}

/// Only frame 0 is wanted, and the library runs off the end of a loop whose frames are too far from that for a float.
void stop_looping(Span track) { write_at<std::uint16_t>(track, 0, read_at<std::uint16_t>(track, 0) & ~LIB3DS_REPEAT); }

bool check_keyframer(Span keyframer, std::size_t& num_nodes) {
  constexpr std::size_t kParentOffset = 2 * sizeof(std::uint16_t);
  std::vector<NodeLink> nodes;
  bool has_morph_track = false;
  const auto read_field = [&](int id, Span body) {
    // The library adds the keys of a second morph track through a pointer it never set.
    if (id == LIB3DS_MORPH_TRACK_TAG && std::exchange(has_morph_track, true)) return false;
    if (id == LIB3DS_NODE_ID) nodes.back().id = read_at<std::uint16_t>(body, 0);
    if (id == LIB3DS_NODE_HDR) nodes.back().parent = read_at<std::uint16_t>(after_name(body), kParentOffset);
    if (id >= LIB3DS_POS_TRACK_TAG && id <= LIB3DS_HIDE_TRACK_TAG) stop_looping(body);
    return true;
  };
  const auto read_node = [&](int id, Span body) {
    if (id < LIB3DS_AMBIENT_NODE_TAG || id > LIB3DS_SPOTLIGHT_NODE_TAG) return true;
    if (++num_nodes > kMax3dsNodes) return false;
    // A node without an id goes by its place in the file.
    nodes.push_back({static_cast<std::uint16_t>(nodes.size())});
    has_morph_track = false;
    return for_each_chunk(body, read_field);
  };
  return for_each_chunk(keyframer, read_node) && forms_trees(nodes);
}

/// `num_nodes` counts the keyframer's nodes.
bool check_chunks(Span bytes, int depth, std::size_t& num_nodes) {
  return depth < kMaxNesting && for_each_chunk(bytes, [&](int id, Span body) {
           switch (id) {
             case LIB3DS_M3DMAGIC:
             case LIB3DS_MLIBMAGIC:
             case LIB3DS_CMAGIC:
             case LIB3DS_MDATA:
             case LIB3DS_MAT_ENTRY:
               return check_chunks(body, depth + 1, num_nodes);
             case LIB3DS_NAMED_OBJECT:
               return check_chunks(after_name(body), depth + 1, num_nodes);
             case LIB3DS_KFDATA:
               return check_keyframer(body, num_nodes);
             case LIB3DS_N_TRI_OBJECT:
               return check_mesh(body);
             default:
               return true;
           }
         });
}

/// Puts the elements of a list that the file's reading left newest first in order of their names, those of one name in
/// the order that the file gives them: as the library keeps its lists.
template <typename Element>
void sort_by_name(Element*& first) {
  std::vector<Element*> elements;
  for (Element* element = first; element; element = element->next) elements.push_back(element);
  std::ranges::reverse(elements);
  std::ranges::stable_sort(
      elements, [](const Element* a, const Element* b) { return std::strncmp(a->name, b->name, sizeof(a->name)) < 0; });
  Element* next = nullptr;
  for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
    (*element)->next = next;
    next = *element;
  }
  first = next;
}

template <typename Element>
void push_front(Element*& first, Element* element) {
  element->next = first;
  first = element;
}

/// The library's input. Reading past the end is an error, which ends its loops over counts from the file. So
/// is reading on and on, as it would in a chunk of size 0.
struct Input {
  static Input& of(void* self) { return *static_cast<Input*>(self); }
  static Lib3dsBool has_failed(void* self) { return of(self).failed; }
  static long tell(void* self) { return static_cast<long>(of(self).position); }

  static long seek(void* self, long offset, Lib3dsIoSeek origin) {
    Input& input = of(self);
    const std::size_t base = origin == LIB3DS_SEEK_SET   ? 0
                             : origin == LIB3DS_SEEK_CUR ? input.position
                                                         : input.bytes.size();
    input.position = std::min(base + offset, input.bytes.size());
    return 0;
  }

  static std::size_t read(void* self, void* buffer, std::size_t size) {
    Input& input = of(self);
    input.total += size;
    input.failed |= size > input.bytes.size() - input.position || input.total > kMaxReadsOfAByte * input.bytes.size();
    if (input.failed) {
      std::memset(buffer, 0, size);
      return 0;
    }
    std::memcpy(buffer, input.bytes.data() + input.position, size);
    input.position += size;
    return size;
  }

  ByteView bytes;
  std::size_t position = 0;
  std::size_t total = 0;  ///< Of all reads.
  bool failed = false;
};

}  // namespace

File3ds read_3ds_file(const std::string& name, std::optional<Bytes> bytes, const Plugin& loader) {
  if (!bytes) return nullptr;
  const auto refuse = [&](const std::string& why) {
    loader.tracef_error("%s %s: it is not read", name.c_str(), why.c_str());
    return nullptr;
  };
  if (bytes->size() < kHeaderSize) return refuse(bytes->empty() ? "is empty" : "is too short for a 3DS file");
  const auto first = read_at<std::uint16_t>(*bytes, 0);
  // The top chunks that lib3ds reads: a whole file, a material library, a project, or the mesh data alone.
  if (first != LIB3DS_M3DMAGIC && first != LIB3DS_MLIBMAGIC && first != LIB3DS_CMAGIC && first != LIB3DS_MDATA) {
    return refuse(utils::format("is no 3DS file: it begins with a chunk of id 0x%04X", first));
  }
  // Whatever follows the main chunk is not read.
  const std::size_t length = read_at<std::uint32_t>(*bytes, sizeof(std::uint16_t));
  if (length > bytes->size()) {
    return refuse(
        utils::format("is cut short: its main chunk takes %zu bytes, and the file has %zu", length, bytes->size()));
  }
  bytes->resize(length);
  std::size_t num_nodes = 0;
  if (!check_chunks(*bytes, 0, num_nodes)) {
    if (num_nodes > kMax3dsNodes) {
      return refuse(utils::format("has more than %zu keyframer nodes, more than the loader takes", kMax3dsNodes));
    }
    return refuse(
        "is damaged: a chunk runs past the one it is in, a list past its chunk, or its keyframer's nodes "
        "form no trees");
  }

  const Lib3ds* library = open_lib3ds(loader);
  if (!library) return nullptr;
  Input input{*bytes};
  const std::unique_ptr<Lib3dsIo, decltype(library->free_io)> io(
      library->new_io(&input, Input::has_failed, Input::seek, Input::tell, Input::read, nullptr), library->free_io);
  File3ds file(library->new_file());
  if (!io || !file) return nullptr;
  if (!library->read_file(file.get(), io.get()) || input.failed) {
    return refuse(input.failed ? "is damaged: lib3ds reads past the end of a chunk"
                               : "is damaged: lib3ds cannot read its chunks");
  }
  sort_by_name(file->materials);
  sort_by_name(file->meshes);
  sort_by_name(file->cameras);
  sort_by_name(file->lights);
  return file;
}

bool is_usable(const Lib3dsFace& face) { return face.flags != kUnusableFaceFlags || std::ranges::max(face.points) > 0; }

}  // namespace tvc

// These two take the place of the library's own, which also keep the indentation for its debug output in a static
// buffer. A damaged file leaves that deeper than it was, and after some dozens it overflows and ends the process.
// The library looks its calls up in the program's libraries before its own, so these are found first; they run
// only inside the library, which is then open.

Lib3dsBool lib3ds_chunk_read_start(Lib3dsChunk* chunk, Lib3dsWord wanted, Lib3dsIo* io) {
  constexpr Lib3dsWord kAnyChunk = 0;
  return tvc::lib3ds()->read_chunk(chunk, io) && (wanted == kAnyChunk || wanted == chunk->chunk);
}

void lib3ds_chunk_read_end(Lib3dsChunk* chunk, Lib3dsIo* io) { tvc::lib3ds()->seek(io, chunk->end, LIB3DS_SEEK_SET); }

// The library keeps the materials, meshes, cameras and lights of a file in lists sorted by name, and finds the place of
// each new one by walking its list, which makes a file of many objects take time with the square of their number.
// These take the place of its own as the two above do: each puts the new element first, and read_3ds_file sorts the
// lists once, when the whole file is read, as the library would have left them. Nothing else here inserts.

void lib3ds_file_insert_material(Lib3dsFile* file, Lib3dsMaterial* material) {
  tvc::push_front(file->materials, material);
}

void lib3ds_file_insert_mesh(Lib3dsFile* file, Lib3dsMesh* mesh) { tvc::push_front(file->meshes, mesh); }

void lib3ds_file_insert_camera(Lib3dsFile* file, Lib3dsCamera* camera) { tvc::push_front(file->cameras, camera); }

void lib3ds_file_insert_light(Lib3dsFile* file, Lib3dsLight* light) { tvc::push_front(file->lights, light); }
