#include "core/render/fonts/typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_FONT_FORMATS_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TYPE1_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/render/fonts/charstrings.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

/// What FreeType may hold for one face: the file's tables and one glyph's outline take a small part of it.
constexpr std::size_t kFaceMemory = std::size_t{64} << 20;
/// Glyph loads for one glyph, itself and its components with theirs. A font's accents and ligatures take a few.
constexpr std::size_t kMostLoadsPerGlyph = 4096;
constexpr float kLargestEmSize = 65535;

/// Room before each block for its size, so that a release knows what it gives back.
constexpr std::size_t kHeader = alignof(std::max_align_t);

std::uint32_t big_endian(const Bytes& bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = value << 8 | bytes[at + i];
  return value;
}

std::optional<Bytes> table(FT_Face face, FT_ULong tag) {
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0) return std::nullopt;
  Bytes bytes(length);
  if (FT_Load_Sfnt_Table(face, tag, 0, bytes.data(), &length) != 0) return std::nullopt;
  return bytes;
}

/// Whether a TrueType font inside a PostScript one (Type 42) has a composite glyph. FreeType keeps its tables to
/// itself, and numbers its glyphs by the PostScript font's names, not by the TrueType numbers that components use, so
/// its components cannot be followed and counted: such a font is refused. Each glyph is loaded without its components.
bool has_composite_glyph(FT_Face face) {
  for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
    if (FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_RECURSE | FT_LOAD_NO_SCALE) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_COMPOSITE) {
      return true;
    }
  }
  return false;
}

/// The components of TrueType outlines: FreeType loads a composite glyph by loading each component in turn, so a few
/// kilobytes of glyphs that each use the one below several times take exponential time. Null when no glyph costs
/// more than kMostLoadsPerGlyph loads; CFF outlines and components that FreeType will refuse count as one load.
const char* component_fault(FT_Face face) {
  if (const char* format = FT_Get_Font_Format(face); format && std::strcmp(format, "Type 42") == 0) {
    return has_composite_glyph(face) ? "it is a Type 42 font with composite glyphs, whose cost cannot be bounded"
                                     : nullptr;
  }
  const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
  std::optional<Bytes> loca = table(face, TTAG_loca), glyf = table(face, TTAG_glyf);
  if (!head || !loca || !glyf) return nullptr;
  const std::size_t glyphs = face->num_glyphs, entry = head->Index_To_Loc_Format ? 4 : 2;
  const auto outline_start = [&](std::size_t glyph) -> std::size_t {
    if ((glyph + 1) * entry > loca->size()) return SIZE_MAX;
    return big_endian(*loca, glyph * entry, entry) * (entry == 2 ? 2 : 1);
  };
  const auto components = [&](std::size_t glyph) {
    std::vector<std::size_t> found;
    std::size_t at = outline_start(glyph);
    const std::size_t end = std::min<std::size_t>(outline_start(glyph + 1), glyf->size());
    const auto fits = [&](std::size_t size) { return at <= end && size <= end - at; };
    if (at >= end || !fits(10) || static_cast<std::int16_t>(big_endian(*glyf, at, 2)) >= 0) return found;
    at += 10;
    for (bool more = true; more && fits(4);) {
      const std::uint32_t flags = big_endian(*glyf, at, 2);
      found.push_back(big_endian(*glyf, at + 2, 2));
      at += 4 + (flags & 1 ? 4 : 2) + (flags & 8 ? 2 : flags & 0x40 ? 4 : flags & 0x80 ? 8 : 0);
      more = flags & 0x20;
    }
    return found;
  };

  // Depth first without recursion, since a chain of components may be as long as the font has glyphs.
  enum class State : std::uint8_t { kUnknown, kOpen, kDone };
  struct Open {
    std::size_t glyph;
    std::vector<std::size_t> components;
    std::size_t next = 0;
  };
  std::vector<State> states(glyphs, State::kUnknown);
  std::vector<std::size_t> loads(glyphs, 1);
  std::vector<Open> path;
  for (std::size_t root = 0; root < glyphs; ++root) {
    if (states[root] != State::kUnknown) continue;
    states[root] = State::kOpen;
    path.push_back({root, components(root)});
    while (!path.empty()) {
      Open& open = path.back();
      if (open.next == open.components.size()) {
        states[open.glyph] = State::kDone;
        const std::size_t done = loads[open.glyph];
        path.pop_back();
        if (!path.empty() && (loads[path.back().glyph] += done) > kMostLoadsPerGlyph)
          return "a glyph is made of too many components";
        continue;
      }
      const std::size_t component = open.components[open.next++];
      if (component >= glyphs) continue;
      if (states[component] == State::kOpen) return "a glyph is made of itself";
      if (states[component] == State::kDone) {
        if ((loads[open.glyph] += loads[component]) > kMostLoadsPerGlyph)
          return "a glyph is made of too many components";
        continue;
      }
      states[component] = State::kOpen;
      path.push_back({component, components(component)});
    }
  }
  return nullptr;
}

