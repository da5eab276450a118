#include "core/render/shader_check/glsl_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "core/render/shader_check/glsl_text.h"
#include "core/render/shader_check/shader_rules.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

using utils::format;

std::string repeated(std::string_view part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

/// What `part` makes of each number from `first` to `last`, one after another.
template <typename Part>
std::string numbered(int first, int last, Part part) {
  std::string text;
  for (int i = first; i <= last; ++i) text += part(i);
  return text;
}

/// A pixel shader of GLSL 3.30 whose `main` sets the colour to `value`, after `declarations`.
std::string pixel(const std::string& declarations, const std::string& value) {
  return "#version 330\nout vec4 colour;\n" + declarations + "\nvoid main() { colour = vec4(" + value + "); }\n";
}

/// Functions f1 to f`depth`, each of which calls the one before `calls` times.
std::string call_chain(int depth, int calls) {
  std::string text = "float f0(float x) { return x * 1.5; }\n";
  for (int i = 1; i <= depth; ++i) {
    std::string sum = format("f%d(x)", i - 1);
    for (int call = 1; call < calls; ++call) sum += format(" + f%d(x * 0.5)", i - 1);
    text += format("float f%d(float x) { return %s; }\n", i, sum.c_str());
  }
  return pixel(text, format("f%d(gl_FragCoord.x)", depth));
}

/// `depth` loops of `steps` steps each, one in the other.
std::string nested_loops(int depth, int steps = 2) {
  std::string loops;
  for (int i = 0; i < depth; ++i) loops += format("for (int i%d = 0; i%d < %d; i%d++) {\n", i, i, steps, i);
  return pixel("float count() { float t = 0.0;\n" + loops + "t += 1.0;\n" + repeated("}", depth) + "\nreturn t; }",
               "count()");
}

/// `depth` switches, each in the default of the one before, inside `loops` loops of two steps.
std::string nested_switches(int depth, int loops = 0) {
  std::string text;
  for (int i = 0; i < loops; ++i) text += format("for (int i%d = 0; i%d < 2; i%d++) {\n", i, i, i);
  for (int i = 0; i < depth; ++i) text += format("switch (k + %d) { case 0: t += 1.0; break; default: {\n", i);
  return pixel("uniform int k;\nfloat count() { float t = 0.0;\n" + text + "t += 0.5;\n" + repeated("} }", depth) +
                   repeated("}", loops) + "\nreturn t; }",
               "count()");
}

/// A helper with `switches` switches of `cases` cases each, a default among them, which `main` calls `calls` times;
/// without `a_default`, `cases` labelled cases and no default.
std::string switch_cases(int cases, int switches = 1, int calls = 1, bool a_default = true) {
  std::string text = "uniform int k;\nfloat pick(float t) {\n";
  for (int s = 0; s < switches; ++s) {
    text += format("switch (k + %d) {\n", s);
    for (int c = 0; c + a_default < cases; ++c) text += format("case %d: t += %d.0; break;\n", c, c);
    text += a_default ? "default: t -= 1.0;\n}\n" : "}\n";
  }
  std::string sum = "pick(0.0)";
  for (int call = 1; call < calls; ++call) sum += format(" + pick(%d.0)", call);
  return pixel(text + "return t; }", sum);
}

/// `depth` loops of `steps` steps each, one in the other, around a product of a local array's elements at each
/// counter, which a driver unrolls every loop to read.
std::string indexing_loops(int depth, int steps) {
  std::string loops, product = "1.0";
  for (int i = 0; i < depth; ++i) {
    loops += format("for (int i%d = 0; i%d < %d; i%d++) {\n", i, i, steps, i);
    product += format(" * a[i%d]", i);
  }
  return pixel(format("float count() { float t = 0.0, a[%d];\nfor (int k = 0; k < %d; k++) a[k] = gl_FragCoord.x;\n",
                      steps, steps) +
                   loops + "t += " + product + ";\n" + repeated("}", depth) + "\nreturn t; }",
               "count()");
}

/// `count` selections one after another in one function.
std::string sequential_branches(int count) {
  std::string branches;
  for (int i = 0; i < count; ++i) branches += format("if (t > %d.5) t -= 0.25;\n", i);
  return pixel("float f() { float t = gl_FragCoord.x;\n" + branches + "return t; }", "f()");
}

/// `count` loops one after another, each until `condition` of its counter i fails; inside one loop with `inside`.
std::string sequential_loops(int count, const char* condition, bool inside = false) {
  const std::string loops = repeated(format("for (int i = 0; %s; i++) t += 0.25;\n", condition), count);
  return pixel("uniform int n;\nfloat f() { float t = gl_FragCoord.x;\n" +
                   (inside ? "for (int k = 0; k < n; k++) {\n" + loops + "}\n" : loops) + "return t; }",
               "f()");
}

/// Functions g0 to g`functions - 1`, each with `depth` loops of two steps, one in the other; each calls the next from
/// inside its loops, and `main` calls g0.
std::string loops_through_calls(int functions, int depth) {
  std::string text;
  for (int f = functions - 1; f >= 0; --f) {
    std::string loops;
    for (int i = 0; i < depth; ++i) loops += format("for (int i%d = 0; i%d < 2; i%d++) {\n", i, i, i);
    const std::string inner = f + 1 < functions ? format("t += g%d();\n", f + 1) : "t += 1.0;\n";
    text += format("float g%d() { float t = 0.0;\n", f) + loops + inner + repeated("}", depth) + "\nreturn t; }\n";
  }
  return pixel(text, "g0()");
}

/// A helper with a local float[`floats`], which `main` calls `calls` times.
std::string local_called(int floats, int calls) {
  std::string sum = "big(0.0)";
  for (int call = 1; call < calls; ++call) sum += format(" + big(%d.0)", call);
  return pixel(format("float big(float x) { float a[%d]; a[int(gl_FragCoord.x)] = x; return a[3]; }", floats), sum);
}

/// Helpers h0 to h`count - 1`, which one function calls once each.
std::string distinct_calls(int count) {
  std::string helpers, calls;
  for (int i = 0; i < count; ++i) {
    helpers += format("float h%d(float x) { return x + %d.0; }\n", i, i);
    calls += format("t = h%d(t);\n", i);
  }
  return pixel(helpers + "float all(float t) {\n" + calls + "return t; }", "all(gl_FragCoord.x)");
}

/// Macros M1 to M`depth`, each of which uses the one before twice; defined last first when `backwards`.
std::string macro_chain(int depth, bool backwards) {
  std::vector<std::string> lines = {"#define M0 1.0\n"};
  for (int i = 1; i <= depth; ++i) lines.push_back(format("#define M%d (M%d + M%d)\n", i, i - 1, i - 1));
  if (backwards) std::ranges::reverse(lines);
  std::string text = "#version 330\nout vec4 colour;\n";
  for (const std::string& line : lines) text += line;
  return text + format("void main() { colour = vec4(M%d); }\n", depth);
}

/// Macros F1 to F`depth`, each of which applies the one before to the result of the one before: F`depth`(x) adds
/// 1.0 to x 2^`depth` times, each in its own parentheses.
std::string function_macro_chain(int depth) {
  std::string lines = "#define F0(x) (x + 1.0)\n";
  for (int i = 1; i <= depth; ++i) lines += format("#define F%d(x) F%d(F%d(x))\n", i, i - 1, i - 1);
  return pixel(lines, format("F%d(gl_FragCoord.x)", depth));
}

/// A pixel shader of GLSL 4.00, which has subroutines, whose `main` sets the colour to `value` after `declarations`.
std::string pixel400(const std::string& declarations, const std::string& value) {
  return "#version 400\nout vec4 colour;\n" + declarations + "\nvoid main() { colour = vec4(" + value + "); }\n";
}

/// Subroutine types S1 to S`depth`, each with a uniform u1 to u`depth` and two functions that each call the uniform of
/// the type before once: a call through u`depth` may reach 2^`depth` calls of f0.
std::string subroutine_chain(int depth) {
  std::string text = "float f0(float x) { return x * 1.5; }\n";
  for (int i = 1; i <= depth; ++i) {
    const std::string before = i == 1 ? "f0" : format("u%d", i - 1);
    text += format("subroutine float S%d(float x);\nsubroutine uniform S%d u%d;\n", i, i, i);
    text += format("subroutine(S%d) float a%d(float x) { return %s(x); }\n", i, i, before.c_str());
    text += format("subroutine(S%d) float b%d(float x) { return %s(x * 0.5); }\n", i, i, before.c_str());
  }
  return pixel400(text, format("u%d(gl_FragCoord.x)", depth));
}

/// One subroutine type, Level, with a uniform `level` and the functions low and high.
const std::string kLevel =
    "subroutine float Level(float x);\nsubroutine uniform Level level;\n"
    "subroutine(Level) float low(float x) { return 0.5 * x; }\nsubroutine(Level) float high(float x) { return x; }\n";

// A ray marcher's shape: a distance function that the normal, the shadow and the shading call, in loops of fixed
// and of open counts.
const std::string kRayMarcher = pixel(R"(
uniform vec3 eye;
uniform float time;
float scene(vec3 p) { return min(length(p) - 1.0, p.y + 1.0 + 0.1 * sin(p.x * 4.0 + time)); }
vec3 normal_at(vec3 p) {
  vec2 e = vec2(0.001, 0.0);
  return normalize(vec3(scene(p + e.xyy) - scene(p - e.xyy), scene(p + e.yxy) - scene(p - e.yxy),
                        scene(p + e.yyx) - scene(p - e.yyx)));
}
float shadow(vec3 p, vec3 l) {
  float t = 0.02, s = 1.0;
  for (int i = 0; i < 32; i++) { float d = scene(p + l * t); s = min(s, 8.0 * d / t); t += d; }
  return clamp(s, 0.0, 1.0);
}
float kernel[9] = float[](1.0, 2.0, 1.0, 2.0, 4.0, 2.0, 1.0, 2.0, 1.0);
vec4 march(vec2 uv) {
  vec3 d = normalize(vec3(uv, 1.5)), p = eye;
  for (int i = 0; i < 128; i++) {
    float h = scene(p);
    if (h < 0.001) {
      vec3 n = normal_at(p);
      float blur = 0.0;
      for (int y = 0; y < 3; y++) for (int x = 0; x < 3; x++) blur += kernel[y * 3 + x] * scene(p + vec3(x, y, 0) * 0.01);
      return vec4(n * shadow(p, normalize(vec3(1.0))) + blur / 16.0, 1.0);
    }
    p += d * h;
  }
  return vec4(0.0);
})",
                                      "march(gl_FragCoord.xy / 512.0)");

