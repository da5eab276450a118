#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tve {

// Tests of what a file or a buffer holds. Each answers 1 or 0, and 0 for null, empty or unreadable input.

/// Well-formed XML with at least one element. A parse error is logged.
int is_xml_valid(const char* path);
int is_xml_valid_from_memory(const char* text, size_t length);

/// XML whose root is named "vantorel" or "tarvon", whatever root name is configured.
int is_xml_scene_graph(const char* path);
int is_xml_scene_graph_from_memory(const char* text, size_t length);
/// What keeps a text from being such a scene, said of it ("is empty"), or nothing when it is one.
std::string xml_scene_problem(std::string_view text);
/// Whether such a scene declares a script, a `script` element among its root's children, without which no player runs
/// it.
bool xml_scene_has_script(std::string_view text);

/// Both of the above.
int is_tarvon_xml(const char* path);
int is_tarvon_xml_from_memory(const char* text, size_t length);

/// An XML scene, or without `xml` a binary one.
int is_scene_file_from_memory(const unsigned char* data, size_t length, bool xml);

/// A zip archive whose `entry` is such a scene.
int is_zip_scene_file(const char* zip, const char* entry, bool xml);
int is_zip_scene_file_from_memory(const unsigned char* zip, size_t length, const char* entry, bool xml);

/// A ciphered container: more than its 8-byte header, which begins with "TVEZ".
int is_ciphered_scene_file(const char* path);

}  // namespace tve
