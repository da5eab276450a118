#include <map>
#include <set>
#include <span>
#include <tuple>

#include "tests/core/ui/ui_test.h"

namespace {

TEST_F(Ui, EachSpinnerIsAnAnimationOfItsOwn) {
  // The gallery has cells of 54 by 60 pixels, seven to a row. A picture is the vertices in one, from its corner.
  constexpr int kSpinners = 29;
  using Picture = std::vector<std::tuple<int, int, ImU32>>;
  std::map<int, Picture> pictures;
  user.show([&] {
    const ImVector<ImDrawVert>& vertices = ImGui::GetWindowDrawList()->VtxBuffer;
    const int first = vertices.Size;
    ui::imspinner_demo();
    pictures.clear();
    for (const ImDrawVert& vertex : std::span(vertices.begin() + first, vertices.end())) {
      const int x = vertex.pos.x + 1, y = vertex.pos.y + 1;
      pictures[y / 60 * 7 + x / 54].emplace_back(x % 54, y % 60, vertex.col);
    }
  });
  std::set<Picture> seen;
  for (int moment = 0; moment < 2; ++moment, user.frames(20)) {
    ASSERT_EQ(pictures.size(), kSpinners);
    for (const auto& [cell, picture] : pictures) EXPECT_TRUE(seen.insert(picture).second) << "spinner " << cell;
  }
}

}  // namespace