TEST(GlslCheck, OrdinaryTextsPass) {
  for (const auto& [what, stage, text] : std::initializer_list<std::tuple<const char*, GPU_SHADER_TYPE, std::string>>{
           {"GLSL 1.10 without a version line", GPU_SHADER_PIXEL, "void main() { gl_FragColor = vec4(1.0); }\n"},
           {"a vertex stage of GLSL 1.20", GPU_SHADER_VERTEX,
            "#version 120\nvoid main() { gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }\n"},
           {"a ray marcher", GPU_SHADER_PIXEL, kRayMarcher},
           {"a helper called twice, eight deep", GPU_SHADER_PIXEL, call_chain(8, 2)},
           {"six nested loops of two steps", GPU_SHADER_PIXEL, nested_loops(6)},
           {"16 nested loops of one step", GPU_SHADER_PIXEL, nested_loops(16, 1)},
           // The driver unrolls loops within a budget of its own, whatever the product of their steps.
           {"eight nested loops of four steps", GPU_SHADER_PIXEL, nested_loops(8, 4)},
           {"five nested loops of 32 steps", GPU_SHADER_PIXEL, nested_loops(5, 32)},
           {"two nested loops of 32 steps that index an array", GPU_SHADER_PIXEL, indexing_loops(2, 32)},
           {"4000 branches one after another", GPU_SHADER_PIXEL, sequential_branches(4000)},
           {"12 loops one after another that the code cannot count", GPU_SHADER_PIXEL, sequential_loops(12, "i < n")},
           {"the same, 200 of them inside one loop", GPU_SHADER_PIXEL, sequential_loops(200, "i < n", true)},
           {"two helpers of eight loops, one calling the other inside them", GPU_SHADER_PIXEL,
            loops_through_calls(2, 8)},
           {"a helper with a local float[1000], called 16 times", GPU_SHADER_PIXEL, local_called(1000, 16)},
           {"16 nested switches", GPU_SHADER_PIXEL, nested_switches(16)},
           {"eight loops around eight nested switches", GPU_SHADER_PIXEL, nested_switches(8, 8)},
           {"a switch of 512 cases", GPU_SHADER_PIXEL, switch_cases(512)},
           {"16 switches of 32 cases", GPU_SHADER_PIXEL, switch_cases(32, 16)},
           {"20,000 helpers with a float parameter that nothing calls", GPU_SHADER_PIXEL,
            pixel(numbered(0, 19999, [](int i) { return format("float h%d(float x) { return x; }\n", i); }), "1.0")},
           {"macros that double eight times", GPU_SHADER_PIXEL, macro_chain(8, false)},
           {"one function calling 4096 helpers, each once", GPU_SHADER_PIXEL, distinct_calls(4096)},
           {"an else-if ladder of 300 steps", GPU_SHADER_PIXEL,
            pixel("float pick(int k) {\n  if (k == 0) return 0.0;\n" +
                      numbered(1, 299, [](int i) { return format("  else if (k == %d) return %d.0;\n", i, i); }) +
                      "  return -1.0;\n}",
                  "pick(int(gl_FragCoord.x))")},
           {"a local array of 4096 floats", GPU_SHADER_PIXEL,
            pixel("float table() { float a[4096]; a[int(gl_FragCoord.x)] = 1.0; return a[7]; }", "table()")},
           {"structures in structures", GPU_SHADER_PIXEL,
            pixel("struct Light { vec3 at, colour; float range; };\nstruct Surface { vec3 albedo; float rough; };\n"
                  "struct Scene { Light lights[8]; Surface surfaces[4], sky; };\nuniform Scene scene;",
                  "scene.lights[0].colour * scene.sky.albedo, 1.0")},
           {"a sum of 350 products", GPU_SHADER_PIXEL,
            pixel("uniform float u[16];",
                  "u[0] * 0.5" + numbered(1, 349, [](int i) { return format(" + u[%d] * 0.5", i % 16); }))},
           {"1100 variables in one declaration", GPU_SHADER_PIXEL,
            pixel("float a0" + numbered(1, 1099, [](int i) { return format(", a%d", i); }) + ";", "a1099")},
           {"an output to a blend's first source", GPU_SHADER_PIXEL,
            "#version 330\nlayout(location = 0, index = 0) out vec4 o;\nvoid main() { o = vec4(1.0); }\n"},
           {"a compute stage", GPU_SHADER_COMPUTE,
            "#version 430\nlayout(local_size_x = 64) in;\nlayout(std430, binding = 0) buffer B { float v[]; };\n"
            "shared float s[64];\nvoid main() { s[gl_LocalInvocationIndex] = 1.0; barrier(); v[0] = s[3]; }\n"},
       }) {
    EXPECT_EQ(glsl_refusal(text, stage), std::nullopt) << what;
  }
}

