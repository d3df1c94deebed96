#pragma once
// What the drawing targets need beyond fuzz_support: a running application, since texts are laid out with its fonts.

namespace dovo::fuzz {

// Makes the application once per process, on Qt's offscreen platform unless another is set (no display is needed),
// and keeps it until the process ends.
void StartGuiApplication();

}  // namespace dovo::fuzz
