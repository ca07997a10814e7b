#pragma once
// A windowed container with a bevelled edge and an optional centred caption. A disabled panel
// lets no input reach the controls on it.
#include "platform/vcl/TCustomControl.h"

class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* owner);

    TBevelCut BevelOuter() const noexcept { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);
    TBevelCut BevelInner() const noexcept { return m_bevelInner; }
    void SetBevelInner(TBevelCut bevel);
    int BevelWidth() const noexcept { return m_bevelWidth; }
    void SetBevelWidth(int width);
    TAlignment Alignment() const noexcept { return m_alignment; }
    void SetAlignment(TAlignment alignment);

protected:
    void Paint() override;

private:
    TBevelCut m_bevelOuter = bvRaised;
    TBevelCut m_bevelInner = bvNone;
    int m_bevelWidth = 1;
    TAlignment m_alignment = taCenter;
};