// Each of these took a driver from seconds to minutes and gigabytes, or ended the process.
TEST(GlslCheck, TextsThatAskForTooMuchAreRefusedWithTheirReason) {
  for (const auto& [what, text, reason] : std::initializer_list<std::tuple<const char*, std::string, std::string>>{
           {"each function calls the one before twice, 16 deep", call_chain(16, 2),
            "the text is refused for its calls: followed call by call from its entry points, its functions come to"},
           {"the same, 32 deep", call_chain(32, 2), "the text is refused for its calls: followed call by call"},
           {"a chain of 10,000 functions", call_chain(10000, 1),
            "the text is refused for its calls: a chain of its calls runs 10002 functions deep, and 1024 is the most "
            "taken"},
           {"a function that calls itself",
            pixel("float f(float x) { return x < 1.0 ? x : f(x * 0.5); }", "f(gl_FragCoord.x)"),
            "the text is refused for its calls: its function f calls itself, and no shader may recurse"},
           {"two functions that call each other",
            pixel("float g(float x);\nfloat f(float x) { return g(x); }\nfloat g(float x) { return f(x); }", "f(1.0)"),
            "the text is refused for its calls: its function "},
           {"100,000 chained swizzles", pixel("", "gl_FragCoord" + repeated(".wzyx", 100000)),
            "the text is refused for its nesting: its expressions and blocks may nest 100004 deep, and 1024 is the "
            "most taken"},
           {"a local float[10000000]",
            pixel("float big() { float a[10000000]; a[int(gl_FragCoord.x)] = 1.0; return a[3]; }", "big()"),
            "the text is refused for its variables: the bytes of the Pixel shader's private and function variables is "
            "40000000, and the most taken is 65536"},
           {"a global private array of 10^8 vec4", pixel("vec4 big[100000000];", "big[int(gl_FragCoord.x)]"),
            "the text is refused for its variables: the bytes of the Pixel shader's private and function variables is "
            "1600000000,"},
           {"200 nested loops of two steps", nested_loops(200),
            "the text is refused for its nesting: its function count nests its loops and switches 200 deep, and 16 is "
            "the most "
            "taken"},
           {"three helpers of eight loops, each calling the next inside them", loops_through_calls(3, 8),
            "the text is refused for its nesting: its function g0 nests its loops and switches 24 deep with its calls "
            "inlined, and "
            "16 is the most taken"},
           {"a helper with a local float[16000], called 16 times", local_called(16000, 16),
            "the text is refused for its variables: the bytes of the Pixel shader's private and function variables is "
            "1024064, and the most taken is 65536"},
           {"129 nested branches",
            pixel("float pick(float x) { float t = 0.0;\n" + repeated("if (x > 1.0) {\n", 129) + "t = 1.0;\n" +
                      repeated("}", 129) + "\nreturn t; }",
                  "pick(gl_FragCoord.x)"),
            "the text is refused for its nesting: its function pick nests its control flow 129 deep, and 128 is the "
            "most taken"},
           {"17 nested loops of one step", nested_loops(17, 1),
            "the text is refused for its nesting: its function count nests its loops and switches 17 deep, and 16 is "
            "the most "
            "taken"},
           // The driver makes a loop of each switch.
           {"17 nested switches", nested_switches(17),
            "the text is refused for its nesting: its function count nests its loops and switches 17 deep, and 16 is "
            "the most taken"},
           {"a loop around 16 nested switches", nested_switches(16, 1),
            "the text is refused for its nesting: its function count nests its loops and switches 17 deep"},
           {"a helper of nine nested switches, called inside eight",
            [] {
              const std::string open = "switch (k) { case 0: t += 1.0; break; default: {\n";
              return pixel("uniform int k;\nfloat g() { float t = 0.0;\n" + repeated(open, 9) + "t += 0.5;\n" +
                               repeated("} }", 9) + "\nreturn t; }\nfloat f() { float t = 0.0;\n" + repeated(open, 8) +
                               "t += g();\n" + repeated("} }", 8) + "\nreturn t; }",
                           "f()");
            }(),
            "the text is refused for its nesting: its function f nests its loops and switches 17 deep with its calls "
            "inlined"},
           {"a switch of 513 cases", switch_cases(513),
            "the text is refused for its nesting: its function pick has 513 cases in its switches, and 512 is the most "
            "taken"},
           // A switch without a default has one that leaves it, as its module has.
           {"512 labelled cases without a default", switch_cases(512, 1, 1, false),
            "the text is refused for its nesting: its function pick has 513 cases in its switches"},
           {"three switches of 200 cases", switch_cases(200, 3),
            "the text is refused for its nesting: its function pick has 600 cases in its switches, and 512 is the "
            "most taken"},
           {"a helper with a switch of 300 cases, called twice", switch_cases(300, 1, 2),
            "the text is refused for its nesting: its function main has 600 cases in its switches with its calls "
            "inlined, and 512 is the most taken"},
           {"17 nested loops that the code cannot count",
            pixel("float count(float x) { float t = 0.0;\n" + repeated("while (t < x) {\n", 17) + "t += 1.0;\n" +
                      repeated("}", 17) + "\nreturn t; }",
                  "count(gl_FragCoord.x)"),
            "the text is refused for its nesting: its function count nests its loops and switches 17 deep"},
           // Each of their counters indexes an array, so the driver unrolls all of them.
           {"four nested loops of 16 steps that index an array", indexing_loops(4, 16),
            "the text is refused for its calls: followed call by call from its entry points, its functions come to"},
           {"three nested loops of 32 steps that index an array", indexing_loops(3, 32),
            "the text is refused for its calls: followed call by call from its entry points, its functions come to"},
           {"13 loops one after another that the code cannot count", sequential_loops(13, "i < n"),
            "the text is refused for its nesting: its function f has 13 loops outside any other loop, and 12 is the "
            "most taken"},
           {"a helper of three such loops, called five times",
            pixel("uniform int n;\nfloat g(float t) {\n" + repeated("for (int i = 0; i < n; i++) t += 0.25;\n", 3) +
                      "return t; }",
                  "g(g(g(g(g(gl_FragCoord.x)))))"),
            "the text is refused for its nesting: its function main has 15 loops outside any other loop with its calls "
            "inlined, and 12 is the most taken"},
           {"300 loops of two steps inside one loop", sequential_loops(300, "i < 2", true),
            "the text is refused for its nesting: its function f has 301 loops, and 256 is the most taken"},
           {"8000 branches one after another", sequential_branches(8000),
            "the text is refused for its nesting: its function f has 8000 selections, loops and switches, and 4096 is "
            "the most taken"},
           // The front end checks each call against those made before it by the same function.
           {"one function calling 4097 helpers, each once", distinct_calls(4097),
            "the text is refused for its calls: one of its functions may make 4097 of them, its macros expanded, and "
            "4096 is the most taken"},
           {"8192 calls made by a macro that repeats its argument",
            pixel("#define R(x) x x x x x x x x\nfloat h(float x) { return x * 0.5; }\n"
                  "float all(float t) { R(R(R(R(t += h(h(t));)))) return t; }",
                  "all(gl_FragCoord.x)"),
            "the text is refused for its calls: one of its functions may make 8192 of them"},
           {"macros that each use the one before twice, 20 deep", macro_chain(20, false),
            "the text is refused for its macros: expanded, they come to "},
           {"the same, defined last first", macro_chain(20, true), "the text is refused for its macros: "},
           {"a macro with an argument that it uses twice, in itself 20 times",
            "#version 330\nout vec4 colour;\n#define D(x) (x + x)\nvoid main() { colour = vec4(" + repeated("D(", 20) +
                "1.0" + repeated(")", 20) + "); }\n",
            "the text is refused for its macros: "},
           {"macros that double through their arguments",
            "#version 330\nout vec4 colour;\n#define D(x) x x\n#define Q(x) D(D(D(D(x))))\n"
            "#define R(x) Q(Q(Q(Q(Q(x)))))\nvoid main() { float f = 1.0 R(+1.0); colour = vec4(f); }\n",
            "the text is refused for its macros: "},
           {"function-like macros that each use the one before twice through their arguments, 12 deep",
            function_macro_chain(12),
            "the text is refused for its nesting: its expressions and blocks may nest 8197 deep, and 1024 is the most "
            "taken"},
           {"a chain of 256 macros, each using the one before once",
            pixel("#define P0 (gl_FragCoord.x)\n" +
                      numbered(1, 256, [](int i) { return format("#define P%d (P%d + 1.0)\n", i, i - 1); }),
                  "P256"),
            "the text is refused for its macros: they nest more than 256 deep"},
           {"a condition of macros that double, 40 deep",
            "#version 330\nout vec4 colour;\n#define E0 1\n" +
                numbered(1, 40, [](int i) { return format("#define E%d (E%d + E%d)\n", i, i - 1, i - 1); }) +
                "#if E40 > 0\n#endif\nvoid main() { colour = vec4(1.0); }\n",
            "the text is refused for its macros: "},
           {"structures of two of the one before, 40 deep, declared through a macro",
            pixel("#define TWICE(name, of) struct name { of a, b; };\nstruct S0 { float x; };\n" +
                      numbered(1, 40, [](int i) { return format("TWICE(S%d, S%d)\n", i, i - 1); }),
                  "1.0"),
            "the text is refused for its types: a structure comes to 1099511627776 members with those of the "
            "structures in it, and 65536 is the most taken"},
           {"a table of 20,000 constants",
            pixel("const float k[20000] = float[](" + repeated("0.5, ", 19999) + "1.0);", "k[int(gl_FragCoord.x)]"),
            "the text is refused for its constants: its arrays of them hold 20000 components, and 4096 is the most "
            "taken"},
           {"an array that starts with 5000 values",
            pixel("float k[5000] = float[](" + repeated("0.5, ", 4999) + "1.0);", "k[int(gl_FragCoord.x)]"),
            "the text is refused for its constants: its arrays of them hold 5000 components"},
           {"10^8 uniforms outside blocks", pixel("uniform float u[100000000];", "u[int(gl_FragCoord.x)]"),
            "the text is refused for its uniforms: outside blocks, they come to 100000000 components, and the most "
            "taken "
            "is 65536"},
           {"an output to a blend's second source",
            "#version 330\nlayout(location = 0, index = 1) out vec4 o;\nvoid main() { o = vec4(1.0); }\n",
            "the text is refused for its outputs: output o has Index 1, and the renderer blends no second source"},
           {"the same, on the line of an input that a dvec3 array overlaps",
            "#version 440\nlayout(location = 0) flat in dvec3 a[2];\nlayout(location = 0, index = 1) out vec4 o; "
            "layout(location = 1, component = 2) flat in double b;\nvoid main() { o = vec4(vec3(a[1]), float(b)); }\n",
            "the text is refused for its outputs: output o has Index 1, and the renderer blends no second source"},
           {"a text that does not compile", pixel("", "undeclared"),
            "the text is not valid GLSL: 0:4: 'undeclared' : undeclared identifier"},
       }) {
    const std::optional<std::string> refusal = glsl_refusal(text, GPU_SHADER_PIXEL);
    ASSERT_TRUE(refusal) << what;
    EXPECT_TRUE(refusal->starts_with(reason)) << what << ": " << *refusal;
    EXPECT_EQ(refusal->find('\n'), std::string::npos) << what;
  }
}

