#include "platform/vcl/TScreen.h"

#include <algorithm>

#include "platform/vcl/TForm.h"
#include "platform/vcl/VclTexts.h"
#include "platform/winapi/WindowDpiScope.h"

// Made at load, like Application, and never destroyed (see TApplication.h).
TScreen* Screen = new TScreen(nullptr);

TScreen::TScreen(TComponent* owner) : TComponent(owner) {}

void TScreen::SetCursor(TCursor cursor) {
    m_cursor = cursor;
    for (TForm* form : m_forms) {
        // Asking for Handle() would create the window, so forms without one are skipped.
        if (form->HandleAllocated()) ApplyCursor(form->Handle());
    }
}

void TScreen::ApplyCursor(HWND hwnd) const {
    SetWindowCursor(hwnd, LoadCursorA(nullptr, m_cursor == crHourGlass ? IDC_WAIT : IDC_ARROW));
}

TForm* TScreen::ActiveForm() const {
    return TForm::FromHandle(GetActiveWindow());
}

// The screen as the library's windows see it, scaled as they are (WindowDpiScope.h).
int TScreen::Width() const {
    vcl::detail::EnsureWindowSystem();
    const WindowDpiScope dpi;
    return GetSystemMetrics(SM_CXSCREEN);
}

int TScreen::Height() const {
    vcl::detail::EnsureWindowSystem();
    const WindowDpiScope dpi;
    return GetSystemMetrics(SM_CYSCREEN);
}

// An index out of range, negative ones included, throws std::out_of_range.
TForm* TScreen::Forms(int index) const {
    return m_forms.at(static_cast<std::size_t>(index));
}

void TScreen::AddForm(TForm* form) {
    m_forms.push_back(form);
}

void TScreen::RemoveForm(TForm* form) {
    std::erase(m_forms, form);
}