/// A value of a Type 1 font's dictionaries that is held in bytes, as FreeType gives it: decrypted, and with a zero
/// after it that is no part of it.
std::optional<Bytes> postscript_bytes(FT_Face face, PS_Dict_Keys key, FT_UInt index) {
  const FT_Long size = FT_Get_PS_Font_Value(face, key, index, nullptr, 0);
  if (size <= 0) return std::nullopt;
  Bytes bytes(static_cast<std::size_t>(size));
  if (FT_Get_PS_Font_Value(face, key, index, bytes.data(), size) != size) return std::nullopt;
  if (bytes.back() == 0) bytes.pop_back();
  return bytes;
}

/// What the glyph programs of PostScript outlines ask for: FreeType runs every subroutine each time that it is called,
/// so charstrings of a few kilobytes whose subroutines each call the next several times take hours. Null for
/// TrueType outlines, whose cost component_fault() bounds. The scalable formats whose programs are not counted (CID-
/// keyed Type 1 and PFR, both long out of use) are refused.
const char* charstring_fault(FT_Face face, const Bytes& file) {
  const char* format = FT_Get_Font_Format(face);
  if (!format) return "its outlines are of no kind whose cost can be bounded";
  if (std::strcmp(format, "TrueType") == 0 || std::strcmp(format, "Type 42") == 0) return nullptr;
  if (std::strcmp(format, "CFF") == 0) {
    // An OpenType font may hold both tables; each is counted, whichever FreeType draws from.
    const std::optional<Bytes> cff = table(face, FT_MAKE_TAG('C', 'F', 'F', ' '));
    const std::optional<Bytes> cff2 = table(face, FT_MAKE_TAG('C', 'F', 'F', '2'));
    if (!cff && !cff2) return cff_charstring_fault(file, false);  // a bare CFF font
    if (const char* fault = cff ? cff_charstring_fault(*cff, false) : nullptr) return fault;
    return cff2 ? cff_charstring_fault(*cff2, true) : nullptr;
  }
  if (std::strcmp(format, "Type 1") == 0) {
    FT_Int glyphs = 0;
    if (FT_Get_PS_Font_Value(face, PS_DICT_NUM_CHAR_STRINGS, 0, &glyphs, sizeof glyphs) != sizeof glyphs) {
      return "its charstrings cannot be followed to count what its glyphs run";
    }
    Type1Programs programs;
    programs.glyphs = static_cast<std::size_t>(std::max(glyphs, 0));
    programs.charstring = [&](std::size_t glyph) {
      return postscript_bytes(face, PS_DICT_CHAR_STRING, static_cast<FT_UInt>(glyph));
    };
    programs.subroutine = [&](std::int64_t number) -> std::optional<Bytes> {
      if (number < 0 || number > INT_MAX) return std::nullopt;
      return postscript_bytes(face, PS_DICT_SUBR, static_cast<FT_UInt>(number));
    };
    return type1_charstring_fault(programs);
  }
  if (std::strcmp(format, "CID Type 1") == 0) return "it is a CID-keyed Type 1 font, whose glyphs' cost is not bounded";
  if (std::strcmp(format, "PFR") == 0) return "it is a PFR font, whose glyphs' cost is not bounded";
  return "its outlines are of no kind whose cost can be bounded";
}

}  // namespace

