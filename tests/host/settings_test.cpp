#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <regex>
#include <set>

#include "core/runtime/text.h"
#include "host/command_line.h"
#include "host/config_files.h"
#include "host/window_overrides.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace host {
namespace {

using S = HostSettings;

struct Case {
  const char* text;
  bool (*holds)(S&);
};

S parsed(std::string_view line) {
  S settings;
  host_parse_early_options(line, settings);
  host_parse_options(line, settings);
  return settings;
}

TEST(CommandLine, ReadsEachFormOfSwitch) {
  const Case cases[] = {
      {"/width=1280 /height", [](S& s) { return s.width_override == 1280 && s.height_override == -1; }},
      {"/tl=5", [](S& s) { return s.trace_level == 3; }},
      {"/tl=1", [](S& s) { return s.trace_level == 1; }},
      {"/glmajor /glminor", [](S& s) { return s.gl_version_major == -1 && s.gl_version_minor == 0; }},
      {"/tess_level_outer=65 /tess_level_inner=64",
       [](S& s) { return s.tess_level_outer == -1 && s.tess_level_inner == 64; }},
      {"/x_offset=-7", [](S& s) { return s.window_offset_x == -7 && s.window_offsets_enabled; }},
      {"/width=99999999999 /dpi_scale=nan", [](S& s) { return s.width == 640 && s.dpi_scale == -1; }},
      {"/dpi_scale=1.5 /msaa=3", [](S& s) { return s.dpi_scale == 1.5 && s.msaa == "Off"; }},
      {"/msaa=16 /antialiasing=4", [](S& s) { return s.msaa == "Off"; }},
      {"/vbo_usage=GL_STREAM_READ /ibo_usage=GL_NONE", [](S& s) { return s.vbo_usage == 8 && s.ibo_usage == 0; }},
      {"/logfile_suffix=_a b", [](S& s) { return s.logfile_suffix == "_a"; }},
      {"/demofile=\"a b=c\" /glinfo", [](S& s) { return s.demofile == "a b=c" && s.glinfo; }},
      {"/demofile=\"open end", [](S& s) { return s.demofile == "open end"; }},
      {"/demofile=unquoted", [](S& s) { return s.demofile.empty(); }},
      {"/python3_home=/usr", [](S& s) { return s.python3(8).home.empty(); }},
      {"/python3_home=", [](S& s) { return s.python3(8).home.empty(); }},
      {"/noload_plugin_python37", [](S& s) { return !s.python3(7).load && s.python3(8).load; }},
  };
  for (const Case& c : cases) {
    S settings = parsed(c.text);
    EXPECT_TRUE(c.holds(settings)) << c.text;
  }
}

TEST(CommandLine, MatchesPrefixesAndLetsTheLaterTestWin) {
  EXPECT_TRUE(parsed("/benchmark_log_score").benchmark);
  EXPECT_FALSE(parsed("/benchmark_duration_ms=0").benchmark);
  EXPECT_FALSE(parsed("/nofullscreen /fullscreen").fullscreen);
  EXPECT_EQ(parsed("/msaa=4 /antialiasing=8").msaa, "4X MSAA");
  EXPECT_EQ(parsed("/python3_8_home=\"a\" /python3_home=\"b\"").python3(8).home, "a");
}

TEST(CommandLine, UsesAWordOnlyWhenItNamesASwitchWithAValueThatItCanUse) {
  const Case cases[] = {
      {"/fullscreen_off /nofullscreen_please", [](S& s) { return !s.fullscreen && !s.fullscreen_forced; }},
      {"/widthh=1000 /widthx=1000 /width640 /heights=300",
       [](S& s) { return s.width_override == -1 && s.height_override == -1 && s.width == 640; }},
      {"/width=1280x720 /height=720 /x_offset=5px",
       [](S& s) {
         return s.width_override == -1 && s.height_override == 720 && s.window_offset_x == -1 &&
                !s.window_offsets_enabled;
       }},
      {"/msaa=4x /tl=2.5 /glminor=3x /sw_renderer=1x",
       [](S& s) { return s.msaa.empty() && s.trace_level == 3 && s.gl_version_minor == -1 && s.sw_renderer == -1; }},
      {"/benchmark_max_frames=10x /benchmark_duration_ms=5s",
       [](S& s) { return !s.benchmark && s.benchmark_max_frames == 0 && s.benchmark_duration_ms == 0; }},
      {"/benchmark_max_frames=10", [](S& s) { return s.benchmark && s.benchmark_max_frames == 10; }},
      {"/benchmark_duration_ms=-5 /width=0 /height=-5 /dpi_scale=0 /msaa /glmajor=0",
       [](S& s) {
         return !s.benchmark && s.benchmark_duration_ms == 0 && s.width_override == -1 && s.height_override == -1 &&
                s.dpi_scale == -1 && s.msaa == "Off" && s.gl_version_major == -1;
       }},
      // What the driver or the display cannot give is named when the window starts.
      {"/glmajor=4 /glminor=6 /gl_depth_bits=999 /width=40000 /gpu_index=7",
       [](S& s) {
         return s.gl_version_major == 4 && s.gl_version_minor == 6 && s.gl_depth_bits == 999 &&
                s.width_override == 40000 && s.gpu_index == 7;
       }},
      // An OpenGL version that does not exist is not asked for, nor is a GPU below the first.
      {"/glmajor=99 /gpu_index=-1", [](S& s) { return s.gl_version_major == -1 && s.gpu_index == -1; }},
      {"/glmajor=3 /glminor=6", [](S& s) { return s.gl_version_major == 3 && s.gl_version_minor == -1; }},
      {"/glmajor=2 /glminor=1", [](S& s) { return s.gl_version_major == 2 && s.gl_version_minor == 1; }},
      {"/glminor=6", [](S& s) { return s.gl_version_minor == 6; }},
      {"/demofile=\"a.tvez\"b /vulkan_instance_layers=\"L\"z /python3_9_path=\"p\"q",
       [](S& s) { return s.demofile.empty() && s.vulkan_instance_layers.empty() && s.python3(9).path.empty(); }},
  };
  for (const Case& c : cases) {
    S settings = parsed(c.text);
    EXPECT_TRUE(c.holds(settings)) << c.text;
  }
}

TEST(CommandLine, DoesNotTakeFoldersInValuesForSwitches) {
  const S s = parsed("/demofile=\"/my demos/help/fullscreen/x\" /logfile_suffix=/benchmark /width=5 ");
  EXPECT_FALSE(s.help_requested || s.fullscreen || s.benchmark);
  EXPECT_EQ(s.demofile, "/my demos/help/fullscreen/x");
  EXPECT_EQ(s.width_override, 5);
}

TEST(CommandLine, NamesEachWordThatIsNoSwitchAndEachValueThatCannotBeUsed) {
  const std::string kList = " (docs/tarvon.md lists the switches)";
  const std::string kValues = " (docs/tarvon.md tells its values)";
  const std::string kSides = " (a whole number from 1 to 2147483647)";
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"/width=1280 /fullscreen /tl=2 /help /msaa=0 /sw_renderer=1 ", {}},
      {"/demofile=\"a b/c.tvez\" /python3_10_home=\"x\" /python3_home=\"/usr\" /vbo_usage=GL_STREAM_READ ", {}},
      {"/renderer_options=\"open to the end /nogui ", {}},
      {"/benchmark_max_frame=3 --help demo.tvez ",
       {"Unknown switch /benchmark_max_frame=3" + kList, "Unknown switch --help" + kList,
        "Unknown switch demo.tvez" + kList}},
      {"/demofile=a.tvez /python3_9_path=x ",
       {"The switch /demofile takes its value in double quotes, which must reach the program: "
        "'/demofile=\"a.tvez\"' (docs/tarvon.md)",
        "The switch /python3_9_path takes its value in double quotes, which must reach the program: "
        "'/python3_9_path=\"x\"' (docs/tarvon.md)"}},
      {"/width=\"5\" /width=wide /height= /tl=9 /msaa=3 /vbo_usage=GL_FAST ",
       {"Bad value for the switch /width: /width=\"5\"" + kSides,
        "Bad value for the switch /width: /width=wide" + kSides, "Bad value for the switch /height: /height=" + kSides,
        "Bad value for the switch /tl: /tl=9 (1 to 4)", "Bad value for the switch /msaa: /msaa=3 (0, 1, 2, 4 or 8)",
        "Bad value for the switch /vbo_usage: /vbo_usage=GL_FAST" + kValues}},
      // The values that pyrotex refuses for the same settings.
      {"/glmajor=5 /gpu_index=-2 /msaa=16 ",
       {"Bad value for the switch /glmajor: /glmajor=5 (1 to 4)",
        "Bad value for the switch /gpu_index: /gpu_index=-2 (a whole number from 0 to 2147483647)",
        "Bad value for the switch /msaa: /msaa=16 (0, 1, 2, 4 or 8)"}},
      {"/glminor=6 /glmajor=3 ",
       {"Bad value for the switch /glminor: /glminor=6 (OpenGL 3.6 does not exist: there are 1.0 to 1.5, 2.0 to 2.1, "
        "3.0 to 3.3 and 4.0 to 4.6)"}},
      {"/glmajor=2 /glminor=1 /msaa=0 /msaa=1 /gpu_index=0 ", {}},
      {"/width=1280x720 /msaa=4x /tl=2.5 /benchmark_max_frames=10x /glminor=1.5 /msaa=1 ",
       {"Bad value for the switch /width: /width=1280x720" + kSides,
        "Bad value for the switch /msaa: /msaa=4x (0, 1, 2, 4 or 8)", "Bad value for the switch /tl: /tl=2.5 (1 to 4)",
        "Bad value for the switch /benchmark_max_frames: /benchmark_max_frames=10x (a whole number from 0 to "
        "9223372036854775807)",
        "Bad value for the switch /glminor: /glminor=1.5 (0 to 6)"}},
      // Past the range of the number's type.
      {"/benchmark_duration_ms=4294967296 /x_offset=-2147483649 /polling_interval_micro_sec=-1 ",
       {"Bad value for the switch /benchmark_duration_ms: /benchmark_duration_ms=4294967296 (a whole number from 0 "
        "to 2147483647)",
        "Bad value for the switch /x_offset: /x_offset=-2147483649 (a whole number from -2147483648 to 2147483647)",
        "Bad value for the switch /polling_interval_micro_sec: /polling_interval_micro_sec=-1 (a whole number from 0 "
        "to 18446744073709551615)"}},
      {"/boxes_transparency=2147483648 /update_gpu_data=on ",
       {"Bad value for the switch /boxes_transparency: /boxes_transparency=2147483648 (a whole number from "
        "-2147483648 to 2147483647)",
        "Bad value for the switch /update_gpu_data: /update_gpu_data=on (a whole number from -2147483648 to "
        "2147483647)"}},
      {"/fullscreen=0 ", {"The switch /fullscreen takes no value: /fullscreen=0 counts as /fullscreen"}},
      {"/benchmark_duration_ms=-5 /traces_header_type=5 /width=0 /dpi_scale=0 /msaa /glmajor=0 /gl_depth_bits=0 ",
       {"Bad value for the switch /benchmark_duration_ms: /benchmark_duration_ms=-5 (a whole number from 0 to "
        "2147483647)",
        "Bad value for the switch /traces_header_type: /traces_header_type=5 (0 to 2)",
        "Bad value for the switch /width: /width=0" + kSides,
        "Bad value for the switch /dpi_scale: /dpi_scale=0 (a number above 0)",
        "Bad value for the switch /msaa: /msaa (0, 1, 2, 4 or 8)",
        "Bad value for the switch /glmajor: /glmajor=0 (1 to 4)",
        "Bad value for the switch /gl_depth_bits: /gl_depth_bits=0" + kSides}},
      {"/demofile=\"a b.tvez\"c /python3_9_path=\"x\"y /vulkan_instance_layers=\"L\" /app_icon_filename=\"i\" ",
       {"The value of the switch /demofile ends at its closing quote: /demofile=\"a b.tvez\"c",
        "The value of the switch /python3_9_path ends at its closing quote: /python3_9_path=\"x\"y"}},
  };
  for (const auto& [line, mistakes] : cases) EXPECT_EQ(host_switch_mistakes(line), mistakes) << line;
}