// A front end that reads no subroutines reads them as the functions that a call through one may reach, each of them:
// a driver compiles such a call as a choice among them all, each inlined.
TEST(GlslCheck, SubroutinesAreHeldToTheSameBounds) {
  for (const auto& [what, text] : std::initializer_list<std::pair<const char*, std::string>>{
           {"one type, two functions, a uniform and a call", pixel400(kLevel, "level(gl_FragCoord.x)")},
           {"an array of uniforms with locations, called by a computed index",
            pixel400(kLevel + "layout(location = 1) subroutine uniform Level levels[2], other;\n"
                              "subroutine void Paint(out vec4 c, float[2]);\nlayout(location = 4) subroutine uniform "
                              "Paint paint;\nlayout(index = 3) subroutine(Paint) void red(out vec4 c, float[2] w) {\n"
                              "  c = vec4(w[0], 0.0, 0.0, 1.0); }",
                     "levels[int(gl_FragCoord.x) & 1](1.0) + levels[0](other(0.5)) + level(1.0)")},
           {"a function of two types, the types named through a macro",
            pixel400("#define TYPE Shade\n" + kLevel +
                         "subroutine float TYPE(float);\nsubroutine uniform Shade shade;\n"
                         "subroutine(Level, TYPE) float both(float x) { return x * x; }",
                     "level(1.0) + shade(0.25)")},
           {"a type that no function has, and one that has no uniform",
            pixel400("subroutine vec2 Empty();\nsubroutine uniform Empty empty;\nsubroutine float Lone(float x);\n"
                     "subroutine(Lone) float lone(float x) { return x; }\nfloat f(float x) { return x; }",
                     "empty(), lone(1.0), 1.0")},
           {"a function with the name that the parameters of the functions made for the type would otherwise take",
            pixel400("subroutine float Level(float);\nsubroutine uniform Level level;\n"
                     "subroutine(Level) float argument0(float x) { return x; }",
                     "level(1.0)")},
           {"subroutines that double four times", subroutine_chain(4)},
           {"subroutines in GLSL 3.30 through their extension",
            pixel400(kLevel, "level(gl_FragCoord.x)")
                .replace(0, 12, "#version 330\n#extension GL_ARB_shader_subroutine : require")},
       }) {
    EXPECT_EQ(glsl_refusal(text, GPU_SHADER_PIXEL), std::nullopt) << what;
  }
  for (const auto& [what, text, reason] : std::initializer_list<std::tuple<const char*, std::string, std::string>>{
           {"a doubling chain 16 deep, with one subroutine line added",
            "#version 400\nsubroutine float Unused();\n" + call_chain(16, 2).substr(13),
            "the text is refused for its calls: followed call by call from its entry points, its functions come to"},
           {"uniforms of two functions each, each calling the uniform before, 24 deep", subroutine_chain(24),
            "the text is refused for its calls: followed call by call from its entry points, its functions come to"},
           {"the same in GLSL 3.30 through their extension",
            subroutine_chain(24).replace(0, 12, "#version 330\n#extension GL_ARB_shader_subroutine : require"),
            "the text is refused for its calls: followed call by call from its entry points, its functions come to"},
           {"recursion through a uniform",
            pixel400("subroutine float Level(float x);\nsubroutine uniform Level level;\n"
                     "subroutine(Level) float down(float x) { return x < 1.0 ? x : level(x * 0.5); }",
                     "level(gl_FragCoord.x)"),
            "the text is refused for its calls: its function "},
           {"a doubling chain in the index of an array of uniforms",
            call_chain(16, 2)
                .replace(0, 12, "#version 400")
                .replace(call_chain(16, 2).find("void main"), 0,
                         kLevel + "subroutine uniform Level levels[2];\n" +
                             "float pick() { return levels[int(f16(1.0)) & 1](1.0); }\n"),
            "the text is refused for its calls: followed call by call"},
           {"a local float[10000000] in a subroutine function",
            pixel400("subroutine float Level(float x);\nsubroutine uniform Level level;\nsubroutine(Level) float "
                     "big(float x) { float a[10000000]; a[int(x)] = 1.0; return a[3]; }",
                     "level(gl_FragCoord.x)"),
            "the text is refused for its variables: the bytes of the Pixel shader's private and function variables is "
            "400000"},
           {"200 nested loops in a subroutine function",
            nested_loops(200)
                .replace(0, 12, "#version 400")
                .replace(
                    nested_loops(200).find("float count()"), 13,
                    "subroutine float Count();\nsubroutine uniform Count counted;\nsubroutine(Count) float count()"),
            "the text is refused for its nesting: its function count nests its loops and switches 200 deep"},
           {"a uniform of a type never declared", pixel400("subroutine uniform Missing missing;", "missing()"),
            "the text is refused for subroutines that the front end does not read: 0:3: 'subroutine' :"},
           {"an error after subroutines, on its own line",
            pixel400(
                kLevel + "/* a comment\n over lines */ layout(location = 2)\n  subroutine uniform\n  Level spread;",
                "level(1.0) + spread(1.0) + undeclared"),
            "the text is not valid GLSL: 0:11: 'undeclared' : undeclared identifier"},
           {"a type of many parameters with many uniforms",
            pixel400("subroutine float Wide(float p0" +
                         numbered(1, 63, [](int i) { return format(", float p%d", i); }) + ");\n" +
                         numbered(0, 1999, [](int i) { return format("subroutine uniform Wide w%d;\n", i); }),
                     "1.0"),
            "the text is refused for its subroutines: read as functions, they take it past "},
       }) {
    const std::optional<std::string> refusal = glsl_refusal(text, GPU_SHADER_PIXEL);
    ASSERT_TRUE(refusal) << what;
    EXPECT_TRUE(refusal->starts_with(reason)) << what << ": " << *refusal;
    EXPECT_EQ(refusal->find('\n'), std::string::npos) << what;
  }
}

// The front end judges layouts by the device's limits, not by its own defaults, which may be lower or higher.
TEST(GlslCheck, LayoutsAreHeldToTheDevicesLimits) {
  const auto geometry = [](int vertices) {
    return format(
        "#version 400\nlayout(points) in;\nlayout(points, max_vertices = %d) out;\n"
        "void main() { gl_Position = gl_in[0].gl_Position; EmitVertex(); }\n",
        vertices);
  };
  const auto compute = [](int size) {
    return format("#version 430\nlayout(local_size_x = %d) in;\nvoid main() {}\n", size);
  };
  spirv::Limits device;
  device.geometry_output_vertices = {1024, "GL_MAX_GEOMETRY_OUTPUT_VERTICES"};
  device.work_group_size[0] = {128, "GL_MAX_COMPUTE_WORK_GROUP_SIZE"};
  EXPECT_EQ(glsl_refusal(geometry(512), GPU_SHADER_GEOMETRY, &device), std::nullopt);
  EXPECT_EQ(glsl_refusal(compute(128), GPU_SHADER_COMPUTE, &device), std::nullopt);
  for (const auto& [what, stage, text, reason] :
       std::initializer_list<std::tuple<const char*, GPU_SHADER_TYPE, std::string, const char*>>{
           {"more vertices than the device emits", GPU_SHADER_GEOMETRY, geometry(1025),
            "'max_vertices' : too large, must be less than gl_MaxGeometryOutputVertices"},
           {"a larger workgroup than the device runs", GPU_SHADER_COMPUTE, compute(129),
            "'local_size' : too large; see gl_MaxComputeWorkGroupSize"},
       }) {
    const std::optional<std::string> refusal = glsl_refusal(text, stage, &device);
    ASSERT_TRUE(refusal) << what;
    EXPECT_NE(refusal->find(reason), std::string::npos) << what << ": " << *refusal;
  }
  // A block may not hold more than the device binds, even packed.
  device.uniform_block_bytes = {65536, "GL_MAX_UNIFORM_BLOCK_SIZE"};
  EXPECT_EQ(glsl_refusal(pixel("layout(std140) uniform U { vec4 u[4096]; };", "u[0]"), GPU_SHADER_PIXEL, &device),
            std::nullopt);
  EXPECT_EQ(glsl_refusal(pixel("layout(std140) uniform U { vec4 u[100000000]; };", "u[0]"), GPU_SHADER_PIXEL, &device),
            "the text is refused for its blocks: block U holds at least 1600000000 bytes, and "
            "GL_MAX_UNIFORM_BLOCK_SIZE is 65536");
  // Each element of an array of blocks is a block: eight of 16 KiB, and fifteen of 64 KiB, link.
  for (const char* blocks : {"layout(std140) uniform U { vec4 u[1024]; } b[8];", "uniform U { vec4 u[4096]; } b[15];"})
    EXPECT_EQ(glsl_refusal(pixel(blocks, "vec4(0)"), GPU_SHADER_PIXEL, &device), std::nullopt) << blocks;
  EXPECT_EQ(glsl_refusal(pixel("uniform U { vec4 u[4097]; } b[2];", "vec4(0)"), GPU_SHADER_PIXEL, &device),
            "the text is refused for its blocks: block U holds at least 65552 bytes, and GL_MAX_UNIFORM_BLOCK_SIZE is "
            "65536");
  // Nor may an array of blocks have more elements than the stage has blocks, however small each is.
  device.stages[GPU_SHADER_PIXEL].resources = {
      {{14, "GL_MAX_FRAGMENT_UNIFORM_BLOCKS"}, spirv::kind_bit(spirv::ResourceKind::kUniformBuffer), "uniform blocks"},
      {{8, "GL_MAX_FRAGMENT_SHADER_STORAGE_BLOCKS"},
       spirv::kind_bit(spirv::ResourceKind::kStorageBuffer),
       "storage blocks"}};
  for (const auto& [blocks, reason] : std::initializer_list<std::pair<const char*, const char*>>{
           {"layout(std140) uniform U { vec4 u; } b[14];", nullptr},
           {"layout(std430) buffer S { vec4 s; } b[2][4];", nullptr},
           {"layout(std140) uniform U { vec4 u; } b[100000000];",
            "the text is refused for its blocks: the array of blocks U has 100000000 elements, and "
            "GL_MAX_FRAGMENT_UNIFORM_BLOCKS is 14"},
           {"layout(std430) buffer S { vec4 s; } b[3][3];",
            "the text is refused for its blocks: the array of blocks S has 9 elements, and "
            "GL_MAX_FRAGMENT_SHADER_STORAGE_BLOCKS is 8"},
       }) {
    const std::optional<std::string> refusal =
        glsl_refusal(format("#version 430\nout vec4 colour;\n%s\nvoid main() { colour = vec4(0); }\n", blocks),
                     GPU_SHADER_PIXEL, &device);
    if (reason)
      EXPECT_EQ(refusal, reason) << blocks;
    else
      EXPECT_EQ(refusal, std::nullopt) << blocks;
  }
  // The limit of uniform components is the device's too.
  EXPECT_EQ(glsl_refusal(pixel("uniform vec4 u[256];", "u[0]"), GPU_SHADER_PIXEL, &device,
                         GlslLimits{.max_uniform_components = 1024}),
            std::nullopt);
  EXPECT_TRUE(glsl_refusal(pixel("uniform vec4 u[257];", "u[0]"), GPU_SHADER_PIXEL, &device,
                           GlslLimits{.max_uniform_components = 1024}));
}

