#include "core/assets/file_3ds.h"
#include "core/drawables/scene.h"
#include "core/scene/camera.h"
#include "tests/core/assets/loader_fixture.h"

namespace tvc {
namespace {

using namespace std::string_literals;

template <typename T>
std::string raw(std::initializer_list<T> values) {
  return {reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(T)};
}
constexpr auto floats = raw<float>;
constexpr auto words = raw<std::uint16_t>;

using Stl = LoaderTest;

TEST_F(Stl, TurnsTheAxesAndChecksTheCount) {
  const std::string header(80, ' ');
  const std::string record = floats({0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9}) + "xx";
  ASSERT_TRUE(load(kLoaderStl, "a.STL", header + raw<int>({1}) + record));
  EXPECT_EQ(position(2), vec3(7, -9, 8));
  EXPECT_EQ(mesh().get_vertex_normal(0), vec4(0, -1, 0, 0));
  EXPECT_TRUE(load(kLoaderStl, "a.stl", header + raw<int>({0})));
  EXPECT_FALSE(load(kLoaderStl, "a.stl", header + raw<int>({2}) + record));
  EXPECT_TRUE(log_.contains("a.stl is cut short: binary STL of 2 triangles takes 184 bytes, and the file has 134"));
  EXPECT_FALSE(load(kLoaderStl, "a.stl", header));
  for (const std::string& tail : {""s, "\n\n"s}) {
    EXPECT_TRUE(load(kLoaderStl, "a.stl", "solid" + header.substr(5) + raw<int>({1}) + record + tail))
        << "a binary file's header may begin as ASCII STL does, and bytes after the records are not read";
  }
  log_.clear();
  EXPECT_FALSE(load(kLoaderStl, "a.stl", "solid" + header.substr(5) + raw<int>({2}) + record));
  EXPECT_TRUE(log_.contains("a.stl is cut short: binary STL of 2 triangles")) << log_.text();
  EXPECT_FALSE(log_.contains("ASCII"));

  EXPECT_FALSE(load(kLoaderStl, "a.stl",
                    "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                    "vertex 0 1 0\nendloop\nendfacet\nendsolid t\n"));
  EXPECT_TRUE(log_.contains("a.stl is ASCII STL, which this loader does not read: only binary STL")) << log_.text();
}

std::string chunk(std::uint16_t id, const std::string& body) {
  return words({id}) + raw<int>({static_cast<int>(body.size()) + 6}) + body;
}

/// An instance of the mesh "tri" that is moved along x.
std::string instance_3ds(std::uint16_t id, float x) {
  const std::string one_key = words({0, 0, 0, 0, 0, 1, 0, 0, 0, 0});
  return chunk(0xB002, chunk(0xB030, words({id})) + chunk(0xB010, "tri\0"s + words({0, 0, 0xFFFF})) +
                           chunk(0xB020, one_key + floats({x, 0, 0})) + chunk(0xB021, one_key + floats({0, 0, 0, 1})) +
                           chunk(0xB022, one_key + floats({1, 1, 1})));
}

/// Three materials, two of one name; a mesh whose second face names no vertex; a camera; two instances, or those given.
std::string file_3ds(std::uint16_t painted_face,
                     const std::string& instances = instance_3ds(0, 10) + instance_3ds(1, 10)) {
  const auto material = [](const std::string& name) { return chunk(0xAFFF, chunk(0xA000, name + '\0')); };
  const std::string mesh =
      chunk(0x4110, words({3}) + floats({0, 0, 2, 1, 0, 2, 0, 1, 2})) +
      chunk(0x4120, words({2, 0, 1, 2, 0, 0, 1, 60000, 0}) + chunk(0x4130, "z\0"s + words({1, painted_face})));
  const std::string camera = chunk(0x4700, floats({1, 2, 3, 0, 0, 0, 0, 50}) + chunk(0x4720, floats({1, 500})));
  return chunk(0x4D4D,
               chunk(0x3D3D, material("a") + material("a") + material("z") +
                                 chunk(0x4000, "tri\0"s + chunk(0x4100, mesh)) + chunk(0x4000, "eye\0"s + camera)) +
                   chunk(0xB000, instances));
}

using ThreeDs = LoaderTest;

TEST_F(ThreeDs, EachInstanceStartsFromTheFilesVerticesAndBadFacesAreLeftOut) {
  ASSERT_TRUE(load(kLoader3ds, "a.3ds", file_3ds(0)));
  ASSERT_EQ(model_->get_num_children(), 2u);
  for (const std::size_t instance : {0, 1}) {
    EXPECT_EQ(position(2, instance), vec3(10, 2, -1));
    EXPECT_EQ(mesh(instance).get_vertex_normal(2), vec4(0, 1, 0, 0));
    EXPECT_EQ(mesh(instance).get_num_faces(), 1u);
    EXPECT_EQ(material_of_face(0, instance), "TVC_mat_2");
  }
  const Ref<Model> first = model_;
  ASSERT_TRUE(load(kLoader3ds, "a.3ds", file_3ds(0)));
  EXPECT_NE(model_->get_material_by_name("TVC_mat_2"), first->get_material_by_name("TVC_mat_2"))
      << "each load has materials of its own";
  EXPECT_FALSE(load(kLoader3ds, "a.3ds", file_3ds(2))) << "a material for a face that is not there";
}

TEST_F(ThreeDs, MeshesComeInTheOrderOfTheirNamesAndTwinsInTheFilesOrder) {
  const auto object = [](const std::string& name, float z) {
    return chunk(0x4000, name + '\0' +
                             chunk(0x4100, chunk(0x4110, words({3}) + floats({0, 0, z, 1, 0, z, 0, 1, z})) +
                                               chunk(0x4120, words({1, 0, 1, 2, 0}))));
  };
  ASSERT_TRUE(load(kLoader3ds, "a.3ds",
                   chunk(0x4D4D, chunk(0x3D3D, object("b", 1) + object("a", 2) + object("c", 3) + object("a", 4)))));
  std::vector<std::pair<std::string, float>> meshes;
  for (std::size_t i = 0; i < model_->get_num_children(); ++i)
    meshes.emplace_back(mesh(i).get_name(), position(0, i).y);
  EXPECT_THAT(meshes, testing::ElementsAre(std::pair{"a", 2}, std::pair{"a", 4}, std::pair{"b", 1}, std::pair{"c", 3}));
}

// The library reads a file whose top chunk is any of four, the mesh data among them: a part of a model saved alone.
TEST_F(ThreeDs, EachTopChunkThatTheLibraryReadsIsTaken) {
  const std::string object =
      chunk(0x4000, "tri\0"s + chunk(0x4100, chunk(0x4110, words({3}) + floats({0, 0, 2, 1, 0, 2, 0, 1, 2})) +
                                                 chunk(0x4120, words({1, 0, 1, 2, 0}))));
  for (const std::uint16_t top : {0x4D4D, 0x3DAA, 0xC23D}) {
    EXPECT_TRUE(load(kLoader3ds, "a.3ds", chunk(top, chunk(0x3D3D, object)))) << top;
    EXPECT_EQ(model_->get_num_children(), 1u) << top;
  }
  EXPECT_TRUE(load(kLoader3ds, "a.3ds", chunk(0x3D3D, object)));
  EXPECT_EQ(model_->get_num_children(), 1u);
  log_.clear();
  EXPECT_FALSE(load(kLoader3ds, "a.3ds", chunk(0x4000, object)));
  EXPECT_TRUE(log_.contains("a.3ds is no 3DS file: it begins with a chunk of id 0x4000: it is not read"))
      << log_.text();
}

TEST_F(ThreeDs, AKeyframerOfMoreNodesThanTheLoaderTakesIsRefusedWithALine) {
  const auto with_instances = [](std::size_t count) {
    std::string nodes;
    for (std::size_t i = 0; i < count; ++i) nodes += instance_3ds(static_cast<std::uint16_t>(i), 0);
    return file_3ds(0, nodes);
  };
  EXPECT_TRUE(load(kLoader3ds, "a.3ds", with_instances(kMax3dsNodes)));
  EXPECT_EQ(model_->get_num_children(), kMax3dsNodes);
  EXPECT_FALSE(load(kLoader3ds, "a.3ds", with_instances(kMax3dsNodes + 1)));
  EXPECT_TRUE(log_.contains("has more than 8192 keyframer nodes, more than the loader takes: it is not read"));
}

TEST_F(ThreeDs, DamagedFilesLeaveNothingBehindInTheLibrary) {
  const std::string endless_name = chunk(0x4D4D, chunk(0x3D3D, chunk(0xAFFF, chunk(0xA000, std::string(100, 'n')))));
  for (int i = 0; i < 100; ++i) ASSERT_FALSE(load(kLoader3ds, "a.3ds", endless_name));
  EXPECT_TRUE(load(kLoader3ds, "a.3ds", file_3ds(0)));
}

TEST_F(ThreeDs, ASceneGetsAModelAndTheCameras) {
  Scene scene;
  ASSERT_TRUE(load_scene_from_file(kLoader3ds, &scene, dir_.write("a.3ds", file_3ds(0)).c_str(), {}));
  EXPECT_EQ(scene.model_get_by_index(0)->get_num_children(), 2u);
  EXPECT_EQ(scene.camera_get_by_index(0)->get_position().get_vec3(), vec3(1, 3, -2));
  EXPECT_EQ(scene.camera_get_by_index(0)->get_zfar(), 500);
}

class Gltf : public LoaderTest {
 protected:
  Gltf() {
    dir_.write("a.bin", floats({0, 0, 0, 1, 0, 0, 0, 1, 0}) + raw<std::uint8_t>({255, 51, 0, 0, 0, 0, 2, 1, 0}));
  }

  /// A triangle that two nodes use, with one piece of the text replaced.
  static std::string file(const std::string& piece = "{", const std::string& replacement = "{") {
    std::string text = R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "a.bin", "byteLength": 45}],
      "bufferViews": [{"buffer": 0, "byteLength": 45}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "type": "VEC3", "count": 3},
        {"bufferView": 0, "byteOffset": 36, "componentType": 5121, "normalized": true, "type": "VEC2", "count": 3},
        {"bufferView": 0, "byteOffset": 42, "componentType": 5121, "type": "SCALAR", "count": 3}],
      "images": [{"uri": "wood.png"}], "textures": [{"source": 0}],
      "materials": [{"normalTexture": {"index": 0}}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2, "material": 0}]}],
      "nodes": [{"mesh": 0, "translation": [1, 0, 0]}, {"mesh": 0},
        {"children": [0], "rotation": [0, 0, 1, 0], "scale": [3, 3, 3]}]})";
    return text.replace(text.find(piece), piece.size(), replacement);
  }
};

