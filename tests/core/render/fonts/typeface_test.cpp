#include "core/render/fonts/typeface.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/runtime/files.h"

namespace tvc {
namespace {

// Every character of this font advances 1233 of its 2048 units; its capital H spans 137 to 1096 across and 0 to 1493
// up.
constexpr const char* kMonospace = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

TEST(BoundedHeap, GrantsWhatFitsAndKeepsABlockThatCannotGrow) {
  BoundedHeap heap(1000);
  void* first = heap.allocate(400);
  ASSERT_TRUE(first);
  EXPECT_FALSE(heap.allocate(SIZE_MAX));
  EXPECT_FALSE(heap.allocate(1000));
  const std::size_t used = heap.used();
  EXPECT_GE(used, 400u);

  static_cast<char*>(first)[399] = 'x';
  EXPECT_FALSE(heap.reallocate(first, 900));
  EXPECT_EQ(heap.used(), used);
  void* grown = heap.reallocate(first, 500);
  ASSERT_TRUE(grown);
  EXPECT_EQ(static_cast<char*>(grown)[399], 'x');
  heap.release(grown);
  heap.release(nullptr);
  EXPECT_EQ(heap.used(), 0u);
}

TEST(Typeface, MeasuresAndDrawsFromTheFont) {
  const auto face = Typeface::open(utils::file_content_read(kMonospace).value(), "mono");
  ASSERT_TRUE(face);
  const unsigned h = face->glyph('H');
  EXPECT_NE(h, 0u);
  EXPECT_EQ(face->glyph(0x10FFFF), 0u);
  EXPECT_FLOAT_EQ(face->advance(h), 1233 / 2048.0f);
  EXPECT_FLOAT_EQ(face->advance(face->glyph(0x10FFFF)), 1233 / 2048.0f) << "the missing glyph";

  const GlyphBitmap picture = face->draw(h, 2048 / 8.0f, 0, 1000);
  // At 256 pixels to the em, pixels 17 to 137 across and 0 to 187 up.
  EXPECT_EQ(picture.left, 17);
  EXPECT_EQ(picture.width, 120);
  EXPECT_EQ(picture.top, -187);
  EXPECT_EQ(picture.height, 187);
  EXPECT_EQ(face->size(h, 2048 / 8.0f), std::pair(120, 187));
  EXPECT_EQ(face->size(face->glyph(' '), 20), std::pair(0, 0));
  EXPECT_EQ(picture.coverage.size(), std::size_t(picture.width) * picture.height);
  EXPECT_EQ(*std::max_element(picture.coverage.begin(), picture.coverage.end()), 255);
  const GlyphBitmap shifted = face->draw(h, 2048 / 8.0f, 0.5f, 1000);
  EXPECT_NE(shifted.coverage, picture.coverage);

  EXPECT_TRUE(face->draw(h, 2048 / 8.0f, 0, 50).coverage.empty()) << "larger than allowed";
  EXPECT_TRUE(face->draw(face->glyph(' '), 20, 0, 1000).coverage.empty());
  EXPECT_TRUE(face->draw(h, -1, 0, 1000).coverage.empty());
}

}  // namespace
}  // namespace tvc
