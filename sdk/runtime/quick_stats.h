#pragma once

class QZ_Demo;

/// Prints the summary of the demo's run.
void qz_write_quick_stats(const QZ_Demo& demo);
