#pragma once

struct QZ_DemoCreateParams;

/// Loads the scene of a scripted demo into the started engine: the request's file, or else the XML text in its memory
/// buffer. A file is an XML scene, a zip archive with main.xml, or such an archive in a ciphered container.
/// A failure is printed. Answers 1 also when there is nothing to load.
int qz_tve_demo_load_scene(const QZ_DemoCreateParams& request);
