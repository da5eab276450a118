#include <gmock/gmock.h>

#include <filesystem>

#include "core/render/texture.h"
#include "engine/core/binary_scene.h"
#include "engine/core/demo_files.h"
#include "engine/core/scene_detection.h"
#include "engine/core/xml_scene.h"
#include "tests/engine/core/scene_helpers.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"
#include "tests/support/zip_archive.h"

namespace tve {
namespace {

using testing::ElementsAre;

const SceneKeys kKeys{tvc::as_bytes("one key"), tvc::as_bytes("and another")};

/// One demo that has every kind of element and takes a script and a shader from files.
class SceneFormats : public testing::Test {
 protected:
  SceneFormats() {
    const std::string combined =
        std::string("[Vertex_Shader]\n") + test::kVertexShader + "[Pixel_Shader]\n" + test::pixel_shader("0, 0, 1");
    files = {
        {"main.xml",
         test::scene(test::printing_scripts() + "<script run_mode='FRAME' filename='scripts/frame.lua'/>" +
                     "<gpu_program name='staged' glsl_version_ps='#version 120' filename_common_ps='common.glsl' "
                     "filename_ps='pixel.glsl' livecoding='1'><raw_data_vs>" +
                     test::kVertexShader +
                     "</raw_data_vs></gpu_program>"
                     "<gpu_program name='combined'><raw_data>" +
                     combined +
                     "</raw_data></gpu_program>"
                     // A PPM file of 2 by 1 pixels.
                     "<texture name='image'><raw_data raw_data_size_bytes='17'>50360a3220310a3235350aff000000ff00"
                     "</raw_data></texture>")},
        {"scripts/frame.lua", "print('from a file')"},
        {"common.glsl", "#define GREEN 0, 1, 0"},
        {"pixel.glsl", test::pixel_shader("GREEN")},
    };
  }

  std::string write_folder() {
    for (const auto& [name, contents] : files) dir.write(name, contents);
    return dir.path("main.xml");
  }

  /// Compiles the loaded scene and takes it through all of its run points.
  void expect_the_demo_runs() {
    ASSERT_TRUE(engine.open_windows());
    engine.resize(48, 40);
    engine->core3d_execute_script_command("print('command')", SCRIPT_LANGUAGE_LUA);
    engine->core3d_drop_files_add("dropped.txt");
    engine->core3d_drop_files_notify();
    ASSERT_TRUE(engine.frames());
    EXPECT_THAT(engine.take_prints(), ElementsAre("INIT", "SIZE", "command", "DRAG_N_DROP", "TIMER", "PREFRAME",
                                                  "FRAME", "from a file", "FRAME2"));
    ASSERT_TRUE(engine.frames());
    EXPECT_THAT(engine.take_prints(), ElementsAre("PREFRAME", "FRAME", "from a file", "FRAME2"));

    EXPECT_EQ(test::colour_drawn_by(engine, "staged"), (test::Rgb{0, 255, 0}));
    EXPECT_EQ(test::colour_drawn_by(engine, "combined"), (test::Rgb{0, 0, 255}));
    const SceneNode* image = engine.window()->fetch_scene_node_from_cache("image");
    EXPECT_EQ(tvc::node_cast<tvc::Texture>(image->get_TVC_node())->get_width(), 2u);

    engine.restart();
    EXPECT_THAT(engine.take_prints(), ElementsAre("TERMINATE"));
  }