TEST_F(Gltf, BuildsEachMeshOnceUnderItsWorldMatrixWithThisLoadsMaterial) {
  ASSERT_TRUE(load(kLoaderGltf, "a.gltf", file(), 2)) << log_.text();
  ASSERT_EQ(model_->get_num_children(), 1u);
  EXPECT_EQ(mesh().get_absolute_transform().transform_point(position(2)), vec3(-6, -6, 0));
  EXPECT_EQ(mesh().get_vertex_uv(0, 0), vec4(1, 0.2f, 0, 1));
  EXPECT_EQ(mesh().data().get_face_indices(0)->a, 2u);
  const Material* material = model_->get_material_by_index(0);
  EXPECT_EQ(material_of_face(0), material->get_name());
  EXPECT_THAT(material->async_loading_get_texture_filenames(), testing::ElementsAre("wood.png"));

  ASSERT_TRUE(load(kLoaderGltf, "a.gltf", file("\"material\"", "\"mode\": 3, \"material\"")));
  EXPECT_EQ(mesh().get_num_faces(), 0u);
  EXPECT_EQ(mesh().data().get_primitive_type(), PRIMITIVE_LINE_STRIP);
}

// Elements that an accessor replaces sparsely are replaced, over those of its buffer view or over zeros; places and
// values that the file does not hold are refused.
TEST_F(Gltf, SparseAccessorsReplaceTheirElements) {
  // The places 1 and 2 of the elements replaced, then their values.
  dir_.write("s.bin", raw<std::uint8_t>({1, 2, 0, 0}) + floats({5, 6, 7, 8, 9, 10}));
  const std::string kSparse =
      R"({"count": 2, "indices": {"bufferView": 1, "componentType": 5121}, "values": {"bufferView": 2}})";
  const auto positions = [](const std::string& base, const std::string& sparse) {
    return R"({"asset": {"version": "2.0"},
      "buffers": [{"uri": "a.bin", "byteLength": 45}, {"uri": "s.bin", "byteLength": 28}],
      "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 1, "byteLength": 4},
        {"buffer": 1, "byteOffset": 4, "byteLength": 24}],
      "accessors": [{)" +
           base + R"("componentType": 5126, "type": "VEC3", "count": 3, "sparse": )" + sparse + R"(}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], "nodes": [{"mesh": 0}]})";
  };
  ASSERT_TRUE(load(kLoaderGltf, "a.gltf", positions(R"("bufferView": 0, )", kSparse))) << log_.text();
  EXPECT_EQ(position(0), vec3(0, 0, 0));
  EXPECT_EQ(position(1), vec3(5, 6, 7));
  EXPECT_EQ(position(2), vec3(8, 9, 10));
  ASSERT_TRUE(load(kLoaderGltf, "a.gltf", positions("", kSparse))) << log_.text();
  EXPECT_EQ(position(0), vec3(0, 0, 0));
  EXPECT_EQ(position(2), vec3(8, 9, 10));

  for (const auto& [sparse, line] : {
           std::pair{
               R"({"count": 3, "indices": {"bufferView": 1, "componentType": 5121}, "values": {"bufferView": 2}})",
               "error code: 5: the values of the 3 elements that accessor 0 replaces are not all in buffer "
               "view 2"},
           {R"({"count": 2, "indices": {"bufferView": 1, "componentType": 5126}, "values": {"bufferView": 2}})",
            "error code: 5: accessor 0 gives the places of the elements that it replaces in components of type 5126, "
            "which are no unsigned integers"},
           {R"({"count": 1, "indices": {"bufferView": 1, "componentType": 5123}, "values": {"bufferView": 2}})",
            "error code: 5: accessor 0 replaces its element 513, and has 3"},
           {R"({"count": 4, "indices": {"bufferView": 1, "componentType": 5121}, "values": {"bufferView": 2}})",
            "error code: 5: accessor 0 replaces 4 of its 3 elements"},
       }) {
    log_.clear();
    EXPECT_FALSE(load(kLoaderGltf, "a.gltf", positions(R"("bufferView": 0, )", sparse)));
    EXPECT_EQ(log_.count(line), 1) << log_.text();
  }
}

