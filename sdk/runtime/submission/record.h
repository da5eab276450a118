#pragma once

#include <atomic>
#include <string>

class QZ_DemoRun;

/// One submission to the score server: what is sent, and what came of it.
///
/// From the start of the submission thread until it sets `done`, other threads touch only the atomic members.
struct gpuDbData2 {
  // From the user
  QZ_DemoRun* demo = nullptr;  ///< Its score box shows the outcome.
  std::string screen_name;
  std::string submit_password;
  std::string user_comment;

  // The outcome
  std::atomic<int> score_id = 0;  ///< Above 0 for a stored score, 0 for a pending one, or a SubmitError.
  std::string score_page_key;     ///< Names a pending score.
  std::string server_message;     ///< Why the server refused.
  std::atomic<bool> done = false;
  std::atomic<bool> open_score_page = false;  ///< The user has asked for it.

  /// Whether the server took the score, but has yet to give it an id.
  bool is_pending() const { return score_id == 0 && !score_page_key.empty(); }

  void reset() {
    demo = nullptr;
    for (std::string* text : {&screen_name, &submit_password, &user_comment, &score_page_key, &server_message}) {
      text->clear();
    }
    score_id = 0;
    done = open_score_page = false;
  }
};

/// The submission of the current run.
inline gpuDbData2 g_score_data;
