#include "platform/vcl/SnapshotForm.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/rtl/EInOutError.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/VclTexts.h"
#include "platform/winapi/Snapshot.h"

namespace {

std::string html(TColor color) {
    char buffer[8];
    return ColorToHtml(color, buffer);
}

nlohmann::json describe(TControl& control, bool isForm) {
    nlohmann::json node;
    node["class"] =
        AnsiToUtf8(isForm ? static_cast<TForm&>(control).LayoutClassName() : control.ClassName(),
                   TextPolicy::Replace);
    node["name"] = AnsiToUtf8(control.Name(), TextPolicy::Replace);
    node["bounds"] = {control.Left(), control.Top(), control.Width(), control.Height()};
    node["visible"] = control.Visible();
    node["enabled"] = control.Enabled();
    node["caption"] = AnsiToUtf8(control.Caption(), TextPolicy::Replace);
    node["color"] = html(control.DrawnColor());
    const TFont& font = control.Font();
    node["font"] = {{"name", AnsiToUtf8(font.Name(), TextPolicy::Replace)},
                    {"height", font.Height()},
                    {"color", html(control.DrawnFontColor())},
                    {"bold", font.Style().Contains(fsBold)},
                    {"italic", font.Style().Contains(fsItalic)}};
    if (auto* memo = dynamic_cast<TMemo*>(&control)) {
        nlohmann::json lines = nlohmann::json::array();
        for (int i = 0; i < memo->Lines().Count(); ++i)
            lines.push_back(AnsiToUtf8(memo->Lines()[i], TextPolicy::Replace));
        node["lines"] = lines;
    }
    if (auto* windowed = dynamic_cast<TWinControl*>(&control)) {
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < windowed->ControlCount(); ++i)
            children.push_back(describe(*windowed->Controls(i), false));
        node["children"] = children;
    }
    return node;
}

}  // namespace

std::string DescribeForm(TForm& form) {
    return describe(form, true).dump(2);
}

void SnapshotForm(TForm& form, const AnsiString& pngPath, const AnsiString& jsonPath) {
    const HWND handle = form.Handle();
    if (IsWindowVisible(handle)) {
        UpdateWindow(handle);
    } else {
        // A hidden window is never sent WM_PAINT: paint all of its backing store now. Not
        // clipped to the paint's box: on Windows a hidden window has no visible area, and its
        // paint's box is empty.
        InvalidateRect(handle, nullptr, FALSE);
        PAINTSTRUCT ps;
        BeginPaint(handle, &ps);
        if (PixelBuffer* store = GetDCPixels(ps.hdc)) {
            const std::unique_ptr<TCanvasDevice> device = TCanvasDevice::Create(*store);
            TCanvas canvas;
            canvas.SetDevice(device.get());
            form.PaintTo(canvas);
        }
        EndPaint(handle, &ps);
    }
    if (!pngPath.empty()) WriteWindowSnapshotPng(handle, pngPath);
    if (!jsonPath.empty()) {
        // The name reaches the system in its own form: UTF-16 for the wide-character open on
        // Windows (a narrow name would be read in the ANSI code page), UTF-8 on Linux. A byte
        // that 1252 leaves undefined is an EConvertError, as for the picture.
        std::ofstream out(std::filesystem::path(AnsiToUtf16(jsonPath)),
                          std::ios::binary | std::ios::trunc);
        out << DescribeForm(form) << '\n';
        out.close();
        if (!out) throw EInOutError(FormatText(vcl::texts::JsonWrite, {jsonPath}));
    }
}
