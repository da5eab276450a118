#include "core/ui/tables.h"

#include <algorithm>

#include "core/ui/internal.h"
#include "core/ui/numbers.h"

namespace tvc::imgui {
namespace {

constexpr int kMaxFrozenRows = 127;

/// Ends the table's set-up, if it is not over. One column has to be visible then.
void lay_out(ImGuiTable& table) {
  if (table.IsLayoutLocked) return;
  bool any_visible = false;
  for (int i = 0; i < table.ColumnsCount; ++i) {
    const ImGuiTableColumn& column = table.Columns[i];
    const bool disabled = i < table.DeclColumnsCount && column.Flags & ImGuiTableColumnFlags_Disabled;
    any_visible |= !disabled && column.IsUserEnabledNextFrame;
  }
  if (!any_visible) {
    table.Columns[0].Flags &= ~ImGuiTableColumnFlags_Disabled;
    table.Columns[0].IsUserEnabledNextFrame = true;
  }
  table.InnerClipRect.Max = ImMax(table.InnerClipRect.Min, table.InnerClipRect.Max);
  // No column may count as in view while the window that scrolls the table is hidden.
  if (table.HostSkipItems) table.InnerClipRect.Max.x = table.InnerClipRect.Min.x;
  ImGui::TableUpdateLayout(&table);
}

void close_table() {
  ImGuiTable& table = *GImGui->CurrentTable;
  lay_out(table);
  // Items outside every cell have moved the cursor from where the table expects it.
  if (!table.IsInsideRow) table.InnerWindow->DC.CursorPos.y = table.RowPosY2;
  ImGui::EndTable();
}

constexpr Scope kTable{"table", Nesting::kWindow, close_table};

bool ready_for_rows(Caller caller = Caller::current()) {
  if (!directly_inside(kTable, caller)) return false;
  lay_out(*GImGui->CurrentTable);
  return true;
}

/// The current window's table, or null.
ImGuiTable* current_table(Caller caller = Caller::current()) {
  return in_frame(caller) && require(GImGui->CurrentTable, "no table is open", caller) ? GImGui->CurrentTable : nullptr;
}

/// The current table, if its first row has not begun.
ImGuiTable* table_in_setup(Caller caller = Caller::current()) {
  ImGuiTable* table = current_table(caller);
  return table && require(!table->IsLayoutLocked, "the first row has begun", caller) ? table : nullptr;
}

/// Whether the current table has that column. A negative one becomes the current.
bool resolve_column(int& column, Caller caller = Caller::current()) {
  const ImGuiTable* table = current_table(caller);
  if (!table) return false;
  if (column < 0) column = table->CurrentColumn;
  return require(column >= 0 && column < table->ColumnsCount, "there is no such column", caller);
}

bool keeps_its_columns(const char* id, int columns) {
  const ImGuiTable* table = GImGui->Tables.GetByKey(ImGui::GetID(id));
  return !table || table->LastFrameActive != GImGui->FrameCount || table->ColumnsCount == columns;
}

}  // namespace

bool begin_table(const char* id, int columns, int flags, const float* outer_size, float inner_width) {
  return can_draw(id) && require(columns > 0 && columns <= IMGUI_TABLE_MAX_COLUMNS, "a table has 1 to 64 columns") &&
         require(keeps_its_columns(id_of(id), columns), "a table of that id has other columns in this frame") &&
         opened_if(ImGui::BeginTable(id_of(id), columns, linked::table_flags(flags), pixels(outer_size),
                                     std::max(0.0f, pixels(inner_width))),
                   kTable);
}

bool between_cells() {
  const ImGuiTable* table = GImGui->CurrentTable;
  return table && (!table->IsInsideRow || table->CurrentColumn < 0 ||
                   table->Columns[table->CurrentColumn].DrawChannelCurrent >= table->DrawSplitter->_Count);
}

void end_table() { close(kTable); }

void table_setup_column(const char* label, int flags, float width_or_weight, unsigned user_id) {
  const ImGuiTable* table = table_in_setup();
  if (!table || !require(table->DeclColumnsCount < table->ColumnsCount, "all columns are declared")) return;
  flags = linked::table_column_flags(flags);
  float width = std::max(0.0f, pixels(width_or_weight));
  const bool scrolls = table->Flags & ImGuiTableFlags_ScrollX;
  if (scrolls && width > 0 && table->IsDefaultSizingPolicy && !(flags & ImGuiTableColumnFlags_WidthMask_))
    flags |= ImGuiTableColumnFlags_WidthFixed;
  const bool has_policy = (flags & ImGuiTableColumnFlags_WidthMask_) || !table->IsDefaultSizingPolicy;
  if (!require(width == 0 || has_policy, "a width needs a sizing policy")) width = 0;
  ImGui::TableSetupColumn(label, flags, width, user_id);
}

void table_setup_scroll_freeze(int columns, int rows) {
  if (!table_in_setup()) return;
  ImGui::TableSetupScrollFreeze(std::clamp(columns, 0, IMGUI_TABLE_MAX_COLUMNS - 1),
                                std::clamp(rows, 0, kMaxFrozenRows));
}

void table_headers_row() {
  if (ready_for_rows()) ImGui::TableHeadersRow();
}

void table_angled_headers_row() { table_headers_row(); }

void table_header(const char* label) {
  int column = -1;
  if (can_draw(label) && resolve_column(column)) ImGui::TableHeader(id_of(label));
}

void table_next_row(int row_flags, float min_height) {
  if (ready_for_rows()) ImGui::TableNextRow(linked::table_row_flags(row_flags), std::max(0.0f, pixels(min_height)));
}

bool table_next_column() { return ready_for_rows() && ImGui::TableNextColumn(); }

bool table_set_column_index(int column) {
  if (!ready_for_rows() || !resolve_column(column)) return false;
  if (!GImGui->CurrentTable->IsInsideRow) ImGui::TableNextRow();
  return ImGui::TableSetColumnIndex(column);
}

ImGuiTableSortSpecs* table_get_sort_specs() {
  ImGuiTable* table = current_table();
  if (!table || !(table->Flags & ImGuiTableFlags_Sortable)) return nullptr;
  lay_out(*table);
  return ImGui::TableGetSortSpecs();
}

int table_get_column_count() { return in_frame() ? ImGui::TableGetColumnCount() : 0; }
int table_get_column_index() { return in_frame() ? ImGui::TableGetColumnIndex() : 0; }
int table_get_row_index() { return in_frame() ? ImGui::TableGetRowIndex() : 0; }

const char* table_get_column_name(int column) {
  return resolve_column(column) ? ImGui::TableGetColumnName(column) : nullptr;
}

int table_get_column_flags(int column) {
  return resolve_column(column) ? ImGui::TableGetColumnFlags(column) & ~ImGuiTableColumnFlags_NoDirectResize_ : 0;
}

void table_set_bg_color(int target, const float* rgba, int column) {
  const ImGuiTable* table = rgba && target > ImGuiTableBgTarget_None ? current_table() : nullptr;
  if (!table || !require(table->IsInsideRow, "no row has begun")) return;
  if (target < ImGuiTableBgTarget_CellBg) {
    ImGui::TableSetBgColor(target, byte_color(rgba));
  } else if (require(target == ImGuiTableBgTarget_CellBg, "there is no such target") && resolve_column(column)) {
    // The table has room for as many colours in a row as it has columns, and counts one at every change of column.
    const bool has_room = table->RowCellDataCurrent + 1 < table->ColumnsCount ||
                          table->RowCellData[table->RowCellDataCurrent].Column == column;
    if (require(has_room, "the row has too many colours")) ImGui::TableSetBgColor(target, byte_color(rgba), column);
  }
}

void table_set_column_enabled(int column, bool enabled) {
  if (resolve_column(column) &&
      require(GImGui->CurrentTable->Flags & ImGuiTableFlags_Hideable, "the table's columns cannot be hidden")) {
    ImGui::TableSetColumnEnabled(column, enabled);
  }
}

}  // namespace tvc::imgui