/// A documented form with a value for each placeholder: `/python3_N_path="…"` gives /python3_8_path="x".
std::string written_out(std::string form) {
  const auto replace = [&](std::string_view from, std::string_view to) {
    for (size_t at = form.find(from); at != form.npos; at = form.find(from, at + to.size()))
      form.replace(at, from.size(), to);
  };
  replace("python3_N", "python3_8");
  replace("\"…\"", "\"x\"");
  replace("\"FILE\"", "\"x\"");
  replace("\"FOLDER\"", "\"x\"");
  const size_t equals = form.find('=');
  if (equals == form.npos || form[equals + 1] == '"') return form;
  constexpr std::pair<std::string_view, std::string_view> kSamples[] = {
      {"N", "2"}, {"B", "1"}, {"F", "1.5"}, {"U", "GL_STATIC_DRAW"}, {"NAME", ":1"}, {"WORD", "_x"}};
  for (const auto& [placeholder, sample] : kSamples) {
    if (form.substr(equals + 1) == placeholder) return form.substr(0, equals + 1) + std::string(sample);
  }
  return form;
}

TEST(CommandLine, TheDocumentAndTheProgramAgreeOnEverySwitch) {
  const std::string document = test::read_file(test::source_path("docs/tarvon.md"));
  const size_t begin = document.find("| switch | meaning |");
  const std::string switches = document.substr(begin, document.find("## `init0.xml`") - begin);
  ASSERT_NE(begin, std::string::npos);

  std::set<std::string> documented;
  const std::regex code("`(/[^`]+)`");
  for (auto match = std::sregex_iterator(switches.begin(), switches.end(), code); match != std::sregex_iterator();
       ++match) {
    const std::string form = written_out((*match)[1]);
    EXPECT_EQ(host_switch_mistakes(form + " "), std::vector<std::string>()) << (*match)[1];
    documented.insert(form.substr(0, form.find('=')));
  }
  for (std::string_view name : host_switch_names()) {
    std::string as_documented(name);
    // "/noload_plugin_python3_9" is documented as "/noload_plugin_python3_N".
    if (const size_t version = as_documented.find("python3_");
        version != as_documented.npos && std::isdigit(as_documented[version + 8])) {
      as_documented.replace(version + 8, as_documented.npos, "8");
    }
    EXPECT_TRUE(documented.contains(as_documented)) << name;
  }
}