// A compute text's workgroup is held to the device's limits with a module's line: a driver that counts its bytes in 32
// bits takes 4 GiB and a little more for a little.
TEST(GlslCheck, WorkgroupsAreHeldToTheRulesThatModulesMeet) {
  const auto compute = [](const char* size, const char* variables) {
    return format(
        "#version 430\nlayout(%s) in;\nstruct P { vec4 v; float w[3]; };\n%s\n"
        "layout(std430, binding = 0) buffer Out { float result[]; };\n"
        "void main() { s[gl_LocalInvocationIndex] = 1.0; barrier(); result[0] = s[0]; }\n",
        size, variables);
  };
  spirv::Limits device;
  device.work_group_size[0] = {1024, "GL_MAX_COMPUTE_WORK_GROUP_SIZE"};
  device.work_group_size[1] = {1024, "GL_MAX_COMPUTE_WORK_GROUP_SIZE"};
  device.work_group_invocations = {1024, "GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS"};
  device.shared_memory_bytes = {32768, "GL_MAX_COMPUTE_SHARED_MEMORY_SIZE"};
  constexpr const char* kBytes =
      "the text is refused for its workgroup: the bytes of the compute shader's workgroup "
      "variables is ";
  for (const auto& [what, text, reason] : std::initializer_list<std::tuple<const char*, std::string, std::string>>{
           {"as much as the device shares", compute("local_size_x = 64", "shared float s[8192];"), ""},
           {"structures and arrays, each packed",
            compute("local_size_x = 64", "shared P p[1024]; shared float s[1024];"), ""},
           {"a word past the device's", compute("local_size_x = 64", "shared P p[1024]; shared float s[1025];"),
            std::string(kBytes) + "32772, and GL_MAX_COMPUTE_SHARED_MEMORY_SIZE is 32768"},
           {"4 GiB, which is 0 in 32 bits", compute("local_size_x = 64", "shared float s[1073741824];"),
            std::string(kBytes) + "4294967296, and GL_MAX_COMPUTE_SHARED_MEMORY_SIZE is 32768"},
           {"4 GiB and 64 bytes", compute("local_size_x = 64", "shared float s[1073741840];"),
            std::string(kBytes) + "4294967360, and GL_MAX_COMPUTE_SHARED_MEMORY_SIZE is 32768"},
           {"more invocations than a workgroup runs",
            compute("local_size_x = 128, local_size_y = 16", "shared float s[64];"),
            "the text is refused for its workgroup: the invocations of the compute shader's workgroup is 2048, and "
            "GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS is 1024"},
       }) {
    EXPECT_EQ(glsl_refusal(text, GPU_SHADER_COMPUTE, &device).value_or(""), reason) << what;
  }
}

/// `text` with `lines` after its version line.
std::string after_version(const std::string& text, const std::string& lines) {
  const std::size_t end = text.find('\n') + 1;
  return text.substr(0, end) + lines + text.substr(end);
}

