#pragma once
// The definition of a column, from which a dataset without declared field objects makes its own
// fields (CreateDataSet), and which a dataset fills from a data packet it loads.
#include "platform/db/TFieldType.h"
#include "platform/rtl/AnsiString.h"

class TFieldDef {
public:
    TFieldDef(AnsiString name, TFieldType type, int size)
        : m_name(std::move(name)), m_dataType(type), m_size(size) {}

    const AnsiString& Name() const noexcept { return m_name; }
    TFieldType DataType() const noexcept { return m_dataType; }
    int Size() const noexcept { return m_size; }

    // Display attributes given to the field made from this definition; empty label and width 0
    // mean the field's defaults.
    const AnsiString& DisplayLabel() const noexcept { return m_displayLabel; }
    void SetDisplayLabel(const AnsiString& label) { m_displayLabel = label; }
    bool Visible() const noexcept { return m_visible; }
    void SetVisible(bool visible) noexcept { m_visible = visible; }
    int DisplayWidth() const noexcept { return m_displayWidth; }
    void SetDisplayWidth(int width) noexcept { m_displayWidth = width; }

private:
    AnsiString m_name;
    TFieldType m_dataType;
    int m_size;
    AnsiString m_displayLabel;
    bool m_visible = true;
    int m_displayWidth = 0;
};
