#include "core/render/qrcode.h"

#include <gmock/gmock.h>

#include "core/render/texture_data.h"
#include "tests/support/log_capture.h"

namespace tvc::qrcode {
namespace {

std::string scan(TextureData& texture, int length = 0, int* corners = nullptr) {
  std::string payload(kMaxPayload, '\0');
  EXPECT_EQ(scan_v2(&texture, 127, &length, payload.data(), corners), 1);
  return payload.substr(0, length);
}

TEST(QrCode, AGeneratedCodeScansBackWithItsCornersClockwise) {
  TextureData texture;
  ASSERT_EQ(gen_v1("HELLO", &texture, 1), 1);
  ASSERT_EQ(texture.get_width(), 33u);
  int corners[8] = {};
  EXPECT_EQ(scan(texture, 0, corners), "HELLO");
  const int expected[] = {6, 6, 27, 6, 27, 27, 6, 27};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(corners[i], expected[i], 1) << i;
  EXPECT_EQ(scan(texture, 4), "HELL");
}

TEST(QrCode, AnyBytesSurviveAtEveryLevel) {
  const std::string texts[] = {"0123456789", "h\xC3\xA9llo \xFF\x81", std::string(1000, 'x')};
  for (int level = 0; level <= 3; ++level) {
    for (const std::string& text : texts) {
      TextureData texture;
      ASSERT_EQ(gen_v1(text.c_str(), &texture, level), 1);
      EXPECT_EQ(scan(texture), text) << level;
    }
  }
}

TEST(QrCode, TheReportSaysHowACodeWasEncoded) {
  // Each text fills its version at its level, by the standard's table of capacities.
  const struct {
    std::string text;
    int level;
    std::array<const char*, 3> lines;
  } cases[] = {
      {std::string(41, '7'), 0, {"version: 1\n", "ECC level: L", "data type: 1 (NUMERIC)"}},
      {std::string(38, 'A'), 1, {"version: 2\n", "ECC level: M", "data type: 2 (ALPHA)"}},
      {std::string(151, 'a'), 2, {"version: 10\n", "ECC level: Q", "data type: 4 (BYTE)"}},
      {std::string(1273, 'a'), 3, {"version: 40\n", "ECC level: H", "data type: 4 (BYTE)"}},
  };
  for (const auto& [text, level, lines] : cases) {
    const test::LogCapture log;
    TextureData texture;
    gen_v1(text.c_str(), &texture, level);
    scan(texture);
    for (const char* line : lines) EXPECT_THAT(log.text(), testing::HasSubstr(line));
  }
}

TEST(QrCode, RefusalsAndEmptyScansChangeNothing) {
  TextureData texture;
  EXPECT_EQ(scan_v2(&texture, 127, nullptr, nullptr, nullptr), 0);
  texture.image.create(20, 10, 1, PIXEL_FORMAT_RGB_U8, true);
  EXPECT_EQ(gen_v1("x", &texture, 4), 0);
  EXPECT_EQ(gen_v1("x", &texture, -1), 0);
  EXPECT_EQ(gen_v1(std::string(3000, 'x').c_str(), &texture, 0), 0);
  EXPECT_EQ(texture.get_width(), 20u);
  int length = 77;
  EXPECT_EQ(scan_v2(&texture, 127, &length, nullptr, nullptr), 1);
  EXPECT_EQ(length, 77);
  texture.update_pixel_format(PIXEL_FORMAT_RGB_F32);
  EXPECT_EQ(scan_v2(&texture, 127, nullptr, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace tvc::qrcode