TEST(ConfigFiles, Init0HasItsOwnRules) {
  const Case cases[] = {
      {"window_offset_x='-5' window_offset_y='0'", [](S& s) { return s.window_offset_x == -1 && !s.window_offset_y; }},
      {"python2_home='b' python_home='a'", [](S& s) { return s.python2.home == "b"; }},
      {"python3_8_home='b' python3_home='a' python3_14_home='c'",
       [](S& s) { return s.python3(8).home == "b" && s.python3(14).home == "c"; }},
      // A flag is on for 1 alone; the mode is forced by any number.
      {"fullscreen='2'", [](S& s) { return !s.fullscreen && s.fullscreen_forced; }},
      {"fullscreen='1' enable_traces='2' menu_bar='0'",
       [](S& s) { return s.fullscreen && s.fullscreen_forced && !s.traces_enabled && !s.menu_bar; }},
      {"gl_core_profile='5' gl_debug_profile='1'", [](S& s) { return s.gl_core_profile == -1 && s.gl_debug_profile; }},
      {"width='wide' height='20'", [](S& s) { return s.width_override == -1 && s.height_override == 20; }},
      {"benchmark_duration_ms='5'", [](S& s) { return s.benchmark && s.benchmark_duration_ms == 5; }},
      // The XML library would read the first as 100, and the second as 3.
      {"width='4294967396' height=' 20 ' menu_bar='3px'",
       [](S& s) { return s.width_override == -1 && s.height_override == 20 && s.menu_bar; }},
      // What a number may hold: a sign, and blanks around it.
      {"width='+300' opengl_check_major='-1' opengl_check_minor='\n 2\t' dpi_scale=' 1.5 '",
       [](S& s) {
         return s.width_override == 300 && s.opengl_check_major == -1 && s.opengl_check_minor == 2 &&
                s.dpi_scale == 1.5f;
       }},
      {"dpi_scale='1.5x'", [](S& s) { return s.dpi_scale == -1; }},
      // The OpenGL version is held to the versions that exist, as the switches are.
      {"gl_version_major='3' gl_version_minor='3'",
       [](S& s) { return s.gl_version_major == 3 && s.gl_version_minor == 3; }},
      {"gl_version_major='3' gl_version_minor='6'",
       [](S& s) { return s.gl_version_major == 3 && s.gl_version_minor == -1; }},
      {"gl_version_major='9' gl_version_minor='6'",
       [](S& s) { return s.gl_version_major == -1 && s.gl_version_minor == 6; }},
  };
  for (const Case& c : cases) {
    S settings;
    EXPECT_TRUE(host_parse_init0_xml(std::string("<vantorel_init ") + c.text + "/>", settings) && c.holds(settings))
        << c.text;
  }
}

