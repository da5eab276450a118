#pragma once

#include <cstdint>
#include <string_view>

struct gpuDbData2;

/// The codes that the log gives for a failed submission.
enum SubmitError {
  kSubmitRefused = -1,  ///< By the server, with a message. Also a host that is unknown.
  kSubmitNoSocket = -2,
  kSubmitNoConnection = -4,  ///< Also an answer that is too long.
  kSubmitNoAnswer = -5,      ///< Or none that makes sense.
  kSubmitNotSent = -6,
};

/// How the host `QZ.app_scores_server_name` is reached.
struct ScoreServerSettings {
  std::uint16_t port = 80;
  int connect_timeout_ms = 4000;
  int transfer_timeout_ms = 10'000;  ///< For the request, and again for the answer.
};
inline ScoreServerSettings g_score_server;

/// Posts `body` and waits for the answer. Gives what `record.score_id` is to hold, and fills in the record's page key
/// or message.
int gpudb_submit_data(gpuDbData2& record, std::string_view body);
/// The same for all that the server has sent.
int gpudb_read_reply(gpuDbData2& record, std::string_view reply);
