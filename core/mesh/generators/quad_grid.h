#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tvc {

/// The corners of a grid cell: `a` and `b` are neighbours in one row, `c` and `d` follow them in the next.
enum class Corner { a, b, c, d };

/// The two triangles that a cell is cut into.
using CellTriangles = std::array<std::array<Corner, 3>, 2>;

/// The numbering of a grid of cells whose vertices are stored row by row.
struct QuadGrid {
  int columns = 0;  ///< Cells in a row.
  int rows = 0;

  bool empty() const { return columns < 1 || rows < 1; }
  size_t num_cells() const { return empty() ? 0 : size_t(columns) * size_t(rows); }
  size_t num_vertices() const { return empty() ? 0 : (size_t(columns) + 1) * (size_t(rows) + 1); }
  uint32_t vertex(int column, int row) const { return uint32_t(row) * (uint32_t(columns) + 1) + uint32_t(column); }

  /// Calls `visit(index, column, row)` for every vertex, in order.
  template <class Visit>
  void for_each_vertex(Visit visit) const {
    if (empty()) return;
    for (int64_t row = 0; row <= rows; ++row) {
      for (int64_t column = 0; column <= columns; ++column) visit(vertex(column, row), int(column), int(row));
    }
  }

  /// Calls `visit(corner)` for every cell, in order, where `corner(Corner)` gives a vertex index.
  template <class Visit>
  void for_each_cell(Visit visit) const {
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        visit([&](Corner corner) { return vertex(column + int(corner) % 2, row + int(corner) / 2); });
      }
    }
  }

  /// Calls `visit(a, b, c)` with the vertex indices of every triangle, in order.
  template <class Visit>
  void for_each_triangle(const CellTriangles& triangles, Visit visit) const {
    for_each_cell([&](auto corner) {
      for (const auto& [a, b, c] : triangles) visit(corner(a), corner(b), corner(c));
    });
  }
};

/// A cut that runs counter-clockwise where the columns go right and the rows go down.
inline constexpr CellTriangles kRowsDownCut{{{Corner::a, Corner::c, Corner::b}, {Corner::b, Corner::c, Corner::d}}};
/// A cut that runs counter-clockwise where the columns go right and the rows go up.
inline constexpr CellTriangles kRowsUpCut{{{Corner::a, Corner::b, Corner::c}, {Corner::c, Corner::b, Corner::d}}};

}  // namespace tvc
