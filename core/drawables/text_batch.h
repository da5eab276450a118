#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/math/vec.h"

namespace tvc {

/// What sets one character of a string apart. Only TrueType text shows it.
struct CharacterStyle {
  vec4 offset{0, 0, 0, 0};
  vec4 scale{1, 1, 1, 1};  ///< x and y, about the string's origin.
  vec4 color{1, 1, 1, 1};  ///< Multiplies the string's.
};

/// One queued string, of either narrow or wide text.
struct bm_string {
  static constexpr std::size_t kMaxWideLength = 255;
  static constexpr std::size_t kNumStyles = 256;

  std::size_t size() const { return text.size() + wide_text.size(); }
  /// A byte of narrow text, or the low 16 bits of a wide character.
  std::size_t code(std::size_t index) const {
    return wide_text.empty() ? static_cast<unsigned char>(text[index]) : wide_text[index] & 0xFFFF;
  }
  CharacterStyle style(std::size_t index) const { return index < styles.size() ? styles[index] : CharacterStyle(); }

  vec3 position;
  vec4 color{1, 1, 1, 1};
  std::string text;
  std::wstring wide_text;
  std::size_t width = 0;  ///< In pixels, as last measured.
  bool restart = true;    ///< Otherwise TrueType text continues where the string before ended.
  /// Empty until one is set. They belong to the slot, and so also apply to its later strings.
  std::vector<CharacterStyle> styles;
};

/// The strings that a font draws in one frame.
class TextBatch {
 public:
  static constexpr std::size_t kCapacity = 512;

  /// Queue a string; 0 for a null text and when every slot is used.
  int add_string_v2(const vec3& position, const vec4& color, const char* text, bool restart);
  int add_wstring(const vec3& position, const vec4& color, const wchar_t* text, bool restart);
  void reset_string_counter() { count_ = 0; }

  std::size_t get_string_counter() const { return count_; }
  std::span<const bm_string> strings() const { return {slots_.data(), count_}; }
  /// A slot, queued or not; null from kCapacity on.
  bm_string* get_string(std::size_t index);
  /// Of all queued strings, and of one; 0 when it is not queued.
  std::size_t get_num_chars() const;
  std::size_t get_string_num_chars(std::size_t index) const { return index < count_ ? slots_[index].size() : 0; }

  /// Sets one member of a character's style. Ignored beyond the slots and beyond their styles.
  void set_style(std::size_t string, std::size_t character, vec4 CharacterStyle::*member, const vec4& value);

 private:
  bm_string* next_slot(const vec3& position, const vec4& color, bool restart);

  std::vector<bm_string> slots_;  ///< As many as were ever used.
  std::size_t count_ = 0;
};

}  // namespace tvc
