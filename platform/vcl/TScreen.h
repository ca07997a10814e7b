#pragma once
// The screen: its size, the forms of the application, the active form and the cursor shown over
// every window of the application.
#include <vector>

#include "platform/classes/TComponent.h"
#include "platform/vcl/VclTypes.h"

class TForm;

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* owner);

    TCursor Cursor() const noexcept { return m_cursor; }
    // crDefault or crHourGlass (others show the arrow); applied at once to every window, and to
    // windows made later.
    void SetCursor(TCursor cursor);
    TForm* ActiveForm() const;
    int Width() const;
    int Height() const;
    int FormCount() const noexcept { return static_cast<int>(m_forms.size()); }
    TForm* Forms(int index) const;

    // For the library: forms register themselves while they exist.
    void AddForm(TForm* form);
    void RemoveForm(TForm* form);
    // The cursor's shape for a window (what SetWindowCursor wants).
    void ApplyCursor(HWND hwnd) const;

private:
    TCursor m_cursor = crDefault;
    std::vector<TForm*> m_forms;
};

extern TScreen* Screen;
