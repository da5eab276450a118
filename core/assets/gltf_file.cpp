#include "core/assets/gltf_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <utility>

#include "core/runtime/binary.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

/// No bytes of the file back such an accessor's count, so it needs a limit of its own.
constexpr std::size_t kMaxElementsWithoutView = 1 << 24;
/// The same for the vertices of all primitives together, each of which is allocated.
constexpr std::size_t kMaxVerticesWithoutView = 1 << 20;
/// Extensions that store the geometry in a form of their own, which a loader that reads the standard one would take
/// for zeros.
constexpr std::string_view kUnreadExtensions[] = {"KHR_draco_mesh_compression", "EXT_meshopt_compression"};
/// The library walks JSON values by recursion.
constexpr int kMaxJsonDepth = 200;

// A binary file is a header, a JSON chunk and a binary chunk. Each chunk begins with the length of its contents.
constexpr std::size_t kBinaryHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;

/// The library's view of a GltfFileSource. It asks whether a file exists before it reads it.
struct FileCache {
  static bool exists(const std::string& uri, void* self) {
    auto& cache = *static_cast<FileCache*>(self);
    cache.last = cache.source(uri);
    return cache.last.has_value();
  }

  static bool read(Bytes* bytes, std::string*, const std::string&, void* self) {
    *bytes = std::exchange(static_cast<FileCache*>(self)->last, std::nullopt).value_or(Bytes());
    return true;
  }

  static std::string expand(const std::string& uri, void*) { return uri; }

  const GltfFileSource& source;
  std::optional<Bytes> last;
};

/// Keeps the bytes of an image written in the file as a data URI, which the library decodes and keeps nowhere else.
/// An image in a buffer view is read from the view once the file is valid: the library gives its bytes before it
/// knows that the buffer holds them. Those of an image file are read when the texture is.
bool keep_data_uri_image(tinygltf::Image* image, int, std::string*, std::string*, int, int, const unsigned char* bytes,
                         int size, void*) {
  if (image->bufferView < 0 && image->uri.empty() && size > 0) {
    image->image.assign(bytes, bytes + size);
    image->as_is = true;
  }
  return true;
}

/// 0 for a component type that glTF does not have.
std::size_t element_size(const tinygltf::Accessor& accessor) {
  if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_INT || accessor.componentType == TINYGLTF_COMPONENT_TYPE_DOUBLE)
    return 0;
  return std::max(tinygltf::GetComponentSizeInBytes(accessor.componentType), 0) *
         tinygltf::GetNumComponentsInType(accessor.type);
}

std::size_t stride_of(const tinygltf::Accessor& accessor, const tinygltf::BufferView& view) {
  return view.byteStride > 0 ? view.byteStride : element_size(accessor);
}

bool fits(std::size_t offset, std::size_t length, std::size_t space) {
  return offset <= space && length <= space - offset;
}

/// Takes a chunk off the front of `chunks` and gives its contents; nothing when they are cut short.
std::optional<ByteView> take_chunk(ByteView& chunks) {
  const std::size_t length = read_at<std::uint32_t>(chunks, 0);
  if (!fits(kChunkHeaderSize, length, chunks.size())) return std::nullopt;
  const ByteView contents = chunks.subspan(kChunkHeaderSize, length);
  chunks = chunks.subspan(kChunkHeaderSize + length);
  return contents;
}

bool is_shallow(std::string_view json) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < json.size() && depth <= kMaxJsonDepth; ++i) {
    const char c = json[i];
    if (c == '\\') ++i;
    if (c == '"') in_string = !in_string;
    if (!in_string && (c == '[' || c == '{')) ++depth;
    if (!in_string && (c == ']' || c == '}')) --depth;
  }
  return depth <= kMaxJsonDepth;
}

/// Element `index` of the array `name`, if there is one.
const nlohmann::json* json_element(const nlohmann::json& file, const char* name, const nlohmann::json* index) {
  const auto list = file.find(name);
  if (!index || !index->is_number_unsigned() || list == file.end() || !list->is_array()) return nullptr;
  const auto i = index->get<std::size_t>();
  return i < list->size() ? &(*list)[i] : nullptr;
}

const nlohmann::json* json_member(const nlohmann::json* object, const char* name) {
  if (!object || !object->is_object()) return nullptr;
  const auto member = object->find(name);
  return member == object->end() ? nullptr : &*member;
}

