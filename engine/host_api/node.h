#pragma once

// What every node of a scene has: a name, children, render states, and an end. Ids are those of the script's window.

#include <cstddef>

/// Finds the node of that name, such as a GPU program or a texture of the scene file.
int tve_node_getid(int* node, const char* name);

/// Gets the pointer that the `_ptr` functions take in place of the id. They ignore one that names no living node of
/// their kind, but a killed node's memory may go to a new node, which the old pointer then names: forget a pointer
/// when its node is killed.
int tve_node_getptr(int node, void** pointer);

/// Gets a node's name, of at most 127 characters and a terminator. The `_core3d` form ignores the script's window.
int tve_node_get_name(int node, char* name);
int tve_node_get_name_core3d(int node, char* name);

/// Renames a node. The `_core3d` form ignores the script's window.
int tve_node_set_name(int node, const char* name);
int tve_node_set_name_core3d(int node, const char* name);

/// Counts the nodes directly below a node.
int tve_node_get_num_children(int node, size_t* count);

/// Gets the child at an index from 0, or -1 when there is none. This is how the meshes of a model get usable ids.
int tve_node_get_child_by_index(int node, size_t index, int* child);

/// Puts a node below another, with which it then moves and is drawn. It leaves the parent that it had. The parent
/// itself and its ancestors are refused.
int tve_node_add_child(int parent, int child);

/// Takes a child from its parent. A mesh that came with a model ends here; to keep it, add it to another parent.
int tve_node_remove_child(int parent, int child);

/// Shows (1) or hides (0) a node; with `recursive` 1, every node below it too.
int tve_node_set_render_state(int node, int state, int recursive);

/// Gets 1 for a node that is shown and 0 for a hidden one.
int tve_node_get_render_state(int node, int* state);

/// Sets whether a node's children are drawn with it; with `recursive` 1, for every node below it too.
int tve_node_set_children_render_state(int node, int state, int recursive);

/// Gets 1 when a node's children are drawn with it.
int tve_node_get_children_render_state(int node, int* state);

/// Ends a node of any kind: its id names nothing from now on. What another node still uses, such as a parent's child or
/// a material's texture, is freed when that node lets go of it.
int tve_node_kill(int window, int node);
