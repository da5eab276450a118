#include "core/ui/nodes.h"

#include <algorithm>
#include <memory>

#include "core/ui/records.h"
#include "core/ui/widgets/node_editor.h"

namespace tvc::imgui {
namespace {

using Space = NodeEditor::Space;

constexpr int kFilledCircle = 1, kTopLeft = 2;
constexpr float kLargestMeasure = 4096;

std::unique_ptr<NodeEditor> g_editor;
const OnTerminate kKillEditor([] { g_editor.reset(); });

NodeEditor& editor() {
  if (!g_editor) g_editor = std::make_unique<NodeEditor>();
  return *g_editor;
}

/// For each push, the style's arrays as they were before it.
std::vector<decltype(NodeStyle::colors)> g_colors;
std::vector<decltype(NodeStyle::variables)> g_variables;

template <typename Values>
void restore(Values& values, std::vector<Values>& saved) {
  values = saved.back();
  saved.pop_back();
}

constexpr Scope kEditor{"node editor", Nesting::kWindow, [] { editor().end(); }};
constexpr Scope kNode{"node", Nesting::kBlock, [] { editor().end_node(); }};
constexpr Scope kTitleBar{"title bar", Nesting::kBlock, [] { editor().end_title_bar(); }};
constexpr Scope kAttribute{"attribute", Nesting::kBlock, [] { editor().end_attribute(); }};
constexpr Scope kColor{"node colour", Nesting::kLoose, [] { restore(editor().style.colors, g_colors); }};
constexpr Scope kVariable{"node variable", Nesting::kLoose, [] { restore(editor().style.variables, g_variables); }};

/// Opens a scope, in name only unless it is `allowed`, which is also the answer.
bool open_scope(const Scope& scope, bool allowed) {
  if (frame_is_open()) allowed ? opened(scope) : opened_in_name_only(scope);
  return allowed;
}

bool in_editor(Caller caller = Caller::current()) {
  return in_frame(caller) && require(editor().is_open(), "no node editor is open", caller);
}

bool in_node(Caller caller = Caller::current()) {
  return in_frame(caller) &&
         require(editor().is_directly_in_node(), "called outside a node, or inside a part of it", caller);
}

void begin_attribute(int id, bool is_output, int shape, Caller caller = Caller::current()) {
  if (open_scope(kAttribute, in_node(caller) && require(!editor().has_pin(id), "an id is used twice", caller))) {
    editor().begin_attribute(id, is_output, shape < 0 ? kFilledCircle : shape);
  }
}

void get_position(int node, Space space, float* position) {
  const auto found = editor().position(node, space);
  if (found && position) put(position, position + 1, *found);
}

bool report(std::optional<int> id, int* out) {
  if (id && out) *out = *id;
  return id.has_value();
}

}  // namespace

void imnodes_begin_node_editor() {
  if (open_scope(kEditor, can_draw("") && require(!editor().is_open(), "the node editor is open already")))
    editor().begin();
}

void imnodes_begin_node(int node) {
  if (open_scope(kNode, directly_inside(kEditor) && require(!editor().has_node(node), "an id is used twice"))) {
    editor().begin_node(node);
  }
}

void imnodes_begin_node_title_bar() {
  if (open_scope(kTitleBar, in_node())) editor().begin_title_bar();
}

void imnodes_begin_input_attribute(int attribute, int shape) { begin_attribute(attribute, false, shape); }
void imnodes_begin_output_attribute(int attribute, int shape) { begin_attribute(attribute, true, shape); }

void imnodes_end_node_editor() { close(kEditor); }
void imnodes_end_node() { close(kNode); }
void imnodes_end_node_title_bar() { close(kTitleBar); }
void imnodes_end_input_attribute() { close(kAttribute); }
void imnodes_end_output_attribute() { close(kAttribute); }

void imnodes_link(int link, int start_attribute, int end_attribute) {
  if (in_editor()) editor().add_link(link, start_attribute, end_attribute);
}

void imnodes_minimap(float size_fraction, int corner) {
  if (in_editor()) editor().add_minimap(bounded(size_fraction, 0, 1), corner < 0 ? kTopLeft : corner);
}

void imnodes_set_node_screen_space_pos(int node, float x, float y) {
  editor().set_position(node, Space::kScreen, pixels(x, y));
}
void imnodes_set_node_editor_space_pos(int node, float x, float y) {
  editor().set_position(node, Space::kEditor, pixels(x, y));
}
void imnodes_set_node_grid_space_pos(int node, float x, float y) {
  editor().set_position(node, Space::kGrid, pixels(x, y));
}
void imnodes_get_node_screen_space_pos(int node, float* position) { get_position(node, Space::kScreen, position); }
void imnodes_get_node_editor_space_pos(int node, float* position) { get_position(node, Space::kEditor, position); }
void imnodes_get_node_grid_space_pos(int node, float* position) { get_position(node, Space::kGrid, position); }
void imnodes_set_node_draggable(int node, bool draggable) { editor().set_draggable(node, draggable); }

bool imnodes_is_editor_hovered() { return editor().events().editor_hovered; }
bool imnodes_is_node_hovered(int* node) { return report(editor().events().hovered_node, node); }
bool imnodes_is_link_hovered(int* link) { return report(editor().events().hovered_link, link); }
bool imnodes_is_pin_hovered(int* attribute) { return report(editor().events().hovered_pin, attribute); }
bool imnodes_is_link_started(int* attribute) { return report(editor().events().started_pin, attribute); }
bool imnodes_is_link_destroyed(int* link) { return report(editor().events().destroyed_link, link); }

bool imnodes_is_link_dropped(int* attribute, bool including_detached) {
  const NodeEditor::Events& events = editor().events();
  return (including_detached || !events.dropped_was_detached) && report(events.dropped_pin, attribute);
}

bool imnodes_is_link_created(int* start_attribute, int* end_attribute) {
  return imnodes_is_link_created_v2(nullptr, start_attribute, nullptr, end_attribute);
}

bool imnodes_is_link_created_v2(int* start_node, int* start_attribute, int* end_node, int* end_attribute) {
  const auto& link = editor().events().created;
  return link && report(link->output_node, start_node) && report(link->output_pin, start_attribute) &&
         report(link->input_node, end_node) && report(link->input_pin, end_attribute);
}

int imnodes_num_selected_nodes() { return editor().selected_nodes.size(); }
int imnodes_num_selected_links() { return editor().selected_links.size(); }

void imnodes_get_selected_nodes(int* nodes) {
  if (nodes) std::ranges::copy(editor().selected_nodes, nodes);
}

void imnodes_get_selected_links(int* links) {
  if (links) std::ranges::copy(editor().selected_links, links);
}

void imnodes_select_node(int node) { editor().selected_nodes.insert(node); }
void imnodes_select_link(int link) { editor().selected_links.insert(link); }
void imnodes_clear_node_selection(int node) { editor().selected_nodes.erase(node); }
void imnodes_clear_link_selection(int link) { editor().selected_links.erase(link); }
void imnodes_clear_nodes_selection() { editor().selected_nodes.clear(); }
void imnodes_clear_links_selection() { editor().selected_links.clear(); }
bool imnodes_is_node_selected(int node) { return editor().selected_nodes.contains(node); }
bool imnodes_is_link_selected(int link) { return editor().selected_links.contains(link); }

void imnodes_push_color_style(int color, const float* rgba) {
  if (!can_push()) return;
  g_colors.push_back(editor().style.colors);
  opened(kColor);
  if (!require(rgba && color >= 0 && color < NodeStyle::kColorCount, "there is no such colour")) return;
  const float bytes[] = {rgba[0] * 255, rgba[1] * 255, rgba[2] * 255, rgba[3] * 255};
  editor().style.colors[color] = byte_color(bytes);
}

void imnodes_push_style_var(int variable, float value) {
  if (!can_push()) return;
  g_variables.push_back(editor().style.variables);
  opened(kVariable);
  if (!require(variable >= 0 && variable < NodeStyle::kVariableCount, "there is no such variable")) return;
  const float lowest = variable == NodeStyle::kPinOffset ? -kLargestMeasure : 0;
  editor().style.variables[variable] = bounded(value, lowest, kLargestMeasure);
}

void imnodes_pop_color_style() { close(kColor); }
void imnodes_pop_style_var() { close(kVariable); }

}  // namespace tvc::imgui