// The front end does not know every extension that drivers take, nor read what some add to older versions: such a text
// is read without them, or at the latest version, and held to the same bounds.
TEST(GlslCheck, TextsAreReadWithoutTheExtensionsThatTheFrontEndDoesNotKnow) {
  const std::string precision = "#extension GL_ARB_shader_precision : require\n";
  const std::string arrays = "#extension GL_ARB_arrays_of_arrays : require\n";
  for (const auto& [what, stage, text] : std::initializer_list<std::tuple<const char*, GPU_SHADER_TYPE, std::string>>{
           {"an extension with no syntax of its own", GPU_SHADER_PIXEL, after_version(pixel("", "1.0"), precision)},
           {"whose macro the driver defines", GPU_SHADER_PIXEL,
            after_version(pixel("#ifndef GL_ARB_shader_precision\n#error undefined\n#endif", "1.0"), precision)},
           {"GLSL 1.10 without a version line", GPU_SHADER_PIXEL,
            "#extension GL_ARB_draw_buffers : require\nvoid main() { gl_FragData[1] = vec4(1.0); }\n"},
           {"arrays of arrays in GLSL 3.30", GPU_SHADER_PIXEL,
            after_version(pixel("uniform float u[2][3];", "u[1][2]"), arrays)},
           {"the levels of a texture in GLSL 3.30", GPU_SHADER_PIXEL,
            after_version(pixel("uniform sampler2D s;", "float(textureQueryLevels(s))"),
                          "#extension GL_ARB_texture_query_levels : require\n")},
           {"the compatibility profile's matrices in GLSL 3.30", GPU_SHADER_VERTEX,
            "#version 330\n#extension GL_ARB_compatibility : require\n"
            "void main() { gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }\n"},
           {"the language's macros and those of extensions that the front end knows, tested", GPU_SHADER_PIXEL,
            pixel("#if defined(GL_ES) || defined(GL_KHR_vulkan_glsl) // GL_EXT_gpu_shader4\n#error other\n#endif\n"
                  "#ifndef GL_ARB_gpu_shader5\n#error undefined\n#endif",
                  "1.0")},
           {"an atomic counter's binding in GLSL 3.30, which the front end takes only later", GPU_SHADER_PIXEL,
            after_version(pixel("layout(binding = 0) uniform atomic_uint a;", "float(atomicCounterIncrement(a))"),
                          "#extension GL_ARB_shader_atomic_counters : require\n")},
       }) {
    EXPECT_EQ(glsl_refusal(text, stage), std::nullopt) << what;
  }
  const std::string doubled = "float f0(float x) { return x; }\n" + numbered(1, 16, [](int i) {
                                return format("float f%d(float x) { return f%d(x) + f%d(x); }\n", i, i - 1, i - 1);
                              });
  for (const auto& [what, text, reason] : std::initializer_list<std::tuple<const char*, std::string, std::string>>{
           {"a doubling chain with an extension line", after_version(call_chain(16, 2), precision),
            "the text is refused for its calls: followed call by call"},
           {"a doubling chain that only the extension's macro reads",
            after_version(pixel("#ifdef GL_ARB_shader_precision\n" + doubled +
                                    "#define VALUE f16(1.0)\n#else\n"
                                    "#define VALUE 1.0\n#endif",
                                "VALUE"),
                          precision),
            "the text is refused for its calls: followed call by call"},
           {"a doubling chain that only the macro of an extension that the front end does not know reads",
            pixel("#if defined(GL_ES) || \\\n    defined(GL_ARB_shader_precision)\n" + doubled +
                      "#define VALUE f16(1.0)\n#else\n#define VALUE 1.0\n#endif",
                  "VALUE"),
            "the text is refused for its conditions: they test GL_ARB_shader_precision, an extension that the front "
            "end "
            "does not know and that the text does not require"},
           {"the same, where the text requires it only in a branch that it leaves out",
            pixel("#if 0\n#extension GL_ARB_shader_precision : require\n#endif\n#ifdef GL_ARB_shader_precision\n" +
                      doubled + "#define VALUE f16(1.0)\n#else\n#define VALUE 1.0\n#endif",
                  "VALUE"),
            "the text is refused for its conditions: they test GL_ARB_shader_precision"},
           {"a doubling chain that only its own version reads, in a text read at a later one",
            after_version(pixel("#if __VERSION__ < 400\n" + doubled +
                                    "#define VALUE f16(u[0][0])\n#else\n"
                                    "#define VALUE 1.0\n#endif\nuniform float u[2][2];",
                                "VALUE"),
                          arrays),
            "the text is refused for its calls: followed call by call"},
           {"the same, behind a version line in a comment",
            "/* an older form:\n#version 120\n*/\n" +
                after_version(pixel("uniform sampler2D s;\n#if __VERSION__ == 330\n" + doubled +
                                        "#define VALUE f16(float(textureQueryLevels(s)))\n#else\n#define VALUE 1.0\n"
                                        "#endif",
                                    "VALUE"),
                              "#extension GL_ARB_texture_query_levels : require\n"),
            "the text is refused for its calls: followed call by call"},
           {"arrays of arrays of 10^8 floats",
            after_version(
                pixel("float big() { float a[10000][10000]; a[0][int(gl_FragCoord.x)] = 1.0; return a[1][3]; }",
                      "big()"),
                arrays),
            "the text is refused for its variables: the bytes of the Pixel shader's private and function variables is "
            "400000000,"},
           {"structures of two of the one before, 40 deep, that only the extension's macro reads",
            after_version(
                pixel("#ifdef GL_ARB_shader_precision\nstruct S0 { float x; };\n" +
                          numbered(1, 40, [](int i) { return format("struct S%d { S%d a, b; };\n", i, i - 1); }) +
                          "#endif",
                      "1.0"),
                precision),
            "the text is refused for its types: a structure comes to 1099511627776 members"},
           {"what only the extension adds",
            "#version 120\n#extension GL_EXT_gpu_shader4 : require\nuniform sampler2D s;\n"
            "void main() { gl_FragColor = texelFetch2D(s, ivec2(0), 0); }\n",
            "the text is not valid GLSL without GL_EXT_gpu_shader4, an extension that the front end does not know: "
            "0:4: "
            "'texelFetch2D' : no matching overloaded function found"},
           {"a text that pastes tokens, which could make the macro of the extension that the front end does not know",
            after_version(pixel("#define JOIN(a, b) a ## b", "1.0"), precision),
            "the text is refused for its conditions: they test GL_ARB_shader_precision, which the driver defines "
            "otherwise than the front end, and the text pastes tokens"},
       }) {
    const std::optional<std::string> refusal = glsl_refusal(text, GPU_SHADER_PIXEL);
    ASSERT_TRUE(refusal) << what;
    EXPECT_TRUE(refusal->starts_with(reason)) << what << ": " << *refusal;
  }
  // With the context's extensions, a tested macro reads as the driver defines it: an extension that the front end
  // does not know where the context has it, and one that it knows not where the context lacks it.
  const DriverMacros context = [](std::string_view head, std::string_view name) {
    EXPECT_EQ(head, "#version 330\n");
    return name == "GL_ARB_shader_precision" || name == "GL_ARB_gpu_shader5";
  };
  const std::string calls = "the text is refused for its calls: followed call by call";
  const auto branches = [&](const std::string& condition, bool chain_first) {
    const std::string chain = doubled + "#define VALUE f16(1.0)\n", plain = "#define VALUE 1.0\n";
    return pixel(
        condition + "\n" + (chain_first ? chain : plain) + "#else\n" + (chain_first ? plain : chain) + "#endif",
        "VALUE");
  };
  for (const auto& [what, text, reason] : std::initializer_list<std::tuple<const char*, std::string, std::string>>{
           {"a probe of an extension that the context has", branches("#ifdef GL_ARB_shader_precision", true), calls},
           {"the same, enabled in the branch",
            branches("#ifdef GL_ARB_shader_precision\n"
                     "#extension GL_ARB_shader_precision : enable",
                     true),
            calls},
           {"behind a comment and a version line with its words spaced apart",
            "/* v */ #  version   330\n" +
                branches("#ifdef GL_ARB_shader_precision", true).substr(std::string("#version 330\n").size()),
            calls},
           {"tested with others", branches("#if defined(GL_ES) || defined(GL_ARB_shader_precision)", true), calls},
           {"required only in a branch that it leaves out",
            branches("#if 0\n#extension GL_ARB_shader_precision : require\n#endif\n#ifdef GL_ARB_shader_precision",
                     true),
            calls},
           {"a probe of one that the context lacks, which the front end knows",
            branches("#ifdef GL_ARB_shader_ballot", false), calls},
           {"a probe, in a text that pastes tokens",
            after_version(branches("#ifdef GL_ARB_shader_precision", false), "#define JOIN(a, b) a ## b\n"),
            "the text is refused for its conditions: they test GL_ARB_shader_precision, which the driver defines"},
           {"a probe whose branch is invalid where the driver reads it",
            pixel("#ifdef GL_ARB_shader_precision\nint x = ;\n#endif", "1.0"),
            "the text is not valid GLSL: 0:4: '' :  syntax error"},
       }) {
    const std::optional<std::string> refusal = glsl_refusal(text, GPU_SHADER_PIXEL, nullptr, {}, context);
    ASSERT_TRUE(refusal) << what;
    EXPECT_TRUE(refusal->starts_with(reason)) << what << ": " << *refusal;
  }
  for (const auto& [what, text] : std::initializer_list<std::pair<const char*, std::string>>{
           {"an honest probe of an extension that the context has",
            pixel("#ifdef GL_ARB_shader_precision\n#extension GL_ARB_shader_precision : require\n#else\n"
                  "#error undefined\n#endif",
                  "1.0")},
           {"a chain in the branch of one that the context lacks",
            branches("#ifdef GL_MESA_shader_integer_functions", true)},
           {"a chain in the branch of one that the front end knows and the context lacks",
            branches("#ifndef GL_ARB_shader_ballot", false)},
           {"one that the front end knows and the context has",
            pixel("#ifndef GL_ARB_gpu_shader5\n#error\n#endif", "1.0")},
       }) {
    EXPECT_EQ(glsl_refusal(text, GPU_SHADER_PIXEL, nullptr, {}, context), std::nullopt) << what;
  }
}

// The profile's macros are read as the driver defines them, which for most versions is as the front end does: a text
// that tests them and pastes tokens is read then. Where they differ (GL_core_profile in a compatibility text of 1.50
// or later, which the front end defines and drivers do not), it is refused as before.
TEST(GlslCheck, TheProfilesMacrosTestedBesidePastedTokens) {
  // As drivers define them: GL_ES in ES texts, GL_compatibility_profile in compatibility texts, GL_core_profile in
  // the other desktop texts of 1.50 or later.
  const DriverMacros driver = [](std::string_view head, std::string_view name) {
    head = utils::trim(head);
    const int version = head.size() > 9 ? std::atoi(std::string(head.substr(9)).c_str()) : 110;
    const bool es = head.ends_with(" es") || version == 100;
    if (name == "GL_ES") return es;
    if (name == "GL_compatibility_profile") return head.ends_with(" compatibility");
    if (name == "GL_core_profile") return !es && version >= 150 && !head.ends_with(" compatibility");
    return false;
  };
  const auto text = [](const std::string& head, const std::string& test) {
    return head + "\n#define JOIN(a, b) a ## b\n#ifdef " + test +
           "\nprecision mediump float;\n#endif\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n";
  };
  for (const auto& [head, test] : std::initializer_list<std::pair<const char*, const char*>>{
           {"#version 330", "GL_ES"},
           {"#version 300 es", "GL_ES"},
           {"#version 330", "GL_compatibility_profile"},
           {"#version 330 compatibility", "GL_compatibility_profile"},
           {"#version 330", "GL_core_profile"},
           {"#version 140", "GL_core_profile"},
       }) {
    EXPECT_EQ(glsl_refusal(text(head, test), GPU_SHADER_PIXEL, nullptr, {}, driver), std::nullopt)
        << head << ", " << test;
  }
  const std::optional<std::string> refusal =
      glsl_refusal(text("#version 150 compatibility", "GL_core_profile"), GPU_SHADER_PIXEL, nullptr, {}, driver);
  ASSERT_TRUE(refusal);
  EXPECT_TRUE(
      refusal->starts_with("the text is refused for its conditions: they test GL_core_profile, which the "
                           "driver defines otherwise than the front end"))
      << *refusal;
}

