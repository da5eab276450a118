#pragma once

#include <string>
#include <thread>

class QZ_DemoRun;
struct gpuDbData2;

/// Sends the finished run in `QZ` to the score server, and waits for the answer. Gives 1 when the server took it;
/// the record and the log say more. A run without frames, or not at the size of a preset, is not sent.
int ScoreSubmit(gpuDbData2& record);

/// Has the desktop's browser show the page of a submitted score. Nothing for a score that the server did not take.
void OpenScorePage(const gpuDbData2& record);

/// Shows a text in the demo's score box, with the server's codes put into words. Any thread may call it.
void qz_display_submit_score_message(QZ_DemoRun& demo, const std::string& text);

/// The one submission that a run may make, in `g_score_data`. It belongs to the render thread, and talks to the
/// server on a thread of its own.
class ScoreSubmission {
 public:
  explicit ScoreSubmission(QZ_DemoRun& demo);

  /// For every frame. Starts when the score box asks for it, shows the outcome there, and ends the run when the user
  /// wants to see the score page.
  void update();
  /// After the last frame. Waits for a submission that is under way, and opens the page if that was asked for.
  void finish();

 private:
  enum class State { kIdle, kSubmitting, kReported };

  void start();
  void report() const;

  QZ_DemoRun& demo_;
  State state_ = State::kIdle;
  std::jthread thread_;
};
