/*
 * Holds a picture's pixels and keeps an optional drawing canvas bound to them. Loading, resizing
 * and assigning all end in setPixels, which swaps the buffer, rebinds the canvas and fires
 * OnChange. The canvas and its device are made at the first call of Canvas, and readers go through
 * Pixels, which flushes that device first.
 */
#include "platform/vcl/TBitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/rtl/EInOutError.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/EInvalidGraphic.h"
#include "platform/vcl/PngRead.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/VclTexts.h"
#include "platform/winapi/PngFile.h"

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
    return m_pixels.Width();
}

int TBitmap::Height() const {
    return m_pixels.Height();
}

void TBitmap::SetSize(int width, int height) {
    setPixels(PixelBuffer(width, height));
}

void TBitmap::LoadFromResourceName(HMODULE instance, const AnsiString& name) {
    const std::span<const std::uint8_t> data = LoadResource(instance, "PNG", name);
    try {
        // The decoder's error names no resource, so it is replaced by one that does; an error of
        // LoadResource itself passes unchanged.
        LoadFromPngData(data);
    } catch (const EInvalidGraphic&) {
        throw EInvalidGraphic(FormatText(vcl::texts::BadPng, {name}));
    }
}

void TBitmap::LoadFromPngData(std::span<const std::uint8_t> data) {
    std::optional<PixelBuffer> pixels = ReadPng(data);
    // Decoding ends before setPixels begins, so a failed load leaves the old picture in place and
    // raises no OnChange.
    if (!pixels) throw EInvalidGraphic(FormatText(vcl::texts::BadPng, {"(dados)"}));
    setPixels(std::move(*pixels));
}

void TBitmap::LoadFromFile(const AnsiString& fileName) {
    std::optional<PixelBuffer> pixels = ReadPngFile(fileName);
    if (!pixels) throw EInvalidGraphic(FormatText(vcl::texts::BadPng, {fileName}));
    setPixels(std::move(*pixels));
}

void TBitmap::SaveToPngFile(const AnsiString& fileName) const {
    if (Empty() || !WritePngFile(Pixels(), fileName))
        throw EInOutError(FormatText(vcl::texts::PngWrite, {fileName}));
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this) return;
    setPixels(source.Pixels());
}

TCanvas& TBitmap::Canvas() {
    if (!m_canvas) {
        m_canvas = std::make_unique<TCanvas>();
        // An empty picture gets a canvas without a device, which draws nothing until setPixels
        // brings pixels to bind.
        if (!m_pixels.Empty()) m_device = TCanvasDevice::Create(m_pixels);
        m_canvas->SetDevice(m_device.get());
    }
    return *m_canvas;
}

const PixelBuffer& TBitmap::Pixels() const {
    if (m_device) m_device->Flush();
    return m_pixels;
}

std::uint32_t TBitmap::Pixel(int x, int y) const {
    return Pixels().StraightAt(x, y);
}

void TBitmap::setPixels(PixelBuffer pixels) {
    // A canvas bound to the old picture must not draw into freed memory.
    if (m_canvas) m_canvas->SetDevice(nullptr);
    // The device goes while the buffer it was made over still exists.
    m_device.reset();
    m_pixels = std::move(pixels);
    if (m_canvas && !m_pixels.Empty()) {
        m_device = TCanvasDevice::Create(m_pixels);
        m_canvas->SetDevice(m_device.get());
    }
    if (OnChange) OnChange(this);
}
