#pragma once

#include <cstdint>
#include <span>

struct ImVec2;

namespace tvc::imgui {

/// Shows bytes in hexadecimal and as text, and lets the user overwrite them in either form.
class MemoryEditor {
 public:
  /// Fills the rest of the current window.
  void draw(std::span<std::uint8_t> bytes);
  /// A window size that shows whole rows.
  static ImVec2 fitting_size();

 private:
  struct Grid;

  void select(std::int64_t index, const Grid& grid);
  void handle_mouse(const Grid& grid);
  void handle_keys(const Grid& grid);
  void type(unsigned character, const Grid& grid);
  void draw_row(const Grid& grid, std::int64_t row) const;
  void draw_footer(const Grid& grid);
  void draw_rows(Grid& grid);

  // Rows are counted here, not scrolled in pixels: a large buffer has more of those than a float can tell apart.
  std::int64_t first_row_ = 0;
  std::int64_t cursor_ = 0;
  bool low_digit_next_ = false;
  bool in_text_ = false;
};

}  // namespace tvc::imgui
