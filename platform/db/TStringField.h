#pragma once
// A text of at most Size single-byte characters (code page 1252). Writing a longer text is an
// EDatabaseError naming the field: the text is never cut, since a cut would lose data unseen.
// Writing the empty text clears the field. Read as a number it is parsed with DecimalSeparator;
// as a boolean, a text starting with T, Y, S (sim) reads true and F, N false.
#include "platform/db/TField.h"

class TStringField : public TField {
public:
    explicit TStringField(TComponent* owner, int size = 20);
    // EDatabaseError for a size below 1 or above MaxSize, or while the dataset is open.
    void SetSize(int size);

    static constexpr int MaxSize = 8192;
};