  test::Engine engine;
  test::TempDir dir;
  test::ZipEntries files;
};

TEST_F(SceneFormats, XmlFile) {
  ASSERT_TRUE(load_xml_scene_graph(engine.core(), write_folder().c_str(), 0, 0));
  expect_the_demo_runs();
}

TEST_F(SceneFormats, XmlInMemoryWithoutATerminator) {
  const std::string xml = test::read_file(write_folder());
  engine.core().demo_files().set_scenegraph_directory(dir.path().c_str());
  ASSERT_TRUE(load_xml_scene_graph_from_memory_v2(engine.core(), (xml + "<junk").data(), xml.size(), 0, 0));
  expect_the_demo_runs();
}

TEST_F(SceneFormats, ZipOnDiskAndInMemory) {
  const std::string path = test::write_zip(dir.path("demo.zip"), files);
  std::string archive = test::read_file(path);
  auto* bytes = reinterpret_cast<unsigned char*>(archive.data());
  EXPECT_TRUE(is_zip_scene_file(path.c_str(), "main.xml", true));
  EXPECT_TRUE(is_zip_scene_file_from_memory(bytes, archive.size(), "main.xml", true));
  EXPECT_FALSE(is_zip_scene_file(path.c_str(), "main.xml", false));
  EXPECT_FALSE(is_zip_scene_file(path.c_str(), "main.bin", false));

  DemoFiles& demo = engine.core().demo_files();
  for (const bool in_memory : {false, true}) {
    demo.set_main_scene_zip_filename(in_memory ? nullptr : path.c_str());
    demo.set_main_scene_zip_buffer(in_memory ? bytes : nullptr, archive.size());
    ASSERT_TRUE(engine.load(tvc::as_text(*demo.get_buffer_from_main_scene_zip_data("::zip::", "main.xml"))));
    expect_the_demo_runs();
  }
}

TEST_F(SceneFormats, TexturesAndCombinedProgramsComeFromTheArchiveWhenNotOnDisk) {
  const std::string path =
      test::write_zip(dir.path("demo.zip"), {{"one.ppm", "P6 1 1 255 rgb"},
                                             {"both.glsl",
                                              "[Vertex_Shader]\nvoid main() { gl_Position = vec4(0); "
                                              "}\n[Pixel_Shader]\nvoid main() { gl_FragColor = vec4(1); }\n"}});
  const std::string xml =
      test::scene("<texture filename='one.ppm'/><gpu_program filename='both.glsl'/>" + test::script("INIT", "x = 1"));
  EXPECT_FALSE(engine.start_scene(xml));
  engine.restart();
  engine.core().demo_files().set_main_scene_zip_filename(path.c_str());
  EXPECT_TRUE(engine.start_scene(xml));
}

TEST_F(SceneFormats, ANamedZipComesFirstAndFallsBackToTheDemosOwn) {
  const std::string own = test::write_zip(dir.path("own.zip"), {{"a", "own"}, {"b", "own"}, {"c", "own"}});
  const std::string named = test::write_zip(dir.path("named.zip"), {{"a", "named"}, {"b", ""}});
  DemoFiles& demo = engine.core().demo_files();
  demo.set_main_scene_zip_filename(own.c_str());
  for (const auto& [entry, source] : {std::pair{"a", "named"}, {"b", "own"}, {"c", "own"}}) {
    EXPECT_EQ(tvc::as_text(*demo.get_buffer_from_main_scene_zip_data(named.c_str(), entry)), source) << entry;
  }
  EXPECT_FALSE(demo.get_buffer_from_main_scene_zip_data(named.c_str(), "d"));
}

TEST_F(SceneFormats, AnArchiveOnDiskIsReadAsItIsNow) {
  DemoFiles& demo = engine.core().demo_files();
  demo.set_main_scene_zip_filename(test::write_zip(dir.path("own.zip"), {{"a", "own"}}).c_str());
  demo.set_scenegraph_directory(dir.path().c_str());
  const auto read = [&](const char* entry) {
    const auto text = [](const std::optional<tvc::Bytes>& bytes) {
      return bytes ? std::string(tvc::as_text(*bytes)) : std::string("none");
    };
    return text(demo.get_buffer_from_main_scene_zip_data(dir.path("lib.zip").c_str(), entry)) + " " +
           text(demo.get_buffer_from_node_zip("lib.zip", false, entry));
  };
  test::write_zip(dir.path("lib.zip"), {{"a", "one"}});
  EXPECT_EQ(read("a"), "one one");
  test::write_zip(dir.path("lib.zip"), {{"a", "two"}, {"b", "new"}});
  EXPECT_EQ(read("a"), "two two") << "read from the archive as it was";
  EXPECT_EQ(read("b"), "new new");
  std::filesystem::remove(dir.path("lib.zip"));
  EXPECT_EQ(read("a"), "own own");
  demo.set_main_scene_zip_filename(nullptr);
}

// A named archive that is there but cannot be opened is named with libzip's reason, on disk and within the demo's own
// archive; the read then falls back to the demo's own archive as for a missing one.
TEST_F(SceneFormats, AnArchiveThatCannotBeReadSaysSo) {
  std::string packed = test::read_file(test::write_zip(dir.path("own.zip"), {{"a", "own"}, {"sub/bad.zip", "PK not"}}));
  DemoFiles& demo = engine.core().demo_files();
  demo.set_main_scene_zip_buffer(reinterpret_cast<unsigned char*>(packed.data()), packed.size());
  demo.set_scenegraph_directory(dir.path().c_str());
  dir.write("bad.zip", "not an archive");
  for (const auto& [name, expected] : {std::pair{"bad.zip", "The archive " + dir.path("bad.zip") + " cannot be read: "},
                                       {"sub/bad.zip", std::string("The archive sub/bad.zip in the demo's own")}}) {
    const test::LogCapture log;
    EXPECT_EQ(tvc::as_text(*demo.get_buffer_from_node_zip(name, false, "a")), "own") << name;
    EXPECT_EQ(log.count(expected), 1) << log.text();
    EXPECT_EQ(log.count("Not a zip archive"), 1) << log.text();
  }
  // A script's read looks where a node's would and then from the working directory: the same file only once.
  const test::LogCapture log;
  EXPECT_EQ(tvc::as_text(*demo.get_buffer_from_node_zip_or_as_named(dir.path("bad.zip").c_str(), "a")), "own");
  EXPECT_EQ(log.count("Not a zip archive"), 1) << log.text();
  demo.set_main_scene_zip_buffer(nullptr, 0);
}

TEST_F(SceneFormats, TheDemosArchiveThatTheCallerOpenedIsTheOneRead) {
  const std::string opened_path = test::write_zip(dir.path("opened.zip"), {{"main.xml", "as opened"}});
  const std::string named = test::write_zip(dir.path("named.zip"), {{"main.xml", "as named"}});
  // The archive that the caller has opened stands for the file: its directory is not read again.
  DemoFiles& demo = engine.core().demo_files();
  demo.set_main_scene_zip_filename(named.c_str(), tvc::utils::ZipArchive::open_file(opened_path));
  EXPECT_EQ(tvc::as_text(*demo.get_buffer_from_main_scene_zip_data("::zip::", "main.xml")), "as opened");
  EXPECT_STREQ(demo.get_main_scene_zip_filename(), named.c_str());
  demo.set_main_scene_zip_filename(named.c_str());
  EXPECT_EQ(tvc::as_text(*demo.get_buffer_from_main_scene_zip_data("::zip::", "main.xml")), "as named");
  demo.set_main_scene_zip_filename(nullptr);
}

TEST_F(SceneFormats, AnArchiveThatNodesNameIsFoundAsTheirFilesAre) {
  const test::TempDir elsewhere;
  const std::string library =
      test::read_file(test::write_zip(elsewhere.path("lib.zip"), {{"a.lua", "print('from the library')"},
                                                                  {"v.glsl", test::kVertexShader},
                                                                  {"p.glsl", test::pixel_shader("0, 1, 0")}}));
  const auto main_xml = [](const std::string& zip) {
    return test::scene("<script run_mode='INIT' filename='a.lua' zip_filename='" + zip +
                       "'/><gpu_program name='zipped' filename_vs='v.glsl' filename_ps='p.glsl' zip_filename='" + zip +
                       "'/>");
  };
  const auto expect_both_from_the_library = [&](const char* how, bool started) {
    EXPECT_TRUE(started) << how;
    if (started) {
      EXPECT_THAT(engine.take_prints(), ElementsAre("from the library")) << how;
      EXPECT_EQ(test::colour_drawn_by(engine, "zipped"), (test::Rgb{0, 255, 0})) << how;
    }
    engine.restart();
  };
  // The tests run in another folder, which has no sub/lib.zip.
  dir.write("sub/lib.zip", library);
  expect_both_from_the_library("beside the scene",
                               engine.start_scene_file(dir.write("main.xml", main_xml("sub/lib.zip"))));
  expect_both_from_the_library("by its full name",
                               engine.start_scene_file(dir.write("main.xml", main_xml(elsewhere.path("lib.zip")))));

  std::string packed = test::read_file(
      test::write_zip(elsewhere.path("demo.zip"), {{"main.xml", main_xml("sub/lib.zip")}, {"sub/lib.zip", library}}));
  DemoFiles& demo = engine.core().demo_files();
  demo.set_scenegraph_directory(elsewhere.path("").c_str());
  demo.set_main_scene_zip_buffer(reinterpret_cast<unsigned char*>(packed.data()), packed.size());
  expect_both_from_the_library("inside the demo's archive", engine.start_scene(main_xml("sub/lib.zip")));
  expect_both_from_the_library("inside the demo's archive, by its path in the demo's folder",
                               engine.start_scene(main_xml(elsewhere.path("") + "/sub/lib.zip")));
  demo.set_main_scene_zip_buffer(nullptr, 0);
}

TEST_F(SceneFormats, ANameInAnotherLetterCaseIsFoundLooseAndPackedWithAWarning) {
  const std::string xml = test::scene(
      "<script run_mode='INIT' filename='Init.lua'/><texture name='image' filename='Shades/One.PPM' "
      "absolute_path='0'/>");
  const test::ZipEntries demo = {
      {"main.xml", xml}, {"init.lua", "print('init')"}, {"shades/one.ppm", "P6 1 1 255 rgb"}};
  const auto expect_it_plays = [&](const char* how, bool started) {
    EXPECT_TRUE(started) << how;
    if (started) {
      EXPECT_THAT(engine.take_prints(), ElementsAre("init")) << how;
    }
    engine.restart();
  };

  const test::TempDir loose;
  for (const auto& [name, contents] : demo) loose.write(name, contents);
  expect_it_plays("loose", engine.start_scene_file(loose.path("main.xml")));
  for (const auto& [asked, real] : {std::pair{"Init.lua", "init.lua"}, {"Shades/One.PPM", "shades/one.ppm"}}) {
    EXPECT_EQ(engine.count_log(loose.path(asked) + " is not there: " + loose.path(real) +
                               ", whose name differs in letter case only, is read in its place."),
              1);
  }

  const test::TempDir elsewhere;
  DemoFiles& files = engine.core().demo_files();
  files.set_main_scene_zip_filename(test::write_zip(elsewhere.path("demo.zip"), demo).c_str());
  files.set_scenegraph_directory(elsewhere.path().c_str());
  expect_it_plays("packed", engine.start_scene(xml));
  for (const auto& [asked, real] : {std::pair{"Init.lua", "init.lua"}, {"Shades/One.PPM", "shades/one.ppm"}}) {
    EXPECT_EQ(engine.count_log(std::string("The archive has no ") + asked + ": " + real +
                               ", whose name differs in letter case only, is read in its place."),
              1);
  }
  files.set_main_scene_zip_filename(nullptr);
}

TEST_F(SceneFormats, OnlyANameWithinTheDemosFolderMatchesInAnotherLetterCase) {
  const test::TempDir root;
  const std::string file = root.write("Demo/shades/one.ppm", "P6 1 1 255 rgb");
  DemoFiles files;
  files.set_scenegraph_directory(root.path("Demo/").c_str());
  EXPECT_EQ(files.find_on_disk("Shades/One.PPM", false), file);
  const struct {
    const char* folder;
    std::string name;
    bool absolute;
  } kTakenAsTheyStand[] = {{"DEMO/", "shades/one.ppm", false}, {"Demo/", root.path("DEMO/shades/one.ppm"), true}};
  for (const auto& [folder, name, absolute] : kTakenAsTheyStand) {
    files.set_scenegraph_directory(root.path(folder).c_str());
    EXPECT_EQ(files.find_on_disk(name, absolute), files.path_of(name, absolute)) << folder << ' ' << name;
  }
}

TEST_F(SceneFormats, ModelsAndWhatTheyNameComeFromThePackedDemo) {
  const std::string models = "/usr/share/assimp/models/";
  const std::string embedded = models + "glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf";
  const auto obj_using = [](const std::string& library, const std::string& material) {
    return "mtllib " + library + "\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nusemtl " + material +
           "\nf 1/1 2/1 3/1 4/1\n";
  };
  const std::string obj = obj_using("cube.mtl", "tiles");
  const std::string init = R"(
    local dir = tv_utils.get_demo_dir()
    local cube = tv_model.create_from_file_loader_obj("cube.obj", dir .. "models/", "")
    print("obj " .. tv_object.get_num_faces_v2(cube) .. " " .. tv_model.load_textures(cube, dir .. "models/"))
    tv_model.set_current_3d_obj_loader("ObjLoaderV2")
    cube = tv_model.create_from_file_loader_obj("other.obj", dir .. "models/", "")
    print("obj " .. tv_object.get_num_faces_v2(cube) .. " " .. tv_model.load_textures(cube, dir .. "models/"))
    tv_model.set_current_3d_obj_loader("ObjLoaderV1")
    local stl = tv_model.create_from_file_loader_stl("Spider_binary.stl", dir .. "models/", "")
    print("stl " .. tv_object.get_num_vertices_v2(stl))
    local tds = tv_model.create_from_file_loader_3ds("models/RotatingCube.3DS", dir, dir)
    print("3ds " .. tv_object.get_num_faces_v2(tds))
    local box = tv_model.create_from_zip_file_loader_gltf("::zip::", "box.gltf", "models/", "", "")
    print("glTF with its buffer written in " .. tv_object.get_num_faces_v2(box))
    print("size " .. tv_utils.file_size("::zip::", "models/cube.obj") .. " " .. tv_utils.file_size("lib.zip", "in.txt"))
    print("none " .. tv_model.create_from_file("none.obj", dir, dir))
    print("none " .. tv_model.create_from_file_loader_gltf("none.gltf", dir, dir))
    print("folder " .. tv_model.create_from_file("folder.obj", dir, dir))
  )";
  const test::TempDir elsewhere;
  const test::ZipEntries demo = {
      {"main.xml", test::scene(test::script("INIT", init))},
      {"models/cube.obj", obj},
      {"models/cube.mtl", "newmtl tiles\nmap_Kd tiles.ppm\n"},
      {"models/other.obj", obj_using("more.mtl", "other")},
      {"models/more.mtl", "newmtl other\nmap_Kd tiles.ppm\n"},
      {"models/tiles.ppm", "P6 1 1 255 rgb"},
      {"models/Spider_binary.stl", test::read_file(models + "STL/Spider_binary.stl")},
      {"models/RotatingCube.3DS", test::read_file(models + "3DS/RotatingCube.3DS")},
      {"models/box.gltf", test::read_file(embedded)},
      {"lib.zip", test::read_file(test::write_zip(elsewhere.path("lib.zip"), {{"in.txt", "four"}}))},
  };
  const test::TempDir folder;
  std::filesystem::create_directory(folder.path("folder.obj"));
  DemoFiles& files = engine.core().demo_files();
  files.set_main_scene_zip_filename(test::write_zip(elsewhere.path("demo.zip"), demo).c_str());
  files.set_scenegraph_directory(folder.path().c_str());
  ASSERT_TRUE(engine.start_scene(demo.at("main.xml")));
  EXPECT_THAT(engine.take_prints(),
              ElementsAre("obj 2 1", "obj 2 1", "stl 4104", "3ds 12", "glTF with its buffer written in 12",
                          "size " + std::to_string(obj.size()) + " 4", "none 0", "none 0", "folder 0"));
  // One line for a model that is nowhere, and none of the loaders that would have tried it.
  for (const char* name : {"none.obj", "none.gltf"}) {
    EXPECT_EQ(engine.count_log(name), 1) << name;
    EXPECT_EQ(engine.count_log("Unable to load the model " + folder.path(name) + ": there is no such file."), 1);
  }
  EXPECT_EQ(engine.count_log("folder.obj"), 1);
  EXPECT_EQ(engine.count_log("Unable to load the model " + folder.path("folder.obj") + ": a folder, not a file."), 1);
  files.set_main_scene_zip_filename(nullptr);
}

// Every call that loads a font by its path finds the packed demo's own, however the path is written.
TEST_F(SceneFormats, FontsComeFromThePackedDemoByEveryPath) {
  const std::string init = R"(
    local dir = tv_utils.get_demo_dir()
    tv_imgui.init_v2("")
    tv_nvg.init(0)
    for _, name in ipairs { "fonts/hack.ttf", "DIRfonts/hack.ttf", "DIR/fonts/hack.ttf", "DIRsub/../fonts/hack.ttf" } do
      local path = name:gsub("DIR", dir)
      print(("%s font %s texture %s vector %s ui %s"):format(name, tv_font.create(path, 16, 256, 128) > 0,
        tv_texture.create_from_truetype_file(path, 16, 256, 128) > 0, tv_nvg.load_font("x", path),
        tv_imgui.add_font_from_file(path, 14) > 0))
    end
    tv_imgui.rebuild_all_fonts()
  )";
  const test::TempDir elsewhere;
  const test::ZipEntries demo = {
      {"main.xml", test::scene(test::script("INIT", init))},
      {"fonts/hack.ttf", test::read_file(test::build_path("bin/data/fonts/Hack-Regular.ttf"))},
  };
  const test::TempDir folder;
  DemoFiles& files = engine.core().demo_files();
  files.set_main_scene_zip_filename(test::write_zip(elsewhere.path("demo.zip"), demo).c_str());
  files.set_scenegraph_directory((folder.path() + "/").c_str());
  ASSERT_TRUE(engine.start_scene(demo.at("main.xml")));
  const std::string loaded = " font true texture true vector nil ui true";
  EXPECT_THAT(engine.take_prints(), ElementsAre("fonts/hack.ttf" + loaded, "DIRfonts/hack.ttf" + loaded,
                                                "DIR/fonts/hack.ttf" + loaded, "DIRsub/../fonts/hack.ttf" + loaded));
  // The prints are in the log too; nothing else names the font: none is missing, refused or found in another case.
  EXPECT_EQ(engine.count_log("hack.ttf"), 4);
  files.set_main_scene_zip_filename(nullptr);
}

TEST_F(SceneFormats, BinaryFileAndBufferNeedNoOtherFiles) {
  const test::TempDir elsewhere;
  const std::string path = elsewhere.path("main.bin");
  ASSERT_TRUE(load_xml_scene_graph(engine.core(), write_folder().c_str(), 0, 0));
  ASSERT_TRUE(engine.open_windows());
  ASSERT_TRUE(export_scene_file(engine.core(), path.c_str(), kKeys));
  engine.restart();
  engine.take_prints();

  ASSERT_TRUE(import_scene_file(engine.core(), path.c_str(), kKeys));
  expect_the_demo_runs();

  std::string bytes = test::read_file(path);
  ASSERT_TRUE(import_scene_buffer(engine.core(), reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), kKeys));
  expect_the_demo_runs();
}

}  // namespace
}  // namespace tve
