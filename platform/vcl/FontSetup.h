#pragma once
// Internal: the fontconfig file of the UI library (fonts/fonts.conf, beside the library).
namespace vcl::detail {
// Makes the file the process's font configuration once, before the first face is looked up
// (FaceSet). A process that draws no text never loads it.
void EnsureFonts();
}  // namespace vcl::detail