TEST_F(Gltf, WhatPointsOutsideTheDataIsRefused) {
  for (const auto& [piece, replacement] : {std::pair{"\"buffer\": 0,", "\"buffer\": 0, \"byteOffset\": 4,"},
                                           {"\"buffer\": 0,", "\"buffer\": 0, \"byteStride\": 20,"},
                                           {"\"byteOffset\": 42", "\"byteOffset\": 43"},
                                           {"\"byteOffset\": 42", "\"byteOffset\": 36"},
                                           {"\"VEC2\", \"count\": 3", "\"VEC2\", \"count\": 2"},
                                           {"\"POSITION\": 0", "\"POSITION\": 9"},
                                           {"{\"mesh\": 0}", "{\"mesh\": 1}"},
                                           {"\"children\": [0]", "\"children\": [2]"}}) {
    log_.clear();
    EXPECT_FALSE(load(kLoaderGltf, "a.gltf", file(piece, replacement)));
    EXPECT_TRUE(log_.contains("[glTF] unable to validate data for file")) << replacement;
  }
}

TEST_F(Gltf, AFileWithNothingToBuildIsRefusedInWords) {
  for (const auto& [text, reason] :
       {std::pair{std::string(R"({"asset": {"version": "2.0"}})"), "it has no meshes"},
        {file(R"({"mesh": 0, "translation": [1, 0, 0]}, {"mesh": 0})", "{}, {}"),
         "none of its nodes uses any of its 1 meshes"},
        {file(R"("POSITION": 0, )", ""), "no primitive of the meshes that its nodes use has positions"}}) {
    log_.clear();
    EXPECT_FALSE(load(kLoaderGltf, "a.gltf", text));
    EXPECT_EQ(log_.count("[glTF] nothing to build in file " + dir_.path("a.gltf") + ": " + reason), 1) << log_.text();
    EXPECT_EQ(log_.count("[error]"), 1) << log_.text();
  }
}

