#include "core/ui/widgets/languages.h"

#include <initializer_list>

#include "core/ui/records.h"
#include "core/ui/widgets/syntax.h"

namespace tvc::imgui {
namespace {

constexpr std::string_view kControl = "break case const continue default do else for if return switch void while";
constexpr std::string_view kC =
    "auto char double enum extern float goto inline int long register restrict short signed sizeof static struct "
    "typedef union unsigned volatile";
constexpr std::string_view kCpp =
    "alignas alignof bool catch class co_await co_return co_yield concept const_cast consteval constexpr constinit "
    "decltype delete dynamic_cast explicit false final friend mutable namespace new noexcept nullptr operator "
    "override private protected public reinterpret_cast requires static_assert static_cast template this "
    "thread_local throw true try typeid typename using virtual wchar_t";
constexpr std::string_view kMathematics =
    "abs acos asin atan ceil cos cosh exp floor log pow round sin sinh sqrt tan tanh";
constexpr std::string_view kCLibrary =
    "NULL assert calloc exit fclose fopen fprintf fread free fwrite malloc memcmp memcpy memmove memset printf "
    "realloc size_t snprintf strchr strcmp strcpy strlen";
constexpr std::string_view kShading = "bool discard double false float in inout int out struct true uint uniform";
constexpr std::string_view kShadingLibrary =
    "all any clamp cross degrees determinant distance dot exp2 fwidth length log2 max min normalize radians reflect "
    "refract sign smoothstep step transpose trunc";
constexpr std::string_view kGlsl =
    "attribute buffer bvec2 bvec3 bvec4 centroid coherent dvec2 dvec3 dvec4 flat highp image2D image3D invariant "
    "isampler2D ivec2 ivec3 ivec4 layout lowp mat2 mat3 mat4 mediump noperspective patch precision readonly "
    "sampler1D sampler2D sampler2DArray sampler2DShadow sampler3D samplerCube shared smooth usampler2D uvec2 uvec3 "
    "uvec4 varying vec2 vec3 vec4 writeonly";
constexpr std::string_view kGlslLibrary =
    "EmitVertex EndPrimitive atomicAdd barrier dFdx dFdy fract gl_FragColor gl_FragCoord gl_FragDepth gl_FrontFacing "
    "gl_GlobalInvocationID gl_InstanceID gl_InvocationID gl_LocalInvocationID gl_PointCoord gl_PointSize gl_Position "
    "gl_TessCoord gl_VertexID gl_in imageLoad imageStore inverse inversesqrt mix mod texelFetch texture texture2D "
    "textureLod textureSize";
constexpr std::string_view kHlsl =
    "Buffer RWBuffer RWStructuredBuffer RWTexture2D SamplerState StructuredBuffer Texture1D Texture2D Texture3D "
    "TextureCube cbuffer column_major float2 float2x2 float3 float3x3 float4 float4x4 groupshared half int2 int3 "
    "int4 matrix nointerpolation packoffset register row_major sampler static typedef uint2 uint3 uint4 vector";
constexpr std::string_view kHlslLibrary =
    "SV_DispatchThreadID SV_InstanceID SV_Position SV_Target SV_VertexID asfloat asint asuint atan2 clip ddx ddy "
    "fmod frac lerp mul rcp rsqrt saturate sincos tex2D";
constexpr std::string_view kAngelScript =
    "abstract and auto bool cast catch class double enum false final float from funcdef function get import in inout "
    "int int16 int64 int8 interface is mixin namespace not null or out override private protected set shared super "
    "this true try typedef uint uint16 uint64 uint8 xor";
constexpr std::string_view kLua =
    "and break do else elseif end false for function goto if in local nil not or repeat return then true until while";
constexpr std::string_view kLuaLibrary =
    "_G assert collectgarbage coroutine debug dofile error getmetatable io ipairs load loadfile math next os package "
    "pairs pcall print rawequal rawget rawlen rawset require select self setmetatable string table tonumber tostring "
    "type utf8 xpcall";
constexpr std::string_view kSql =
    "add all alter and as asc begin between blob by case check column commit constraint create cross default delete "
    "desc distinct drop else end exists foreign from group having if in index inner insert integer into is join key "
    "left like limit not null offset on or order outer primary real references right rollback select set table text "
    "then transaction trigger union unique update values varchar view when where with";
constexpr std::string_view kSqlLibrary =
    "abs avg cast coalesce count date datetime ifnull length lower max min nullif random replace round substr sum "
    "time trim upper";

Language::Words words(std::initializer_list<std::string_view> lists) {
  Language::Words result;
  for (std::string_view list : lists) {
    while (!list.empty()) result.insert(utils::take_word(list));
  }
  return result;
}

/// From colours written as 0xRRGGBBAA.
constexpr Palette palette(Palette colors) {
  for (ImU32& c : colors) c = IM_COL32(c >> 24, c >> 16 & 255, c >> 8 & 255, c & 255);
  return colors;
}

// clang-format off
constexpr std::pair<std::string_view, Palette> kPalettes[] = {
    {"dark", palette({
        0xd0d4dcff, 0x6cb2f5ff, 0xf0a868ff, 0x9ad27cff, 0xc4d884ff, 0xa4acbaff, 0xcc92e6ff, 0xd8dce4ff,
        0x62d0c4ff, 0xe2b6f2ff, 0x788494ff, 0x6e8c84ff, 0x15181eff, 0xf4f4f4ff, 0x3c6eb478, 0xe0404080,
        0xe0903060, 0x667080ff, 0xffffff10, 0xffffff08, 0xffffff18, 0x1c2028ff})},
    {"light", palette({
        0x282c34ff, 0x1450c0ff, 0xb05000ff, 0x287820ff, 0x607010ff, 0x505864ff, 0x8c2cacff, 0x20242cff,
        0x007c7cff, 0x6c2088ff, 0x78808cff, 0x5c7c70ff, 0xfcfcfaff, 0x101010ff, 0x4c8ce858, 0xf0303070,
        0xf0902060, 0x8890a0ff, 0x0000000e, 0x00000007, 0x00000018, 0xeeeeeaff})},
    {"retro_blue", palette({
        0xf8f060ff, 0xffffffff, 0x70f870ff, 0x60f0f0ff, 0x60f0f0ff, 0xd8d8f0ff, 0xf890f8ff, 0xf8f060ff,
        0xffb860ff, 0xf8c0f8ff, 0xa0a0c0ff, 0x9090b8ff, 0x081090ff, 0xffa030ff, 0x30c0c080, 0xf02020a0,
        0xf0902080, 0x60b0d0ff, 0x00000038, 0x0000001c, 0xffffff20, 0x040868ff})},
};
// clang-format on

}  // namespace

const Language* find_language(const char* name) {
  static const std::pair<std::string_view, Language> kLanguages[] = {
      {"lua", {Grammar::kLua, words({kLua}), words({kLuaLibrary})}},
      {"glsl", {Grammar::kC, words({kControl, kShading, kGlsl}), words({kMathematics, kShadingLibrary, kGlslLibrary})}},
      {"hlsl", {Grammar::kC, words({kControl, kShading, kHlsl}), words({kMathematics, kShadingLibrary, kHlslLibrary})}},
      {"cpp", {Grammar::kC, words({kControl, kC, kCpp}), words({kMathematics, kCLibrary, "map std string vector"})}},
      {"c", {Grammar::kC, words({kControl, kC}), words({kMathematics, kCLibrary})}},
      {"sql", {Grammar::kSql, words({kSql}), words({kSqlLibrary})}},
      {"angelscript", {Grammar::kC, words({kControl, kAngelScript}), words({kMathematics, "array dictionary string"})}},
  };
  return find_named(kLanguages, name);
}

const Palette* find_palette(const char* name) { return find_named(kPalettes, name); }

}  // namespace tvc::imgui