std::size_t json_size(const nlohmann::json* value) {
  return value && value->is_number_unsigned() ? value->get<std::size_t>() : 0;
}

/// The library takes the address of an image's first byte in its buffer before it knows that the buffer holds it.
/// Names the first image that begins past its buffer; empty when none does.
std::string image_past_its_buffer(const nlohmann::json& file) {
  const nlohmann::json* images = json_member(&file, "images");
  if (!images || !images->is_array()) return "";
  for (std::size_t i = 0; i < images->size(); ++i) {
    const nlohmann::json* view = json_element(file, "bufferViews", json_member(&(*images)[i], "bufferView"));
    const nlohmann::json* buffer = json_element(file, "buffers", json_member(view, "buffer"));
    const std::size_t offset = json_size(json_member(view, "byteOffset"));
    const std::size_t length = json_size(json_member(buffer, "byteLength"));
    if (buffer && offset >= length) {
      return utils::format("image %zu begins at byte %zu of a buffer of %zu bytes", i, offset, length);
    }
  }
  return "";
}

/// Names the first extension that the file requires and the loader does not read; empty when there is none.
std::string unread_extension(const nlohmann::json& file) {
  const nlohmann::json* required = json_member(&file, "extensionsRequired");
  if (!required || !required->is_array()) return "";
  for (const nlohmann::json& name : *required) {
    if (name.is_string() &&
        std::ranges::find(kUnreadExtensions, name.get<std::string>()) != std::end(kUnreadExtensions))
      return utils::format("it requires the extension %s, which the loader does not read",
                           name.get_ref<const std::string&>().c_str());
  }
  return "";
}

/// What the JSON of a file holds that the library cannot take; empty when nothing.
std::string refused_json(std::string_view json) {
  if (!is_shallow(json)) return utils::format("its JSON nests deeper than %d levels", kMaxJsonDepth);
  const nlohmann::json file = nlohmann::json::parse(json, nullptr, false);
  const std::string unread = unread_extension(file);
  return unread.empty() ? image_past_its_buffer(file) : unread;
}

/// The library would overflow the stack on deep JSON, read a binary chunk that ends just past the file, and
/// index past the bytes of a buffer for an image. Says why the data is refused; empty when it is not.
std::string refused_before_parsing(ByteView data, bool is_binary) {
  if (!is_binary) return refused_json(as_text(data));
  const std::size_t length = read_at<std::uint32_t>(data, kBinaryHeaderSize - sizeof(std::uint32_t));
  if (length < kBinaryHeaderSize || length > data.size()) {
    return utils::format("its header gives a length of %zu bytes, and it has %zu", length, data.size());
  }
  ByteView chunks = data.first(length).subspan(kBinaryHeaderSize);
  const std::optional<ByteView> json = take_chunk(chunks);
  if (!json) return "its JSON chunk runs past the length that its header gives";
  if (!chunks.empty() && !take_chunk(chunks)) return "its binary chunk runs past the length that its header gives";
  return refused_json(as_text(*json));
}

/// What is wrong with buffer view `i`; empty when nothing is.
std::string fault_of(const tinygltf::Model& file, const tinygltf::BufferView& view, std::size_t i) {
  const tinygltf::Buffer* buffer = gltf_element(file.buffers, view.buffer);
  if (!buffer) return utils::format("buffer view %zu names buffer %d, which the file does not have", i, view.buffer);
  if (fits(view.byteOffset, view.byteLength, buffer->data.size())) return "";
  return utils::format("buffer view %zu (%zu bytes from byte %zu) runs past the end of buffer %d, of %zu bytes", i,
                       view.byteLength, view.byteOffset, view.buffer, buffer->data.size());
}

