#include "engine/core/script.h"

#include <utility>

#include "core/runtime/files.h"
#include "core/runtime/text.h"

namespace tve {
namespace {

constexpr size_t kMaxWindowNameLength = 255;
constexpr std::string_view kInlineBreak = "\r\n";

void assign_unless_empty(std::string& field, const char* text) {
  if (!tvc::utils::is_empty(text)) field = text;
}

const char* null_if_empty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

void Script::set_name(const char* name) { assign_unless_empty(name_, name); }
const char* Script::get_name() const { return null_if_empty(name_); }
void Script::set_filename(const char* filename) { assign_unless_empty(filename_, filename); }
const char* Script::get_filename() const { return null_if_empty(filename_); }
void Script::set_zip_filename(const char* filename) { assign_unless_empty(zip_filename_, filename); }
const char* Script::get_zip_filename() const { return null_if_empty(zip_filename_); }
void Script::set_error_msg(const char* message) { error_message_ = tvc::utils::view(message); }
const char* Script::get_error_msg() const { return null_if_empty(error_message_); }
const char* Script::get_source_code() const { return null_if_empty(source_); }

void Script::set_window3d_name(const char* name) {
  if (name) window_name_ = std::string_view(name).substr(0, kMaxWindowNameLength);
}

void Script::set_source_code(const char* source) {
  if (!tvc::utils::is_empty(source)) replace_source(source);
}

void Script::set_inline_source(std::string_view text) {
  replace_source(std::string(kInlineBreak).append(text), kInlineBreak.size());
}

void Script::set_stored_source(const char* source) {
  const std::string_view text = tvc::utils::view(source);
  if (text.starts_with(kInlineBreak) && text.find('\r', kInlineBreak.size()) == text.npos) {
    set_inline_source(text.substr(kInlineBreak.size()));
  } else {
    set_source_code(source);
  }
}

bool Script::is_untold_error(const std::string& message) {
  return told_errors_.size() < kMostToldErrors && told_errors_.insert(message).second;
}

void Script::replace_source(std::string source, size_t inline_break) {
  inline_break_ = inline_break;
  if (source == source_) return;
  source_ = std::move(source);
  told_errors_.clear();
  ++source_revision_;
}

int Script::update(const Script* other) {
  if (!other || other->source_.empty()) return 0;
  replace_source(other->source_, other->inline_break_);
  compiled_ = false;
  errors_state_ = false;
  return 1;
}

int Script::update_from_file(const char* path) {
  auto text = tvc::utils::file_text_read(path ? path : filename_);
  if (!text || text->empty()) return 0;
  // A precompiled chunk begins with an escape character, and its bytes must stay as they are.
  if (text->front() != '\x1b') cleanup_crlf(text->data());
  replace_source(std::move(*text));
  return 1;
}

void Script::cleanup_crlf(char* text) {
  for (char* c = text; c && *c; ++c) {
    if (*c != '\r') continue;
    *c = ' ';
    if (c != text && c[-1] == '\\') std::swap(c[-1], *c);
  }
}

void Script::set_script_state(void* state) {
  if (state != state_) compiled_ = false;
  state_ = state;
}

void Script::update_time(float now) {
  reload_due_ = now - last_update_time_ > update_delay_;
  if (reload_due_) last_update_time_ = now;
}

}  // namespace tve