TEST(ConfigFiles, Init0NamesWhatItCannotUse) {
  const test::LogCapture log;
  S settings;
  ASSERT_TRUE(host_parse_init0_xml(
      "<tarvon_init width='wide' heigth='300' height='300' dpi_scale='0' python3_9_home='p' python3_14_home_rel='r' "
      "gl_version_major='2' gl_version_minor='2' fullscreen='4294967297' enable_traces='2'/>",
      settings));
  EXPECT_EQ(std::tuple(settings.width_override, settings.height_override, settings.dpi_scale),
            std::tuple(-1, 300, -1.f));
  EXPECT_EQ(std::tuple(settings.python3(9).home, settings.python3(14).home_rel), std::tuple("p", "r"));
  for (const char* line : {"init0.xml - bad value for width: \"wide\" (a whole number from 1 to 2147483647)",
                           "init0.xml - bad value for dpi_scale: \"0\" (a number above 0)",
                           "init0.xml - unknown setting heigth=\"300\" (docs/tarvon.md lists the settings)",
                           "init0.xml - bad value for gl_version_minor: \"2\" (OpenGL 2.2 does not exist: there are "
                           "1.0 to 1.5, 2.0 to 2.1, 3.0 to 3.3 and 4.0 to 4.6)",
                           "init0.xml - bad value for fullscreen: \"4294967297\" (0 or 1)",
                           "init0.xml - bad value for enable_traces: \"2\" (0 or 1)"}) {
    EXPECT_TRUE(log.contains(line)) << line << '\n' << log.text();
  }
  EXPECT_EQ(log.count("init0.xml - "), 6) << log.text();
  EXPECT_FALSE(settings.fullscreen_forced);
}