void* BoundedHeap::allocate(std::size_t size) {
  if (size > limit_ - used_ || kHeader > limit_ - used_ - size) return nullptr;
  auto* block = static_cast<std::byte*>(std::malloc(kHeader + size));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  used_ += kHeader + size;
  return block + kHeader;
}

void BoundedHeap::release(void* block) {
  if (!block) return;
  std::byte* start = static_cast<std::byte*>(block) - kHeader;
  std::size_t size = 0;
  std::memcpy(&size, start, sizeof size);
  used_ -= kHeader + size;
  std::free(start);
}

void* BoundedHeap::reallocate(void* block, std::size_t size) {
  if (!block) return allocate(size);
  std::size_t old_size = 0;
  std::memcpy(&old_size, static_cast<std::byte*>(block) - kHeader, sizeof old_size);
  void* moved = allocate(size);
  if (!moved) return nullptr;
  std::memcpy(moved, block, std::min(old_size, size));
  release(block);
  return moved;
}

struct Typeface::Library {
  BoundedHeap budget{kFaceMemory};
  FT_MemoryRec_ memory{};
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  Library() {
    memory.user = &budget;
    memory.alloc = [](FT_Memory m, long size) {
      return static_cast<BoundedHeap*>(m->user)->allocate(static_cast<std::size_t>(size));
    };
    memory.free = [](FT_Memory m, void* block) { static_cast<BoundedHeap*>(m->user)->release(block); };
    memory.realloc = [](FT_Memory m, long, long size, void* block) {
      return static_cast<BoundedHeap*>(m->user)->reallocate(block, static_cast<std::size_t>(size));
    };
    if (FT_New_Library(&memory, &library) == 0) FT_Add_Default_Modules(library);
  }
  ~Library() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_Library(library);
  }
};

Typeface::Typeface() : library_(std::make_unique<Library>()) {}
Typeface::~Typeface() = default;

std::unique_ptr<Typeface> Typeface::open(Bytes file, std::string_view name, std::string* refusal) {
  std::unique_ptr<Typeface> typeface(new Typeface);
  typeface->file_ = std::move(file);
  Library& library = *typeface->library_;
  const auto refuse = [&](const char* why) {
    if (refusal) {
      *refusal = why;
    } else {
      tracef_error("unable to read the font %.*s: %s", static_cast<int>(name.size()), name.data(), why);
    }
    return nullptr;
  };
  if (!library.library) return refuse("FreeType could not start");
  if (FT_New_Memory_Face(library.library, typeface->file_.data(), static_cast<FT_Long>(typeface->file_.size()), 0,
                         &library.face) != 0) {
    library.face = nullptr;
    return refuse("it is no font that FreeType reads");
  }
  FT_Face face = library.face;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return refuse("it has no outlines");
  if (face->ascender <= face->descender) return refuse("its ascent is not above its descent");
  if (const char* fault = component_fault(face)) return refuse(fault);
  if (const char* fault = charstring_fault(face, typeface->file_)) return refuse(fault);
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  typeface->ems_per_unit_ = 1.0f / face->units_per_EM;
  typeface->ascent_ = face->ascender * typeface->ems_per_unit_;
  typeface->descent_ = -face->descender * typeface->ems_per_unit_;
  return typeface;
}

unsigned Typeface::glyph(char32_t character) const {
  std::lock_guard lock(mutex_);
  const FT_UInt glyph = FT_Get_Char_Index(library_->face, character);
  return glyph < static_cast<FT_UInt>(library_->face->num_glyphs) ? glyph : 0;
}

std::size_t Typeface::num_glyphs() const { return static_cast<std::size_t>(library_->face->num_glyphs); }

