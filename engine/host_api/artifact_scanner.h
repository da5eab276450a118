#pragma once

// The plug-in "ArtifactScanner", which keeps the first frame that it scans as the reference and counts the pixels of
// later frames that differ from it. There is one scanner. The functions that take its id return 0 for any other id.

namespace tvc {
class Plugin;
}

/// The plug-in, loaded if need be; null when it is absent.
tvc::Plugin* tve_as_get_plugin();

// C linkage lets other languages bind these by name.
extern "C" {

/// Loads the scanner and gives its id, which is the same every time.
int tve_as_create(int window, int* scanner);

/// Has the scanner read a render target of RGBA bytes, without multisampling. For an unknown id, and once the target
/// is killed, it reads the window. Either change resets it.
int tve_as_set_render_target(int window, int scanner, unsigned render_target);

/// Scans what has been drawn, and gives the number of pixels that differ. `half_scan` looks at every second pixel.
int tve_as_scan(int window, int scanner, int half_scan, int* artifacts);

/// Leaves the comparison to another thread, and gives the result of the frame before: 1 when it differed, else 0.
int tve_as_scan_threaded(int window, int scanner, int half_scan, int* artifacts);

/// Clears the counters. The next frame that is scanned becomes the reference.
int tve_as_reset(int window, int scanner);

/// Releases the frames, and frees the scanner for another window.
int tve_as_cleanup(int window, int scanner);
}
