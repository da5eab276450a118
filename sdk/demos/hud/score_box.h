#pragma once

#include <optional>

#include "sdk/demos/hud/submit_form.h"

class QZ_Demo;

/// The window that shows the result of a finished benchmark until the user closes it.
class ScoreBox {
 public:
  explicit ScoreBox(const QZ_Demo& demo) : demo_(demo) {}

  /// Within a UI frame. Draws nothing while there is no score to show.
  void draw();

  /// Whether the finished run may go to the score server. It is judged, and a refusal logged, only once.
  bool submission_allowed();

  SubmitForm form;  ///< Shown when the submission is allowed.

 private:
  tvc::vec4 panel_color() const;
  void draw_result() const;

  const QZ_Demo& demo_;
  std::optional<bool> submission_allowed_;
};
