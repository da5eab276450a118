#include "core/assets/obj_reader.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "core/assets/model_building.h"
#include "core/node/node.h"
#include "core/runtime/files.h"
#include "core/runtime/log.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

constexpr std::size_t kMaxTextureNameLength = 255;

/// Reads a text the way scanf would, without its cost and whatever the locale.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : next_(text.data()), end_(next_ + text.size()) {}

  /// Empty at the end of the text.
  std::string_view word() {
    skip_space();
    const char* first = next_;
    while (next_ != end_ && !is_space(*next_)) ++next_;
    return {first, next_};
  }

  /// Without the line break.
  std::string_view rest_of_line() {
    const std::string_view rest(next_, end_);
    const std::string_view line = rest.substr(0, rest.find('\n'));
    next_ += line.size();
    return line.substr(0, line.find('\r'));
  }

  /// Skips white space, line breaks included. Without a number, `value` stays as it is.
  template <typename Number>
  bool number(Number& value) {
    skip_space();
    const char* first = next_ != end_ && *next_ == '+' ? next_ + 1 : next_;
    const char* last = std::from_chars(first, end_, value).ptr;
    if (last != first) next_ = last;
    return last != first;
  }

  void numbers(vec3& v) {
    if (number(v.x) && number(v.y)) number(v.z);
  }

  bool skip(char wanted) {
    const bool found = next_ != end_ && *next_ == wanted;
    next_ += found;
    return found;
  }

 private:
  static bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

  void skip_space() {
    while (next_ != end_ && is_space(*next_)) ++next_;
  }

  const char* next_;
  const char* end_;
};

/// Which indices the corners of a face give besides the position: v, v/t, v//n or v/t/n.
struct CornerForm {
  bool texcoord = false, normal = false;
};

/// Whether at least the position is there.
bool read_corner(Scanner& text, CornerForm form, OBJ_Corner& corner) {
  corner = {};
  if (!text.number(corner.position)) return false;
  if ((form.texcoord || form.normal) && text.skip('/') && (!form.texcoord || text.number(corner.texcoord)) &&
      form.normal && text.skip('/')) {
    text.number(corner.normal);
  }
  return true;
}

/// The first corner of a face, which decides the form of the others.
bool read_first_corner(std::string_view word, CornerForm& form, OBJ_Corner& corner) {
  Scanner text(word);
  if (!text.number(corner.position)) return false;
  if (text.skip('/')) {
    form.texcoord = text.number(corner.texcoord);
    form.normal = text.skip('/') && text.number(corner.normal);
  }
  return true;
}

/// Blanks at the end of a name belong to it.
std::string_view name_in(std::string_view line) {
  return line.substr(std::min(line.find_first_not_of(' '), line.size()));
}

class ObjReader {
 public:
  ObjReader(const std::string& mtl_prefix, const FileReader& read) : mtl_prefix_(mtl_prefix), read_(read) {
    find_or_add(model_.materials, material_indices_, "TVC_obj_default_material");
  }

  OBJ_Model read(Scanner text) && {
    for (std::string_view word; !(word = text.word()).empty();) {
      switch (word[0]) {
        case 'v':
          read_vertex_data(word, text);
          break;
        case 'f':
          read_face(text);
          break;
        case 'g':
          open_group(std::string(name_in(text.rest_of_line())));
          break;
        case 'm':
          read_material_file(Scanner(text.rest_of_line()).word());
          break;
        case 'u':
          if (word.starts_with("usemtl")) use_material(std::string(name_in(text.rest_of_line())));
          break;
        default:
          text.rest_of_line();
      }
    }
    return std::move(model_);
  }

 private:
  using Indices = std::unordered_map<std::string, int>;

  /// The state of an MTL file between two "newmtl" lines.
  struct Definition {
    OBJ_Material* material = nullptr;
    std::size_t texture_count = 0;
    int illumination = 1;
    bool has_dissolve = false;
  };

  template <typename Record>
  static int find_or_add(std::vector<Record>& records, Indices& indices, std::string_view name) {
    const auto [entry, is_new] = indices.emplace(name.substr(0, Node::kMaxNameLength), records.size());
    if (is_new) records.push_back({.name = entry->first});
    return entry->second;
  }

  void read_vertex_data(std::string_view word, Scanner& text) {
    if (word == "v") {
      text.numbers(model_.positions.emplace_back());
    } else if (word == "vn") {
      text.numbers(model_.normals.emplace_back());
    } else if (word == "vt") {
      vec3& texcoord = model_.texcoords.emplace_back();
      if (text.number(texcoord.x)) text.number(texcoord.y);
    }
  }

  OBJ_Corner resolved(const OBJ_Corner& corner) const {
    const auto resolve = [](int index, const std::vector<vec3>& list) {
      return index < 0 ? index + static_cast<int>(list.size()) + 1 : index;
    };
    return {resolve(corner.position, model_.positions), resolve(corner.texcoord, model_.texcoords),
            resolve(corner.normal, model_.normals)};
  }

  void read_face(Scanner& text) {
    ++model_.face_count;
    ++model_.materials[std::max(material_, 0)].face_count;
    if (!group_) group_ = find_or_add(model_.groups, group_indices_, "obj_default_group");

    CornerForm form;
    OBJ_Corner first, previous, next;
    if (!read_first_corner(text.word(), form, first)) return;
    read_corner(text, form, previous);
    read_corner(text, form, next);
    do {
      model_.groups[*group_].triangles.push_back({{resolved(first), resolved(previous), resolved(next)}, material_});
      previous = next;
    } while (read_corner(text, form, next));
  }

