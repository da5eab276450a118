#include <sys/resource.h>
#include <unistd.h>

#include "tests/core/assets/loader_fixture.h"
#include "tests/support/program.h"

namespace tvc {
namespace {

const std::string kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

class Obj : public LoaderTest {
 protected:
  bool load_v1(const std::string& text) { return load("ObjLoaderV1", "a.obj", text); }

  const Material& define(const std::string& mtl) {
    const std::string name = "m" + std::to_string(++definitions_);
    dir_.write("a.mtl", "newmtl " + name + "\r\n" + mtl);
    load_v1("mtllib a.mtl other.mtl\nusemtl " + name + "\r\n" + kSquare + "f 1 2 3");
    return *mesh().get_material_by_index(0);
  }

  int definitions_ = 0;
};

TEST_F(Obj, FacesBecomeFansOfUnindexedTriangles) {
  const struct {
    const char* faces;
    std::vector<int> corners;
  } kCases[] = {
      {"f 1 2 3 4", {0, 1, 2, 0, 2, 3}},           {"f -4 -3 -1\nv 9 9 9", {0, 1, 3}},
      {"f 2//1 3//1 4//1 # note", {1, 2, 3}},      {"f +2/1/1 99/1/1 -99/1/1", {1, 0, 0}},
      {"f x y z\nvp 1\nf 4/1 3/1 2/1", {3, 2, 1}},
  };
  const vec3 square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (const auto& [faces, corners] : kCases) {
    ASSERT_TRUE(load_v1(kSquare + faces));
    ASSERT_EQ(mesh().get_num_vertices(), corners.size()) << faces;
    for (std::size_t i = 0; i < corners.size(); ++i) EXPECT_EQ(position(i), square[corners[i]]) << faces;
  }
  ASSERT_TRUE(load_v1("f 1 2 3"));
  EXPECT_EQ(model_->get_num_children(), 0u);
}

TEST_F(Obj, AttributesComeFromTheFileOrTheFaceInEitherLayout) {
  ASSERT_TRUE(load_v1(kSquare + "f 1 2 3"));
  EXPECT_EQ(mesh().get_vertex_normal(1), vec4(0, 0, 1, 0));
  EXPECT_EQ(material_of_face(0), "TVC_obj_default_material");

  const std::string path =
      dir_.write("b.obj", kSquare + "vt .5 .25 9\nvt 1 1\nvn 1 0 0\nvn 0 1 0\nf 1/2/1 2/1/2 3/2/1");
  for (const bool separate : {false, true}) {
    const GeometryCoreAllocParams params{.separate_arrays = separate};
    model_ = load_model_from_file_obj(path.c_str(), {.params = &params});
    EXPECT_EQ(mesh().data().has_separate_vertex_arrays(), separate);
    EXPECT_EQ(mesh().get_vertex_uv(1, 0), vec4(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(mesh().get_vertex_normal(1), vec4(0, 1, 0, 0));
    EXPECT_EQ(mesh().get_vertex_color(1), vec4(1, 1, 1, 1));
  }
}

TEST_F(Obj, GroupsAreNamedAndKeepTheCurrentMaterial) {
  const std::string face = "f 1 2 3\n";
  ASSERT_TRUE(load_v1(kSquare + face + "g cube\nusemtl red\n" + face + "g lid\n" + face + "usemtl blue\ng\n" + face +
                      "g lid\n" + face));
  std::vector<std::string> names;
  for (const Node* child : model_->children()) names.push_back(child->get_name());
  ASSERT_THAT(names, testing::ElementsAre("obj_default_group", "obj_group_red_1", "lid", "obj_group_4"));
  EXPECT_EQ(material_of_face(0, 0), "red");
  EXPECT_EQ(material_of_face(0, 2), "red");
  EXPECT_EQ(material_of_face(1, 2), "blue");
  EXPECT_EQ(material_of_face(0, 3), "blue");
  EXPECT_TRUE(log_.contains("[ObjLoaderV1] # of meshes: 6"));
}

TEST_F(Obj, MaterialLinesGoByTheirFirstWord) {
  const Material& material =
      define("  Kd 1 0.5\nmap_Ka newmtl Kd 0 0 0.png\nmap_Kd Ka 1.png\nKs 1 1 1\nNs 1000\nd 1\nTr 0");
  EXPECT_EQ(material.get_diffuse(), vec4(1, 0.5f, 0.8f, 1));
  EXPECT_EQ(material.get_specular(), vec4(0.2f, 0.2f, 0.2f, 1));
  EXPECT_EQ(material.get_shininess(), 128);
  EXPECT_EQ(material.get_opacity(), 1);
  EXPECT_THAT(material.async_loading_get_texture_filenames(), testing::ElementsAre("Ka 1.png"));

  EXPECT_EQ(define("illum 2\nKs 1 0 1").get_specular(), vec4(1, 0, 1, 1));
  EXPECT_EQ(define("Tr 0.25").get_opacity(), 0.25f);
  EXPECT_EQ(define("Ns 0").get_shininess(), 1);
}

TEST_F(Obj, TheSecondLoaderKeepsFaceMaterialsAndIgnoresIndicesBeyondTheArrays) {
  dir_.write("a.mtl", "newmtl a\nd 0.5\nnewmtl b\n");
  dir_.write("a.obj", "mtllib a.mtl\no thing\n" + kSquare +
                          "vt .5 .25\nf 1 2 3\nusemtl a\nf 2/1 99/1 3/77\nusemtl b\nf 1 2 3\n");
  set_current_3d_obj_loader_name("ObjLoaderV2");
  model_ = load_model_from_file_obj("a.obj", {.model_dir = dir_.path().c_str()});
  ASSERT_TRUE(model_);
  EXPECT_STREQ(mesh().get_name(), "thing");
  EXPECT_THAT((std::array{material_of_face(0), material_of_face(1), material_of_face(2)}),
              testing::ElementsAre("none", "a", "b"));
  EXPECT_EQ(model_->get_material_by_name("a")->get_opacity(), 0.5f);
  EXPECT_EQ(mesh().get_vertex_uv(3, 0), vec4(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(position(4), vec3());
  EXPECT_EQ(mesh().get_vertex_uv(5, 0), vec4());
}

// A line that ends in a backslash goes on in the next, in both loaders, in OBJ and MTL files alike.
TEST_F(Obj, ALineEndingInABackslashGoesOnInTheNext) {
  const struct {
    const char* text;
    std::size_t triangles;
    vec3 last;  ///< The position of the last vertex.
  } kCases[] = {
      {"f 1 2 \\\n3 4\n", 2, {0, 1, 0}},
      {"f 1 2 \\\r\n3 4\r\n", 2, {0, 1, 0}},
      {"f 1 2 \\ \t\n3 4\n", 2, {0, 1, 0}},
      {"f 1 \\\n2 \\\n3 \\\n4\n", 2, {0, 1, 0}},
      {"f 4 3 2 \\", 1, {1, 0, 0}},
      {"v 3 \\\n2 1\nf 1 2 5\n", 1, {3, 2, 1}},
      {"# a comment \\\nf 1 2 3\nf 2 3 4\n", 1, {0, 1, 0}},
      {"g a\\b\nf 1 2 3 4\n", 2, {0, 1, 0}},
  };
  dir_.write("a.mtl", "newmtl red\nKd 1 \\\n0 0\n");
  for (const char* loader : {"ObjLoaderV1", "ObjLoaderV2"}) {
    for (const auto& [text, triangles, last] : kCases) {
      log_.clear();
      ASSERT_TRUE(load(loader, "a.obj", "mtllib a.mtl\nusemtl red\n" + kSquare + text))
          << loader << text << log_.text();
      std::size_t faces = 0;
      for_each_child<Mesh>(model_.get(), [&](Mesh& mesh) { faces += mesh.get_num_faces(); });
      EXPECT_EQ(faces, triangles) << loader << ' ' << text;
      EXPECT_EQ(position(3 * triangles - 1, model_->get_num_children() - 1), last) << loader << ' ' << text;
      EXPECT_EQ(model_->get_material_by_name("red")->get_diffuse(), vec4(1, 0, 0, 1)) << loader << ' ' << text;
      EXPECT_FALSE(log_.contains("[error]")) << log_.text();
    }
  }
}

// Each loader says why it reads no model, in one line that names the file, and names a material library that is
// missing while it reads the rest.
TEST_F(Obj, EachRefusalSaysWhy) {
  const std::string path = dir_.path("a.obj");
  const struct {
    const char *loader, *name, *text, *line;
  } kCases[] = {
      {"ObjLoaderV1", "a.txt", "", "is not read: the name of an OBJ file ends in obj"},
      {"ObjLoaderV2", "a.txt", "", "is not read: the name of an OBJ file ends in obj"},
      {"ObjLoaderV2", "a.obj", "f 0 1 2\n",
       "failed to load / parse {}: Failed parse `f' line(e.g. zero value for face index. line 5.)"},
  };
  for (const auto& [loader, name, text, line] : kCases) {
    log_.clear();
    EXPECT_FALSE(load(loader, name, kSquare + text)) << loader << ' ' << name;
    std::string expected = utils::format("[%s] ", loader) + (utils::contains(line, "{}") ? "" : dir_.path(name) + " ");
    expected += line;
    if (const std::size_t at = expected.find("{}"); at != std::string::npos) expected.replace(at, 2, path);
    EXPECT_EQ(log_.count(expected), 1) << log_.text();
    EXPECT_EQ(log_.count("[error]"), 1) << log_.text();
  }
  for (const char* loader : {"ObjLoaderV1", "ObjLoaderV2"}) {
    log_.clear();
    ASSERT_TRUE(load(loader, "a.obj", "mtllib gone.mtl\n" + kSquare + "f 1 2 3\n")) << loader;
    EXPECT_EQ(log_.count("OBJ material library " + dir_.path("gone.mtl") +
                         " is missing: its materials have no colours or textures"),
              1)
        << log_.text();
  }
}

// Two files that both name a material each draw with their own: a name is known only within its model.
TEST_F(Obj, EachModelHasMaterialsOfItsOwnWhateverTheirNames) {
  for (const char* loader : {"ObjLoaderV1", "ObjLoaderV2"}) {
    set_current_3d_obj_loader_name(loader);
    std::vector<Ref<Model>> models;
    for (const char* image : {"red.png", "blue.png"}) {
      dir_.write("a.mtl", utils::format("newmtl skin\nKd 0 0 %d\nmap_Kd %s\n", image[0] == 'b', image));
      dir_.write("a.obj", "mtllib a.mtl\nusemtl skin\n" + kSquare + "f 1 2 3\n");
      models.push_back(load_model_from_file_obj("a.obj", {.model_dir = dir_.path().c_str()}));
      ASSERT_TRUE(models.back()) << loader;
    }
    const Material& first = *models[0]->get_material_by_name("skin");
    const Material& second = *models[1]->get_material_by_name("skin");
    ASSERT_NE(&first, &second) << loader;
    EXPECT_THAT(second.async_loading_get_texture_filenames(), testing::ElementsAre("blue.png")) << loader;
    EXPECT_EQ(second.get_diffuse(), vec4(0, 0, 1, 1)) << loader;
    model_ = models[1];
    EXPECT_EQ(material_of_face(0), "skin") << loader;
    EXPECT_EQ(mesh().get_material_by_index(0), &second) << loader;
  }
}

// Each name is looked up once, so a material for every two lines takes a moment where a search among all the
// materials before it took minutes.
TEST_F(Obj, AFileOfAHundredThousandMaterialsLoadsWhole) {
  constexpr int kMaterials = 100'000;
  std::string obj = kSquare, mtl;
  for (int i = 0; i < kMaterials; ++i) {
    obj += utils::format("usemtl m%d\nf 1 2 3\n", i);
    mtl += utils::format("newmtl n%d\nKd 1 %d 0\n", i, i % 2);
  }
  ASSERT_TRUE(test::finishes([&] { load_v1(obj); }));
  ASSERT_TRUE(model_);
  EXPECT_EQ(model_->get_num_children(), kMaterials);
  EXPECT_EQ(model_->get_num_materials(), kMaterials);
  EXPECT_STREQ(mesh(kMaterials - 1).get_name(), "obj_group_m99999_99999");
  EXPECT_EQ(material_of_face(0, 12345), "m12345");

  dir_.write("a.mtl", mtl);
  dir_.write("a.obj", "mtllib a.mtl\n" + kSquare + "usemtl n12345\nf 1 2 3\nusemtl n54321\nf 1 2 3\n");
  set_current_3d_obj_loader_name("ObjLoaderV2");
  ASSERT_TRUE(test::finishes([&] { model_ = load_model_from_file_obj("a.obj", {.model_dir = dir_.path().c_str()}); }));
  ASSERT_TRUE(model_);
  EXPECT_EQ(model_->get_num_materials(), kMaterials);
  EXPECT_EQ(material_of_face(0), "n12345");
  EXPECT_EQ(material_of_face(1), "n54321");
  EXPECT_EQ(mesh().get_material_by_index(1)->get_diffuse(), vec4(1, 1, 0, 1));
}

// A library that the file names on every line is read once, in either loader, and defines its materials once.
TEST_F(Obj, AMaterialLibraryIsReadOncePerModel) {
  std::string obj = kSquare;
  for (int i = 0; i < 1000; ++i) obj += "mtllib a.mtl\nusemtl m" + std::to_string(i % 3) + "\nf 1 2 3\n";
  dir_.write("a.obj", obj);
  dir_.write("a.mtl", "newmtl m0\nKd 1 0 0\nnewmtl m1\nKd 0 1 0\nnewmtl m2\nKd 0 0 1\nmap_Kd blue.png\n");
  for (const char* loader : {"ObjLoaderV1", "ObjLoaderV2"}) {
    set_current_3d_obj_loader_name(loader);
    int reads = 0;
    const FileReader counting = [&](const std::string& path) {
      reads += path.ends_with("a.mtl");
      return utils::file_content_read(path);
    };
    model_ = load_model_from_file_obj("a.obj", {.model_dir = dir_.path().c_str(), .read = counting});
    ASSERT_TRUE(model_) << loader;
    EXPECT_EQ(reads, 1) << loader;
    EXPECT_EQ(model_->get_num_materials(), 3u) << loader;
    const Material& blue = *model_->get_material_by_name("m2");
    EXPECT_EQ(blue.get_diffuse(), vec4(0, 0, 1, 1)) << loader;
    EXPECT_THAT(blue.async_loading_get_texture_filenames(), testing::ElementsAre("blue.png")) << loader;
  }
}

// The memory that a model's faces will take is known from the file before they are read: past what the process can
// still be given, either loader refuses it with a line that says what it needs. The address-space limit counts.
TEST_F(Obj, AModelIsHeldToTheMemoryLeft) {
  std::string obj = kSquare;
  for (int i = 0; i < 100'000; ++i) obj += "f 1 2 3 4\n";
  dir_.write("a.obj", obj);
  for (const char* loader : {"ObjLoaderV1", "ObjLoaderV2"}) {
    set_current_3d_obj_loader_name(loader);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    const std::uint64_t used = std::stoull(test::read_file("/proc/self/statm")) * sysconf(_SC_PAGESIZE);
    rlimit low = before;
    low.rlim_cur = used + (64 << 20);
    const test::LogCapture log(LogLevel::kError);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &low), 0);
    model_ = load_model_from_file_obj("a.obj", {.model_dir = dir_.path().c_str()});
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    EXPECT_FALSE(model_) << loader;
    EXPECT_THAT(log.text(), testing::HasSubstr("a.obj is refused: its 200000 triangles need 124 MB of memory, and the "
                                               "address-space limit leaves "))
        << loader;
    // A limit that holds what the line names holds the model: it is not measured again once the file is parsed.
    low.rlim_cur = used + (132 << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &low), 0);
    model_ = load_model_from_file_obj("a.obj", {.model_dir = dir_.path().c_str()});
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    ASSERT_TRUE(model_) << loader << log.text();
    EXPECT_EQ(mesh().data().get_num_faces(), 200'000u) << loader;
  }
}

}  // namespace
}  // namespace tvc