/// What is wrong with accessor `i`'s own elements; empty when nothing is.
std::string base_fault(const tinygltf::Model& file, const tinygltf::Accessor& accessor, std::size_t i) {
  const std::size_t size = element_size(accessor);
  if (size == 0) {
    return utils::format("accessor %zu has component type %d and type %d, which glTF does not have together", i,
                         accessor.componentType, accessor.type);
  }
  if (accessor.bufferView < 0) {
    if (accessor.count <= kMaxElementsWithoutView) return "";
    return utils::format("accessor %zu has no buffer view and %zu elements, more than the %zu that the loader takes", i,
                         accessor.count, kMaxElementsWithoutView);
  }
  const tinygltf::BufferView* view = gltf_element(file.bufferViews, accessor.bufferView);
  if (!view) {
    return utils::format("accessor %zu names buffer view %d, which the file does not have", i, accessor.bufferView);
  }
  if (accessor.count == 0 ||
      (accessor.count <= view->byteLength &&
       fits(accessor.byteOffset, (accessor.count - 1) * stride_of(accessor, *view) + size, view->byteLength))) {
    return "";
  }
  return utils::format(
      "accessor %zu (%zu elements of %zu bytes, %zu apart, from byte %zu) runs past the end of "
      "buffer view %d, of %zu bytes",
      i, accessor.count, size, stride_of(accessor, *view), accessor.byteOffset, accessor.bufferView, view->byteLength);
}

/// 0 for a component type that gives no places of elements.
std::size_t index_size(int component_type) {
  switch (component_type) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      return 4;
    default:
      return 0;
  }
}

std::uint32_t read_index(ByteView bytes, std::size_t size, std::size_t i) {
  if (size == 1) return read_at<std::uint8_t>(bytes, i);
  if (size == 2) return read_at<std::uint16_t>(bytes, 2 * i);
  return read_at<std::uint32_t>(bytes, 4 * i);
}

/// The bytes of a sparse accessor's places or values, `length` of them; nothing when the view lacks them.
std::optional<ByteView> sparse_bytes(const tinygltf::Model& file, int view_index, int offset, std::size_t length) {
  const tinygltf::BufferView* view = gltf_element(file.bufferViews, view_index);
  if (!view || offset < 0 || !fits(offset, length, view->byteLength)) return std::nullopt;
  return ByteView(file.buffers[view->buffer].data).subspan(view->byteOffset + offset, length);
}

/// What is wrong with the elements that accessor `i`, whose own elements are sound, replaces; empty when nothing is.
std::string sparse_fault(const tinygltf::Model& file, const tinygltf::Accessor& accessor, std::size_t i) {
  const auto& sparse = accessor.sparse;
  if (!sparse.isSparse) return "";
  if (sparse.count < 1 || static_cast<std::size_t>(sparse.count) > accessor.count) {
    return utils::format("accessor %zu replaces %d of its %zu elements", i, sparse.count, accessor.count);
  }
  const auto count = static_cast<std::size_t>(sparse.count);
  const std::size_t size = index_size(sparse.indices.componentType);
  if (size == 0) {
    return utils::format(
        "accessor %zu gives the places of the elements that it replaces in components of type %d, "
        "which are no unsigned integers",
        i, sparse.indices.componentType);
  }
  const std::optional<ByteView> places =
      sparse_bytes(file, sparse.indices.bufferView, sparse.indices.byteOffset, count * size);
  const bool has_values =
      sparse_bytes(file, sparse.values.bufferView, sparse.values.byteOffset, count * element_size(accessor))
          .has_value();
  if (!places || !has_values) {
    return utils::format("the %s of the %zu elements that accessor %zu replaces are not all in buffer view %d",
                         places ? "values" : "places", count, i,
                         places ? sparse.values.bufferView : sparse.indices.bufferView);
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (const std::uint32_t place = read_index(*places, size, k); place >= accessor.count) {
      return utils::format("accessor %zu replaces its element %u, and has %zu", i, place, accessor.count);
    }
  }
  return "";
}

/// What is wrong with accessor `i`; empty when nothing is.
std::string fault_of(const tinygltf::Model& file, const tinygltf::Accessor& accessor, std::size_t i) {
  const std::string fault = base_fault(file, accessor, i);
  return fault.empty() ? sparse_fault(file, accessor, i) : fault;
}

/// The first fault of the list's elements, with its code; none when there is none.
template <typename Element>
GltfError first_fault(const tinygltf::Model& file, const std::vector<Element>& list, GltfError code, std::string& why) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (why = fault_of(file, list[i], i); !why.empty()) return code;
  }
  return GltfError::kNone;
}

