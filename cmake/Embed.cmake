# Writes the file INPUT as the C++ header OUTPUT. See tarvon_embed().

cmake_path(GET INPUT FILENAME name)
string(MAKE_C_IDENTIFIER ${name} name)
file(READ ${INPUT} bytes HEX)
string(REGEX REPLACE "(..)" "\\\\x\\1" bytes "${bytes}")
file(WRITE ${OUTPUT} "#pragma once
#include <string_view>
namespace embedded {
alignas(4) inline constexpr char ${name}_bytes[] = \"${bytes}\";
inline constexpr std::string_view ${name}{${name}_bytes, sizeof ${name}_bytes - 1};
}
")
