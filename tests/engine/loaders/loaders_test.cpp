// Textures and fonts from the sources that a test script cannot set up by itself.

#include <gmock/gmock.h>

#include "core/render/texture.h"
#include "core/runtime/cipher.h"
#include "core/runtime/sqlite.h"
#include "engine/core/core3d.h"
#include "engine/core/demo_files.h"
#include "engine/core/memory_buffers.h"
#include "engine/core/plugin_registry.h"
#include "engine/host_api/font.h"
#include "engine/host_api/lookup.h"
#include "engine/host_api/texture_gpu.h"
#include "engine/host_api/texture_loading.h"
#include "engine/host_api/texture_pixels.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/paths.h"
#include "tests/support/zip_archive.h"

namespace {

using namespace std::string_literals;

/// A TGA file of one pixel, and how `texel` shows it.
const std::string kImage = "\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x20\x28\x99\x66\x33\xCC"s;
constexpr const char* kTexel = "0.2 0.4 0.6 0.8";
/// A bitmap font of one glyph, whose image is page.tga beside it.
constexpr const char* kFontDescription = R"(<font><common lineHeight="1" base="1" scaleW="1" scaleH="1" pages="1"/>
      <pages><page id="0" file="page.tga"/></pages>
      <chars count="1"><char id="65" x="0" y="0" width="1" height="1" xoffset="0" yoffset="0" xadvance="1"/></chars></font>)";

