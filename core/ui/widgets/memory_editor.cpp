#include "core/ui/widgets/memory_editor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/ui/internal.h"

namespace tvc::imgui {
namespace {

// A row in character cells: the address, three cells for each byte, then the bytes as text.
constexpr int kAddressCells = 10, kByteCells = 3, kWidestRow = 16, kNarrowestRow = 4;
constexpr int kRowsPerWheelStep = 3;

constexpr int text_start(int columns) { return kAddressCells + kByteCells * columns + 1; }
float cell_width() { return std::max(1.0f, ImGui::CalcTextSize("D").x); }
bool is_printable(unsigned character) { return character >= ' ' && character <= '~'; }

}  // namespace

struct MemoryEditor::Grid {
  std::span<std::uint8_t> bytes;
  ImVec2 origin{};
  ImVec2 cell{cell_width(), std::ceil(GImGui->FontSize) + 2};
  int columns = kWidestRow;
  int visible_rows = 1;

  std::int64_t size() const { return bytes.size(); }
  std::int64_t rows() const { return (size() + columns - 1) / columns; }
};

ImVec2 MemoryEditor::fitting_size() {
  const ImGuiStyle& style = ImGui::GetStyle();
  return {(text_start(kWidestRow) + kWidestRow + 1) * cell_width() + style.ScrollbarSize + 2 * style.WindowPadding.x,
          20 * ImGui::GetTextLineHeightWithSpacing()};
}

void MemoryEditor::select(std::int64_t index, const Grid& grid) {
  cursor_ = std::clamp<std::int64_t>(index, 0, grid.size() - 1);
  low_digit_next_ = false;
  const std::int64_t row = cursor_ / grid.columns;
  first_row_ = std::clamp(first_row_, row - grid.visible_rows + 1, row);
}

void MemoryEditor::handle_mouse(const Grid& grid) {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetItemUsingMouseWheel();
  if (ImGui::IsItemHovered()) first_row_ -= std::lround(io.MouseWheel * kRowsPerWheelStep);
  if (!ImGui::IsItemClicked()) return;
  const ImVec2 at = (io.MousePos - grid.origin) / grid.cell;
  const bool in_text = at.x >= text_start(grid.columns);
  const int column = std::floor(in_text ? at.x - text_start(grid.columns) : (at.x - kAddressCells + 0.5f) / kByteCells);
  const std::int64_t index = (first_row_ + static_cast<int>(at.y)) * grid.columns + column;
  if (column < 0 || column >= grid.columns || index >= grid.size()) return;
  in_text_ = in_text;
  select(index, grid);
}

void MemoryEditor::type(unsigned character, const Grid& grid) {
  if (!is_printable(character)) return;
  std::uint8_t& byte = grid.bytes[cursor_];
  const char typed[] = {static_cast<char>(character), 0};
  int digit = 0;
  if (in_text_) {
    byte = typed[0];
  } else if (std::from_chars(typed, typed + 1, digit, 16).ec != std::errc()) {
    return;
  } else if (low_digit_next_) {
    byte = (byte & 0xF0) | digit;
  } else {
    byte = digit << 4 | (byte & 0x0F);
    low_digit_next_ = true;
    return;
  }
  select(cursor_ + 1, grid);
}

void MemoryEditor::handle_keys(const Grid& grid) {
  ImGuiIO& io = ImGui::GetIO();
  ImGui::CaptureKeyboardFromApp();
  for (const ImWchar character : io.InputQueueCharacters) {
    if (!io.KeyCtrl) type(character, grid);
  }
  io.InputQueueCharacters.resize(0);

  const std::int64_t column = cursor_ % grid.columns, page = grid.columns * grid.visible_rows;
  const std::pair<ImGuiKey, std::int64_t> steps[] = {
      {ImGuiKey_LeftArrow, -1},
      {ImGuiKey_RightArrow, 1},
      {ImGuiKey_UpArrow, -grid.columns},
      {ImGuiKey_DownArrow, grid.columns},
      {ImGuiKey_PageUp, -page},
      {ImGuiKey_PageDown, page},
      {ImGuiKey_Home, io.KeyCtrl ? -cursor_ : -column},
      {ImGuiKey_End, io.KeyCtrl ? grid.size() : grid.columns - 1 - column}};
  for (const auto& [key, step] : steps) {
    if (ImGui::IsKeyPressedMap(key)) select(cursor_ + step, grid);
  }
}

void MemoryEditor::draw_row(const Grid& grid, std::int64_t row) const {
  ImDrawList& list = *ImGui::GetWindowDrawList();
  const auto at = [&](int cell) { return grid.origin + grid.cell * ImVec2(cell, row - first_row_); };
  const auto write = [&](int cell, bool dim, const char* text) {
    list.AddText(at(cell) + ImVec2(0, 1), ImGui::GetColorU32(dim ? ImGuiCol_TextDisabled : ImGuiCol_Text), text);
  };
  const auto mark = [&](int cell, int cells, bool active) {
    const ImU32 color = ImGui::GetColorU32(active ? ImGuiCol_HeaderActive : ImGuiCol_TextSelectedBg);
    list.AddRectFilled(at(cell), at(cell + cells) + ImVec2(0, grid.cell.y), color);
  };

  char text[24];
  const std::int64_t first = row * grid.columns;
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(first));
  write(0, true, text);
  for (int column = 0; column < std::min<std::int64_t>(grid.columns, grid.size() - first); ++column) {
    const std::uint8_t byte = grid.bytes[first + column];
    const int hex_cell = kAddressCells + kByteCells * column, text_cell = text_start(grid.columns) + column;
    if (first + column == cursor_) {
      mark(hex_cell + low_digit_next_, 2 - low_digit_next_, !in_text_ && ImGui::IsWindowFocused());
      mark(text_cell, 1, in_text_ && ImGui::IsWindowFocused());
    }
    std::snprintf(text, sizeof text, "%02X", byte);
    write(hex_cell, byte == 0, text);
    std::snprintf(text, sizeof text, "%c", is_printable(byte) ? byte : '.');
    write(text_cell, !is_printable(byte), text);
  }
}

