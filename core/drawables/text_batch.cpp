#include "core/drawables/text_batch.h"

#include <cwchar>

namespace tvc {

bm_string* TextBatch::get_string(std::size_t index) {
  if (index >= kCapacity) return nullptr;
  if (index >= slots_.size()) slots_.resize(index + 1);
  return &slots_[index];
}

bm_string* TextBatch::next_slot(const vec3& position, const vec4& color, bool restart) {
  bm_string* slot = get_string(count_);
  if (!slot) return nullptr;
  ++count_;
  slot->position = position;
  slot->color = color;
  slot->restart = restart;
  slot->text.clear();
  slot->wide_text.clear();
  return slot;
}

int TextBatch::add_string_v2(const vec3& position, const vec4& color, const char* text, bool restart) {
  bm_string* slot = text ? next_slot(position, color, restart) : nullptr;
  if (slot) slot->text = text;
  return slot != nullptr;
}

int TextBatch::add_wstring(const vec3& position, const vec4& color, const wchar_t* text, bool restart) {
  bm_string* slot = text ? next_slot(position, color, restart) : nullptr;
  if (slot) slot->wide_text.assign(text, wcsnlen(text, bm_string::kMaxWideLength));
  return slot != nullptr;
}

std::size_t TextBatch::get_num_chars() const {
  std::size_t total = 0;
  for (const bm_string& string : strings()) total += string.size();
  return total;
}

void TextBatch::set_style(std::size_t string, std::size_t character, vec4 CharacterStyle::*member, const vec4& value) {
  bm_string* slot = character < bm_string::kNumStyles ? get_string(string) : nullptr;
  if (!slot) return;
  slot->styles.resize(bm_string::kNumStyles);
  slot->styles[character].*member = value;
}

}  // namespace tvc