class Loaders : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.start_scene_file(folder.write("main.xml", test::scene(test::script("INIT", R"(
      T, F = tv_texture, tv_font
      function texel(id)
        T.gpu_mem_to_cpu_mem(id)
        return ("%.3g %.3g %.3g %.3g"):format(T.get_texel_2d(id, 0, 0))
      end
      function made(id) return id > 0 and "made" or "failed" end)")))));
  }

  std::string eval(const std::string& expression) {
    EXPECT_TRUE(engine.run_lua("print(tostring(" + expression + "))")) << expression;
    const std::vector<std::string> prints = engine.take_prints();
    return prints.empty() ? "" : prints.back();
  }

  size_t count(tve::SCENE_NODE_TYPE type) { return engine.core().get_scene_data()->get_num_nodes(type); }

  const std::string font_file = test::read_file(test::build_path("bin/data/fonts/Hack-Regular.ttf"));
  test::TempDir folder;
  test::Engine engine;
};

TEST_F(Loaders, ReadArchivesAndFallBackToTheDemos) {
  tvc::Bytes secret = tvc::to_bytes(tvc::as_bytes(kImage));
  tvc::utils::cypher_buffer_xor_rot(secret, tvc::as_bytes("open"));
  const std::string own = test::write_zip(folder.path("own.zip"), {{"own.tga", kImage}, {"font.ttf", font_file}});
  const std::string zip = test::write_zip(folder.path("other.zip"), {{"secret", std::string(tvc::as_text(secret))}});
  engine.core().demo_files().set_main_scene_zip_filename(own.c_str());
  engine.run_lua("zip, f = [[" + zip + "]], 'own.tga'");

  EXPECT_EQ(eval("texel(T.create_from_zip_file('::zip::', f, 1, 3, 0, 0))"), kTexel);
  EXPECT_EQ(eval("texel(T.create_from_zip_file_v2(zip, f, 1, 3, 0, 0, nil, ''))"), kTexel);
  EXPECT_EQ(eval("texel(T.create_from_zip_file_v2(zip, 'secret', 1, 3, 0, 0, nil, 'open'))"), kTexel);
  EXPECT_EQ(eval("made(T.create_cube_from_zip_file(zip, f, f, f, f, f, f, 3, 0))"), "made");
  EXPECT_EQ(eval("F.get_text_width(F.create_from_zip(zip, 'font.ttf', 16, 256, 256, 65, 26), 'a') > 0"), "true");

  const size_t textures = count(tve::SCENE_NODE_TEXTURE);
  EXPECT_EQ(eval("made(T.create_from_zip_file('', f, 1, 3))"), "failed");
  EXPECT_EQ(eval("made(T.create_cube_from_zip_file(zip, f, f, f, f, f, 'none', 3, 0))"), "failed");
  EXPECT_EQ(eval("made(T.create_hdr_from_zip_file_v1(zip, 'secret', 1, 6))"), "failed");
  EXPECT_EQ(engine.count_log("*** unable to load HDR texture (secret) from zip file (" + zip + ")"), 1);
  EXPECT_EQ(count(tve::SCENE_NODE_TEXTURE), textures);

  // A demo that is not packed has its files in its folder, as scene nodes find them.
  folder.write("loose.tga", kImage);
  engine.core().demo_files().set_main_scene_zip_filename(nullptr);
  EXPECT_EQ(eval("texel(T.create_from_zip_file('::zip::', 'loose.tga', 1, 3, 0, 0))"), kTexel);
  EXPECT_EQ(eval("texel(T.create_from_zip_file_v2(zip, 'loose.tga', 1, 3, 0, 0, nil, ''))"), kTexel);

  // A name through a folder that is not there names the folder's archive, as it does packed; one that is nowhere is
  // named with the entry that it was asked for.
  EXPECT_EQ(eval("texel(T.create_from_zip_file_v2('sub/../other.zip', 'secret', 1, 3, 0, 0, nil, 'open'))"), kTexel);
  EXPECT_EQ(eval("made(T.create_from_zip_file('gone.zip', 'none.tga', 1, 3))"), "failed");
  EXPECT_EQ(engine.count_log("The archive gone.zip is neither in the demo's folder nor in its archive: none.tga"), 1);
}

// An entry that is nowhere gives 0 and one line that names the archive and the entry, whatever asked for it; an
// archive that cannot be read is named once, with its reason, and not as missing.
TEST_F(Loaders, NameTheArchiveAndTheEntryThatIsMissing) {
  const test::TempDir elsewhere;
  engine.core().demo_files().set_main_scene_zip_filename(
      test::write_zip(elsewhere.path("own.zip"), {{"own.tga", kImage}, {"bad.zip", "no archive at all"}}).c_str());
  test::write_zip(
      folder.path("data.zip"),
      {{"a.tga", kImage},
       {"lacks_its_buffer.gltf", R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":4,"uri":"gone.bin"}]})"}});
  engine.run_lua("tv_imgui.init_v2('')");
  const std::string in_data = "The archive data.zip has no entry nope";
  for (const auto& [call, line] : {
           std::pair{"T.create_from_zip_file('data.zip', 'nope.tga', 1, 3)", in_data + ".tga, nor has the demo"},
           {"T.create_hdr_from_zip_file_v1('data.zip', 'nope.hdr', 1, 6)", in_data + ".hdr, nor has the demo"},
           {"F.create_from_zip('data.zip', 'nope.ttf', 16, 256, 256, 32, 96)", in_data + ".ttf, nor has the demo"},
           {"tv_imgui.add_font_from_zip_file('data.zip', 'nope.ttf', 14)", in_data + ".ttf, nor has the demo"},
           {"tv_model.create_from_zip_file_loader_gltf('data.zip', 'nope.gltf', '', '', '')",
            in_data + ".gltf, nor has the demo"},
           {"tv_utils.do_file_from_zip('data.zip', 'nope.lua')", in_data + ".lua, nor has the demo"},
           {"tv_model.create_from_zip_file_loader_gltf('data.zip', 'lacks_its_buffer.gltf', '', '', '')",
            "unable to load the .bin file in memory: File not found : gone.bin"},
           {"T.create_from_zip_file('::zip::', 'nope.tga', 1, 3)",
            "The demo's archive has no entry nope.tga, nor has its folder such a file."},
           {"T.create_from_zip_file('gone.zip', 'a.tga', 1, 3)",
            "The archive gone.zip is neither in the demo's folder nor in its archive: a.tga is not read from it."},
           {"tv_imgui.add_font_from_file('nope.ttf', 14)",
            "The UI font nope.ttf is not added: it is neither on disk nor in the demo's archive."},
       }) {
    engine.clear_log();
    EXPECT_EQ(eval("("s + call + ") or 0"), "0") << call;
    EXPECT_EQ(engine.count_log(line), 1) << call;
    EXPECT_EQ(engine.count_log("[error]"), 1) << call;
  }
  for (int read = 0; read < 2; ++read) {
    engine.clear_log();
    EXPECT_EQ(eval("T.create_from_zip_file('bad.zip', 'a.tga', 1, 3)"), "0");
    EXPECT_EQ(engine.count_log("The archive bad.zip in the demo's own cannot be read: Not a zip archive."), 1);
    EXPECT_EQ(engine.count_log("[error]"), 1);
  }
  // An entry that is there and cannot be read is named with its reason, and not as missing.
  std::string noise;  // bytes that the archive stores as they are
  for (std::uint32_t state = 1; noise.size() < 256;)
    noise += static_cast<char>((state = state * 1103515245 + 12345) >> 24);
  std::string damaged = test::read_file(test::write_zip(folder.path("damaged.zip"), {{"crc.tga", noise}}));
  const std::size_t stored = damaged.find(noise);
  ASSERT_NE(stored, std::string::npos);
  damaged[stored + noise.size() - 1] ^= 1;
  folder.write("damaged.zip", damaged);
  engine.clear_log();
  EXPECT_EQ(eval("T.create_from_zip_file('damaged.zip', 'crc.tga', 1, 3) or 0"), "0");
  EXPECT_EQ(engine.count_log("crc.tga cannot be read from the archive: CRC error."), 1)
      << testing::PrintToString(engine.log());
  EXPECT_EQ(engine.count_log("[error]"), 1) << testing::PrintToString(engine.log());

  engine.core().demo_files().set_main_scene_zip_filename(nullptr);
  engine.clear_log();
  EXPECT_EQ(eval("T.create_from_zip_file('::zip::', 'nope.tga', 1, 3)"), "0");
  EXPECT_EQ(engine.count_log("The demo has no file nope.tga: it has no archive, and its folder has no such file."), 1);
}

TEST_F(Loaders, ReadTheDemosFilesFromDiskAndElseFromItsArchive) {
  const std::string other = "\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x20\x28\0\0\0\xFF"s;
  const std::string program =
      "[Vertex_Shader]\nvoid main() { gl_Position = vec4(0); }\n[Pixel_Shader]\nvoid main() { gl_FragColor = "
      "vec4(1); }\n";
  const std::string exr = test::read_file(test::source_path("tests/core/assets/data/two_rows.exr"));
  const std::string bad_exr =
      test::read_file(test::source_path("tests/fuzz/inputs/image/exr_naming_one_chunk_for_every_row.exr"));
  const test::TempDir elsewhere;
  engine.core().demo_files().set_main_scene_zip_filename(
      test::write_zip(elsewhere.path("own.zip"), {{"packed.tga", kImage},
                                                  {"both.tga", other},
                                                  {"other.tga", other},
                                                  {"both.glsl", program},
                                                  {"fonts/tiny.fnt", kFontDescription},
                                                  {"fonts/page.tga", kImage},
                                                  {"fonts/face.ttf", font_file},
                                                  {"two_rows.exr", exr},
                                                  {"bad.exr", bad_exr}})
          .c_str());
  folder.write("both.tga", kImage);
  folder.write("loose_bad.exr", bad_exr);
  folder.write("Packed.TGA", other);
  engine.run_lua("f = 'packed.tga'");

  EXPECT_EQ(eval("texel(T.create_from_file(f, 3, 0))"), kTexel) << "the exact name comes before another letter case";
  EXPECT_EQ(eval("texel(T.create_from_file_v4(f, 3, 0, 1, nil, 0))"), kTexel);
  EXPECT_EQ(eval("texel(T.create_from_file('both.tga', 3, 0))"), kTexel) << "the file on disk comes first";
  EXPECT_EQ(eval("made(T.create_cube_from_file(f, f, f, 'both.tga', f, f, 3, 0, 0))"), "made");
  engine.run_lua("o = 'other.tga'");  // in the archive only
  EXPECT_EQ(eval("made(tv_skybox.create(o, o, o, 'both.tga', o, o, 0, 0))"), "made");
  EXPECT_EQ(eval("made(tv_gpu_program.create_from_file('both.glsl', 0))"), "made");
  EXPECT_EQ(eval("made(T.create_from_file('none.tga', 3, 0))"), "failed");
  EXPECT_EQ(eval("made(T.create_cube_from_file(f, f, f, f, f, 'none.tga', 3, 0, 0))"), "failed");
  EXPECT_EQ(engine.count_log("***Cube texture loading failed - face 5 (none.tga) is missing or empty"), 1);
  engine.run_lua("edited = T.create_from_file(f, 3, 0) T.update_gpu_memory_from_file(edited, 'other.tga', 0)");
  EXPECT_EQ(eval("texel(edited)"), "0 0 0 1");
  // OpenEXR, held to what its bytes can give, in the archive as on disk; a refusal names that reason alone.
  engine.run_lua("T.set_current_image_codec_name('tinyexr')");
  EXPECT_EQ(eval("texel(T.create_from_file('two_rows.exr', 6, 0))"), "1 0.5 0.25 1");
  for (const char* name : {"bad.exr", "loose_bad.exr"}) {
    engine.clear_log();
    EXPECT_EQ(eval("made(T.create_from_file('"s + name + "', 6, 0))"), "failed");
    EXPECT_EQ(engine.count_log("***Texture loading failed (" + folder.path(name) +
                               "): it claims 8192 x 8192 pixels, more than its 5203 bytes can hold"),
              1);
    EXPECT_EQ(engine.count_log("stb_image"), 0);
  }
  engine.run_lua("T.set_current_image_codec_name('stb')");
  int font = 0;
  EXPECT_EQ(tve_utils_bm_font_create(0, &font, "tiny.fnt", "fonts/", false), 1);
  // A TrueType font is named by a path, which may also be the demo's folder and a name in it.
  EXPECT_EQ(eval("F.create('fonts/face.ttf', 16, 256, 256) > 0"), "true");
  EXPECT_EQ(eval("F.create(tv_utils.get_demo_dir() .. 'fonts/face.ttf', 16, 256, 256) > 0"), "true");
  EXPECT_EQ(eval("F.create('/fonts/face.ttf', 16, 256, 256)"), "0") << "a path outside the demo's folder";
  engine.core().demo_files().set_main_scene_zip_filename(nullptr);
}

TEST_F(Loaders, ReadBlobs) {
  namespace db = tvc::sqlite3db;
  int database = 0;
  ASSERT_EQ(db::open_v1(":memory:", &database), db::kOk);
  ASSERT_EQ(db::prepare(database, "select ?, ?"), db::kOk);
  db::bind_blob({database, {}}, 1, tvc::as_bytes(kImage));
  db::bind_blob({database, {}}, 2, tvc::as_bytes(font_file));
  ASSERT_EQ(db::step({database, {}}), db::kRow);
  engine.run_lua("db = " + std::to_string(database));

  EXPECT_EQ(eval("texel(T.create_from_sqlite3_blob(db, 0, 1, 3, 0, 0))"), kTexel);
  EXPECT_EQ(eval("made(F.create_from_sqlite3_blob(db, 1, 16, 256, 256))"), "made");
  EXPECT_EQ(eval("made(F.create_from_sqlite3_blob(db, 0, 16, 256, 256))"), "failed");
  EXPECT_EQ(eval("made(T.create_from_sqlite3_blob(db, 2, 1, 3))"), "failed");
  EXPECT_EQ(count(tve::SCENE_NODE_FONT), 1u);
}

TEST_F(Loaders, StayInsideMemoryBuffers) {
  const auto image = engine.core().memory_buffers().memory_buffer_new(tvc::to_bytes(tvc::as_bytes(kImage)));
  const auto font = engine.core().memory_buffers().memory_buffer_new(tvc::to_bytes(tvc::as_bytes(font_file)));
  for (const size_t excess : {0, 1}) {
    int id = 0;
    EXPECT_EQ(tve_texture_create_from_memory(0, &id, image.data(), image.size() + excess, 3, 0, 0, 0, 0), !excess);
    EXPECT_EQ(tve_utils_stbtt_font_load_from_buffer(0, &id, font.data(), font.size() + excess, 16, 256, 256, 0, 0),
              !excess);
    EXPECT_EQ(id != 0, !excess);
  }
}

TEST_F(Loaders, ReadDataLibrariesWithTheirAlpha) {
  engine.run_lua("library, f = [[" STAND_IN_MAPS "]], 'image'");
  EXPECT_EQ(eval("texel(T.create_from_dynlib(library, 1, f, 3))"), kTexel);
  EXPECT_EQ(eval("texel(T.create_from_dynlib_v2(library, f, 3, 1, 0))"), kTexel);
  EXPECT_EQ(eval("made(T.create_cube_from_dynlib(library, 1, f, f, f, f, f, f, 1))"), "made");
  EXPECT_EQ(eval("made(T.create_cube_from_dynlib(library, 1, f, f, f, f, f, nil, 1))"), "failed");
  EXPECT_EQ(eval("made(T.create_from_dynlib(library, 0, f, 3))"), "failed");
  EXPECT_EQ(eval("made(T.create_from_dynlib(library, 1, 'none', 3))"), "failed");
  EXPECT_EQ(eval("made(T.create_from_dynlib(library, 1, 'cut', 3))"), "failed");
  EXPECT_EQ(engine.count_log("from dynlib."), 1);
}

// The generator is loaded from its registered file when a script first asks for a map, as the player registers it.
TEST_F(Loaders, HandTheirRampToTheMapGenerator) {
  ASSERT_TRUE(engine.core().plugins().register_plugin_filename("heman", STAND_IN_MAPS));
  engine.run_lua("at, colors = {1, 90, 7}, {{x = 1}, 'skipped', {x = 10, y = 20, z = 300}}");
  EXPECT_EQ(eval("texel(T.heman_generate_color_gradient(4, 2, at, colors))"), "10 20 44 90");
  engine.run_lua("a, b, c = T.heman_generate_island_map(2, 3, 4, 2, at, colors)");
  EXPECT_EQ(eval("T.get_size(a) .. T.get_size(b) .. T.get_size(c) .. ' ' .. T.get_gpu_memory_size(c)"), "234 64");
  EXPECT_EQ(eval("pcall(T.heman_generate_island_map, 2, 3, 4, 2, at, 5)"), "false");

  EXPECT_EQ(eval("table.concat({T.heman_generate_planet_map(2, 3, 4, 2, at, colors)}, ' ')"), "0 0 0");
  // A second map wider than the renderer takes is refused at its upload, and takes the first and third with it.
  EXPECT_EQ(eval("table.concat({T.heman_generate_island_map(2, 100000, 4, 2, at, colors)}, ' ')"), "0 0 0");
  EXPECT_EQ(engine.count_log("***Texture creation / loading failed"), 2);
  EXPECT_EQ(count(tve::SCENE_NODE_TEXTURE), 4u);
}

TEST_F(Loaders, ReadABitmapFontAndItsImageFromOneFolder) {
  folder.write("fonts/page.tga", kImage);
  folder.write("fonts/tiny.fnt", kFontDescription);
  int font = 0, texture = 0;
  EXPECT_EQ(tve_utils_bm_font_create(0, &font, "tiny.fnt", nullptr, false), 0);
  EXPECT_EQ(count(tve::SCENE_NODE_FONT), 0u);
  ASSERT_EQ(tve_utils_bm_font_create(0, &font, "tiny.fnt", "fonts/", false), 1);
  ASSERT_EQ(tve_utils_bm_font_get_charset_texture(0, font, &texture), 1);
  EXPECT_EQ(eval("texel(" + std::to_string(texture) + ")"), "0.2 0.4 0.6 1");
  EXPECT_EQ(tve_utils_bm_font_draw_text_2d(0, texture, 0, 0, 1, 1, 1, 1, "A"), 0);
  EXPECT_EQ(tve_utils_bm_font_draw_text_2d(0, font, 0, 0, 1, 1, 1, 1, "A"), 1);
  EXPECT_EQ(tve_utils_bm_font_update(0, font, 1), 1);
}

TEST_F(Loaders, PointerFormsRefuseWhatIsNoLivingTexture) {
  int id = 0, width = 0;
  ASSERT_EQ(tve_texture_create_2d(0, &id, 2, 1, 3, false), 1);
  tvc::Texture* texture = tve::find<tvc::Texture>(*engine.window(), id);
  tvc::Renderer* renderer = engine.window()->get_renderer();
  EXPECT_EQ(tve_texture_renderer_update2d_ptr(renderer, texture, 1, 0, 1, 1), 1);
  EXPECT_EQ(tve_texture_renderer_update2d_ptr(renderer, texture, 2, 0, 1, 1), 0);
  EXPECT_EQ(tve_texture_renderer_update2d_ptr(nullptr, texture, 1, 0, 1, 1), 0);
  EXPECT_EQ(tve_texture_get_size_ptr(texture, &width, nullptr, nullptr), 1);
  EXPECT_EQ(width, 2);
  engine.run_lua("tv_node.kill(" + std::to_string(id) + ")");
  EXPECT_EQ(tve_texture_flip_horizontal_ptr(texture), 0);
}

}  // namespace
