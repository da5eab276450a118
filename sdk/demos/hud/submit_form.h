#pragma once

#include <string>

#include "core/math/vec.h"
#include "core/runtime/thread.h"

/// The lower part of the score box: the user's entries, the SUBMIT button and the message that follows it. It only
/// notes the request; the render loop acts on it.
class SubmitForm {
 public:
  /// What the user had entered when SUBMIT was pressed.
  struct Entries {
    std::string screen_name, password, comment;
  };

  /// Within the score box. `panel_color` is the background of the message.
  void draw(const tvc::vec4& panel_color);

  bool is_submit_requested() const { return submit_requested_; }
  const Entries& entries() const { return entries_; }

  // For any thread.
  void set_message(const char* text);
  std::string message() const;

 private:
  void draw_fields();
  void request_submission();
  void draw_message(const tvc::vec4& panel_color) const;

  char screen_name_input_[32] = {};
  char password_input_[32] = {};
  char comment_input_[65] = {};
  bool submit_requested_ = false;
  Entries entries_;

  mutable tvc::ThreadLock message_lock_;
  std::string message_;
};
