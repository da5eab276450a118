#pragma once

namespace tvc::utils {

/// A new id, from any thread. Nodes, plug-ins, windows and all other things share one series, which starts
/// at 2 and never repeats: 0 and 1 name nothing.
int gen_id();

}  // namespace tvc::utils
