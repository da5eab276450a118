#include <algorithm>
#include <memory>
#include <utility>

#include "core/assets/gltf_file.h"
#include "core/assets/loaders.h"
#include "core/assets/model_building.h"
#include "core/runtime/files.h"
#include "core/runtime/zip.h"
#include "core/scene/material_mgr.h"

namespace tvc {
namespace {

bool wants_binary(const char* options) { return utils::contains(utils::view(options), "cgltf_file_type_glb"); }

/// What to say of data that is binary glTF, which is read as such only when the options ask for it.
std::string binary_note(ByteView data, const char* options) {
  const bool binary = data.size() >= 4 && as_text(data).starts_with("glTF");
  return binary && !wants_binary(options)
             ? " (it is binary glTF, .glb, which is read only with the option word cgltf_file_type_glb)"
             : "";
}

/// The log tells meshes apart by their addresses.
unsigned address_of(const tinygltf::Mesh& mesh) {
  return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&mesh));
}

int specular_glossiness_texture(const tinygltf::Material& material, const char* name) {
  const auto extension = material.extensions.find("KHR_materials_pbrSpecularGlossiness");
  if (extension == material.extensions.end() || !extension->second.Has(name)) return -1;
  const tinygltf::Value& texture = extension->second.Get(name);
  return texture.Has("index") && texture.Get("index").IsInt() ? texture.Get("index").Get<int>() : -1;
}

/// The triangles that a primitive of `corners` corners draws, strips and fans unrolled; none for points and lines.
std::size_t triangles_in(int mode, std::size_t corners) {
  if (mode == TINYGLTF_MODE_TRIANGLES) return corners / 3;
  const bool joined = mode == TINYGLTF_MODE_TRIANGLE_STRIP || mode == TINYGLTF_MODE_TRIANGLE_FAN;
  return joined && corners >= 3 ? corners - 2 : 0;
}

/// Where corner `k` of triangle `f` is in a primitive's list of corners. A strip's and a fan's triangles turn as
/// their first does.
std::size_t corner_of(int mode, std::size_t f, std::size_t k) {
  if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) return k == 0 ? f : k == 1 ? f + 1 + f % 2 : f + 2 - f % 2;
  if (mode == TINYGLTF_MODE_TRIANGLE_FAN) return k == 2 ? 0 : f + 1 + k;
  return 3 * f + k;
}

/// How a mesh draws a primitive's list of vertices; triangles for a mode that has faces.
PRIMITIVE_TYPE drawn_as(int mode) {
  switch (mode) {
    case TINYGLTF_MODE_POINTS:
      return PRIMITIVE_POINTS;
    case TINYGLTF_MODE_LINE:
      return PRIMITIVE_LINES;
    case TINYGLTF_MODE_LINE_LOOP:
      return PRIMITIVE_LINE_LOOP;
    case TINYGLTF_MODE_LINE_STRIP:
      return PRIMITIVE_LINE_STRIP;
    default:
      return PRIMITIVE_TRIANGLES;
  }
}

/// Fills a model from a file that has been validated. `origin` names the file in lines.
class ModelBuilder {
 public:
  ModelBuilder(const Loader3D& loader, const tinygltf::Model& file, Model& model, const char* options,
               std::string origin)
      : loader_(loader),
        file_(file),
        model_(model),
        print_info_(utils::contains(utils::view(options), "print_info")),
        origin_(std::move(origin)),
        images_(file.images.size()) {}

  /// Whether any mesh was made. When there is nothing to make, says so.
  bool build() {
    if (std::ranges::none_of(file_.nodes, [&](const tinygltf::Node& node) { return has_vertices(node); })) {
      loader_.tracef_error("nothing to build in %s: %s", origin_.c_str(), why_empty().c_str());
      return false;
    }
    build_materials();
    return build_model();
  }

 private:
  void info(const std::string& line) const {
    if (print_info_) loader_.tracef("%s", line.c_str());
  }

  /// The first of the named attributes that has elements.
  std::optional<GltfAccessor> attribute(const tinygltf::Primitive& primitive,
                                        std::initializer_list<const char*> names) const {
    for (const char* name : names) {
      const auto found = primitive.attributes.find(name);
      if (found != primitive.attributes.end() && file_.accessors[found->second].count > 0)
        return GltfAccessor(file_, found->second);
    }
    return std::nullopt;
  }

