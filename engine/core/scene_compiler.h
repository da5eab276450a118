#pragma once

namespace tve {

class Core3D;
class KmodScript;
class SceneNodeGpuProgram;
class SceneNodeScript;
class SceneNodeTexture;
class Window3D;

// Compilation turns loaded nodes into GPU objects and compiled scripts, on the thread that owns the window's
// rendering context. A node is compiled once, for the window on its layer; nodes on layer 0 otherwise go to the
// window of the scene's first window node. Errors are added to the engine core's log messages.

/// Compiles GPU programs, textures and scripts, each whatever became of the others; 1 when all succeeded.
int compile_scene_graph_window(Core3D& core, Window3D* window);

/// These two stop at a failure, and answer 0, only when the engine quits at the first error.
int compile_gpu_program_nodes(Core3D& core, Window3D* window);
int compile_texture_nodes(Core3D& core, Window3D* window);

/// Loads the modules that the scripts need and compiles all but ZOMBIE scripts. 0 when one fails, and for a scene
/// without any script that can run.
int compile_script_nodes(Core3D& core, Window3D* window);

int compile_gpu_program_node(Core3D& core, SceneNodeGpuProgram* node, Window3D* window);
int compile_texture_node(Core3D& core, SceneNodeTexture* node, Window3D* window);
int compile_script_node(Core3D& core, SceneNodeScript* node, KmodScript* module);

/// Binds the scene's first window node, which is made when there is none, to the newest window.
int compile_window_nodes(Core3D& core);

}  // namespace tve
