#include "sdk/demos/hud/submit_form.h"

#include <span>

#include "core/ui/facade.h"
#include "sdk/demos/hud/widgets.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/shared_block.h"
#include "sdk/runtime/submission/record.h"

namespace imgui = tvc::imgui;
using namespace hud;

namespace {

enum InputFlags { kNoBlanks = 16, kMasked = 1024 };
constexpr int kNameWidth = 280, kCommentWidth = 420;

/// A `stored` text wins over whatever is typed.
void draw_field(const char* caption, const char* id, std::span<char> input, int width, int flags,
                std::string_view stored = {}) {
  imgui::text(caption);
  imgui::set_next_item_width(scaled(width));
  if (!stored.empty()) tvc::utils::copy_text(input.data(), input.size(), stored);
  int changed = 0;
  imgui::input_text(id, input.size(), input.data(), flags, &changed);
}

std::string as_identifier(std::string_view input) {
  return tvc::utils::sanitize_string(input, input.size(), tvc::utils::kSanitizeIdentifier);
}

}  // namespace

void SubmitForm::draw(const tvc::vec4& panel_color) {
  qz_shmem_read_submit_info();
  gap();
  draw_fields();
  if (!submit_requested_) {
    gap();
    if (imgui::button("SUBMIT", scaled(120), scaled(28))) request_submission();
  }
  draw_message(panel_color);
}

void SubmitForm::draw_fields() {
  draw_field("Username (optional, max 31 chars: [0-9]+[aA..zZ]):", "##screenname", screen_name_input_, kNameWidth,
             kNoBlanks, QZ.app_submit_score_screen_name);
  if (QZ.app_submit_score_password_enabled) {
    draw_field("Password (optional, max 31 chars:[0-9]+[aA..zZ]):", "##password", password_input_, kNameWidth,
               kNoBlanks | kMasked, QZ.app_submit_score_password);
  }
  if (QZ.app_submit_score_user_comment_enabled) {
    draw_field("Comment (optional, max 64 chars:[0-9]+[aA..zZ]+SPACE):", "##user_comment", comment_input_,
               kCommentWidth, 0);
  }
}

void SubmitForm::request_submission() {
  entries_ = {as_identifier(screen_name_input_), as_identifier(password_input_), comment_input_};
  if (entries_.screen_name.empty() && *screen_name_input_) entries_.screen_name = "Anonymous";
  submit_requested_ = true;
}

void SubmitForm::draw_message(const tvc::vec4& panel_color) const {
  const tvc::ScopedLock lock(message_lock_);
  if (message_.empty()) return;
  const bool has_page = g_score_data.score_id > 0;
  gap();
  imgui::push_style_color(imgui::kColorChildBg, panel_color);
  imgui::begin_child("##submit_message_child", scaled(500), scaled(has_page ? 70 : 60), true, 0);
  imgui::text_wrapped(message_.c_str());
  if (has_page) {
    gap();
    if (imgui::button("Open score page", scaled(140), scaled(24))) g_score_data.open_score_page = true;
  }
  imgui::end_child();
  imgui::pop_style_color();
}

void SubmitForm::set_message(const char* text) {
  const tvc::ScopedLock lock(message_lock_);
  if (text) message_ = text;
}

std::string SubmitForm::message() const {
  const tvc::ScopedLock lock(message_lock_);
  return message_;
}
