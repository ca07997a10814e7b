#include "platform/db/TStringField.h"

#include "platform/db/DbTexts.h"
#include "platform/db/EDatabaseError.h"

TStringField::TStringField(TComponent* owner, int size) : TField(owner, ftString, 1) {
    SetSize(size);
}

void TStringField::SetSize(int size) {
    if (size < 1 || size > MaxSize)
        throw EDatabaseError(db::texts::BadFieldSize(FieldName(), size));
    setSize(size);
}
