#pragma once

// How a demo tells the user that it cannot start. These write to standard output even when traces are off.

class QZ_Demo;

/// Prints the demo's code and the reason, and answers false.
bool refuse_start(const QZ_Demo& demo, const char* reason);

/// Whether the demo's context has that OpenGL version. If not, prints the reason and the version that it has.
bool require_opengl(const QZ_Demo& demo, int major, int minor, const char* reason);

/// Whether the demo runs on Vulkan; without a loader it gets an OpenGL window. If not, prints that.
bool require_vulkan(const QZ_Demo& demo);
