#pragma once

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvc::imgui {

/// A place between two characters.
struct TextPlace {
  int line = 0;
  int byte = 0;
  auto operator<=>(const TextPlace&) const = default;
};

/// The length in bytes of the UTF-8 character that starts at `byte`. Malformed text is kept, and stepped over too.
int character_length(std::string_view line, int byte);
/// Whether a byte can be part of a name.
bool is_word_byte(char byte);

/// Lines of UTF-8 text with a history of their changes. There is always at least one line.
class TextBuffer {
 public:
  /// Replaces the text and forgets the history. Carriage returns are dropped, here and in `replace`.
  void assign(std::string_view text);

  int line_count() const { return static_cast<int>(lines_.size()); }
  const std::string& line(int index) const { return lines_[index]; }
  std::string text(TextPlace from, TextPlace to) const;

  TextPlace line_end(int index) const { return {index, static_cast<int>(lines_[index].size())}; }
  TextPlace end() const { return line_end(line_count() - 1); }
  /// The nearest place that exists.
  TextPlace clamped(TextPlace place) const;
  /// One character back or on, across lines.
  TextPlace before(TextPlace place) const;
  TextPlace after(TextPlace place) const;
  /// The ends of the run of name characters, blanks or punctuation that lies before or after a place.
  TextPlace word_before(TextPlace place) const;
  TextPlace word_after(TextPlace place) const;

  /// Replaces a range and returns the end of the new text. `typed` characters are undone a word at a time.
  TextPlace replace(TextPlace from, TextPlace to, std::string_view text, bool typed = false);
  /// Both return where the cursor belongs afterwards; nothing when there is no such step.
  std::optional<TextPlace> undo();
  std::optional<TextPlace> redo();

  /// How many lines at the start have stayed as they were since the last call.
  size_t take_untouched_lines();

 private:
  struct Change {
    TextPlace at;
    std::string removed, inserted;
    bool typed;
  };

  TextPlace splice(TextPlace from, TextPlace to, std::string_view text);

  std::vector<std::string> lines_{1};
  std::vector<Change> history_;
  size_t done_ = 0;  ///< The changes after these were undone.
  size_t untouched_lines_ = 0;
};

}  // namespace tvc::imgui
