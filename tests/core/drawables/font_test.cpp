#include "core/drawables/font.h"

#include <gmock/gmock.h>

#include <functional>
#include <tuple>

#include "core/kernel/kernel.h"
#include "core/render/gpu_program.h"
#include "core/render/texture_mgr.h"
#include "tests/support/gl_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"
#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

// Every character of this font is 1233 units wide, and its line 2384 high: 10.34 pixels at a height of 20.
constexpr const char* kMonospace = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
/// With CFF outlines.
constexpr const char* kOpenType = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

constexpr const char* kCharset = R"(<font>
  <info spacing="1,1"/> <common scaleW="64" scaleH="32"/> <pages><page file="glyphs.png"/></pages>
  <chars>
    <char id="65" x="16" y="8" width="8" height="4" xoffset="-1" yoffset="2" xadvance="10"/>
    <char id="32" xadvance="5"/> <char id="321" xadvance="99"/>
  </chars></font>)";

std::uint32_t big_endian(const std::string& bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

void put_big_endian(std::string& bytes, std::size_t at, std::size_t size, std::uint32_t value) {
  for (std::size_t i = size; i-- > 0; value >>= 8) bytes[at + i] = static_cast<char>(value & 0xFF);
}

/// Where a table starts, and how long it is.
std::pair<std::size_t, std::size_t> find_table(const std::string& font, std::string_view tag) {
  for (std::size_t entry = 12; entry < 12 + 16 * big_endian(font, 4, 2); entry += 16) {
    if (font.compare(entry, 4, tag) == 0) return {big_endian(font, entry + 8, 4), big_endian(font, entry + 12, 4)};
  }
  ADD_FAILURE() << "no table " << tag;
  return {};
}

std::size_t table_offset(const std::string& font, std::string_view tag) { return find_table(font, tag).first; }

/// Rewrites the header of every outline of the font, each given its own glyph number and offset.
std::string with_outlines_changed(std::string font,
                                  const std::function<void(std::string&, std::size_t, std::size_t)>& change) {
  const std::size_t glyf = table_offset(font, "glyf"), loca = table_offset(font, "loca");
  const bool wide = big_endian(font, table_offset(font, "head") + 50, 2) == 1;
  const std::size_t glyphs = big_endian(font, table_offset(font, "maxp") + 4, 2);
  const auto offset = [&](std::size_t glyph) {
    return wide ? big_endian(font, loca + 4 * glyph, 4) : 2 * big_endian(font, loca + 2 * glyph, 2);
  };
  for (std::size_t glyph = 0; glyph < glyphs; ++glyph) {
    if (offset(glyph) != offset(glyph + 1)) change(font, glyph, glyf + offset(glyph));
  }
  return font;
}

class FontTest : public testing::Test {
 protected:
  FontTest() { Kernel::get()->start(); }
  ~FontTest() override {
    font.cleanup(&renderer);
    EXPECT_EQ(TextureMgr::get()->get_num_resources(), 0u);
    Kernel::get()->stop();
  }

  void load_charset() {
    Image image;
    image.create(64, 32, 1, PIXEL_FORMAT_RGB_U8, true);
    TextureMgr::get()->write_image_to_file(&image, folder.path("glyphs.png").c_str(), "png", nullptr);
    ASSERT_EQ(font.bm_load_charset(folder.write("glyphs.fnt", kCharset).c_str()), 1);
    ASSERT_EQ(font.bm_load_charset_texture(&renderer, folder.path(font.bm_get_charset_image_filename()).c_str()), 1);
  }
  void bake() { ASSERT_EQ(font.stbttf_load_font_texture(&renderer, kMonospace, 20, 512, 512), 1); }
  void queue(const std::string& text) { font.bm_draw_text_2d(0, 0, 1, 1, 1, 1, text.c_str()); }

  /// The vertices that the queued strings put on the screen; the queue is empty afterwards.
  std::vector<Vertex> frame(int (Font::*update)(Renderer*, bool), int (Font::*render)(Renderer*), bool map) {
    renderer.draws.clear();
    EXPECT_EQ((font.*update)(&renderer, map), 1);
    EXPECT_EQ((font.*render)(&renderer), 1);
    font.bm_draw_reset();
    return renderer.draws.empty() ? std::vector<Vertex>() : renderer.draws[0].vertices;
  }
  std::vector<Vertex> bitmap_frame(bool map = false) { return frame(&Font::bm_update_vb, &Font::bm_render_vb, map); }
  std::vector<Vertex> truetype_frame(bool map = false) {
    return frame(&Font::stbtt_update_vb, &Font::stbtt_render_vb, map);
  }

  test::TempDir folder;
  test::RecordingRenderer renderer;
  Font font;
};

TEST_F(FontTest, BitmapQuadsFollowTheCharset) {
  load_charset();
  font.bm_set_scale(2);
  // The first frame has no GPU buffer to map yet.
  for (int x : {10, 100}) {
    font.bm_draw_wtext_2d(0, 0, 1, 1, 1, 1, L"not drawn");
    font.bm_draw_text_2df(x, 20, 1, 0, 0, 1, "%c A", 'A');
    const std::vector<Vertex> vertices = bitmap_frame(true);
    ASSERT_EQ(vertices.size(), 18u);
    EXPECT_EQ(vertices[0].position, vec4(x - 2, -24, 0, 1));
    EXPECT_EQ(vertices[0].uv0.get_vec2(), vec2(0.25f, 0.75f));
    EXPECT_EQ(vertices[2].position, vec4(x + 14, -32, 0, 1));
    EXPECT_EQ(vertices[2].uv0.get_vec2(), vec2(0.375f, 0.625f));
    EXPECT_EQ(vertices[12].position.x, x + 20 + 12 - 2);
    EXPECT_EQ(vertices[17].color, vec4(1, 0, 0, 1));
  }
  EXPECT_EQ(renderer.count("vertex_buffer_map"), 1);
}

TEST_F(FontTest, EachMeshGrowsByItself) {
  load_charset();
  bake();
  for (std::size_t length : {1, 1001, 2500}) {
    queue(std::string(length, 'A'));
    EXPECT_EQ(bitmap_frame().size(), 6 * length);
    queue(std::string(length, 'A'));
    EXPECT_EQ(truetype_frame(true).size(), 6 * length);
  }
}

TEST_F(FontTest, TheBatchHolds512Strings) {
  for (int i = 0; i < 512; ++i) queue("ab");
  EXPECT_EQ(font.bm_draw_text_2d(0, 0, 1, 1, 1, 1, "c"), 0);
  font.bm_draw_reset();
  font.bm_draw_wtext_2df(0, 0, 1, 1, 1, 1, L"%ls", std::wstring(600, L'w').c_str());
  EXPECT_EQ(font.bm_get_num_chars(), 255u);
}

TEST_F(FontTest, TrueTypeWidthsCountBakedCharactersOnly) {
  bake();
  EXPECT_EQ(font.stbttf_get_string_width_v1("abc\n"), 30u);
  EXPECT_EQ(font.stbttf_get_string_width_w1(L"\u0416"), 0u);
  ASSERT_EQ(font.stbttf_load_font_texture_v2(nullptr, kMonospace, 20, 512, 512, 1024, 256), 1);
  font.bm_draw_wtext_2d(0, 0, 1, 1, 1, 1, L"\u0416a\u0416");
  EXPECT_EQ(font.stbttf_get_string_width_v2(0), 20u);
  // An H 26 pixels high is left out of an atlas 16 pixels high, whether it is wider than the atlas or not.
  for (const std::size_t width : {16, 40}) {
    ASSERT_EQ(font.stbttf_load_font_texture_v2(nullptr, kMonospace, 40, width, 16, 'H', 1), 1);
    EXPECT_EQ(font.stbttf_get_string_width_v1("H"), 0u) << width;
  }
}

TEST_F(FontTest, TrueTypeStringsContinueAndCharactersTakeTheirStyle) {
  bake();
  queue("HH");
  const std::vector<Vertex> plain = truetype_frame();
  ASSERT_EQ(plain.size(), 12u);
  EXPECT_EQ(plain[0].position.y, 0) << "stands on the baseline";
  EXPECT_GT(plain[1].position.y, 10);
  EXPECT_EQ(plain[6].position.x - plain[0].position.x, 10);

  queue("H");
  font.bm_draw_text_2d_v2(500, 500, 1, 0.5f, 1, 1, false, "H");
  font.bm_set_string_char_scale(1, 0, 2, 3, 1, 1);
  font.bm_set_string_char_position_offset(1, 0, 0, 0, 7, 0);
  font.bm_set_string_char_color(1, 0, 0, 0.5f, 1, 1);
  const Vertex styled = truetype_frame().at(11);
  EXPECT_EQ(styled.position, vec4(2 * plain[11].position.x, 3 * plain[11].position.y, 7, 1));
  EXPECT_EQ(styled.color, vec4(0, 0.25f, 1, 1));
}

TEST_F(FontTest, GlyphsOfEarlierFramesNeverShow) {
  bake();
  queue("HH");
  truetype_frame();
  queue("H\t");
  const std::vector<Vertex> vertices = truetype_frame();
  for (int i = 7; i < 12; ++i) EXPECT_EQ(vertices.at(i).position, vertices[6].position);
  queue("");
  EXPECT_THAT(truetype_frame(), testing::IsEmpty());
}

TEST_F(FontTest, TheBakedBitmapBecomesOneTextureOrOneLayer) {
  bake();
  Texture array;
  array.create_2d_array(512, 256, 2, PIXEL_FORMAT_R_U8, true);
  EXPECT_EQ(font.stbttf_add_layer_to_texture_2d_array(&renderer, &array, 1), 0);
  EXPECT_EQ(font.stbttf_build_font_texture(&renderer, 0), 1);
  EXPECT_EQ(font.stbttf_build_font_texture(&renderer, 0), 0);

  bake();
  array.create_2d_array(512, 512, 2, PIXEL_FORMAT_R_U8, true);
  ASSERT_EQ(font.stbttf_add_layer_to_texture_2d_array(&renderer, &array, 1), 1);
  const unsigned char* layer = array.get_data_ptr()->layers[1].get_u8_ptr();
  EXPECT_EQ(*std::max_element(layer, layer + 512 * 512), 255);
  EXPECT_TRUE(std::equal(layer, layer + 512 * 512, font.stbttf_get_font_texture()->get_pixmap_u8_ptr()));
}

TEST_F(FontTest, ABadFontGives0AndALogLineAndTheOldOneStays) {
  load_charset();
  bake();
  test::LogCapture log;
  const std::string whole = test::read_file(kMonospace);
  const std::string cyclic = with_outlines_changed(whole, [](std::string& font, std::size_t glyph, std::size_t at) {
    if (static_cast<std::int16_t>(big_endian(font, at, 2)) < 0) put_big_endian(font, at + 12, 2, glyph);
  });
  for (const std::string& bytes : {std::string("x"), std::string(kCharset), whole.substr(0, 100), cyclic}) {
    log.clear();
    EXPECT_EQ(font.stbttf_load_font_texture_from_memory(nullptr, as_bytes(bytes).data(), bytes.size(), 20, 64, 64), 0);
    EXPECT_EQ(log.count("unable to read the font"), 1);
  }
  // From a file: the reason names it, and is the only line; a file that cannot be read has a line of its own.
  const std::string cut = folder.write("cut.ttf", whole.substr(0, 100)), absent = folder.path("absent.ttf");
  for (const std::string& path : {cut, absent}) {
    log.clear();
    EXPECT_EQ(font.stbttf_load_font_texture(nullptr, path.c_str(), 20, 64, 64), 0);
    EXPECT_EQ(log.count(path), 1) << path;
    EXPECT_EQ(log.count("unable to load a TrueType font"), path == absent) << path;
  }
  EXPECT_EQ(font.stbttf_load_font_texture(nullptr, kMonospace, 20, SIZE_MAX, 64), 0);
  EXPECT_EQ(font.stbttf_get_string_width_v1("a"), 10u);
  EXPECT_EQ(font.bm_load_charset_from_memory("<font"), 0);
  EXPECT_STREQ(font.bm_get_charset_image_filename(), "glyphs.png");

  EXPECT_EQ(font.stbttf_load_font_texture(nullptr, kMonospace, 100, 8, 4096), 1) << "too narrow is no fault";
  EXPECT_EQ(font.stbttf_get_string_width_v1("W"), 0u);
}

// Outlines with inverted boxes, outlines that run on past their table and more metrics than glyphs, which a reader
// that trusted them would follow past the file: each glyph is drawn from what the font holds, or left empty.
TEST_F(FontTest, DamagedOutlinesAndMetricsAreDrawnFromWhatTheFontHolds) {
  const std::string whole = test::read_file(kMonospace);
  const std::string inverted = with_outlines_changed(whole, [](std::string& font, std::size_t, std::size_t at) {
    font.replace(at + 2, 2, font.substr(at + 6, 2));
    put_big_endian(font, at + 6, 2, big_endian(font, at + 2, 2) - 1);
  });
  const std::string overlong = with_outlines_changed(whole, [](std::string& font, std::size_t, std::size_t at) {
    if (static_cast<std::int16_t>(big_endian(font, at, 2)) > 0) put_big_endian(font, at + 10, 2, 0xFFFE);
  });
  std::string no_metrics = whole;
  put_big_endian(no_metrics, table_offset(whole, "hhea") + 34, 2, 0xFFFF);
  // The advances of the last: what the table holds where the count says they are.
  for (const auto& [name, bytes, width] : {std::tuple{"inverted boxes", inverted, 10u},
                                           {"overlong", overlong, 10u},
                                           {"too many metrics", no_metrics, 0u}}) {
    ASSERT_EQ(font.stbttf_load_font_texture_from_memory(nullptr, as_bytes(bytes).data(), bytes.size(), 20, 512, 512), 1)
        << name;
    EXPECT_EQ(font.stbttf_get_string_width_v1("a"), width) << name;
  }
}

// Four bytes changed at one place of every outline at once, for several places, and in the CFF outlines of an OpenType
// font: each font is baked, or refused with a line, and the run goes on.
TEST_F(FontTest, FontsOfDebianWithFourBytesChangedBakeOrAreRefused) {
  test::LogCapture log;
  const auto bakes_or_is_refused = [&](const std::string& bytes, const std::string& what) {
    log.clear();
    const int baked =
        font.stbttf_load_font_texture_from_memory(nullptr, as_bytes(bytes).data(), bytes.size(), 24, 512, 512);
    EXPECT_EQ(log.count("unable to read the font"), baked ? 0 : 1) << what;
  };
  const std::string truetype = test::read_file(kMonospace);
  for (std::size_t place : {2, 10, 12, 16, 20, 30}) {
    bakes_or_is_refused(with_outlines_changed(truetype,
                                              [&](std::string& font, std::size_t, std::size_t at) {
                                                if (at + place + 4 <= font.size())
                                                  put_big_endian(font, at + place, 4, 0x7FFF8001);
                                              }),
                        "outlines changed at " + std::to_string(place));
  }

  const std::string cff = test::read_file(kOpenType);
  ASSERT_EQ(font.stbttf_load_font_texture_from_memory(nullptr, as_bytes(cff).data(), cff.size(), 24, 512, 512), 1);
  EXPECT_GT(font.stbttf_get_string_width_v1("T"), 5u);
  const auto [outlines, length] = find_table(cff, "CFF ");
  for (std::size_t sixteenth = 0; sixteenth < 16; ++sixteenth) {
    std::string changed = cff;
    put_big_endian(changed, outlines + length * sixteenth / 16, 4, 0xFF0A0B1F);
    bakes_or_is_refused(changed, "CFF outlines changed at " + std::to_string(sixteenth) + "/16");
  }
}

TEST(FontOnScreen, TextStandsUprightAndSurvivesTheGrowthOfItsBuffer) {
  constexpr std::string_view kShaders = R"([Vertex_Shader]#version 150
    in vec4 tve3d_Position, tve3d_TexCoord0, tve3d_Color;
    out vec4 uv, color;
    void main() { gl_Position = vec4(tve3d_Position.xy / 32.0 - 1.0, 0, 1); uv = tve3d_TexCoord0; color = tve3d_Color; }
    [Pixel_Shader]#version 150
    uniform sampler2D atlas;
    in vec4 uv, color;
    out vec4 result;
    void main() { result = color * texture(atlas, uv.xy).r; })";
  test::GlWindow window(64, 64, test::GlProfile::kCore);
  Renderer* renderer = window.renderer();
  GpuProgram program;
  Font font;
  ASSERT_TRUE(program.load_from_memory(renderer, kShaders.data(), kShaders.size()));
  ASSERT_TRUE(font.stbttf_load_font_texture_v2(renderer, kMonospace, 80, 128, 128, 'T', 1));
  ASSERT_TRUE(font.stbttf_build_font_texture(renderer, 0));

  for (const auto& [padding, map] : {std::pair{0, false}, {600, true}, {2000, false}}) {
    renderer->clear_color_depth_buffers(0, 0, 0, 1, 1);
    font.bm_draw_reset();
    font.bm_draw_text_2d(0, 0, 1, 0, 0, 1, (std::string(padding, '?') + "T").c_str());
    program.bind(renderer);
    font.stbttf_get_font_texture()->bind(renderer, 0);
    ASSERT_TRUE(font.stbtt_update_vb(renderer, map));
    font.stbtt_render_vb(renderer);
    // The letter is 41 pixels wide and 50 high.
    EXPECT_EQ(window.pixel(6, 47), test::kRed) << "the bar, with " << padding;
    EXPECT_EQ(window.pixel(20, 3), test::kRed) << "the stem, with " << padding;
    EXPECT_EQ(window.pixel(6, 3), test::kBlack) << padding;
  }
  font.cleanup(renderer);
  program.cleanup(renderer);
}

}  // namespace
}  // namespace tvc