TEST(ConfigFiles, ANumberOfInit0AndASwitchMakeOneOpenGlVersion) {
  const std::string kVersions = "there are 1.0 to 1.5, 2.0 to 2.1, 3.0 to 3.3 and 4.0 to 4.6";
  const std::tuple<const char*, const char*, std::pair<int, int>, std::string> cases[] = {
      {"gl_version_major='3'",
       "/glminor=6",
       {3, -1},
       "Bad value for the switch /glminor: /glminor=6 (OpenGL 3.6 does not exist: " + kVersions +
           "; 3 is init0.xml's gl_version_major)"},
      {"gl_version_major='3' gl_version_minor='2'", "/glminor=6", {3, 2}, "/glminor=6 (OpenGL 3.6 does not exist"},
      {"gl_version_minor='6'",
       "/glmajor=3",
       {3, -1},
       "init0.xml - bad value for gl_version_minor: \"6\" (OpenGL 3.6 does not exist: " + kVersions +
           "; 3 is /glmajor)"},
      {"gl_version_major='3'", "/glminor=3", {3, 3}, ""},
  };
  for (const auto& [init0, line, version, named] : cases) {
    const test::LogCapture log;
    S settings;
    ASSERT_TRUE(host_parse_init0_xml(std::string("<tarvon_init ") + init0 + "/>", settings));
    host_parse_options(line, settings);
    EXPECT_EQ(std::pair(settings.gl_version_major, settings.gl_version_minor), version) << init0 << ' ' << line;
    EXPECT_EQ(log.count("does not exist"), named.empty() ? 0 : 1) << log.text();
    if (!named.empty()) {
      EXPECT_TRUE(log.contains(named)) << log.text();
    }
  }
}