std::size_t Typeface::memory() const {
  std::lock_guard lock(mutex_);
  return library_->budget.used();
}

float Typeface::advance(unsigned glyph) const {
  std::lock_guard lock(mutex_);
  FT_Fixed units = 0;
  if (FT_Get_Advance(library_->face, glyph, FT_LOAD_NO_SCALE, &units) != 0) return 0;
  return units * ems_per_unit_;
}

bool Typeface::sizes_to_height(float pixel_height) const {
  if (!(pixel_height > 0 && pixel_height <= kLargestEmSize)) return false;
  std::lock_guard lock(mutex_);
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
  request.height = static_cast<FT_Long>(pixel_height * 64);
  return FT_Request_Size(library_->face, &request) == 0;
}

float Typeface::kerning(unsigned left, unsigned right) const {
  std::lock_guard lock(mutex_);
  FT_Vector units{};
  if (!FT_HAS_KERNING(library_->face) ||
      FT_Get_Kerning(library_->face, left, right, FT_KERNING_UNSCALED, &units) != 0) {
    return 0;
  }
  return units.x * ems_per_unit_;
}

struct Typeface::Loaded {
  FT_Outline* outline;
  FT_Pos left, bottom, right, top;  ///< In whole pixels.
};

std::optional<Typeface::Loaded> Typeface::load(unsigned glyph, float em_size, float shift) const {
  if (!(em_size > 0 && em_size <= kLargestEmSize) || !std::isfinite(shift)) return std::nullopt;
  FT_Face face = library_->face;
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(em_size * 64), 72, 72) != 0 ||
      FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return std::nullopt;
  }
  FT_Outline& outline = face->glyph->outline;
  if (outline.n_points == 0) return Loaded{&outline, 0, 0, 0, 0};
  FT_Outline_Translate(&outline, static_cast<FT_Pos>(std::lround(shift * 64)), 0);
  FT_BBox box{};
  FT_Outline_Get_CBox(&outline, &box);
  return Loaded{&outline, box.xMin >> 6, box.yMin >> 6, (box.xMax + 63) >> 6, (box.yMax + 63) >> 6};
}

std::optional<std::pair<int, int>> Typeface::size(unsigned glyph, float em_size) const {
  std::lock_guard lock(mutex_);
  const auto loaded = load(glyph, em_size, 0);
  if (!loaded) return std::nullopt;
  constexpr FT_Pos kLargest = INT_MAX;
  return std::pair(static_cast<int>(std::min(loaded->right - loaded->left, kLargest)),
                   static_cast<int>(std::min(loaded->top - loaded->bottom, kLargest)));
}

bool Typeface::renders(unsigned glyph, float em_size) const {
  std::lock_guard lock(mutex_);
  return load(glyph, em_size, 0) && FT_Render_Glyph(library_->face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

GlyphBitmap Typeface::draw(unsigned glyph, float em_size, float shift, int largest_side) const {
  std::lock_guard lock(mutex_);
  const auto loaded = load(glyph, em_size, shift);
  if (!loaded) return {};
  const auto [outline, left, bottom, right, top] = *loaded;
  if (right - left > largest_side || top - bottom > largest_side) return {};

  GlyphBitmap picture{.width = static_cast<int>(right - left),
                      .height = static_cast<int>(top - bottom),
                      .left = static_cast<int>(left),
                      .top = static_cast<int>(-top),
                      .coverage = {}};
  picture.coverage.resize(static_cast<std::size_t>(picture.width) * picture.height);
  if (picture.coverage.empty()) return {};
  FT_Outline_Translate(outline, -left * 64, -bottom * 64);
  FT_Bitmap target{};
  target.rows = picture.height;
  target.width = picture.width;
  target.pitch = picture.width;
  target.buffer = picture.coverage.data();
  target.num_grays = 256;
  target.pixel_mode = FT_PIXEL_MODE_GRAY;
  if (FT_Outline_Get_Bitmap(library_->library, outline, &target) != 0) return {};
  return picture;
}

}  // namespace tvc