  void open_group(const std::string& name) {
    group_ =
        find_or_add(model_.groups, group_indices_, name.empty() ? utils::format("obj_group_%d", group_counter_) : name);
    ++group_counter_;
  }

  void use_material(const std::string& name) {
    if (name.empty()) return;
    open_group(utils::format("obj_group_%s_%d", name.c_str(), group_counter_));
    material_ = find_or_add(model_.materials, material_indices_, name);
  }

  /// A library that the file names again is not read again: its materials would be what they are.
  void read_material_file(std::string_view name) {
    if (name.empty()) return;
    const std::string path = mtl_prefix_ + std::string(name);
    if (!libraries_.insert(path).second) return;
    std::optional<Bytes> bytes = read_(path);
    if (bytes) join_continued_lines(*bytes);
    if (!bytes) tracef_warning("%s", missing_material_library(path).c_str());
    const std::string_view text = bytes ? as_text(*bytes) : std::string_view();
    Definition definition;
    for (std::string_view rest = text; !rest.empty();) {
      Scanner line(utils::take_until(rest, '\n'));
      const std::string_view keyword = line.word();
      if (keyword == "newmtl") {
        definition = {&define_material(argument_of(line))};
      } else if (definition.material) {
        read_property(keyword, line, definition);
      }
    }
  }

  /// All that follows the one character after a keyword.
  static std::string_view argument_of(Scanner& line) {
    const std::string_view rest = line.rest_of_line();
    return rest.empty() ? rest : rest.substr(1);
  }

  OBJ_Material& define_material(std::string_view name) {
    const int index = find_or_add(model_.materials, material_indices_, name);
    OBJ_Material& material = model_.materials[index];
    material.ambient = {0.4f, 0.4f, 0.4f};
    material.diffuse = {0.7f, 0.7f, 0.8f};
    material.specular = {0.2f, 0.2f, 0.2f};
    material.specular_exponent = OBJ_Material().specular_exponent;
    material.opacity = 1;
    return material;
  }

  static void read_property(std::string_view keyword, Scanner& line, Definition& definition) {
    constexpr int kIlluminationWithHighlights = 2;
    OBJ_Material& material = *definition.material;
    if (keyword == "Ka") {
      line.numbers(material.ambient);
    } else if (keyword == "Kd") {
      line.numbers(material.diffuse);
    } else if (keyword == "Ks" && definition.illumination == kIlluminationWithHighlights) {
      line.numbers(material.specular);
    } else if (keyword == "Ns") {
      line.number(material.specular_exponent);
    } else if (keyword == "illum") {
      if (!line.number(definition.illumination)) definition.illumination = 1;
    } else if (keyword == "d") {
      definition.has_dissolve |= line.number(material.opacity);
    } else if (keyword == "Tr" && !definition.has_dissolve) {
      line.number(material.opacity);
    } else if (keyword == "map_Kd" && definition.texture_count < material.texture_files.size()) {
      material.texture_files[definition.texture_count++] = argument_of(line).substr(0, kMaxTextureNameLength);
    }
  }

  const std::string& mtl_prefix_;
  const FileReader& read_;
  OBJ_Model model_;
  Indices group_indices_, material_indices_;
  std::optional<int> group_;
  int material_ = OBJ_Triangle::kNoMaterial;
  int group_counter_ = 0;
  std::unordered_set<std::string> libraries_;
};

}  // namespace

std::uint64_t count_obj_triangles(std::string_view text) {
  std::uint64_t triangles = 0;
  for (std::string_view rest = text; !rest.empty();) {
    std::string_view line = utils::take_until(rest, '\n');
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    if (line.size() < 2 || line[0] != 'f' || (line[1] != ' ' && line[1] != '\t')) continue;
    std::uint64_t corners = 0;
    for (std::size_t at = 1; (at = line.find_first_not_of(" \t\r", at)) != std::string_view::npos;
         at = line.find_first_of(" \t\r", at))
      ++corners;
    triangles += corners > 2 ? corners - 2 : 0;
  }
  return triangles;
}

void join_continued_lines(Bytes& text) {
  const auto is_blank = [](std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r'; };
  for (std::size_t end = 0; end <= text.size(); ++end) {
    if (end < text.size() && text[end] != '\n') continue;
    std::size_t at = end;
    while (at > 0 && is_blank(text[at - 1])) --at;
    if (at == 0 || text[at - 1] != '\\') continue;
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(at - 1),
              text.begin() + static_cast<std::ptrdiff_t>(std::min(end + 1, text.size())), ' ');
  }
}

std::string missing_material_library(const std::string& path) {
  return utils::format("OBJ material library %s is missing: its materials have no colours or textures", path.c_str());
}

std::string refused_obj_name(const std::string& path) {
  return utils::format("%s is not read: the name of an OBJ file ends in obj", path.c_str());
}

std::optional<OBJ_Model> read_obj_file(const std::string& path, const std::string& mtl_prefix, const FileReader& read) {
  std::optional<Bytes> bytes = read(path);
  if (!bytes) {
    tracef_error("OBJ model %s cannot be read", path.c_str());
    return std::nullopt;
  }
  join_continued_lines(*bytes);
  // Before the faces are read: a few megabytes of an archive may inflate into millions of them.
  if (const std::string fault = model_memory_fault([&] { return count_obj_triangles(as_text(*bytes)); });
      !fault.empty()) {
    tracef_error("OBJ model %s is refused: %s", path.c_str(), fault.c_str());
    return std::nullopt;
  }
  return ObjReader(mtl_prefix, read).read(Scanner(as_text(*bytes)));
}

}  // namespace tvc
