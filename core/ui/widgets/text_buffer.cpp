#include "core/ui/widgets/text_buffer.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "core/runtime/text.h"

namespace tvc::imgui {
namespace {

constexpr int kLongestCharacter = 4;

bool is_continuation(char byte) { return (byte & 0xC0) == 0x80; }

enum class Run { kWord, kBlank, kPunctuation };
Run run_of(char byte) {
  return is_word_byte(byte) ? Run::kWord : byte == ' ' || byte == '\t' ? Run::kBlank : Run::kPunctuation;
}

/// Where `text` ends when it starts at `start`.
TextPlace end_of(TextPlace start, std::string_view text) {
  const int breaks = std::ranges::count(text, '\n');
  if (breaks == 0) return {start.line, start.byte + static_cast<int>(text.size())};
  return {start.line + breaks, static_cast<int>(text.size() - text.rfind('\n') - 1)};
}

std::string without_returns(std::string_view text) {
  std::string result(text);
  std::erase(result, '\r');
  return result;
}

}  // namespace

int character_length(std::string_view line, int byte) {
  int length = 1;
  while (length < kLongestCharacter && byte + length < std::ssize(line) && is_continuation(line[byte + length]))
    ++length;
  return length;
}

bool is_word_byte(char byte) {
  const char lower = byte | 0x20;
  return (lower >= 'a' && lower <= 'z') || (byte >= '0' && byte <= '9') || byte == '_' || (byte & 0x80);
}

void TextBuffer::assign(std::string_view text) {
  *this = {};
  splice({}, {}, without_returns(text));
}

std::string TextBuffer::text(TextPlace from, TextPlace to) const {
  std::string result;
  for (; from.line < to.line; from = {from.line + 1, 0}) result.append(lines_[from.line], from.byte) += '\n';
  return result.append(lines_[to.line], from.byte, to.byte - from.byte);
}

TextPlace TextBuffer::clamped(TextPlace place) const {
  place = std::clamp(place, TextPlace(), end());
  place = std::min(place, line_end(place.line));
  while (place.byte > 0 && is_continuation(lines_[place.line][place.byte])) --place.byte;
  return place;
}

TextPlace TextBuffer::before(TextPlace place) const {
  if (place.byte > 0) return clamped({place.line, place.byte - 1});
  return place.line > 0 ? line_end(place.line - 1) : place;
}

TextPlace TextBuffer::after(TextPlace place) const {
  if (place < line_end(place.line)) return {place.line, place.byte + character_length(lines_[place.line], place.byte)};
  return std::min(TextPlace{place.line + 1, 0}, end());
}

TextPlace TextBuffer::word_before(TextPlace place) const {
  if (place.byte == 0) return before(place);
  const std::string& text = lines_[place.line];
  const Run run = run_of(text[place.byte - 1]);
  while (place.byte > 0 && run_of(text[place.byte - 1]) == run) --place.byte;
  return place;
}

TextPlace TextBuffer::word_after(TextPlace place) const {
  if (place == line_end(place.line)) return after(place);
  const std::string& text = lines_[place.line];
  const Run run = run_of(text[place.byte]);
  while (place.byte < std::ssize(text) && run_of(text[place.byte]) == run) ++place.byte;
  return place;
}

TextPlace TextBuffer::replace(TextPlace from, TextPlace to, std::string_view new_text, bool typed) {
  Change change{from, text(from, to), without_returns(new_text), typed};
  const TextPlace end = splice(from, to, change.inserted);
  Change* last = done_ > 0 && done_ == history_.size() ? &history_.back() : nullptr;
  if (typed && from == to && last && last->typed && end_of(last->at, last->inserted) == from && new_text != " ") {
    last->inserted += change.inserted;
  } else {
    history_.resize(done_++);
    history_.push_back(std::move(change));
  }
  return end;
}

std::optional<TextPlace> TextBuffer::undo() {
  if (done_ == 0) return std::nullopt;
  const Change& change = history_[--done_];
  return splice(change.at, end_of(change.at, change.inserted), change.removed);
}

std::optional<TextPlace> TextBuffer::redo() {
  if (done_ == history_.size()) return std::nullopt;
  const Change& change = history_[done_++];
  return splice(change.at, end_of(change.at, change.removed), change.inserted);
}

size_t TextBuffer::take_untouched_lines() { return std::exchange(untouched_lines_, lines_.size()); }

TextPlace TextBuffer::splice(TextPlace from, TextPlace to, std::string_view text) {
  const TextPlace end = end_of(from, text);
  const std::string tail = lines_[to.line].substr(to.byte);
  const auto second = lines_.begin() + from.line + 1;
  if (end.line > to.line) {
    lines_.insert(second, end.line - to.line, {});
  } else {
    lines_.erase(second, second + (to.line - end.line));
  }
  lines_[from.line].replace(from.byte, std::string::npos, utils::take_until(text, '\n'));
  for (int index = from.line + 1; index <= end.line; ++index) lines_[index] = utils::take_until(text, '\n');
  lines_[end.line] += tail;
  untouched_lines_ = std::min<size_t>(untouched_lines_, from.line);
  return end;
}

}  // namespace tvc::imgui