bool holds_indices(const tinygltf::Accessor& accessor) {
  return accessor.type == TINYGLTF_TYPE_SCALAR && (accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                                   accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                                                   accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
}

/// `what` names the primitive in `why`.
GltfError check_primitive(const tinygltf::Model& file, const tinygltf::Primitive& primitive, const std::string& what,
                          std::string& why) {
  if (primitive.mode < TINYGLTF_MODE_POINTS || primitive.mode > TINYGLTF_MODE_TRIANGLE_FAN) {
    why = utils::format("%s has mode %d, which glTF does not have", what.c_str(), primitive.mode);
    return GltfError::kBadPrimitive;
  }
  std::optional<std::size_t> num_vertices;
  for (const auto& [name, index] : primitive.attributes) {
    const tinygltf::Accessor* accessor = gltf_element(file.accessors, index);
    if (!accessor) {
      why = utils::format("%s names accessor %d for its %s, which the file does not have", what.c_str(), index,
                          name.c_str());
      return GltfError::kBadPrimitive;
    }
    if (num_vertices && accessor->count != num_vertices) {
      why = utils::format("%s has %zu elements of %s and %zu of the attribute before it", what.c_str(), accessor->count,
                          name.c_str(), *num_vertices);
      return GltfError::kBadPrimitive;
    }
    num_vertices = accessor->count;
  }
  if (primitive.indices < 0 || !num_vertices) return GltfError::kNone;

  const tinygltf::Accessor* accessor = gltf_element(file.accessors, primitive.indices);
  if (!accessor || !holds_indices(*accessor)) {
    why = utils::format(accessor ? "%s takes its indices from accessor %d, which holds no unsigned integers"
                                 : "%s takes its indices from accessor %d, which the file does not have",
                        what.c_str(), primitive.indices);
    return GltfError::kBadPrimitive;
  }
  const GltfAccessor indices(file, primitive.indices);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices.index(i) >= *num_vertices) {
      why = utils::format("%s has index %u at place %zu, and only %zu vertices", what.c_str(), indices.index(i), i,
                          *num_vertices);
      return GltfError::kBadIndex;
    }
  }
  return GltfError::kNone;
}

/// Of a primitive that has been checked.
std::size_t vertices_without_view(const tinygltf::Model& file, const tinygltf::Primitive& primitive) {
  const auto positions = primitive.attributes.find("POSITION");
  if (positions == primitive.attributes.end()) return 0;
  const tinygltf::Accessor& accessor = file.accessors[positions->second];
  return accessor.bufferView < 0 ? accessor.count : 0;
}

/// Why the nodes form no trees, as world_matrices finds that they do not.
std::string node_fault(const tinygltf::Model& file) {
  std::vector<int> parent(file.nodes.size(), -1);
  for (std::size_t i = 0; i < file.nodes.size(); ++i) {
    for (const int child : file.nodes[i].children) {
      if (!gltf_element(file.nodes, child)) {
        return utils::format("node %zu has node %d for a child, which the file does not have", i, child);
      }
      if (parent[child] >= 0)
        return utils::format("node %d is the child of both node %d and node %zu", child, parent[child], i);
      parent[child] = static_cast<int>(i);
    }
  }
  // Each node has one parent at most, so a node that no root leads to lies on a cycle or below one. Each walk up
  // stops at a node already walked: one from an earlier walk reaches a root, and one from this walk closes a cycle.
  enum class Walk : std::uint8_t { kNot, kThisWalk, kReachesRoot };
  std::vector<Walk> walked(file.nodes.size(), Walk::kNot);
  for (std::size_t i = 0; i < file.nodes.size(); ++i) {
    int node = static_cast<int>(i);
    while (walked[node] == Walk::kNot && parent[node] >= 0) {
      walked[node] = Walk::kThisWalk;
      node = parent[node];
    }
    if (walked[node] == Walk::kThisWalk) {
      return utils::format("node %d is its own ancestor: the nodes form a cycle", node);
    }
    // The walk ended at a root or at a node known to reach one: so does every node that it passed.
    for (int up = static_cast<int>(i); walked[up] != Walk::kReachesRoot; up = parent[up]) {
      walked[up] = Walk::kReachesRoot;
      if (parent[up] < 0) break;
    }
  }
  return "its nodes form no trees";
}

/// `values` as floats if there are as many as in `fallback`.
template <std::size_t N>
std::array<float, N> floats_or(const std::vector<double>& values, std::array<float, N> fallback) {
  if (values.size() == N) std::ranges::copy(values, fallback.begin());
  return fallback;
}

