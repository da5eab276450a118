#include "core/ui/lists.h"

#include <algorithm>
#include <vector>

#include "core/ui/frame.h"
#include "core/ui/internal.h"
#include "core/ui/records.h"

namespace tvc::imgui {
namespace {

constexpr size_t kLongestItem = 127;
constexpr int kMaxHeightInItems = 1 << 16;

struct ComboBox {
  std::string label;
  std::vector<std::string> items;
};

std::vector<ComboBox> g_boxes;
Records<ImGuiListClipper> g_clippers;
/// The clippers that are in a pass, innermost last. Dear ImGui needs them to end in that order.
std::vector<ImGuiListClipper*> g_passes;

const OnTerminate kForgetLists([] {
  g_boxes.clear();
  g_clippers.clear();
});

void end_pass() {
  g_passes.back()->End();
  g_passes.pop_back();
}

constexpr Scope kListBox{"list box", Nesting::kWindow, ImGui::EndListBox};
constexpr Scope kPass{"list clipper", Nesting::kBranch, end_pass};

bool in_pass(const ImGuiListClipper* clipper) { return std::ranges::count(g_passes, clipper) > 0; }

bool is_innermost(const ImGuiListClipper* clipper, Caller caller = Caller::current()) {
  return require(g_passes.back() == clipper, "an inner clipper has not ended", caller) &&
         directly_inside(kPass, caller);
}

/// Whether a clipper may start here. It ends the current table's row, which the linked Dear ImGui allows only from
/// the window that holds the row.
bool outside_foreign_row(Caller caller = Caller::current()) {
  const ImGuiTable* table = GImGui->CurrentTable;
  return require(!table || !table->IsInsideRow || table->InnerWindow == GImGui->CurrentWindow,
                 "a table row of another window is open", caller);
}

bool get_item(void* box, int index, const char** text) {
  *text = static_cast<ComboBox*>(box)->items[index].c_str();
  return true;
}

using BoxWidget = bool(const char*, int*, decltype(get_item)*, void*, int, int);

int draw_box(BoxWidget* widget, size_t index, int selected, int height_in_items, Caller caller = Caller::current()) {
  if (index >= g_boxes.size()) return -1;
  ComboBox& box = g_boxes[index];
  if (can_draw(box.label.c_str(), caller)) {
    widget(id_of(box.label.c_str()), &selected, get_item, &box, box.items.size(),
           std::clamp(height_in_items, -1, kMaxHeightInItems));
  }
  return selected;
}

}  // namespace

size_t combo_box_create(const char* label) {
  if (!ready() || !require(label, "the label is missing")) return kNoIndex;
  g_boxes.push_back({label});
  return g_boxes.size() - 1;
}

int combo_box_add_item(size_t box, const char* item) {
  if (box >= g_boxes.size() || !item) return 0;
  g_boxes[box].items.emplace_back(utils::view(item).substr(0, kLongestItem));
  return 1;
}

int combo_box_draw(size_t box, int selected, int height_in_items) {
  return draw_box(ImGui::Combo, box, selected, height_in_items);
}
int list_box_draw(size_t box, int selected) { return list_box_draw_v2(box, selected, -1); }
int list_box_draw_v2(size_t box, int selected, int height_in_items) {
  return draw_box(ImGui::ListBox, box, selected, height_in_items);
}

bool list_box_begin(size_t box, float width, float height) {
  if (box >= g_boxes.size()) return false;
  const char* label = g_boxes[box].label.c_str();
  return can_draw(label) && opened_if(ImGui::BeginListBox(id_of(label), pixels(width, height)), kListBox);
}

void list_box_end() { close(kListBox); }

int list_clipper_create(int* clipper) {
  if (clipper) *clipper = g_clippers.create();
  return clipper != nullptr;
}

int list_clipper_kill(int clipper) {
  list_clipper_end(clipper);
  return !in_pass(g_clippers.find(clipper)) && g_clippers.kill(clipper);
}

int list_clipper_begin(int clipper, int count) {
  list_clipper_end(clipper);
  ImGuiListClipper* found = g_clippers.find(clipper);
  if (!found || in_pass(found) || !in_frame() || !outside_foreign_row()) return 0;
  found->Begin(std::clamp(count, 0, INT_MAX - 1), ImGui::GetTextLineHeightWithSpacing());
  g_passes.push_back(found);
  opened(kPass);
  return 1;
}

bool list_clipper_step(int clipper, int* first, int* last) {
  ImGuiListClipper* found = g_clippers.find(clipper);
  if (!in_pass(found) || !is_innermost(found) || !outside_foreign_row()) return false;
  const bool more = found->Step();
  if (first) *first = found->DisplayStart;
  if (last) *last = found->DisplayEnd;
  if (!more) close(kPass);
  return more;
}

void list_clipper_end(int clipper) {
  const ImGuiListClipper* found = g_clippers.find(clipper);
  if (in_pass(found) && is_innermost(found)) close(kPass);
}

}  // namespace tvc::imgui
