#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/widgets/syntax.h"
#include "core/ui/widgets/text_buffer.h"

namespace tvc::imgui {

/// An editor of source code. A frame costs only what the lines in view do.
class TextEditor {
 public:
  struct Options {
    int tab_size = 2;
    bool whitespaces = true;
    bool read_only = false;
    bool colorizer = true;
    bool mouse = true;
    bool keyboard = true;
  };

  Options options;
  Palette palette = *find_palette("dark");

  /// Takes the user's input and draws the editor as a child window.
  void render(const char* id, ImVec2 size, bool border);

  void set_text(std::string_view text);
  void set_language(const Language& language);
  const TextBuffer& buffer() const { return buffer_; }
  /// Whether the text changed in the last `render`, or has since.
  bool is_changed() const { return changed_; }

  TextPlace cursor() const { return cursor_; }
  /// Counts characters, and tabs as far as they reach.
  int cursor_column() const;
  /// Leaves the cursor at `to`.
  void select(TextPlace from, TextPlace to);
  std::string selected_text() const { return buffer_.text(selection_start(), selection_end()); }

  /// Without a selection, `copy` takes the cursor's line and `cut` does nothing.
  void copy() const;
  void cut();
  void paste();

 private:
  struct View;

  TextPlace selection_start() const { return std::min(anchor_, cursor_); }
  TextPlace selection_end() const { return std::max(anchor_, cursor_); }

  // Editing (text_editor.cpp).
  void move_to(TextPlace place, bool selecting);
  void after_change(TextPlace cursor);
  void insert(std::string_view text, bool typed = false);
  void erase_towards(TextPlace place);
  void break_line();
  void shift_lines(bool outwards);
  void type_characters();
  void handle_editing_keys();
  void handle_moving_keys(int page);

  // Layout, mouse and drawing (text_editor_view.cpp).
  float advance(std::string_view line, int byte, float x) const;
  float x_of(TextPlace place) const;
  TextPlace place_at(int line, float x) const;
  View make_view() const;
  void handle_mouse(const View& view);
  void scroll_to_cursor(const View& view);
  void colorize_line(int line);
  void draw_line(const View& view, int line);
  void draw_marks(const View& view, int line) const;
  void draw_margin(const View& view) const;

  TextBuffer buffer_;
  TextPlace anchor_, cursor_;      ///< The selection lies between them.
  std::optional<float> wanted_x_;  ///< What moving up and down aims for.
  bool changed_ = false;
  bool changed_between_frames_ = false;
  bool cursor_moved_ = false;
  bool dragging_ = false;
  float blink_time_ = 0;
  float widest_ = 0;  ///< Of the lines that have been in view.

  const Language* language_ = nullptr;
  std::vector<OpenBlock> open_blocks_{1};  ///< At the start of each line, as far down as has been looked.
  std::vector<Ink> inks_;
};

}  // namespace tvc::imgui
