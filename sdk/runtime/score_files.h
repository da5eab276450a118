#pragma once

/// Appends the results of a finished run to the score files in the application directory: _scores_maxtime.csv and
/// _scores_maxframes.csv for a run with that limit, and _scores.csv for a benchmark. A file that cannot be written is
/// reported and passed over, and fails the run. Answers 0 when the score files are switched off. The rows of a run are
/// written once, by the first call once it is done; from any thread.
int qz_benchmark_process_score();
