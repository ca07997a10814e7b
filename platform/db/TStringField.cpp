/*
 * Adds the 1..MaxSize limit that TField's setSize leaves out.
 */
#include "platform/db/TStringField.h"

#include "platform/db/DbTexts.h"
#include "platform/db/EDatabaseError.h"
#include "platform/rtl/SysUtils.h"

// The base starts at 1, a valid size, until SetSize checks the real one.
TStringField::TStringField(TComponent* owner, int size) : TField(owner, ftString, 1) {
    SetSize(size);
}

void TStringField::SetSize(int size) {
    if (size < 1 || size > MaxSize)
        throw EDatabaseError(
            FormatText(db::texts::BadFieldSize, {FieldName(), std::to_string(size)}));
    setSize(size);
}
