#pragma once
// A picture and a description of a form, for headless runs and tests (works on X11 too: the
// picture is the window's backing store).
//
// The PNG is the window as painted, transparent outside its region. The JSON (UTF-8) is the
// tree of controls by parent:
//   {"class": "TLabel", "name": "lblTexto", "bounds": [left, top, width, height],
//    "visible": true, "enabled": true, "caption": "...", "color": "#RRGGBB",
//    "font": {"name": "Tahoma", "height": 16, "color": "#000080", "bold": true},
//    "lines": ["..."] (memos), "children": [...] (windowed controls)}
// A form's bounds are on the screen, the others in their parent.
#include "platform/rtl/AnsiString.h"

class TForm;

// Paints what is pending first. EInOutError when a file cannot be written.
void SnapshotForm(TForm& form, const AnsiString& pngPath, const AnsiString& jsonPath);
// The JSON text alone.
std::string DescribeForm(TForm& form);