  bool has_vertices(const tinygltf::Node& node) const {
    const auto has_positions = [&](const tinygltf::Primitive& p) { return attribute(p, {"POSITION"}).has_value(); };
    return node.mesh >= 0 && std::ranges::any_of(file_.meshes[node.mesh].primitives, has_positions);
  }

  std::string why_empty() const {
    if (file_.meshes.empty()) return "it has no meshes";
    if (std::ranges::none_of(file_.nodes, [](const tinygltf::Node& node) { return node.mesh >= 0; })) {
      return utils::format("none of its nodes uses any of its %zu meshes", file_.meshes.size());
    }
    return "no primitive of the meshes that its nodes use has positions";
  }

  void build_materials() {
    for (std::size_t i = 0; i < file_.images.size(); ++i) {
      const tinygltf::Image& image = file_.images[i];
      if (!image.uri.empty()) info(utils::format("image %zu: %s", i, image.uri.c_str()));
      const ByteView embedded = embedded_image(file_, image);
      if (!embedded.empty()) info(utils::format("image %zu: %zu bytes within the file", i, embedded.size()));
    }
    for (const tinygltf::Material& source : file_.materials) {
      info(utils::format("material %zu - name: %s", materials_.size(), source.name.c_str()));
      Material& material = *MaterialMgr::get()->create_material(source.name.empty() ? nullptr : source.name.c_str());
      materials_.push_back(&material);
      model_.add_material(&material);

      const tinygltf::PbrMetallicRoughness& pbr = source.pbrMetallicRoughness;
      queue_texture(material, pbr.baseColorTexture.index, "pbr_metallic_roughness base color");
      queue_texture(material, pbr.metallicRoughnessTexture.index, "pbr_metallic_roughness");
      queue_texture(material, specular_glossiness_texture(source, "diffuseTexture"), "pbr_specular_glossiness diffuse");
      queue_texture(material, specular_glossiness_texture(source, "specularGlossinessTexture"),
                    "pbr_specular_glossiness specular/glossiness");
      queue_texture(material, source.normalTexture.index, "normal");
    }
  }

  /// An image in a file of its own is queued by its name, which the material reads where it reads the rest; one
  /// that the file holds, by its bytes, shared by the materials that use it.
  void queue_texture(Material& material, int index, const char* role) {
    const tinygltf::Texture* texture = gltf_element(file_.textures, index);
    const tinygltf::Image* image = texture ? gltf_element(file_.images, texture->source) : nullptr;
    if (!image) return;
    const auto number = static_cast<std::size_t>(texture->source);
    if (image->uri.starts_with("data:")) {
      // The parser decodes the data URIs of the kinds of images that glTF has, and leaves the rest.
      if (std::exchange(unread_warned_, true)) return;
      const std::string_view uri = image->uri;
      loader_.tracef_warning("image %zu of %s is left out: it is written as a data URI of a kind that is not read (%s)",
                             number, origin_.c_str(), std::string(uri.substr(0, uri.find_first_of(";,"))).c_str());
    } else if (!image->uri.empty()) {
      if (material.async_loading_add_texture_filename(image->uri.c_str()))
        info(utils::format("- %s texture: %s", role, image->uri.c_str()));
    } else if (const std::shared_ptr<const EmbeddedImage>& bytes = image_bytes(number)) {
      const std::string name =
          image->name.empty() ? utils::format("image %zu of %s", number, origin_.c_str())
                              : utils::format("image %zu (%s) of %s", number, image->name.c_str(), origin_.c_str());
      material.async_loading_add_texture_bytes(name.c_str(), bytes);
      info(utils::format("- %s texture: %s", role, name.c_str()));
    }
  }

  /// Null for an image that the file does not hold.
  const std::shared_ptr<const EmbeddedImage>& image_bytes(std::size_t number) {
    std::shared_ptr<const EmbeddedImage>& image = images_[number];
    const ByteView embedded = embedded_image(file_, file_.images[number]);
    if (!image && !embedded.empty()) image = std::make_shared<const EmbeddedImage>(to_bytes(embedded));
    return image;
  }