TEST(ConfigFiles, RefusesOtherRootsAndBrokenXml) {
  S settings;
  for (const char* text : {"<tarvon_init lts='5'/>", "<vantorel_config lts='5'", "<!-- -->", ""}) {
    EXPECT_FALSE(host_parse_conf_xml(text, settings)) << text;
  }
  EXPECT_EQ(settings.lts, 0);
}

TEST(ConfigFiles, AFileOfTooManyAttributesIsRefusedWithoutBeingParsed) {
  std::string attributes;
  for (int i = 0; i < 200'000; ++i) attributes += tvc::utils::format(" a%d='%d'", i, i);
  const std::string conf = "<?xml version=\"1.0\"?>\n<vantorel_config lts='5'" + attributes + "/>";
  S settings;
  test::LogCapture log;
  EXPECT_FALSE(host_parse_conf_xml(conf, settings));
  EXPECT_EQ(settings.lts, 0);
  EXPECT_TRUE(
      log.contains("XML config file parser - the file conf.xml has an element <vantorel_config> of more than 256 "
                   "attributes on line 2. Loading aborted."))
      << log.text();
  EXPECT_FALSE(host_parse_init0_xml("<tarvon_init width='5'" + attributes + "/>", settings));
  EXPECT_EQ(settings.width_override, -1);
}

TEST(ConfigFiles, ConfXmlRemembersAndInit0OverridesIt) {
  const test::TempDir folder;
  S first = parsed("/x_offset=40 /y_offset=-3");
  first.lts = 5000000000;
  ASSERT_TRUE(host_write_conf_xml(folder.path(), first));
  EXPECT_EQ(test::read_file(folder.path("conf.xml")),
            "<?xml version=\"1.0\"?>\n<vantorel_config \n\t\tenable_window_offsets=\"1\"\n"
            "\t\twindow_offset_x=\"40\"\n\t\twindow_offset_y=\"-3\"\n\t\tlts=\"5000000000\"\n/>");

  folder.write("init0.xml", "<tarvon_init window_offset_y='9'/>");
  S second;
  host_load_config_files(folder.path(), second);
  EXPECT_EQ(std::tuple(second.window_offset_x, second.window_offset_y, second.lts), std::tuple(40, 9, 5000000000));
  host_clamp_lts(second);
  EXPECT_LE(second.lts, std::time(nullptr));
}

TEST(ConfigFiles, AConfXmlThatHoldsTheSettingsAlreadyIsLeftAsItIs) {
  const test::TempDir folder;
  const auto file = [&] {
    struct stat status {};
    stat(folder.path("conf.xml").c_str(), &status);
    return status.st_ino;
  };
  S settings = parsed("/x_offset=40");
  ASSERT_TRUE(host_write_conf_xml(folder.path(), settings));
  const ino_t first = file();
  EXPECT_TRUE(host_write_conf_xml(folder.path(), settings));
  EXPECT_EQ(file(), first);

  settings.window_offset_x = 41;
  EXPECT_TRUE(host_write_conf_xml(folder.path(), settings));
  EXPECT_NE(file(), first);
  EXPECT_NE(test::read_file(folder.path("conf.xml")).find("window_offset_x=\"41\""), std::string::npos);
}

TEST(ConfigFiles, AConfXmlNotWrittenYetIsNoErrorButOneThatCannotBeReadIs) {
  const test::TempDir folder;
  folder.write("init0.xml", "<tarvon_init/>");
  const test::LogCapture log;
  S settings;
  host_load_config_files(folder.path(), settings);
  EXPECT_EQ(log.count("[error]"), 0) << log.text();

  std::filesystem::create_directory(folder.path("conf.xml"));
  host_load_config_files(folder.path(), settings);
  EXPECT_EQ(log.count("[error] Configuration file - unable to open the file " + folder.path("conf.xml")), 1)
      << log.text();

  // A damaged one is named, so that the user finds the file to mend.
  std::filesystem::remove(folder.path("conf.xml"));
  folder.write("conf.xml", "<vantorel_config lts='5'");
  host_load_config_files(folder.path(), settings);
  EXPECT_EQ(log.count("[error] XML config file parser - " + folder.path("conf.xml") + ": "), 1) << log.text();
}

TEST(WindowOverrides, SettingsChangeWhatTheSceneSays) {
  const S settings = parsed("/x_offset=40 /width=100 /gl_core_profile=0 /benchmark /vulkan_device_layers=\"b\"");
  tve::WindowAttributes first{.gl_core_profile = true, .vulkan_device_layers = "a"}, second;
  apply_settings(first, settings, true);
  apply_settings(second, settings, false);
  EXPECT_EQ(std::tuple(first.x_offset, first.width, first.height), std::tuple(40, 100, 600));
  EXPECT_EQ(std::tuple(second.x_offset, second.width), std::tuple(-1, 100));
  EXPECT_FALSE(first.gl_core_profile || first.resizable);
  EXPECT_EQ(first.vulkan_device_layers, "a b");
  EXPECT_EQ(second.vulkan_device_layers, "b");
}

TEST(WindowOverrides, ANumberOfTheSettingsAndOneOfTheSceneMakeOneOpenGlVersion) {
  const std::tuple<const char*, std::pair<int, int>, std::pair<int, int>, const char*> cases[] = {
      {"/glminor=6", {2, 1}, {2, 1}, "/glminor, or init0.xml's gl_version_minor: 6 is not used (OpenGL 2.6 does not"},
      {"/glminor=6", {3, 3}, {3, 3}, "; 3 is the gl_version_major of the scene's window w)"},
      {"/glminor=6", {4, 5}, {4, 6}, nullptr},
      {"/glmajor=3", {4, 6}, {3, 0}, "The gl_version_minor 6 of the scene's window w is not used with /glmajor"},
      {"/glmajor=3", {2, 1}, {3, 1}, nullptr},
  };
  for (const auto& [line, scene_version, asked, named] : cases) {
    const tve::WindowAttributes scene{.gl_version_major = scene_version.first,
                                      .gl_version_minor = scene_version.second};
    tve::WindowAttributes window = scene;
    const S settings = parsed(line);
    apply_settings(window, settings, true);
    const std::optional<std::string> mistake = settle_opengl_version(window, scene, settings, "w");
    EXPECT_EQ(std::pair(window.gl_version_major, window.gl_version_minor), asked) << line;
    EXPECT_EQ(mistake.has_value(), named != nullptr) << line;
    if (mistake && named) {
      EXPECT_NE(mistake->find(named), std::string::npos) << *mistake;
    }
  }
  tve::WindowAttributes vulkan{.gl_version_major = 2, .renderer_type = "Vulkan2"};
  EXPECT_FALSE(settle_opengl_version(vulkan, vulkan, parsed("/glminor=6"), "w"));
}

TEST(WindowOverrides, DpiScaleComesFromTheUserTheSceneOrTheDesktop) {
  const auto width = [](const char* line, float scene_scale, int dpi) {
    tve::WindowAttributes window{.dpi_scale = scene_scale};
    apply_dpi_scale(window, parsed(line), dpi);
    return window.width;
  };
  EXPECT_EQ(width("", -1, 72), 800);
  EXPECT_EQ(width("", -1, 144), 1200);
  EXPECT_EQ(width("", 2, 144), 1600);
  EXPECT_EQ(width("/dpi_scale=0.5", 2, 144), 400);
}

}  // namespace
}  // namespace host