mat4 local_matrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) return mat4(floats_or<16>(node.matrix, {}).data());
  const auto [x, y, z, w] = floats_or<4>(node.rotation, {0, 0, 0, 1});
  return mat4().init_transform(vec3(floats_or<3>(node.translation, {}).data()), quat(x, y, z, w),
                               vec3(floats_or<3>(node.scale, {1, 1, 1}).data()));
}

template <typename T>
double read_component(ByteView bytes, std::size_t offset, int index, bool normalized) {
  const double value = read_at<T>(bytes, offset + index * sizeof(T));
  return normalized ? std::max(value / std::numeric_limits<T>::max(), -1.0) : value;
}

}  // namespace

GltfError parse_gltf(ByteView data, bool is_binary, const GltfFileSource& files, tinygltf::Model& file,
                     std::string* why) try {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  if (data.size() > INT_MAX) {
    reason = "it is larger than 2 GiB";
    return GltfError::kUnreadable;
  }
  if (reason = refused_before_parsing(data, is_binary); !reason.empty()) return GltfError::kMalformed;
  FileCache cache{files};
  tinygltf::TinyGLTF parser;
  parser.SetImageLoader(keep_data_uri_image, nullptr);
  parser.SetFsCallbacks({FileCache::exists, FileCache::expand, FileCache::read, nullptr, &cache});

  std::string error, warning;
  const auto size = static_cast<unsigned>(data.size());
  if (is_binary ? parser.LoadBinaryFromMemory(&file, &error, &warning, data.data(), size)
                : parser.LoadASCIIFromString(&file, &error, &warning, as_text(data).data(), size, "")) {
    return GltfError::kNone;
  }
  // The library tells the causes apart only in its message, which says what it found in words.
  reason = std::string(utils::trim(error));
  if (reason.empty()) reason = "the parser gives no reason";
  const bool about_file = utils::contains(error, "File not found") || utils::contains(error, "File size mismatch");
  return about_file ? GltfError::kBufferMissing : GltfError::kMalformed;
} catch (const std::exception& failure) {
  if (why) *why = failure.what();
  return GltfError::kMalformed;
}

GltfError validate_gltf(const tinygltf::Model& file, std::string* why) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  if (const GltfError error = first_fault(file, file.bufferViews, GltfError::kBadBufferView, reason);
      error != GltfError::kNone) {
    return error;
  }
  if (const GltfError error = first_fault(file, file.accessors, GltfError::kBadAccessor, reason);
      error != GltfError::kNone) {
    return error;
  }
  std::size_t unbacked = 0;
  for (std::size_t m = 0; m < file.meshes.size(); ++m) {
    for (std::size_t p = 0; p < file.meshes[m].primitives.size(); ++p) {
      const tinygltf::Primitive& primitive = file.meshes[m].primitives[p];
      const std::string what = utils::format("primitive %zu of mesh %zu", p, m);
      if (const GltfError error = check_primitive(file, primitive, what, reason); error != GltfError::kNone) {
        return error;
      }
      unbacked += vertices_without_view(file, primitive);
    }
  }
  if (unbacked > kMaxVerticesWithoutView) {
    reason = utils::format(
        "its primitives have %zu vertices without a buffer view, more than the %zu that the loader "
        "takes",
        unbacked, kMaxVerticesWithoutView);
    return GltfError::kBadAccessor;
  }
  for (std::size_t i = 0; i < file.nodes.size(); ++i) {
    if (file.nodes[i].mesh >= 0 && !gltf_element(file.meshes, file.nodes[i].mesh)) {
      reason = utils::format("node %zu names mesh %d, which the file does not have", i, file.nodes[i].mesh);
      return GltfError::kBadNodes;
    }
  }
  if (world_matrices(file)) return GltfError::kNone;
  reason = node_fault(file);
  return GltfError::kBadNodes;
}