  bool build_model() {
    info(utils::format("- meshes count: %zu", file_.meshes.size()));
    for (std::size_t i = 0; i < file_.meshes.size(); ++i)
      info(utils::format("  - mesh %zu: 0x%.8X", i, address_of(file_.meshes[i])));

    const float factor = loader_.get_scale_factor();
    const mat4 scale = mat4().init_scale(factor, factor, factor);
    const std::vector<mat4> matrices = *world_matrices(file_);
    std::vector<bool> built(file_.meshes.size());
    for (std::size_t i = 0; i < file_.nodes.size(); ++i) {
      const int mesh = file_.nodes[i].mesh;
      if (mesh >= 0 && !built[mesh]) built[mesh] = build_mesh(file_.meshes[mesh], scale * matrices[i]);
    }
    return std::find(built.begin(), built.end(), true) != built.end();
  }

  bool build_mesh(const tinygltf::Mesh& mesh, const mat4& transform) {
    info(utils::format("- building mesh 0x%.8X", address_of(mesh)));
    if (!mesh.name.empty()) info("  - name: " + mesh.name);
    info(utils::format("  - primitives count: %zu", mesh.primitives.size()));
    bool any = false;
    for (std::size_t i = 0; i < mesh.primitives.size(); ++i) {
      describe(mesh.primitives[i], i);
      any |= build_primitive(mesh.primitives[i], transform);
    }
    return any;
  }

  void describe(const tinygltf::Primitive& primitive, std::size_t number) const {
    info(utils::format("    - primitive %zu - attributes_count: %zu", number, primitive.attributes.size()));
    int i = 0;
    for (const auto& [name, accessor] : primitive.attributes) {
      info(utils::format("      . attribute %d - name: %s - count: %zu", i++, name.c_str(),
                         file_.accessors[accessor].count));
    }
    if (const tinygltf::Accessor* indices = gltf_element(file_.accessors, primitive.indices)) {
      info(utils::format("    - primitive %zu - indices count: %zu (faces: %zu)", number, indices->count,
                         triangles_in(primitive.mode, indices->count)));
    }
  }

  /// Triangles become faces over the primitive's vertices. Points and lines have no faces: their mesh holds a vertex
  /// for each of their corners, in order, and draws them as the file's points or lines.
  bool build_primitive(const tinygltf::Primitive& primitive, const mat4& transform) {
    const std::optional<GltfAccessor> positions = attribute(primitive, {"POSITION"});
    if (!positions) return false;
    const auto indices = primitive.indices >= 0 ? std::optional(GltfAccessor(file_, primitive.indices)) : std::nullopt;
    const std::size_t corners = (indices ? indices : positions)->size();
    const std::size_t num_faces = triangles_in(primitive.mode, corners);
    const PRIMITIVE_TYPE type = drawn_as(primitive.mode);
    const bool unrolled = type != PRIMITIVE_TRIANGLES && indices;
    const std::size_t num_vertices = unrolled ? corners : positions->size();
    Mesh* mesh = num_vertices > 0 ? add_mesh(model_, num_vertices, num_faces) : nullptr;
    if (!mesh) return false;

    mesh->set_transform(transform);
    mesh->data().set_primitive_type(type);
    const auto corner = [&](std::size_t i) { return indices ? indices->index(i) : static_cast<std::uint32_t>(i); };
    fill_vertices(mesh->data(), primitive, num_vertices, [&](std::size_t i) { return unrolled ? corner(i) : i; });
    for (std::size_t f = 0; f < num_faces; ++f) {
      const auto at = [&](std::size_t k) { return corner(corner_of(primitive.mode, f, k)); };
      mesh->data().set_face_indices(f, at(0), at(1), at(2));
    }
    if (Material* const* material = gltf_element(materials_, primitive.material)) {
      mesh->add_material(*material);
      mesh->set_material_to_all_faces((*material)->get_id());
    }
    return true;
  }

