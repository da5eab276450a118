#include "core/runtime/xml.h"

#include <algorithm>

#include "core/runtime/text.h"

namespace tvc::utils {
namespace {

/// Where `end` closes what begins at `from`; `npos` when nothing does.
std::size_t after(std::string_view text, std::size_t from, std::string_view end) {
  const std::size_t found = text.find(end, from);
  return found == text.npos ? found : found + end.size();
}

/// Where the start tag at `from`, just past its '<', ends; counts its quoted values, one to each attribute.
std::size_t after_start_tag(std::string_view text, std::size_t from, std::size_t& attributes) {
  attributes = 0;
  for (std::size_t at = from; (at = text.find_first_of("\"'>", at)) != text.npos;) {
    if (text[at] == '>') return at + 1;
    const std::size_t closing = text.find(text[at], at + 1);
    if (closing == text.npos) return closing;
    ++attributes;
    at = closing + 1;
  }
  return text.npos;
}

}  // namespace

std::string xml_attribute_excess(std::string_view text) {
  constexpr std::pair<std::string_view, std::string_view> kPassedOver[] = {
      {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}, {"</", ">"},
  };
  for (std::size_t at = text.find('<'); at != text.npos; at = text.find('<', at)) {
    const std::string_view rest = text.substr(at);
    const auto kind =
        std::ranges::find_if(kPassedOver, [&](const auto& markup) { return rest.starts_with(markup.first); });
    if (kind != std::end(kPassedOver)) {
      at = after(text, at + kind->first.size(), kind->second);
      continue;
    }
    std::size_t attributes = 0;
    const std::size_t end = after_start_tag(text, at + 1, attributes);
    if (attributes > kMaxXmlAttributes) {
      constexpr std::size_t kNameShown = 64;
      const std::string_view name = rest.substr(1, std::min(rest.find_first_of(" \t\r\n/>=\"'", 1) - 1, kNameShown));
      const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
      return format("an element <%.*s> of more than %zu attributes on line %td", static_cast<int>(name.size()),
                    name.data(), kMaxXmlAttributes, line);
    }
    at = end;
  }
  return {};
}

}  // namespace tvc::utils