std::optional<std::vector<mat4>> world_matrices(const tinygltf::Model& file) {
  std::vector<bool> has_parent(file.nodes.size());
  for (const tinygltf::Node& node : file.nodes) {
    for (const int child : node.children) {
      if (!gltf_element(file.nodes, child) || has_parent[child]) return std::nullopt;
      has_parent[child] = true;
    }
  }

  std::vector<mat4> matrices;
  std::vector<std::size_t> reached;
  for (std::size_t i = 0; i < file.nodes.size(); ++i) {
    matrices.push_back(local_matrix(file.nodes[i]));
    if (!has_parent[i]) reached.push_back(i);
  }
  for (std::size_t next = 0; next < reached.size(); ++next) {
    const std::size_t parent = reached[next];
    for (const int child : file.nodes[parent].children) {
      matrices[child] = matrices[parent] * matrices[child];
      reached.push_back(child);
    }
  }
  // No root leads to the nodes of a cycle.
  if (reached.size() != file.nodes.size()) return std::nullopt;
  return matrices;
}

ByteView embedded_image(const tinygltf::Model& file, const tinygltf::Image& image) {
  if (image.as_is) return image.image;
  const tinygltf::BufferView* view = gltf_element(file.bufferViews, image.bufferView);
  if (!view) return {};
  return ByteView(file.buffers[view->buffer].data).subspan(view->byteOffset, view->byteLength);
}

GltfAccessor::GltfAccessor(const tinygltf::Model& file, int index) : accessor_(file.accessors[index]) {
  const tinygltf::BufferView* view = gltf_element(file.bufferViews, accessor_.bufferView);
  const bool is_matrix = accessor_.type >= TINYGLTF_TYPE_MAT2 && accessor_.type <= TINYGLTF_TYPE_MAT4;
  const auto& sparse = accessor_.sparse;
  if ((!view && !sparse.isSparse) || is_matrix || accessor_.count == 0) return;
  components_ = tinygltf::GetNumComponentsInType(accessor_.type);
  if (view) {
    bytes_ = ByteView(file.buffers[view->buffer].data).subspan(view->byteOffset + accessor_.byteOffset);
    stride_ = stride_of(accessor_, *view);
  }
  if (!sparse.isSparse) return;
  // Validation has found the places and values whole.
  const auto count = static_cast<std::size_t>(sparse.count);
  const std::size_t size = index_size(sparse.indices.componentType);
  const ByteView places = *sparse_bytes(file, sparse.indices.bufferView, sparse.indices.byteOffset, count * size);
  values_ = *sparse_bytes(file, sparse.values.bufferView, sparse.values.byteOffset, count * element_size(accessor_));
  replaced_.reserve(count);
  for (std::size_t k = 0; k < count; ++k) replaced_.emplace_back(read_index(places, size, k), k);
  // The places should rise; where one comes twice, the later value stands.
  std::ranges::stable_sort(replaced_, {}, &std::pair<std::uint32_t, std::size_t>::first);
}

vec4 GltfAccessor::vector(std::size_t element) const {
  float values[] = {0, 0, 0, 1};
  const auto [bytes, offset] = locate(element);
  for (int i = 0; i < components_; ++i) {
    values[i] = static_cast<float>(component(bytes, offset, i, accessor_.normalized));
  }
  return vec4(values);
}

std::uint32_t GltfAccessor::index(std::size_t element) const {
  const auto [bytes, offset] = locate(element);
  return static_cast<std::uint32_t>(component(bytes, offset, 0, false));
}

std::pair<ByteView, std::size_t> GltfAccessor::locate(std::size_t element) const {
  if (!replaced_.empty()) [[unlikely]] {
    const auto found = std::ranges::upper_bound(replaced_, element, {}, &std::pair<std::uint32_t, std::size_t>::first);
    if (found != replaced_.begin() && std::prev(found)->first == element) {
      return {values_, std::prev(found)->second * element_size(accessor_)};
    }
  }
  return {bytes_, element * stride_};
}

double GltfAccessor::component(ByteView bytes, std::size_t offset, int index, bool normalized) const {
  // Elements that no bytes back are zeros.
  if (bytes.empty()) return 0;
  switch (accessor_.componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      return read_component<std::int8_t>(bytes, offset, index, normalized);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return read_component<std::uint8_t>(bytes, offset, index, normalized);
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return read_component<std::int16_t>(bytes, offset, index, normalized);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return read_component<std::uint16_t>(bytes, offset, index, normalized);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      return read_component<std::uint32_t>(bytes, offset, index, normalized);
    default:
      return read_component<float>(bytes, offset, index, false);
  }
}

}  // namespace tvc
