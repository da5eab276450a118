#include "tests/support/postscript_fonts.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <string_view>

namespace test {
namespace {

/// Big-endian values, as the font formats store them.
struct Writer {
  tvc::Bytes bytes;

  Writer& u8(std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  Writer& u16(std::uint32_t value) { return u8(value >> 8).u8(value); }
  Writer& u32(std::uint32_t value) { return u16(value >> 16).u16(value); }
  Writer& append(tvc::ByteView more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  Writer& text(std::string_view more) { return append(tvc::as_bytes(more)); }
  /// A dictionary operand of five bytes whatever its value, so that offsets can be set once the layout is known.
  Writer& operand(std::uint32_t value) { return u8(29).u32(value); }
  std::size_t size() const { return bytes.size(); }
};

/// A CFF INDEX; CFF2's counts take four bytes.
tvc::Bytes index(const std::vector<tvc::Bytes>& items, bool cff2 = false) {
  Writer out;
  cff2 ? out.u32(items.size()) : out.u16(items.size());
  if (items.empty()) return out.bytes;
  out.u8(4);
  std::uint32_t offset = 1;
  out.u32(offset);
  for (const tvc::Bytes& item : items) out.u32(offset += item.size());
  for (const tvc::Bytes& item : items) out.append(item);
  return out.bytes;
}

/// A private dictionary whose local subroutines, if any, follow it at once.
tvc::Bytes private_dict(bool has_subrs) {
  Writer out;
  out.u8(139).u8(20);  // defaultWidthX 0
  if (has_subrs) out.operand(static_cast<std::uint32_t>(out.size() + 6)).u8(19);
  return out.bytes;
}

/// Lays out parts whose sizes do not depend on the offsets that they hold: `parts` is called once to measure and once
/// with the offsets of its own parts.
tvc::Bytes lay_out(const std::function<std::vector<tvc::Bytes>(const std::vector<std::uint32_t>&)>& parts) {
  std::vector<tvc::Bytes> measured = parts({});
  std::vector<std::uint32_t> offsets;
  std::uint32_t at = 0;
  for (const tvc::Bytes& part : measured) {
    offsets.push_back(at);
    at += part.size();
  }
  Writer out;
  for (const tvc::Bytes& part : parts(offsets)) out.append(part);
  return out.bytes;
}

std::uint32_t at(const std::vector<std::uint32_t>& offsets, std::size_t part) {
  return part < offsets.size() ? offsets[part] : 0;
}

tvc::Bytes cff_table(const PostScriptFont& font) {
  const bool cid = font.second_dict_from > 0;
  const std::size_t glyphs = font.glyphs.size();
  const tvc::Bytes first_private = private_dict(!font.local_subrs.empty());
  const tvc::Bytes second_private = private_dict(!font.second_local_subrs.empty());
  // The parts in order; their numbers are what `offsets` holds.
  enum {
    kHeader,
    kNames,
    kTop,
    kStrings,
    kGlobals,
    kCharset,
    kCharStrings,
    kFdSelect,
    kFdArray,
    kPrivate,
    kLocals,
    kSecondPrivate,
    kSecondLocals
  };
  return lay_out([&](const std::vector<std::uint32_t>& offsets) {
    std::vector<tvc::Bytes> parts(kSecondLocals + 1);
    parts[kHeader] = {1, 0, 4, 4};
    parts[kNames] = index({{'T'}});
    Writer top;
    if (cid) {
      top.operand(391).operand(392).operand(0).u8(12).u8(30);
      top.operand(at(offsets, kFdArray)).u8(12).u8(36);
      top.operand(at(offsets, kFdSelect)).u8(12).u8(37);
    } else {
      top.operand(first_private.size()).operand(at(offsets, kPrivate)).u8(18);
    }
    top.operand(0).operand(static_cast<std::uint32_t>(-200)).operand(1000).operand(800).u8(5);  // FontBBox
    top.operand(at(offsets, kCharset)).u8(15);
    top.operand(at(offsets, kCharStrings)).u8(17);
    parts[kTop] = index({top.bytes});
    parts[kStrings] =
        cid ? index({tvc::to_bytes(tvc::as_bytes("Adobe")), tvc::to_bytes(tvc::as_bytes("Identity"))}) : index({});
    parts[kGlobals] = index(font.global_subrs);
    Writer charset;
    if (glyphs > 1) {
      charset.u8(2).u16(1).u16(glyphs - 2);
    } else {
      charset.u8(0);
    }
    parts[kCharset] = charset.bytes;
    parts[kCharStrings] = index(font.glyphs);
    if (cid) {
      parts[kFdSelect] = Writer().u8(3).u16(2).u16(0).u8(0).u16(font.second_dict_from).u8(1).u16(glyphs).bytes;
      Writer first, second;
      first.operand(first_private.size()).operand(at(offsets, kPrivate)).u8(18);
      second.operand(second_private.size()).operand(at(offsets, kSecondPrivate)).u8(18);
      parts[kFdArray] = index({first.bytes, second.bytes});
      parts[kSecondPrivate] = second_private;
      if (!font.second_local_subrs.empty()) parts[kSecondLocals] = index(font.second_local_subrs);
    }
    parts[kPrivate] = first_private;
    if (!font.local_subrs.empty()) parts[kLocals] = index(font.local_subrs);
    return parts;
  });
}

tvc::Bytes cff2_table(const PostScriptFont& font) {
  const tvc::Bytes private_part = private_dict(!font.local_subrs.empty());
  enum { kHeader, kTop, kGlobals, kCharStrings, kFdArray, kStore, kPrivate, kLocals };
  return lay_out([&](const std::vector<std::uint32_t>& offsets) {
    std::vector<tvc::Bytes> parts(kLocals + 1);
    Writer top;
    top.operand(at(offsets, kCharStrings)).u8(17);
    top.operand(at(offsets, kFdArray)).u8(12).u8(36);
    if (!font.regions.empty()) top.operand(at(offsets, kStore)).u8(24);
    parts[kHeader] = Writer().u8(2).u8(0).u8(5).u16(top.size()).bytes;
    parts[kTop] = top.bytes;
    parts[kGlobals] = index(font.global_subrs, true);
    parts[kCharStrings] = index(font.glyphs, true);
    Writer dict;
    dict.operand(private_part.size()).operand(at(offsets, kPrivate)).u8(18);
    parts[kFdArray] = index({dict.bytes}, true);
    if (!font.regions.empty()) {
      // One axis, with a region for each item variation data and each of its regions.
      int regions = 0;
      for (int count : font.regions) regions += count;
      Writer store;
      const std::uint32_t region_list = 8 + 4 * font.regions.size();
      store.u16(1).u32(region_list).u16(font.regions.size());
      std::uint32_t data = region_list + 4 + 6 * regions;
      for (int count : font.regions) {
        store.u32(data);
        data += 6 + 2 * count;
      }
      store.u16(1).u16(regions);
      for (int region = 0; region < regions; ++region) store.u16(0).u16(0x4000).u16(0x4000);
      int first = 0;
      for (int count : font.regions) {
        store.u16(0).u16(0).u16(count);
        for (int region = 0; region < count; ++region) store.u16(first + region);
        first += count;
      }
      parts[kStore] = Writer().u16(store.size()).append(store.bytes).bytes;
    }
    parts[kPrivate] = private_part;
    if (!font.local_subrs.empty()) parts[kLocals] = index(font.local_subrs, true);
    return parts;
  });
}

/// Characters from U+0020 on to glyphs from 1 on, as many as there are glyphs after the missing one.
tvc::Bytes character_map(std::size_t glyphs) {
  const std::uint32_t last = 0x20 + static_cast<std::uint32_t>(glyphs > 1 ? glyphs - 2 : 0);
  Writer out;
  out.u16(0).u16(1).u16(3).u16(1).u32(12);
  out.u16(4).u16(32).u16(0).u16(4).u16(4).u16(1).u16(0);
  out.u16(last).u16(0xFFFF).u16(0).u16(0x20).u16(0xFFFF).u16((1 - 0x20) & 0xFFFF).u16(1).u16(0).u16(0);
  return out.bytes;
}

tvc::Bytes sfnt(const std::vector<std::pair<std::string_view, tvc::Bytes>>& tables) {
  Writer out;
  out.text("OTTO").u16(tables.size()).u16(0).u16(0).u16(0);
  std::uint32_t offset = 12 + 16 * tables.size();
  for (const auto& [tag, bytes] : tables) {
    out.text(tag).u32(0).u32(offset).u32(bytes.size());
    offset += (bytes.size() + 3) & ~std::size_t{3};
  }
  for (const auto& [tag, bytes] : tables) {
    out.append(bytes);
    while (out.size() % 4) out.u8(0);
  }
  return out.bytes;
}

/// The cipher of Type 1 fonts, with four bytes before the plain text.
tvc::Bytes encrypt(tvc::ByteView plain, std::uint16_t key) {
  tvc::Bytes out;
  std::uint16_t r = key;
  const auto add = [&](std::uint8_t byte) {
    const auto cipher = static_cast<std::uint8_t>(byte ^ (r >> 8));
    r = static_cast<std::uint16_t>((cipher + r) * 52845u + 22719u);
    out.push_back(cipher);
  };
  for (std::uint8_t byte : {0, 0, 0, 0}) add(byte);
  for (std::uint8_t byte : plain) add(byte);
  return out;
}

std::string glyph_name(std::size_t glyph) {
  if (glyph == 0) return ".notdef";
  // Letters by their standard names, so that an accented glyph finds them.
  const auto character = static_cast<char>(0x20 + glyph - 1);
  if (glyph < 0x60 && std::isalpha(static_cast<unsigned char>(character))) return std::string(1, character);
  char name[16];
  std::snprintf(name, sizeof name, "uni%04X", static_cast<unsigned>(0x20 + glyph - 1));
  return name;
}

}  // namespace

Charstring& Charstring::number(int value) {
  if (value >= -107 && value <= 107) return raw({static_cast<std::uint8_t>(value + 139)});
  if (value >= 108 && value <= 1131) {
    return raw({static_cast<std::uint8_t>(247 + (value - 108) / 256), static_cast<std::uint8_t>((value - 108) % 256)});
  }
  if (value >= -1131 && value <= -108) {
    return raw(
        {static_cast<std::uint8_t>(251 + (-value - 108) / 256), static_cast<std::uint8_t>((-value - 108) % 256)});
  }
  const auto v = static_cast<std::uint32_t>(value);
  if (kind_ == Outlines::kType1) {
    return raw({255, static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
  }
  return raw({28, static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

Charstring& Charstring::numbers(std::initializer_list<int> values) {
  for (int value : values) number(value);
  return *this;
}

Charstring& Charstring::op(int code) { return raw({static_cast<std::uint8_t>(code)}); }

Charstring& Charstring::raw(std::initializer_list<std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

int biased(int index, std::size_t count) { return index - (count < 1240 ? 107 : count < 33900 ? 1131 : 32768); }

Charstring& Charstring::call(int index, std::size_t count, bool global) {
  if (kind_ == Outlines::kType1) return number(index).op(10);
  return number(biased(index, count)).op(global ? 29 : 10);
}

Charstring& Charstring::end() {
  if (kind_ == Outlines::kCff2) return *this;
  if (kind_ == Outlines::kType1) op(9);  // closepath
  return op(14);
}

Charstring& Charstring::repeat(const Charstring& part, int times) {
  for (int i = 0; i < times; ++i) bytes_.insert(bytes_.end(), part.bytes_.begin(), part.bytes_.end());
  return *this;
}

Charstring triangle(Outlines kind) {
  Charstring glyph(kind);
  if (kind == Outlines::kType1) glyph.numbers({0, 500}).op(13);  // hsbw
  glyph.numbers({100, 0}).op(21).numbers({300, 0}).op(5).numbers({-150, 300}).op(5);
  return glyph.end();
}

PostScriptFont stacked_calls(int glyphs, int calls, bool own_states) {
  PostScriptFont font;
  const auto count = static_cast<std::size_t>(calls) + 1;
  Charstring caller;
  for (int i = 1; i < calls + 1; ++i) caller.call(i, count);
  font.local_subrs = {caller.op(11).bytes()};
  font.local_subrs.resize(count, Charstring().op(11).bytes());  // return
  font.glyphs.push_back(triangle().bytes());
  for (int glyph = 1; glyph < glyphs + 1; ++glyph) {
    Charstring program;
    for (int i = 0; own_states && i < glyph - 1; ++i) program.number(0);
    font.glyphs.push_back(program.call(0, count).repeat(triangle(), 1).bytes());
  }
  return font;
}

PostScriptFont fanned_out(Outlines kind, int glyphs, int depth, int fan, bool global) {
  PostScriptFont font;
  std::vector<tvc::Bytes>& subrs = global ? font.global_subrs : font.local_subrs;
  const auto count = static_cast<std::size_t>(depth);
  for (int level = 0; level < depth; ++level) {
    Charstring subr(kind);
    if (level + 1 < depth) {
      for (int i = 0; i < fan; ++i) subr.call(level + 1, count, global);
    } else {
      subr.numbers({1, 1}).op(21);  // rmoveto
    }
    if (kind != Outlines::kCff2) subr.op(11);  // return
    subrs.push_back(subr.bytes());
  }
  font.glyphs.push_back(triangle(kind).bytes());
  for (int glyph = 1; glyph < glyphs + 1; ++glyph) {
    Charstring program(kind);
    if (kind == Outlines::kType1) program.numbers({0, 500}).op(13);  // hsbw
    program.numbers({100, 0}).op(21).call(0, count, global).numbers({300, 0}).op(5).numbers({-150, 300}).op(5);
    font.glyphs.push_back(program.end().bytes());
  }
  return font;
}

tvc::Bytes bare_cff(const PostScriptFont& font) { return cff_table(font); }

tvc::Bytes opentype_cff(const PostScriptFont& font, Outlines kind) {
  const std::size_t glyphs = font.glyphs.size();
  Writer head;
  head.u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5).u16(0).u16(1000).u32(0).u32(0).u32(0).u32(0);
  head.u16(0).u16(static_cast<std::uint16_t>(-200)).u16(1000).u16(800).u16(0).u16(8).u16(2).u16(0).u16(0);
  Writer hhea;
  hhea.u32(0x00010000).u16(800).u16(static_cast<std::uint16_t>(-200)).u16(0).u16(500).u16(0).u16(0).u16(500);
  hhea.u16(1).u16(0).u16(0).u32(0).u32(0).u16(0).u16(1);
  std::vector<std::pair<std::string_view, tvc::Bytes>> tables{
      {kind == Outlines::kCff2 ? "CFF2" : "CFF ", kind == Outlines::kCff2 ? cff2_table(font) : cff_table(font)},
      {"cmap", character_map(glyphs)},
      {"head", head.bytes},
      {"hhea", hhea.bytes},
      {"hmtx", Writer().u16(500).u16(0).bytes},
      {"maxp", Writer().u32(0x00005000).u16(glyphs).bytes}};
  if (kind == Outlines::kCff2 && !font.regions.empty()) {
    // The one axis that the variation store's regions lie on, without named instances.
    Writer axes;
    axes.u16(1).u16(0).u16(16).u16(2).u16(1).u16(20).u16(0).u16(8);
    axes.text("wght").u32(100 << 16).u32(400 << 16).u32(900 << 16).u16(0).u16(256);
    tables.emplace_back("fvar", axes.bytes);
  }
  return sfnt(tables);
}

tvc::Bytes type1_font(const PostScriptFont& font, bool binary) {
  const std::string clear =
      "%!PS-AdobeFont-1.0: Test 001\n"
      "12 dict begin\n/FontName /Test def\n/FontType 1 def\n/PaintType 0 def\n"
      "/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n/FontBBox {0 -200 1000 800} readonly def\n"
      "/FontInfo 2 dict dup begin /Ascent 800 def /Descent -200 def end readonly def\n"
      "/Encoding StandardEncoding def\ncurrentdict end\ncurrentfile eexec\n";
  Writer secret;
  secret.text(
      "dup /Private 8 dict dup begin\n/RD {string currentfile exch readstring pop} executeonly def\n"
      "/ND {noaccess def} executeonly def\n/NP {noaccess put} executeonly def\n/BlueValues [] def\n"
      "/password 5839 def\n/MinFeature {16 16} def\n");
  const auto program = [&](const tvc::Bytes& charstring) {
    const tvc::Bytes cipher = encrypt(charstring, 4330);
    secret.text(std::to_string(cipher.size())).text(" RD ").append(cipher);
  };
  secret.text("/Subrs " + std::to_string(font.local_subrs.size()) + " array\n");
  for (std::size_t i = 0; i < font.local_subrs.size(); ++i) {
    secret.text("dup " + std::to_string(i) + " ");
    program(font.local_subrs[i]);
    secret.text(" NP\n");
  }
  secret.text("ND\n2 index /CharStrings " + std::to_string(font.glyphs.size()) + " dict dup begin\n");
  for (std::size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
    secret.text("/" + glyph_name(glyph) + " ");
    program(font.glyphs[glyph]);
    secret.text(" ND\n");
  }
  secret.text(
      "end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\n"
      "mark currentfile closefile\n");
  const tvc::Bytes cipher = encrypt(secret.bytes, 55665);
  std::string trailer;
  for (int line = 0; line < 8; ++line) trailer += std::string(64, '0') + "\n";
  trailer += "cleartomark\n";

  Writer out;
  if (binary) {
    const auto segment = [&](std::uint8_t type, tvc::ByteView bytes) {
      out.u8(0x80).u8(type);
      for (int shift = 0; shift < 32; shift += 8) out.u8(static_cast<std::uint32_t>(bytes.size()) >> shift);
      out.append(bytes);
    };
    segment(1, tvc::as_bytes(clear));
    segment(2, cipher);
    segment(1, tvc::as_bytes(trailer));
    out.u8(0x80).u8(3);
    return out.bytes;
  }
  out.text(clear);
  static constexpr char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < cipher.size(); ++i) {
    out.u8(kDigits[cipher[i] >> 4]).u8(kDigits[cipher[i] & 15]);
    if (i % 32 == 31) out.u8('\n');
  }
  out.text("\n").text(trailer);
  return out.bytes;
}

}  // namespace test