// Declarations that the front end finds overlapping are moved all at once: a text whose structure costs the front end
// a second to read is read a few times, not once for each.
TEST(GlslCheck, OverlappingInputsAreMovedInOneReading) {
  std::string structure = "struct Large {\n";
  for (int i = 0; i < 16'000; ++i) structure += utils::format("  float member%d;\n", i);
  structure += "};\n";
  std::string inputs, sum = "0.0";
  for (int i = 0; i < 10; ++i) {
    inputs += utils::format("layout(location = %d) in dvec3 d%d;\nlayout(location = %d, component = 2) in vec2 f%d;\n",
                            2 * i, i, 2 * i + 1, i);
    sum += utils::format(" + float(d%d.z) + f%d.x", i, i);
  }
  const std::string plain = "#version 410\n" + structure + "void main() { gl_Position = vec4(1.0); }\n";
  const std::string overlapping =
      "#version 410\n" + structure + inputs + "void main() { gl_Position = vec4(" + sum + "); }\n";
  const auto timed = [](const std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(glsl_refusal(text, GPU_SHADER_VERTEX), std::nullopt);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const double once = timed(plain), moved = timed(overlapping);
  EXPECT_LT(moved, 4 * once) << once << " s for one reading";
}

// Every pass over a text reads its lines as the front end does, so that nothing escapes the bounds behind a line end
// that one pass reads and another does not; and what is bounded is what the driver compiles, the front end's reading.
TEST(GlslCheck, EveryPassReadsTheLinesThatTheFrontEndReads) {
  const std::string swizzles = "float f = 1.0" + repeated(".x", 100000) + ";";
  const std::string doubling =
      "#define M0 x\n" + numbered(1, 20, [](int i) { return format("#define M%d M%d M%d\n", i, i - 1, i - 1); });
  for (const auto& [what, text, reason] : std::initializer_list<std::tuple<const char*, std::string, std::string>>{
           {"100,000 swizzles after a line comment ended by a lone carriage return",
            "#version 420\nout vec4 o;\nvoid main() { o = vec4(1.0); } // c\r" + swizzles + "\n",
            "the text is refused for its nesting: its expressions and blocks may nest 100001 deep"},
           {"20 doubling macros after one", "#version 420\nout vec4 o; // c\r" + doubling + "void main() { M20; }\n",
            "the text is refused for its macros"},
           {"a condition 2,000 deep", "#if " + repeated("(", 2000) + "1" + repeated(")", 2000) + "\n#endif\n",
            "the text is refused for its nesting: its conditions may nest 2000 deep"},
       }) {
    const std::optional<std::string> refusal = glsl_refusal(text, GPU_SHADER_PIXEL);
    ASSERT_TRUE(refusal) << what;
    EXPECT_TRUE(refusal->starts_with(reason)) << what << ": " << *refusal;
  }
  // What neither the front end nor the driver compiles counts for nothing.
  for (const auto& [what, text] : std::initializer_list<std::pair<const char*, std::string>>{
           {"in a branch that a condition leaves out", pixel("#if 0\n" + swizzles + "\n#endif", "1.0")},
           {"after a line comment continued on the next line", pixel("// old: \\\n" + swizzles, "1.0")},
       }) {
    EXPECT_EQ(glsl_refusal(text, GPU_SHADER_PIXEL), std::nullopt) << what;
  }

  // The driver is given the reading: its macros expanded, the branch read, its extensions and lines as they were.
  const GlslReading reading = read_glsl(
      "#version 330\r\n#extension GL_ARB_shader_precision : require\n#define LEVEL \\\n  1.0\n#ifdef "
      "GL_ARB_shader_precision\n"
      "#define C vec4(LEVEL)\n#else\n#define C vec4(0.0)\n#endif\r"
      "out vec4 " +
          std::string(1100, 'o') + ";\nvoid main() { " + std::string(1100, 'o') + " = C; }\n",
      GPU_SHADER_PIXEL);
  ASSERT_EQ(reading.refusal, std::nullopt);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= reading.text.size();) {
    const std::size_t end = std::min(reading.text.find('\n', start), reading.text.size());
    lines.emplace_back(reading.text.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_GE(lines.size(), 11u) << reading.text;
  EXPECT_EQ(lines[0], "#version 330");
  EXPECT_EQ(lines[1], "#extension GL_ARB_shader_precision : require");
  EXPECT_EQ(lines[9], "out vec4 " + std::string(1100, 'o') + ";");
  EXPECT_NE(lines[10].find(std::string(1100, 'o') + " = vec4(1.0);"), std::string::npos) << lines[10];
}

// A text that asks nothing of the preprocessor is read without it, and judged as where the preprocessor reads it: the
// same refusal, or the same tokens on the same lines for the driver. A definition that nothing uses, at its end, makes
// the preprocessor read it.
TEST(GlslCheck, ATextReadWithoutThePreprocessorIsJudgedAsWithIt) {
  const auto blanks_out = [](const std::string& text) {
    std::string out;
    for (const char c : text) out += c == ' ' || c == '\t' ? "" : std::string(1, c);
    while (out.ends_with('\n')) out.pop_back();
    return out;
  };
  const std::string tess =
      "#extension GL_ARB_tessellation_shader : require\nlayout(vertices = 3) out;\n"
      "void main() { gl_out[gl_InvocationID].gl_Position = vec4(1.0); }\n";
  for (const auto& [what, stage, text] : std::initializer_list<std::tuple<const char*, GPU_SHADER_TYPE, std::string>>{
           {"a ray marcher", GPU_SHADER_PIXEL, kRayMarcher},
           {"comments, and directives with their words spaced apart", GPU_SHADER_PIXEL,
            "/* a\n b */ #  version   330 // c\n  # extension GL_ARB_shader_precision :enable\nout vec4 o; /* d */\n"
            "void main() { o = vec4(1.0); }\n"},
           {"an ES text whose version follows a comment", GPU_SHADER_PIXEL,
            "// a\n#version 300 es\nprecision mediump float;\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n"},
           {"a float's suffix in GLSL 1.10", GPU_SHADER_PIXEL, "void main() { gl_FragColor = vec4(1.0f); }\n"},
           {"the line and the language's macros", GPU_SHADER_PIXEL,
            "#version 330\nout vec4 o;\nvoid main() { o = vec4(float(__LINE__ + GL_core_profile)); }\n"},
           {"a tessellation stage of GLSL 1.50", GPU_SHADER_TESS_CONTROL, "#version 150\n" + tess},
           {"a version whose profile its preprocessor refuses", GPU_SHADER_VERTEX,
            "#version 110 core\nvoid main() { gl_Position = vec4(0.0); }\n"},
           {"an extension that may not be required", GPU_SHADER_VERTEX,
            "#version 330\n#extension all : require\nvoid main() { gl_Position = vec4(0.0); }\n"},
           {"an extension that the front end does not know", GPU_SHADER_PIXEL,
            "#version 330\n#extension GL_tvc_unheard_of : require\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n"},
           {"an error", GPU_SHADER_PIXEL, pixel("float f = ;", "1.0")},
           {"a character outside ASCII in a comment", GPU_SHADER_PIXEL, pixel("// 20 \xC2\xB0 in the shade", "1.0")},
       }) {
    const GlslReading alone = read_glsl(text, stage);
    const GlslReading read = read_glsl(text + "\n#define UNUSED_BY_ANY 1\n", stage);
    EXPECT_EQ(alone.refusal, read.refusal) << what;
    EXPECT_EQ(blanks_out(alone.text), blanks_out(read.text)) << what;
  }
}

// A NUL ends a text for a driver, which is given the reading as a string that ends there: what the gate judges is
// the text up to it, in a comment as anywhere else.
TEST(GlslCheck, ANulEndsTheTextForTheGateAsForTheDriver) {
  using namespace std::string_literals;
  for (const std::string& text : {
           "#version 330\nout vec4 o; // a \0 b\nvoid main() { o = vec4(1.0); }\n"s,
           "#version 330\nout vec4 o;\nvoid main() { o = vec4(1.0); } /* \0 */ int x = ;\n"s,
           "#version 330\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n\0#error after\n"s,
       }) {
    const GlslReading reading = read_glsl(text, GPU_SHADER_PIXEL);
    const GlslReading cut = read_glsl(text.substr(0, text.find('\0')), GPU_SHADER_PIXEL);
    EXPECT_EQ(reading.refusal, cut.refusal) << text;
    EXPECT_EQ(reading.text, cut.text) << text;
    EXPECT_EQ(reading.text.find('\0'), std::string::npos) << text;
  }
}

// A pragma's words reach the driver as the text spells them: without their spaces, invariant(all) would be lost.
TEST(GlslCheck, PragmasReachTheDriverAsWritten) {
  const GlslReading reading = read_glsl(
      "#version 330\n#pragma STDGL invariant(all)\n#pragma optionNV(unroll all) // loops\nout vec4 o;\n"
      "void main() { o = vec4(1.0); }\n",
      GPU_SHADER_PIXEL);
  ASSERT_EQ(reading.refusal, std::nullopt);
  EXPECT_NE(reading.text.find("\n#pragma STDGL invariant(all)\n"), std::string::npos) << reading.text;
  EXPECT_NE(reading.text.find("\n#pragma optionNV(unroll all)"), std::string::npos) << reading.text;
  for (const char* pragma : {"#pragma optimize( off )", "#pragma STDGL  invariant(all)", "#pragma debug(on)",
                             "#pragma optionNV(fastmath off)", "#pragma   custom \"quoted words\" 1.5"}) {
    for (const char* macros : {"", "#define all none\n#define off on\n", "#define UNUSED 1\n"}) {
      const GlslReading read =
          read_glsl(std::string("#version 330\n") + macros + pragma + "\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n",
                    GPU_SHADER_PIXEL);
      ASSERT_EQ(read.refusal, std::nullopt) << pragma;
      EXPECT_NE(read.text.find(std::string("\n") + pragma + "\n"), std::string::npos) << macros << read.text;
    }
  }
}

// A constant that a built-in initialises is read as a variable, and the others keep their values: a loop's bound
// still gives its steps.
TEST(GlslCheck, ConstantsReadAsVariablesKeepTheLoopsBounds) {
  const auto text = [](const std::string& initialiser) {
    return "#version 120\nconst mat2 m = " + initialiser +
           ";\nconst int N = 32;\n"
           "void main() { float t = 0.0, a[32];\n  for (int k = 0; k < N; ++k) a[k] = m[0][0];\n"
           "  for (int i = 0; i < N; ++i) for (int j = 0; j < N; ++j) for (int k = 0; k < N; ++k)\n"
           "    for (int l = 0; l < N; ++l) t += a[i] * a[j] * a[k] * a[l];\n"
           "  gl_FragColor = vec4(t); }\n";
  };
  for (const char* initialiser : {"mat2(2.0)", "matrixCompMult(mat2(1.0), mat2(2.0))"}) {
    const std::optional<std::string> refusal = glsl_refusal(text(initialiser), GPU_SHADER_PIXEL);
    ASSERT_TRUE(refusal) << initialiser;
    EXPECT_TRUE(refusal->starts_with("the text is refused for its calls")) << *refusal;
  }
}

// Drivers fold what they can prove constant further than the front end, and the least integer divided by -1 traps
// in their folding, ending the process.
TEST(GlslCheck, ArithmeticThatTrapsWhereItIsFoldedIsRefused) {
  const std::string refused = "the text is refused for its arithmetic: it holds the integer -2147483648 and divides";
  for (const auto& [what, declarations, value, refusal] :
       std::initializer_list<std::tuple<const char*, std::string, std::string, bool>>{
           {"constants that the front end folds", "", "float(-2147483648 / -1)", true},
           {"their remainder", "", "float(-2147483648 % -1)", true},
           {"a divisor that only the driver folds", "", "float((-2147483647 - 1) / int(-1.0 + gl_FragCoord.x * 0.0))",
            true},
           {"a constant, kept in a variable that is divided",
            "const int least = -2147483647 - 1;\n"
            "int f(int y) { y = least; y /= -1; return y; }",
            "float(f(int(gl_FragCoord.x)))", true},
           {"the least integer, not divided", "", "float(-2147483648)", false},
           {"a division by -1", "", "float(int(gl_FragCoord.x) / -1) / 2.0", false},
           {"the least integer as an unsigned one, divided", "", "float(0x80000000u / 3u)", false},
           {"a float's magnitude, in a float division", "uniform int h;", "float(h >> 1) / 2147483648.0", false},
           {"the sign bit, beside a float division", "uniform vec4 v;",
            "float((floatBitsToInt(v.x) & 0x80000000) != 0) + v.y / 3.0", false},
           {"the least integer as a float, divided", "uniform int i;",
            "clamp(float(i), -2147483648.0, 2147483647.0) / 4294967295.0", false},
       }) {
    const std::optional<std::string> found = glsl_refusal(pixel(declarations, value), GPU_SHADER_PIXEL);
    EXPECT_EQ(found.has_value(), refusal) << what << ": " << found.value_or("");
    if (refusal && found) {
      EXPECT_TRUE(found->starts_with(refused)) << what << ": " << *found;
    }
  }
}

// Drivers fold these built-ins in constant expressions, as the front end does not: its reading takes their values.
TEST(GlslCheck, IntegerBuiltInsOfNumbersAreReadAsTheirValues) {
  for (const auto& [text, folded] : std::initializer_list<std::pair<const char*, const char*>>{
           {"a[bitCount(7)]", "a[3]"},
           {"a[findMSB(8)] b[findMSB(-1)] c[findMSB(-8)]", "a[3] b[(-1)] c[2]"},
           {"a[findLSB(0)] b[findLSB(0x18u)]", "a[(-1)] b[3]"},
           {"a[bitfieldExtract(0xF0, 4, 4)] b[bitfieldExtract(0xF0u, 4, 4)]", "a[(-1)] b[15u]"},
           {"a[int(fma(2.0, 3.0, 1.0))] b[int(ldexp(1.5, 3))]", "a[int(7.0)] b[int(12.0)]"},
           {"a[bitCount(n)] b[ldexp(1.0, 99999)] c[bitfieldExtract(1, 30, 4)]",  // not numbers, out of range
            "a[bitCount(n)] b[ldexp(1.0, 99999)] c[bitfieldExtract(1, 30, 4)]"},
           {"x = bitCount(\n7);", "x = 3\n;"},                          // every line where it was
           {"int bitCount(int v) { return v; }\nint x = bitCount(5);",  // the text's own function
            "int bitCount(int v) { return v; }\nint x = bitCount(5);"},
           {"float a[findLSB(8)]; float fma; float b[int(fma(1.0, 2.0, 3.0))];",  // a variable of its own
            "float a[3]; float fma; float b[int(fma(1.0, 2.0, 3.0))];"},
       }) {
    EXPECT_EQ(glsl::with_builtins_folded(text), folded) << text;
  }
  // A text's own bitCount is judged as the driver compiles it: here, over a chain of calls that doubles 16 times.
  std::string chain = "int f0(int x) { return x + 1; }\n";
  for (int i = 1; i <= 16; ++i) chain += format("int f%d(int x) { return f%d(x) + f%d(x + 1); }\n", i, i - 1, i - 1);
  const std::optional<std::string> refusal =
      glsl_refusal("uniform int n;\n" + chain +
                       "int bitCount(int v) { return f16(v); }\n"
                       "void main() { int m = min(n, 3); gl_FragColor = vec4(float(bitCount(5) + m)); }\n",
                   GPU_SHADER_PIXEL);
  ASSERT_TRUE(refusal);
  EXPECT_TRUE(refusal->starts_with("the text is refused for its calls")) << *refusal;
}

TEST(GlslCheck, MacrosCountAsTheyExpand) {
  for (const auto& [text, tokens, expanded] : std::initializer_list<std::tuple<const char*, int, int>>{
           {"a b c", 3, 3},
           {"#define A x x\nA A", 7, 4},
           {"// A comment /* is */ no token\n/* nor\n this */ a", 1, 1},
           {"#define D(a) a a\nD(D(y))", 15, 4},
           {"#define D(a) a a a\nD(u v)", 14, 6},
           {"#define S(a) #a\nS(u v w)", 14, 1},
           {"#define A B B\n#define B C C\nA", 11, 4},        // used before it is defined
           {"#define A A A\nA", 6, 2},                        // not expanded inside itself
           {"#define F(a) a\nF", 8, 1},                       // a function-like name without arguments stays
           {"#define A 1 \\\n 2\nA", 6, 2},                   // continued on the next line
           {"#define A x x\n#if A\n#elif A\n#endif", 13, 4},  // conditions expand as lines do
           {"#define A x x\n#if defined(A) || defined A\n#endif", 17, 2},  // but for the names that they test
           // A pasted token may name any macro, so it counts as the largest.
           {"#define C(a, b) a ## b\n#define xy 1 2 3\nC(x, y)", 24, 5},
       }) {
    const glsl::TextMeasure expansion = glsl::measure_text(text);
    EXPECT_EQ(expansion.tokens, std::uint64_t(tokens)) << text;
    EXPECT_EQ(expansion.expanded, std::uint64_t(expanded)) << text;
  }
  // Saturated, not wrapped around.
  EXPECT_EQ(glsl::measure_text(macro_chain(80, false)).expanded, UINT64_MAX);
}

TEST(GlslCheck, TheDepthOfATextBoundsItsSyntaxTree) {
  for (const auto& [text, depth] : std::initializer_list<std::pair<std::string, int>>{
           {"x = a + b * c;", 3},
           {"x = a + b; y = c;", 2},           // statements are siblings
           {"x = a * b + c * d + e * f;", 4},  // a product stands under one sum, not under all of them
           {"x = a, b, c, d;", 4},             // an expression's commas nest
           {"float a, b = c + d, e;", 2},      // a declaration's names do not
           {"x = f(a + b, c);", 3},            // and so are arguments
           {"x = (a, b, c);", 4},              // but a comma in a grouping joins
           {"x = f(g(h(y)));", 4},
           {"x = v" + repeated(".x", 100) + ";", 101},
           {"x = 1.0" + repeated(".x", 100) + ";", 101},  // a number's point is its own once
           {"x = a" + repeated("[0]", 50) + ";", 51},
           {"float t[] = float[](" + repeated("-1.0, ", 999) + "1.0);", 4},
           {"void main() {" + repeated("{", 30) + repeated("}", 30) + "}", 32},
           {"#define P + x + x\nx = x P P P;", 7},  // a macro's operators join the expression that uses it
           {"#define P(a) (a + a)\nx = P(P(P(y)));", 7},
           // An argument nests as deep as the body where its parameter stands, through the macros in between.
           {"#define F0(a) (a + 1.0)\n#define F1(a) F0(F0(a))\nx = F1(y);", 5},
           {"#define F0(a) (a + 1.0)\n#define G F0\nx = G(G(y));", 5},
           {"#define F0(a) (a + 1.0)\n#define F1(a) F0(F0(a))\nx = F0(F1(F1(y)));", 11},
           {"#define K(a) 1.0\nx = K(K(K(y + z + w)));", 1},  // an argument that the body does not use
           {"void f() { x = 1; }\nvoid g() { y = 2; }", 3},   // functions, as blocks, are statements
       }) {
    EXPECT_EQ(glsl::measure_text(text).depth, std::uint64_t(depth)) << text;
  }
}

}  // namespace
}  // namespace tvc
