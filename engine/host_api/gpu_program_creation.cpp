#include "engine/host_api/gpu_program_creation.h"

#include "engine/core/core3d.h"
#include "engine/core/default_nodes.h"
#include "engine/core/log_messages.h"
#include "engine/core/scene_node_gpu_program.h"
#include "engine/core/utils.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/lookup.h"

namespace tve {

int create_program(int window, int* id, const char* name, Naming naming,
                   const std::function<bool(NewProgram&)>& build) {
  return with_window(window, [&](Window3D& w) {
    SceneNodeGpuProgram* node = create_node(&w, scene_graph_create_default_node_gpu_program);
    if (!node) return 0;
    NewProgram made{*node, *tvc::node_cast<tvc::GpuProgram>(node->get_TVC_node()), w.get_renderer()};
    made.program.set_name(name);
    if (naming == Naming::kProgramAndNode) node->set_name(name);
    if (!build(made)) return 0;
    node->set_compiled(true);
    put(id, node->getid());
    return 1;
  });
}

std::optional<std::string> read_zipped_shader(const tvc::GpuProgram& program, const char* zip, const char* entry) {
  if (tvc::utils::is_empty(entry)) return std::nullopt;
  std::string not_found;  // the line below says it in the stress test's words
  if (const auto bytes = read_demo_zip_entry(zip, entry, &not_found)) return std::string(tvc::as_text(*bytes));
  // The stress test shows these on its console.
  const std::string missing =
      tvc::utils::format("GPU program %s - the shader file %s is neither in the archive nor in the demo's folder.",
                         program.get_name(), entry);
  if (!with_core([&](Core3D& core) { core.log_messages().add(LogMessages::List::kMissingFile, missing); })) {
    Utils::tracef_warning("%s", missing.c_str());
  }
  return std::nullopt;
}

void keep_sources(NewProgram& made) {
  for (int stage = 0; stage < SceneNodeGpuProgram::kNumStages; ++stage) {
    made.node.stages[stage].source = made.program.get_data_ptr()->stages[stage].source;
  }
}

}  // namespace tve