  /// Vertex i of the mesh is element `element(i)` of the attributes.
  template <typename Element>
  void fill_vertices(MeshData& data, const tinygltf::Primitive& primitive, std::size_t count, Element element) const {
    const GltfAccessor positions = *attribute(primitive, {"POSITION"});
    const std::optional<GltfAccessor> normals = attribute(primitive, {"NORMAL"});
    const std::optional<GltfAccessor> texcoords = attribute(primitive, {"TEXCOORD_0", "TEXCOORD"});
    const std::optional<GltfAccessor> colours = attribute(primitive, {"COLOR_0", "COLOR"});
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t e = element(i);
      Vertex vertex{.position = positions.vector(e).get_vec3(),
                    .color = colours ? colours->vector(e) : kLoadedVertexColour};
      if (normals) vertex.normal = {normals->vector(e).get_vec3(), 0};
      if (texcoords) vertex.uv0 = vec4(texcoords->vector(e).get_vec2());
      set_vertex(data, i, vertex);
    }
  }

  const Loader3D& loader_;
  const tinygltf::Model& file_;
  Model& model_;
  const bool print_info_;
  const std::string origin_;
  std::vector<Material*> materials_;
  /// The bytes of the images that the file holds, once a material uses them.
  std::vector<std::shared_ptr<const EmbeddedImage>> images_;
  bool unread_warned_ = false;
};

/// Reports what went wrong with parsing, and why, or else validates the file and builds it. `origin` is "memory", or
/// "file" and a path; `note` follows the report of a file that cannot be parsed.
int finish_load(const Loader3D& loader, GltfError error, std::string why, const tinygltf::Model& file, Model& model,
                const char* options, const std::string& origin, const std::string& note) {
  const char* step = error == GltfError::kBufferMissing ? "load data buffers for" : "parse";
  if (error == GltfError::kNone) {
    step = "validate data for";
    error = validate_gltf(file, &why);
  }
  if (error == GltfError::kNone) return ModelBuilder(loader, file, model, options, origin).build();
  loader.tracef_error("unable to %s %s - error code: %d: %s%s", step, origin.c_str(), static_cast<int>(error),
                      why.c_str(), error == GltfError::kMalformed ? note.c_str() : "");
  return 0;
}

}  // namespace

Loader3D_CCGLTF::Loader3D_CCGLTF() {
  set_identity(PLUGIN_TYPE_LOADER_3D, "glTF", "glTF 3D loader (core plugin).", {0, 1, 0});
}

int Loader3D_CCGLTF::load_from_file_v2(Model* model, const char* path, const char* options) {
  if (!model || !path) return 0;
  const std::string full_path = std::string(get_model_dir()) + path;
  const auto beside_file = [&](const std::string& uri) {
    return read_file(utils::extract_dir_from_filename(full_path) + uri);
  };
  const std::optional<Bytes> data = read_file(full_path);
  tinygltf::Model file;
  std::string why = "it cannot be read";
  const GltfError error =
      data ? parse_gltf(*data, wants_binary(options), beside_file, file, &why) : GltfError::kUnreadable;
  return finish_load(*this, error, std::move(why), file, *model, options, "file " + full_path,
                     data ? binary_note(*data, options) : "");
}

int Loader3D_CCGLTF::load_from_memory_v2(Model* model, const unsigned char* data, std::size_t size,
                                         const char* options) {
  return load_from_memory_v3(model, data, size, nullptr, nullptr, 0, options);
}

int Loader3D_CCGLTF::load_from_memory_v3(Model* model, const unsigned char* data, std::size_t size,
                                         const char* archive_path, const unsigned char* archive,
                                         std::size_t archive_size, const char* options) {
  if (!model) return 0;
  if (!data || size == 0) {
    tracef_error("unable to parse memory: it holds no bytes");
    return 0;
  }
  const auto in_archive = [&](const std::string& uri) {
    const std::string entry = get_model_dir() + uri;
    if (!archive_path && !archive) return read_file(entry);
    std::optional<Bytes> bytes = archive_path ? utils::zip_extract_file(archive_path, entry) : std::nullopt;
    if (!bytes && archive) bytes = utils::zip_extract_file_from_memory({archive, archive_size}, entry);
    return bytes;
  };
  tinygltf::Model file;
  std::string why;
  const GltfError error = parse_gltf({data, size}, wants_binary(options), in_archive, file, &why);

  // A buffer may come from the archive or be written in the file itself, as a data URI.
  if (error == GltfError::kBufferMissing || (error == GltfError::kNone && file.buffers.empty())) {
    tracef_error("unable to load the .bin file in memory: %s", why.empty() ? "the file names no buffer" : why.c_str());
    return 0;
  }
  return finish_load(*this, error, std::move(why), file, *model, options, "memory", binary_note({data, size}, options));
}

}  // namespace tvc
