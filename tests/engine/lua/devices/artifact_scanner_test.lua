rig.register_plugin("ArtifactScanner", "plugin_tvc_none_x64.so")
expect("without the plug-in", { tv_as.create(), tv_as.scan(0, 0), tv_as.scan_threaded(0, 0) }, { 0, 0, 0 })
expect_log("The ArtifactScanner plugin is not available (plugin_tvc_none_x64.so).", 1)
rig.register_plugin("ArtifactScanner", "plugin_tvc_as_x64.so")
local scanner = tv_as.create()
expect_true("there is one scanner", scanner > 0 and tv_as.create() == scanner, scanner)

local function paint(red) tv_renderer.clear_color_buffer(red, 0, 0, 1) end
local width, height = tv_window.getsize(0)

paint(0)
expect("the reference", tv_as.scan(scanner, 0), 0)
paint(1)
expect("all, half, another id", { tv_as.scan(scanner, 0), tv_as.scan(scanner, 2), tv_as.scan(scanner + 1, 0) },
  { width * height, width * height / 2, 0 })
tv_as.reset(scanner)
expect("a new reference", tv_as.scan(scanner, 0), 0)

paint(0)
expect("the worker answers late", tv_as.scan_threaded(scanner, 0), 0)
local deadline = os.time() + 60
while tv_as.scan_threaded(scanner, 0) == 0 and os.time() < deadline do end
expect("and only says whether", tv_as.scan_threaded(scanner, 0), 1)

local target = tv_render_target.create(8, 4)
local function scan_target(red)
  tv_render_target.bind(target)
  paint(red)
  tv_render_target.unbind(target)
  return tv_as.scan(scanner, 0)
end
tv_as.set_render_target(scanner, target)
expect("a render target", { scan_target(0), scan_target(1) }, { 0, 8 * 4 })

tv_as.scan_threaded(scanner, 0)
tv_render_target.kill(target)
paint(0)
expect("a killed target makes the window the reference", tv_as.scan(scanner, 0), 0)
paint(1)
expect("and what is scanned", tv_as.scan(scanner, 0), width * height)

tv_as.cleanup(scanner)
expect("after a clean-up it starts afresh", tv_as.scan(scanner, 0), 0)
tv_as.scan_threaded(scanner, 0) -- The closing window has to stop this one.
