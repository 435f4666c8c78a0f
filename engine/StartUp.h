#pragma once

class CEngine;
class CShaderSet;
struct FrameLoop;

// Opens the six packages from the media folder into their globals.
void OpenPackages();
// Reads the five shader programs' sources and compiles them on the engine's renderer.
CShaderSet* MakeShaderSet(CEngine* engine);
// Everything the program builds once, in start-up order, ending on the main
// menu with the frame loop ready. Tests pass false to skip the logo's fades.
FrameLoop* StartUp(bool withLogo);
