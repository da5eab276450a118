#include "sdk/runtime/submission/submission.h"

#include "core/runtime/desktop.h"
#include "core/runtime/keys.h"
#include "core/runtime/text.h"
#include "core/runtime/thread.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/demo_run.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/submission/form.h"
#include "sdk/runtime/submission/record.h"
#include "sdk/runtime/submission/transport.h"

namespace {

using tvc::utils::format;

/// How long the thread's own message stays before the render thread's replaces it.
constexpr int kMessagePauseMs = 1000;

int GPU_DB_Submit(gpuDbData2& record) {
  const char* server = QZ.app_scores_server_name.c_str();
  if (QZ.app_scores_submit_url.empty()) {
    qz_tracef("Invalid submit filename on %s server.", server);
    return 0;
  }
  const auto values_key = tvc::read_key(tvc::Key::kScoreValues), envelope_key = tvc::read_key(tvc::Key::kScoreEnvelope);
  if (!values_key || !envelope_key) return 0;

  qz_tracef("Submitting GPU data to %s server...", server);
  record.score_page_key.clear();
  record.server_message.clear();
  const int id = gpudb_submit_data(record, gpudb_envelope(gpudb_forge_submit_data(record, *values_key), *envelope_key));
  record.score_id = id;
  if (id < 0) {
    qz_tracef("Submission to GPU database failed - error code: %d", id);
    qz_trace(record.server_message.c_str());
    return 0;
  }
  qz_tracef("GPU database - submit OK (id: %d)", id);
  qz_tracef("Your score: %s%d", QZ.app_scores_url.c_str(), id);
  return 1;
}

void qz_submit_score_thread() {
  gpuDbData2& record = g_score_data;
  const std::string outcome =
      ScoreSubmit(record) ? format("Submit ok (ID: %d)", record.score_id.load()) : "Submit failed.";
  qz_display_submit_score_message(*record.demo, record.server_message.empty() ? outcome : record.server_message);
  tvc::utils::thread_sleep(kMessagePauseMs);
  record.done = true;
}

}  // namespace

int ScoreSubmit(gpuDbData2& record) {
  return QZ.benchmark.frames > 0 && qz_check_preset_resolution() && GPU_DB_Submit(record);
}

void OpenScorePage(const gpuDbData2& record) {
  const int id = record.score_id;
  if (id <= 0 && record.score_page_key.empty()) return;
  const std::string address = QZ.app_scores_url + (id > 0 ? std::to_string(id) : "?which=" + record.score_page_key);
  const bool with_password = id > 0 && !record.submit_password.empty();
  tvc::utils::open_url((with_password ? address + '/' + record.submit_password : address).c_str());

  qz_tracef("SUBMIT URL: %s", address.c_str());
  qz_tracef("SCORE SERVER: %s", QZ.app_scores_server_name.c_str());
  qz_tracef("SCORE URL: %s", QZ.app_scores_url.c_str());
  qz_tracef("SCORE SUBMIT URL: %s", QZ.app_scores_submit_url.c_str());
}

void qz_display_submit_score_message(QZ_DemoRun& demo, const std::string& text) {
  const bool maintenance = text == "EP729" || text == "ZM934";
  demo.score_box_set_submit_message(maintenance ? "Maintenance mode, submissions are disabled" : text.c_str());
}

ScoreSubmission::ScoreSubmission(QZ_DemoRun& demo) : demo_(demo) { g_score_data.reset(); }

void ScoreSubmission::update() {
  if (state_ == State::kIdle && demo_.score_box_can_submit()) start();
  if (state_ == State::kSubmitting && g_score_data.done) {
    state_ = State::kReported;
    report();
  }
  if (state_ == State::kReported && g_score_data.open_score_page) demo_.quit = true;
}

void ScoreSubmission::start() {
  state_ = State::kSubmitting;
  demo_.score_box_set_submit_message("Submit in progress...");
  g_score_data.demo = &demo_;
  g_score_data.screen_name = demo_.score_box_get_screen_name();
  g_score_data.submit_password = demo_.score_box_get_password();
  g_score_data.user_comment = demo_.score_box_get_user_comment();
  thread_ = std::jthread(qz_submit_score_thread);
}

void ScoreSubmission::report() const {
  const gpuDbData2& record = g_score_data;
  if (record.score_id > 0) {
    qz_display_submit_score_message(demo_, format("Submit OK - score ID: %d", record.score_id.load()));
  } else if (!record.is_pending()) {
    qz_display_submit_score_message(demo_, record.server_message.empty() ? "Submit error." : record.server_message);
  }
}

void ScoreSubmission::finish() {
  if (thread_.joinable()) thread_.join();
  if (g_score_data.open_score_page) OpenScorePage(g_score_data);
}
