#include "core/ui/widgets/text_editor.h"

#include <utility>

#include "core/runtime/text.h"
#include "core/ui/internal.h"

namespace tvc::imgui {
namespace {

constexpr ImWchar kDeleteCharacter = 127;

bool pressed(ImGuiKey key) { return ImGui::IsKeyPressedMap(key); }

int indentation(std::string_view line) { return std::min(line.find_first_not_of(" \t"), line.size()); }

}  // namespace

void TextEditor::set_text(std::string_view text) {
  buffer_.assign(text);
  move_to({}, false);
  widest_ = 0;
  changed_ = true;
}

void TextEditor::set_language(const Language& language) {
  language_ = &language;
  open_blocks_.resize(1);
}

int TextEditor::cursor_column() const {
  const std::string& line = buffer_.line(cursor_.line);
  int column = 0;
  for (int byte = 0; byte < cursor_.byte; byte += character_length(line, byte)) {
    column += line[byte] == '\t' ? options.tab_size - column % options.tab_size : 1;
  }
  return column;
}

void TextEditor::select(TextPlace from, TextPlace to) {
  anchor_ = buffer_.clamped(from);
  move_to(buffer_.clamped(to), true);
}

void TextEditor::copy() const {
  ImGui::SetClipboardText((anchor_ == cursor_ ? buffer_.line(cursor_.line) : selected_text()).c_str());
}

void TextEditor::cut() {
  if (anchor_ == cursor_) return;
  copy();
  insert("");
}

void TextEditor::paste() {
  const std::string_view text = utils::view(ImGui::GetClipboardText());
  if (!text.empty()) insert(text);
}

void TextEditor::move_to(TextPlace place, bool selecting) {
  cursor_ = place;
  if (!selecting) anchor_ = place;
  wanted_x_.reset();
  cursor_moved_ = true;
  blink_time_ = 0;
}

void TextEditor::after_change(TextPlace cursor) {
  move_to(cursor, false);
  changed_ = changed_between_frames_ = true;
}

void TextEditor::insert(std::string_view text, bool typed) {
  if (options.read_only || (text.empty() && anchor_ == cursor_)) return;
  after_change(buffer_.replace(selection_start(), selection_end(), text, typed));
}

void TextEditor::erase_towards(TextPlace place) {
  if (anchor_ == cursor_) anchor_ = place;
  insert("");
}

void TextEditor::break_line() {
  const TextPlace at = selection_start();
  const std::string& line = buffer_.line(at.line);
  insert(std::string("\n").append(line, 0, std::min(indentation(line), at.byte)));
}

void TextEditor::shift_lines(bool outwards) {
  const TextPlace from{selection_start().line, 0}, end = selection_end();
  const TextPlace to = buffer_.line_end(end.byte == 0 && end.line > from.line ? end.line - 1 : end.line);
  std::string shifted;
  for (int index = from.line; index <= to.line; ++index) {
    std::string_view line = buffer_.line(index);
    if (index > from.line) shifted += '\n';
    if (outwards) {
      line.remove_prefix(line.starts_with('\t') ? 1 : std::min(indentation(line), options.tab_size));
    } else if (!line.empty()) {
      shifted += '\t';
    }
    shifted += line;
  }
  if (shifted == buffer_.text(from, to)) return;
  const bool had_selection = anchor_ != cursor_;
  after_change(buffer_.replace(from, to, shifted));
  if (had_selection) anchor_ = from;
}

void TextEditor::type_characters() {
  ImGuiIO& io = ImGui::GetIO();
  for (const ImWchar character : io.InputQueueCharacters) {
    if (io.KeyCtrl || character < ' ' || character == kDeleteCharacter) continue;
    insert(utils::wide_to_utf8(std::wstring(1, character)), true);
  }
  io.InputQueueCharacters.resize(0);
}

void TextEditor::handle_editing_keys() {
  const bool control = ImGui::GetIO().KeyCtrl, shift = ImGui::GetIO().KeyShift;
  if (control && pressed(ImGuiKey_A)) select({}, buffer_.end());
  if (control && (pressed(ImGuiKey_C) || pressed(ImGuiKey_Insert))) copy();
  if (options.read_only) return;

  if ((control && pressed(ImGuiKey_V)) || (shift && pressed(ImGuiKey_Insert))) {
    paste();
  } else if ((control && pressed(ImGuiKey_X)) || (shift && pressed(ImGuiKey_Delete))) {
    cut();
  } else if (control && (pressed(ImGuiKey_Z) || pressed(ImGuiKey_Y))) {
    if (const auto place = shift || pressed(ImGuiKey_Y) ? buffer_.redo() : buffer_.undo()) after_change(*place);
  } else if (pressed(ImGuiKey_Backspace)) {
    erase_towards(control ? buffer_.word_before(cursor_) : buffer_.before(cursor_));
  } else if (pressed(ImGuiKey_Delete)) {
    erase_towards(control ? buffer_.word_after(cursor_) : buffer_.after(cursor_));
  }
  if (pressed(ImGuiKey_Enter)) break_line();
  if (pressed(ImGuiKey_Tab) && !control) shift || anchor_.line != cursor_.line ? shift_lines(shift) : insert("\t");
}

void TextEditor::handle_moving_keys(int page) {
  const bool control = ImGui::GetIO().KeyCtrl, shift = ImGui::GetIO().KeyShift;
  const bool leaves_selection = !shift && anchor_ != cursor_;
  if (pressed(ImGuiKey_LeftArrow)) {
    const TextPlace place = control ? buffer_.word_before(cursor_) : buffer_.before(cursor_);
    move_to(leaves_selection ? selection_start() : place, shift);
  }
  if (pressed(ImGuiKey_RightArrow)) {
    const TextPlace place = control ? buffer_.word_after(cursor_) : buffer_.after(cursor_);
    move_to(leaves_selection ? selection_end() : place, shift);
  }
  if (pressed(ImGuiKey_Home)) {
    const int first = indentation(buffer_.line(cursor_.line));
    move_to(control ? TextPlace() : TextPlace{cursor_.line, cursor_.byte == first ? 0 : first}, shift);
  }
  if (pressed(ImGuiKey_End)) move_to(control ? buffer_.end() : buffer_.line_end(cursor_.line), shift);

  const int lines = pressed(ImGuiKey_DownArrow) - pressed(ImGuiKey_UpArrow) +
                    page * (pressed(ImGuiKey_PageDown) - pressed(ImGuiKey_PageUp));
  if (lines == 0) return;
  const float x = wanted_x_.value_or(x_of(cursor_));
  move_to(place_at(cursor_.line + lines, x), shift);
  wanted_x_ = x;
}

}  // namespace tvc::imgui
