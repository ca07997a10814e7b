#include "platform/vcl/TMemo.h"

#include "platform/vcl/TCanvas.h"

TMemo::TMemo(TComponent* owner) : TWinControl(owner) {
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
    m_lines.OnChange = [this](TObject*) { Invalidate(); };
}

void TMemo::SetBorderStyle(TFormBorderStyle style) {
    if (style == m_borderStyle) return;
    m_borderStyle = style;
    Invalidate();
}

void TMemo::SetWordWrap(bool wordWrap) {
    if (wordWrap == m_wordWrap) return;
    m_wordWrap = wordWrap;
    Invalidate();
}

void TMemo::SetAlignment(TAlignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    Invalidate();
}

void TMemo::KeyPress(char& key) {
    TWinControl::KeyPress(key);
    if (key == 0 || m_readOnly) return;
    const unsigned char c = static_cast<unsigned char>(key);
    if (c == 8) {
        if (m_lines.Count() == 0) return;
        const int last = m_lines.Count() - 1;
        AnsiString line = m_lines[last];
        if (line.empty())
            m_lines.Delete(last);
        else
            m_lines.SetStrings(last, line.substr(0, line.size() - 1));
    } else if (c == 13) {
        m_lines.Add("");
    } else if (c >= 32) {
        if (m_lines.Count() == 0) m_lines.Add("");
        const int last = m_lines.Count() - 1;
        m_lines.SetStrings(last, m_lines[last] + key);
    }
}

void TMemo::PaintWindow(cairo_t* cr) {
    TCanvas canvas;
    canvas.SetHandle(cr);
    canvas.Font().Assign(Font());
    const int w = Width(), h = Height();
    int inset = 1;
    if (m_borderStyle != bsNone) {
        canvas.Brush().SetColor(clBtnShadow);
        canvas.FrameRect(Rect(0, 0, w, h));
        inset = 2;
    }
    const int lineHeight = canvas.TextHeight("Ag");
    int y = inset;
    canvas.SaveClip(Rect(inset, inset, w - inset, h - inset));
    const int count = m_lines.Count();
    for (int i = 0; i < count && y < h - inset; ++i) {
        const AnsiString line = m_lines[i];
        const int height = m_wordWrap && !line.empty()
                               ? canvas.TextHeightWrapped(line, w - 2 * inset - 2)
                               : lineHeight;
        canvas.TextRect(Rect(inset + 1, y, w - inset - 1, y + height), line, m_alignment,
                        m_wordWrap);
        y += height;
    }
    canvas.RestoreClip();
    canvas.SetHandle(nullptr);
}