TEST_F(Gltf, WhatWouldExhaustTheStackOrTheMemoryIsRefused) {
  const auto with_extras = [](const std::string& value) { return file("{", "{\"extras\": " + value + ","); };
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(load(kLoaderGltf, "a.gltf", with_extras(deep)));
  EXPECT_TRUE(load(kLoaderGltf, "a.gltf", with_extras("\"\\\"" + deep + '"'))) << "brackets in a text are no nesting";

  const std::string unbacked = test::read_file(test::source_path("tests/fuzz/inputs/gltf/vertices_without_bytes.gltf"));
  EXPECT_FALSE(load(kLoaderGltf, "a.gltf", unbacked));
  EXPECT_TRUE(log_.contains("[glTF] unable to validate data for file"));
}

TEST_F(Gltf, BuffersComeFromAZipOnDiskOrInMemory) {
  dir_.write("m/a.gltf", file());
  ASSERT_EQ(std::system(("cd " + dir_.path() + " && mv a.bin m && zip -qr a.zip m").c_str()), 0);
  const ModelSettings settings{.model_dir = "m/"};
  EXPECT_TRUE(load_model_from_file_v3(kLoaderGltf, dir_.path("a.zip").c_str(), "m/a.gltf", settings));
  EXPECT_TRUE(load_model_from_memory_v2(kLoaderGltf, as_bytes(file()), settings, "",
                                        as_bytes(test::read_file(dir_.path("a.zip")))));
  EXPECT_FALSE(load_model_from_memory_v2(kLoaderGltf, as_bytes(file()), settings));
  EXPECT_TRUE(log_.contains("unable to load the .bin file in memory"));
}

}  // namespace
}  // namespace tvc
