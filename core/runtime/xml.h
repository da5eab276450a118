#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What is checked in an XML text before tinyxml2 reads it.
namespace tvc::utils {

/// tinyxml2 compares each attribute with all those of its element before it, which takes time that grows with the
/// square of their number: 200,000 of them take minutes. No file that the system reads needs more than a few dozen.
inline constexpr std::size_t kMaxXmlAttributes = 256;

/// The first element of the text with more than `kMaxXmlAttributes` attributes, as in "an element <window> of more
/// than 256 attributes on line 3"; empty when there is none. Reads the text once, passing over comments, CDATA
/// sections, declarations and quoted values as tinyxml2 does.
std::string xml_attribute_excess(std::string_view text);

}  // namespace tvc::utils
