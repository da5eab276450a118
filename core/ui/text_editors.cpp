#include "core/ui/text_editors.h"

#include "core/ui/internal.h"
#include "core/ui/records.h"
#include "core/ui/widgets/text_editor.h"

namespace tvc::imgui {
namespace {

constexpr int kMaxTabSize = 32;

struct Record {
  TextEditor editor;
  TextPlace selection_start;
  std::string text, selected_text, current_line;  ///< What the getters last returned.
};

Records<Record> g_editors;
const OnTerminate kKillEditors(color_text_editor_killall);

constexpr std::pair<std::string_view, bool TextEditor::Options::*> kSwitches[] = {
    {"whitespaces", &TextEditor::Options::whitespaces},
    {"readonly", &TextEditor::Options::read_only},
    {"colorizer", &TextEditor::Options::colorizer},
    {"handle_mouse_inputs", &TextEditor::Options::mouse},
    {"handle_keyboard_inputs", &TextEditor::Options::keyboard},
};

constexpr std::pair<std::string_view, Ink> kInks[] = {
    {"Default", kInkDefault},
    {"Keyword", kInkKeyword},
    {"Number", kInkNumber},
    {"String", kInkString},
    {"Punctuation", kInkPunctuation},
    {"Preprocessor", kInkPreprocessor},
    {"Identifier", kInkIdentifier},
    {"KnownIdentifier", kInkKnownIdentifier},
    {"PreprocIdentifier", kInkPreprocIdentifier},
    {"Comment", kInkComment},
    {"MultiLineComment", kInkMultiLineComment},
    {"Background", kInkBackground},
    {"Cursor", kInkCursor},
    {"Selection", kInkSelection},
    {"ErrorMarker", kInkErrorMarker},
    {"Breakpoint", kInkBreakpoint},
    {"LineNumber", kInkLineNumber},
    {"CurrentLineFill", kInkCurrentLineFill},
    {"CurrentLineFillInactive", kInkCurrentLineFillInactive},
    {"CurrentLineEdge", kInkCurrentLineEdge},
    {"QN47Line", kInkMargin},
};

template <typename Action>
int with_editor(int id, Action action) {
  return g_editors.with(id, [&](Record& record) { return action(record.editor); });
}

/// Keeps what `read` gives in one of a record's strings.
template <typename Read>
const char* kept_text(int id, std::string Record::*text, Read read) {
  Record* record = g_editors.find(id);
  return record ? (record->*text = read(record->editor)).c_str() : nullptr;
}

}  // namespace

int color_text_editor_create() { return g_editors.create(); }
int color_text_editor_kill(int id) { return g_editors.kill(id); }
void color_text_editor_killall() { g_editors.clear(); }

void color_text_editor_render(int id, const char* title, float width, float height, bool border) {
  if (!can_draw(title)) return;
  with_editor(id, [&](TextEditor& editor) { editor.render(id_of(title), pixels(width, height), border); });
}

int color_text_editor_set_text(int id, const char* text) {
  return text && with_editor(id, [&](TextEditor& editor) { editor.set_text(text); });
}

const char* color_text_editor_get_text(int id) {
  return kept_text(id, &Record::text,
                   [](TextEditor& editor) { return editor.buffer().text({}, editor.buffer().end()); });
}

const char* color_text_editor_get_selected_text(int id) {
  return kept_text(id, &Record::selected_text, [](TextEditor& editor) { return editor.selected_text(); });
}

const char* color_text_editor_get_current_line_text(int id) {
  return kept_text(id, &Record::current_line,
                   [](TextEditor& editor) { return editor.buffer().line(editor.cursor().line); });
}

int color_text_editor_get_total_lines(int id) {
  return with_editor(id, [](TextEditor& editor) { return editor.buffer().line_count(); });
}

void color_text_editor_get_cursor_position(int id, int* position) {
  if (!position) return;
  with_editor(id, [&](TextEditor& editor) {
    position[0] = editor.cursor_column();
    position[1] = editor.cursor().line;
  });
}

bool color_text_editor_is_text_changed(int id) {
  return with_editor(id, [](TextEditor& editor) { return editor.is_changed(); });
}

int color_text_editor_set_property_bool(int id, const char* property, bool value) {
  const auto* option = find_named(kSwitches, property);
  return option && with_editor(id, [&](TextEditor& editor) { editor.options.*(*option) = value; });
}

int color_text_editor_set_property_int(int id, const char* property, int value) {
  return utils::view(property) == "tabsize" &&
         with_editor(id, [&](TextEditor& editor) { editor.options.tab_size = std::clamp(value, 1, kMaxTabSize); });
}

int color_text_editor_set_language(int id, const char* language) {
  const Language* found = find_language(language);
  return found && with_editor(id, [&](TextEditor& editor) { editor.set_language(*found); });
}

int color_text_editor_set_palette(int id, const char* palette) {
  const Palette* found = find_palette(palette);
  return found && with_editor(id, [&](TextEditor& editor) { editor.palette = *found; });
}

void color_text_editor_palette_set_color(int id, const char* entry, const float* rgba) {
  const Ink* ink = find_named(kInks, entry);
  if (!ink || !rgba) return;
  with_editor(id, [&](TextEditor& editor) { editor.palette[*ink] = ImGui::ColorConvertFloat4ToU32(unit_color(rgba)); });
}

void color_text_editor_palette_get_color(int id, const char* entry, float* rgba) {
  const Ink* ink = find_named(kInks, entry);
  if (!ink || !rgba) return;
  with_editor(id, [&](TextEditor& editor) {
    const ImVec4 color = ImGui::ColorConvertU32ToFloat4(editor.palette[*ink]);
    std::ranges::copy(std::array{color.x, color.y, color.z, color.w}, rgba);
  });
}

void color_text_editor_copy_paste_cut(int id, const char* command) {
  if (!ready()) return;
  with_editor(id, [name = utils::view(command)](TextEditor& editor) {
    if (name == "copy") editor.copy();
    if (name == "paste") editor.paste();
    if (name == "cut") editor.cut();
  });
}

void color_text_editor_selection(int id, const char* command) {
  g_editors.with(id, [name = utils::view(command)](Record& record) {
    const TextPlace cursor = record.editor.cursor();
    if (name == "start" || name == "clear") record.selection_start = cursor;
    if (name == "end" || name == "clear") record.editor.select(record.selection_start, cursor);
  });
}

}  // namespace tvc::imgui

int tvc::_imgui_color_text_editor_palette_index(const char* entry) {
  const imgui::Ink* ink = imgui::find_named(imgui::kInks, entry);
  return ink ? *ink : -1;
}
