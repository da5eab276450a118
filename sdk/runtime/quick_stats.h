#pragma once

class QZ_DemoRun;

/// Prints the summary of the demo's run.
void qz_write_quick_stats(const QZ_DemoRun& demo);