void MemoryEditor::draw_rows(Grid& grid) {
  const ImGuiWindow& window = *GImGui->CurrentWindow;
  const float bar_width = ImGui::GetStyle().ScrollbarSize;
  const ImVec2 room = ImMax(ImGui::GetContentRegionAvail() - ImVec2(bar_width, 0), ImVec2(1, 1));
  grid.origin = window.DC.CursorPos;
  grid.visible_rows = std::max(1.0f, std::min(room.y, ImGui::GetIO().DisplaySize.y) / grid.cell.y);
  while (grid.columns > kNarrowestRow && (text_start(grid.columns) + grid.columns) * grid.cell.x > room.x)
    grid.columns /= 2;

  ImGui::InvisibleButton("bytes", room);
  handle_mouse(grid);
  if (ImGui::IsWindowFocused() && !(GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled)) handle_keys(grid);

  ImS64 first = std::clamp<ImS64>(first_row_, 0, std::max<ImS64>(0, grid.rows() - grid.visible_rows));
  if (grid.rows() > grid.visible_rows) {
    const ImRect bar(grid.origin + ImVec2(room.x, 0), grid.origin + room + ImVec2(bar_width, 0));
    const ImGuiID id = ImGui::GetID("scroll");
    ImGui::KeepAliveID(id);
    ImGui::ScrollbarEx(bar, id, ImGuiAxis_Y, &first, grid.visible_rows, grid.rows(), ImDrawFlags_RoundCornersAll);
  }
  first_row_ = first;
  for (std::int64_t row = first; row < std::min(grid.rows(), first_row_ + grid.visible_rows); ++row)
    draw_row(grid, row);
}

void MemoryEditor::draw_footer(const Grid& grid) {
  ImU32 address = cursor_;
  ImGui::SetNextItemWidth(kAddressCells * grid.cell.x);
  if (ImGui::InputScalar("##address", ImGuiDataType_U32, &address, nullptr, nullptr, "%08X",
                         ImGuiInputTextFlags_CharsHexadecimal | ImGuiInputTextFlags_EnterReturnsTrue)) {
    select(address, grid);
  }
  ImGui::SameLine();
  ImGui::Text("= %d", grid.bytes[cursor_]);
  ImGui::SameLine();
  ImGui::TextDisabled("(%zu bytes)", grid.bytes.size());
}

void MemoryEditor::draw(std::span<std::uint8_t> bytes) {
  if (bytes.empty()) return ImGui::TextDisabled("(0 bytes)");
  Grid grid{bytes};
  cursor_ = std::min(cursor_, grid.size() - 1);
  constexpr int kFlags = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoNav;
  if (ImGui::BeginChild("rows", {0, -ImGui::GetFrameHeightWithSpacing()}, false, kFlags)) draw_rows(grid);
  ImGui::EndChild();
  draw_footer(grid);
}

}  // namespace tvc::imgui
