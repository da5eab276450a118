// What the GLSL gate reads of a text, held to the driver's own verdict on the same text.

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/runtime/text.h"
#include "tests/core/opengl/driver_verdict.h"
#include "tests/core/opengl/gl_test.h"

namespace test {
namespace {

class GlslReading : public ::testing::WithParamInterface<GlProfile>, public GlTest {
 protected:
  GlslReading() : GlTest(GetParam()) {}

  /// Whether the engine loads and links them, its gate first.
  bool engine_links(const Stages& stages, std::string& log) {
    GpuProgramData& program = programs_.emplace_back();
    bool loaded = true;
    for (const auto& [stage, text] : stages) {
      loaded = load(program, stage, text) && loaded;
      log += program.stages[stage].info_log;
    }
    return loaded && r.gpu_program_bind(&program);
  }
};
INSTANTIATE_TEST_SUITE_P(In, GlslReading, ::testing::Values(GlProfile::kCompatibility, GlProfile::kCore),
                         ::testing::PrintToStringParamName());

const std::string kVertex110 = "void main() { gl_Position = gl_Vertex; }\n";
const std::string kVertex150 = "#version 150\nin vec4 p;\nout vec2 uv;\nvoid main() { gl_Position = p; uv = p.xy; }\n";
const std::string kPixel150 = "#version 150\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n";

std::string repeated(std::string_view part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// The front end is stricter than drivers on points that change no bound: each text is read in a form that it takes,
// tokens and branches unchanged, and the engine takes exactly what the driver takes.
TEST_P(GlslReading, TheEngineTakesWhatTheDriverTakes) {
  const std::string tess_eval =
      "#version 150\n#extension GL_ARB_tessellation_shader : require\nlayout(triangles) in;\n"
      "void main() { gl_Position = gl_in[0].gl_Position; }\n";
  const std::string geometry_head = "layout(triangles) in;\nlayout(triangle_strip, max_vertices = 3) out;\n";
  for (const auto& [what, stages, refused_in] :
       std::initializer_list<std::tuple<const char*, Stages, std::optional<GlProfile>>>{
           {"a definition continued on the next line, in GLSL 1.50",
            {{GPU_SHADER_VERTEX, kVertex150},
             {GPU_SHADER_TESS_CONTROL,
              "#version 150\n#extension GL_ARB_tessellation_shader : require\n#define ID \\\n  gl_InvocationID\n"
              "layout(vertices = 3) out;\nvoid main() {\n  gl_out[ID].gl_Position = gl_in[ID].gl_Position;\n"
              "  gl_TessLevelOuter[0] = 1.0; gl_TessLevelInner[0] = 1.0;\n}\n"},
             {GPU_SHADER_TESS_EVAL, tess_eval},
             {GPU_SHADER_PIXEL, kPixel150}},
            {}},
           {"a built-in block redeclared in GLSL 1.50",
            {{GPU_SHADER_VERTEX, kVertex150},
             {GPU_SHADER_GEOMETRY, "#version 150\n" + geometry_head +
                                       "out gl_PerVertex { vec4 gl_Position; };\nvoid main() { for (int i = 0; i < 3; "
                                       "++i) { gl_Position = gl_in[i].gl_Position; EmitVertex(); } }\n"},
             {GPU_SHADER_PIXEL, kPixel150}},
            {}},
           {"a rectangle texture's shadow in GLSL 1.20, without its extension",
            {{GPU_SHADER_VERTEX, kVertex110},
             {GPU_SHADER_PIXEL,
              "#version 120\nuniform sampler2DRectShadow s;\n"
              "void main() { gl_FragColor = shadow2DRect(s, vec3(1.0, 2.0, 0.5)); }\n"}},
            {}},
           {"an integer min and a float's suffix in GLSL 1.10",
            {{GPU_SHADER_VERTEX, kVertex110},
             {GPU_SHADER_PIXEL,
              "uniform int n;\nvoid main() { int m = min(n, 3); gl_FragColor = vec4(float(m) * 1.0f); }\n"}},
            {}},
           {"a constant that a built-in initialises, in GLSL 1.20",
            {{GPU_SHADER_VERTEX, kVertex110},
             {GPU_SHADER_PIXEL,
              "#version 120\nconst mat2 m = matrixCompMult(mat2(1.0), mat2(2.0));\n"
              "void main() { gl_FragColor = vec4(m[0], m[1]); }\n"}},
            {}},
           {"a compatibility geometry stage with a varying and gl_TexCoord",
            {{GPU_SHADER_VERTEX, "#version 150 compatibility\nvoid main() { gl_Position = gl_Vertex; }\n"},
             {GPU_SHADER_GEOMETRY,
              "#version 150 compatibility\n" + geometry_head +
                  "varying vec4 col;\nvoid main() { for (int i = 0; i < 3; ++i) { gl_Position = "
                  "gl_in[i].gl_Position; gl_TexCoord[0] = vec4(1.0); col = vec4(1.0); EmitVertex(); } }\n"},
             {GPU_SHADER_PIXEL,
              "#version 150 compatibility\nvarying vec4 col;\nvoid main() { gl_FragColor = col; }\n"}},
            GlProfile::kCore},
           {"a storage block's binding in GLSL 3.30, by extension",
            {{GPU_SHADER_VERTEX, kVertex150},
             {GPU_SHADER_PIXEL,
              "#version 330\n#extension GL_ARB_shader_storage_buffer_object : require\n"
              "layout(std430, binding = 1) buffer B { vec4 v[]; };\nout vec4 o;\n"
              "void main() { o = v[0]; }\n"}},
            {}},
           {"doubles by extension, without a version line",
            {{GPU_SHADER_VERTEX, kVertex110},
             {GPU_SHADER_PIXEL,
              "#extension GL_ARB_gpu_shader_fp64 : enable\nuniform double d;\n"
              "void main() { gl_FragColor = vec4(float(d)); }\n"}},
            GlProfile::kCompatibility},  // whose doubles the driver does not take
           {"a texture's levels by extension, without a version line",
            {{GPU_SHADER_VERTEX, kVertex110},
             {GPU_SHADER_PIXEL,
              "#extension GL_ARB_texture_query_levels : enable\nuniform sampler2D s;\n"
              "void main() { gl_FragColor = vec4(float(textureQueryLevels(s))); }\n"}},
            {}},
           {"sampler arrays indexed at run time, with gl_FragColor in GLSL 1.30",
            {{GPU_SHADER_VERTEX, kVertex110},
             {GPU_SHADER_PIXEL,
              "#version 130\n#extension GL_ARB_gpu_shader5 : enable\nuniform sampler2D s[4];\n"
              "uniform int n;\nvoid main() { gl_FragColor = texture(s[n], vec2(0.5)); }\n"}},
            {}},
           {"fine derivatives, with gl_FragColor in GLSL 1.50",
            {{GPU_SHADER_VERTEX, kVertex150},
             {GPU_SHADER_PIXEL,
              "#version 150\n#extension GL_ARB_derivative_control : enable\nin vec2 uv;\n"
              "void main() { gl_FragColor = vec4(dFdxFine(uv.x)); }\n"}},
            {}},
           {"a double in the two components that a dvec3 array leaves free",
            {{GPU_SHADER_VERTEX,
              "#version 440\nin vec4 p;\nlayout(location = 0) flat out dvec3 a[2];\n"
              "layout(location = 1, component = 2) flat out double b;\n"
              "void main() { gl_Position = p; a[0] = a[1] = dvec3(1.0); b = 2.0; }\n"},
             {GPU_SHADER_PIXEL,
              "#version 440\nlayout(location = 0) flat in dvec3 a[2];\n"
              "layout(location = 1, component = 2) flat in double b;\nout vec4 o;\n"
              "void main() { o = vec4(vec3(a[1]), float(b)); }\n"}},
            {}},
           {"integer built-ins that size arrays, by extension in GLSL 1.50",
            {{GPU_SHADER_VERTEX, kVertex150},
             {GPU_SHADER_PIXEL,
              "#version 150\n#extension GL_ARB_gpu_shader5 : enable\nout vec4 o;\nfloat a[bitCount(7)], "
              "b[findMSB(8)], c[findLSB(8u) + 1], d[bitfieldExtract(0x70, 4, 4)], e[int(fma(2.0, 3.0, 1.0))], "
              "f[int(ldexp(1.0, 3))];\nvoid main() { o = vec4(a.length() + f.length()); }\n"}},
            {}},
           {"a form feed and a vertical tab",
            {{GPU_SHADER_VERTEX, kVertex150},
             {GPU_SHADER_PIXEL, "#version 150\nout vec4 o;\f\nvoid main() {\v o = vec4(1.0); }\n"}},
            {}},
           {"a uniform whose name is 1,100 characters long",
            {{GPU_SHADER_VERTEX, kVertex150},
             {GPU_SHADER_PIXEL, "#version 150\nout vec4 o;\nuniform float " + std::string(1100, 'a') +
                                    ";\nvoid main() { o = vec4(" + std::string(1100, 'a') + "); }\n"}},
            {}},
           {"a number of more than 32 bits in a condition",
            {{GPU_SHADER_VERTEX, kVertex150},
             {GPU_SHADER_PIXEL,
              "#version 150\nout vec4 o;\n#if 4294967296\n#define LEVEL 1.0\n#else\n#define LEVEL 0.5\n"
              "#endif\nvoid main() { o = vec4(LEVEL); }\n"}},
            {}},
           {"defined, from a macro in a condition",
            {{GPU_SHADER_VERTEX, kVertex150},
             {GPU_SHADER_PIXEL,
              "#version 150\nout vec4 o;\n#define HAS_FOO defined(FOO)\n#if !HAS_FOO\n"
              "void main() { o = vec4(1.0); }\n#endif\n"}},
            {}},
           {"an expression 100,000 deep that a condition leaves out",
            {{GPU_SHADER_VERTEX, kVertex150},
             {GPU_SHADER_PIXEL, "#version 150\nout vec4 o;\n#if 0\nfloat f = " + repeated("(", 100000) + "1.0" +
                                    repeated(")", 100000) + ";\n#endif\nvoid main() { o = vec4(1.0); }\n"}},
            {}},
           {"one after a line comment continued on the next line, in GLSL 4.20",
            {{GPU_SHADER_VERTEX, kVertex150},
             {GPU_SHADER_PIXEL, "#version 420\nout vec4 o;\n// an old line: \\\nfloat f = 1.0" +
                                    repeated(".x", 100000) + ";\nvoid main() { o = vec4(1.0); }\n"}},
            {}},
           {"a pragma that ends the text, with no line end",
            {{GPU_SHADER_VERTEX, kVertex150},
             {GPU_SHADER_PIXEL,
              "#version 150\n#define LEVEL 1.0\nout vec4 o;\nvoid main() { o = vec4(LEVEL); }\n"
              "#pragma optimize(on)"}},
            {}},
           {"classic line ends, a lone carriage return each",
            {{GPU_SHADER_VERTEX, kVertex150},
             {GPU_SHADER_PIXEL, "#version 150\rout vec4 o; // the colour\rvoid main() { o = vec4(1.0); }\r"}},
            {}},
       }) {
    std::string driver_log, engine_log;
    const bool driver = driver_links(stages, &driver_log);
    EXPECT_EQ(engine_links(stages, engine_log), driver)
        << what << "\ndriver: " << driver_log << "\nengine: " << engine_log;
    // Each is meant to be taken: a case that the driver refuses shows nothing of the gate.
    EXPECT_EQ(driver, refused_in != GetParam()) << what << ": " << driver_log;
  }
}

// The driver compiles the front end's reading, so the branch that the gate judges is the one compiled, and the
// driver's macros are those that it defines.
TEST_P(GlslReading, TheDriverCompilesTheBranchJudged) {
  std::string chain = "float f0(float x) { return x; }\n";
  for (int i = 1; i <= 20; ++i)
    chain += tvc::utils::format("float f%d(float x) { return f%d(x) + f%d(x); }\n", i, i - 1, i - 1);
  // Where the two preprocessors' arithmetic differs, the front end's holds: the chain that only the driver would read
  // alone, and that would take its compiler past a minute, is never compiled.
  for (const char* condition : {"#if 2147483647 * 2 < 0", "#if 0xFFFFFFFF == -1", "#if (1 << 32) == 1"}) {
    shade("vec4(0, level(), 0, 1)", std::string("\n") + condition + "\nfloat level() { return 1.0; }\n#else\n" + chain +
                                        "float level() { return f20(1.0); }\n#endif\n");
    EXPECT_EQ(fill(), kGreen) << condition;
  }
  // A macro of the language reads as the driver defines it, at the text's own version and profile.
  for (const char* head : {"#version 150 compatibility\n#if defined(GL_core_profile)\n",
                           "#version 150\n#if !defined(__VERSION__) || __VERSION__ != 150\n"}) {
    const std::string text = std::string(head) +
                             "#define LEVEL 0.0\n#else\n#define LEVEL 1.0\n#endif\nout vec4 o;\n"
                             "void main() { o = vec4(0, LEVEL, 0, 1); }\n";
    std::string log;
    if (!driver_links({{GPU_SHADER_VERTEX, kVertex150}, {GPU_SHADER_PIXEL, text}}, &log)) continue;  // a core context
    GpuProgramData& program = programs_.emplace_back();
    ASSERT_TRUE(load(program, GPU_SHADER_VERTEX, vertex_shader()));
    ASSERT_TRUE(load(program, GPU_SHADER_PIXEL, text)) << program.stages[GPU_SHADER_PIXEL].info_log;
    ASSERT_TRUE(r.gpu_program_bind(&program));
    EXPECT_EQ(fill(), kGreen) << head;
  }
}

// The driver's messages name the lines of the text that it was given, which are those of the demo's text: a joined
// line, a comment and a lone carriage return move none. The front end does not know the extension, which the driver
// then refuses.
TEST_P(GlslReading, TheDriversMessagesNameTheTextsOwnLines) {
  const std::string text =
      "#version 150\n#define A(x) \\\n  (x + 1.0)\n/* a comment\n   of two lines */\r"
      "#extension GL_tvc_unheard_of : require\nout vec4 o;\nvoid main() { o = vec4(A(0.0)); }\n";
  std::string driver_log, engine_log;
  EXPECT_FALSE(driver_links({{GPU_SHADER_VERTEX, kVertex150}, {GPU_SHADER_PIXEL, text}}, &driver_log));
  EXPECT_FALSE(engine_links({{GPU_SHADER_VERTEX, kVertex150}, {GPU_SHADER_PIXEL, text}}, engine_log));
  EXPECT_NE(driver_log.find("0:6("), std::string::npos) << driver_log;
  EXPECT_NE(engine_log.find("0:6("), std::string::npos) << engine_log;
}

// A text checked on another thread ahead of its load loads as one checked on the context's thread does: with the
// driver's own macros, which the first round asks on this thread and the second finds kept, and refused in the same
// words.
TEST_P(GlslReading, ATextCheckedAheadLoadsAsOneCheckedWhereItIsLoaded) {
  for (const std::string body : {
           "#ifdef GL_ARB_gpu_shader5\nout vec4 o;\n#else\nout vec4 p;\n#endif\nvoid main() { o = vec4(1.0); }\n",
           "#ifdef GL_core_profile\nout vec4 o;\n#else\nout vec4 p;\n#endif\nvoid main() { o = vec4(1.0); }\n",
           "out vec4 o;\nvoid main() { o = vec4(undefined); }\n",
           "out vec4 o;\nfloat f(float x) { return f(x); }\nvoid main() { o = vec4(f(1.0)); }\n",
       }) {
    for (int round = 0; round < 2; ++round) {
      const auto text = [&](const char* where) {
        return tvc::utils::format("#version 150\n// %d %s\n%s", round, where, body.c_str());
      };
      const std::string ahead = text("ahead"), here = text("here");
      r.gpu_program_judge_soon(GPU_SHADER_PIXEL, ahead.c_str()).wait();
      char log_ahead[2048] = {}, log_here[2048] = {};
      bool refused_ahead = false, refused_here = false;
      const int loads_ahead = r.gpu_program_get_shader_compile_status(GPU_SHADER_PIXEL, ahead.c_str(), log_ahead,
                                                                      sizeof log_ahead, &refused_ahead);
      EXPECT_EQ(loads_ahead, r.gpu_program_get_shader_compile_status(GPU_SHADER_PIXEL, here.c_str(), log_here,
                                                                     sizeof log_here, &refused_here))
          << body;
      EXPECT_EQ(refused_ahead, refused_here) << body;
      EXPECT_STREQ(log_ahead, log_here) << body;
    }
  }
}

}  // namespace
}  // namespace test
