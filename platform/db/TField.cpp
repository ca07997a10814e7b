/*
 * Converts between the one value a column stores and whatever type a caller reads or writes, and
 * guards changes to a field's name, size and dataset. A field holds no value itself: reads fetch
 * it through the linked dataset's readValue and writes hand it to writeValue, so an unlinked field
 * raises EDatabaseError on either. Null is the variant's monostate, which reads as empty text,
 * zero or false. Setters pass a value on to one another until it has the field's own type, so each
 * limit is checked in one place. SetFieldName, setSize and SetDataSet refuse a change while the
 * linked dataset is open.
 */
#include "platform/db/TField.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "platform/db/DbTexts.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldRules.h"
#include "platform/db/TClientDataSet.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/SysUtils.h"

using db::FieldValue;

namespace {

// Gives an empty text for an unlinked field, so error messages can be built with it whether or not
// there is a dataset to name.
AnsiString lead(const TField& field) {
    return field.DataSet() ? db::detail::DataSetLead(field.DataSet()->Name()) : AnsiString();
}

// Trims and ignores case, so " yes " is compared as "YES" and gives true. The whole word must
// match: on any other text it returns false and leaves `value` untouched, and the caller raises
// the error.
bool parseBoolean(const AnsiString& raw, bool& value) {
    const AnsiString text = UpperCase(Trim(raw));
    if (text == "TRUE" || text == "T" || text == "S" || text == "Y" || text == "1" ||
        text == "SIM" || text == "YES") {
        value = true;
        return true;
    }
    if (text == "FALSE" || text == "F" || text == "N" || text == "0" || text == "NAO" ||
        text == "NO") {
        value = false;
        return true;
    }
    return false;
}

// The field cannot be read as, or be given, a value of `kind`, one of the Kind... texts.
[[noreturn]] void refuseRead(const TField& field, const char* kind) {
    throw EDatabaseError(lead(field) +
                         FormatText(db::texts::CannotRead, {field.FieldName(), FormatText(kind)}));
}
// Marked noreturn, like refuseRead, because callers end a switch branch with it: the reading
// methods have no return after their last branch.
[[noreturn]] void refuseWrite(const TField& field, const char* kind) {
    throw EDatabaseError(lead(field) +
                         FormatText(db::texts::CannotWrite, {field.FieldName(), FormatText(kind)}));
}

// Halves go away from zero, as std::round does: 2.5 gives 3 and -2.5 gives -3.
std::int64_t roundToInteger(double value, const AnsiString& field) {
    const double r = std::round(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) {
        throw EDatabaseError(FormatText(db::texts::IntegerOutOfRange, {field}));
    }
    // The range test has to come before this cast, since converting a double that does not fit is
    // undefined behaviour. Its negated form also catches NaN, for which both comparisons are
    // false.
    return static_cast<std::int64_t>(r);
}

}  // namespace

TField::TField(TComponent* owner, TFieldType type, int size)
    : TComponent(owner), m_dataType(type), m_size(size) {}

TField::~TField() {
    // Goes straight to detachField instead of SetDataSet(nullptr), which raises on an open
    // dataset; an exception leaving a destructor would end the program.
    if (m_dataSet) m_dataSet->detachField(this);
}

// An unlinked field has only the form of its name checked here; a clash with another field is then
// looked for when SetDataSet links it.
void TField::SetFieldName(const AnsiString& name) {
    if (name == m_fieldName) return;
    if (!db::rules::ValidName(name))
        throw EDatabaseError(FormatText(db::texts::BadFieldName, {QuotedSlice(name)}));
    if (m_dataSet) {
        if (m_dataSet->Active())
            throw EDatabaseError(lead(*this) + FormatText(db::texts::DataSetOpen));
        // FindField ignores case, so changing "Name" to "NAME" finds this very field. Comparing
        // with `this` lets such a respelling through.
        TField* other = m_dataSet->FindField(name);
        if (other && other != this)
            throw EDatabaseError(lead(*this) +
                                 FormatText(db::texts::DuplicateField, {QuotedSlice(name)}));
    }
    m_fieldName = name;
}

void TField::setSize(int size) {
    if (m_dataSet && m_dataSet->Active()) {
        throw EDatabaseError(lead(*this) + FormatText(db::texts::DataSetOpen));
    }
    m_size = size;
}

const AnsiString& TField::DisplayLabel() const noexcept {
    return m_displayLabel.empty() ? m_fieldName : m_displayLabel;
}

int TField::DisplayWidth() const noexcept {
    // Zero means that no width was set, and the type decides: a text field is then as wide as its
    // declared size. SetDisplayWidth(0) therefore brings the default back.
    if (m_displayWidth > 0) return m_displayWidth;
    switch (m_dataType) {
        case ftString:
            return m_size;
        case ftBoolean:
            return 5;
        case ftDate:
            return 10;
        case ftInteger:
            return 11;
        default:
            return 10;
    }
}

void TField::SetDisplayWidth(int width) {
    if (width < 0 || width > db::rules::MaxDisplayWidth)
        throw EDatabaseError(
            FormatText(db::texts::BadDisplayWidth, {m_fieldName, std::to_string(width)}));
    m_displayWidth = width;
}

// A null `dataSet` unlinks the field. Linking needs both the old and the new dataset closed.
void TField::SetDataSet(TClientDataSet* dataSet) {
    if (dataSet == m_dataSet) return;
    if (m_dataSet && m_dataSet->Active()) {
        throw EDatabaseError(lead(*this) + FormatText(db::texts::DataSetOpen));
    }
    if (dataSet) {
        // Checked before the old link goes, so that a refusal leaves it as it was.
        if (dataSet->Active())
            throw EDatabaseError(db::detail::DataSetLead(dataSet->Name()) +
                                 FormatText(db::texts::DataSetOpen));
        // A field without a name can be linked; SetFieldName makes the duplicate check once it
        // gets one.
        if (!m_fieldName.empty() && dataSet->FindField(m_fieldName)) {
            throw EDatabaseError(db::detail::DataSetLead(dataSet->Name()) +
                                 FormatText(db::texts::DuplicateField, {m_fieldName}));
        }
    }
    if (m_dataSet) m_dataSet->detachField(this);
    if (dataSet) dataSet->attachField(this);
    m_dataSet = dataSet;
}

int TField::Index() const noexcept {
    return m_index;
}

bool TField::IsNull() const {
    if (!m_dataSet) throw EDatabaseError(FormatText(db::texts::FieldNotLinked, {m_fieldName}));
    return std::holds_alternative<std::monostate>(m_dataSet->readValue(*this));
}

void TField::Clear() {
    if (!m_dataSet) throw EDatabaseError(FormatText(db::texts::FieldNotLinked, {m_fieldName}));
    m_dataSet->writeValue(*this, FieldValue{});
}

AnsiString TField::AsString() const {
    if (!m_dataSet) throw EDatabaseError(FormatText(db::texts::FieldNotLinked, {m_fieldName}));
    // readValue returns by value; binding the result to a const reference keeps that temporary
    // alive until the method ends, so `v` stays valid in the switch. The other reading methods
    // rely on the same rule.
    const FieldValue& v = m_dataSet->readValue(*this);
    if (std::holds_alternative<std::monostate>(v)) return AnsiString();
    switch (m_dataType) {
        case ftString:
            return std::get<AnsiString>(v);
        case ftFloat:
            return FloatToStr(std::get<double>(v));
        case ftInteger:
            return IntToStr(std::get<std::int64_t>(v));
        case ftDate:
            return DateToStr(std::get<double>(v));
        case ftBoolean:
            return std::get<bool>(v) ? "True" : "False";
        default:
            return AnsiString();
    }
}

double TField::AsFloat() const {
    if (!m_dataSet) throw EDatabaseError(FormatText(db::texts::FieldNotLinked, {m_fieldName}));
    // Refused by type before the value is read, so a boolean field raises here even when it is
    // null, instead of giving 0.
    if (m_dataType == ftBoolean) refuseRead(*this, db::texts::KindNumber);
    const FieldValue& v = m_dataSet->readValue(*this);
    if (std::holds_alternative<std::monostate>(v)) return 0.0;
    switch (m_dataType) {
        case ftString:
            return StrToFloat(std::get<AnsiString>(v));
        case ftFloat:
        case ftDate:
            return std::get<double>(v);
        case ftInteger:
            return static_cast<double>(std::get<std::int64_t>(v));
        default:
            refuseRead(*this, db::texts::KindNumber);
    }
}

std::int64_t TField::AsInteger() const {
    if (!m_dataSet) throw EDatabaseError(FormatText(db::texts::FieldNotLinked, {m_fieldName}));
    // A date is refused although AsFloat accepts it; the setters match, SetAsFloat taking a date
    // field and SetAsInteger refusing one.
    if (m_dataType == ftBoolean || m_dataType == ftDate) {
        refuseRead(*this, db::texts::KindInteger);
    }
    const FieldValue& v = m_dataSet->readValue(*this);
    if (std::holds_alternative<std::monostate>(v)) return 0;
    switch (m_dataType) {
        case ftString:
            return StrToInt(std::get<AnsiString>(v));
        case ftFloat:
            // Rounds instead of truncating: a stored 2.7 reads as 3.
            return roundToInteger(std::get<double>(v), m_fieldName);
        case ftInteger:
            return std::get<std::int64_t>(v);
        default:
            refuseRead(*this, db::texts::KindInteger);
    }
}

bool TField::AsBoolean() const {
    if (!m_dataSet) throw EDatabaseError(FormatText(db::texts::FieldNotLinked, {m_fieldName}));
    if (m_dataType != ftBoolean && m_dataType != ftString) {
        refuseRead(*this, db::texts::KindBoolean);
    }
    const FieldValue& v = m_dataSet->readValue(*this);
    if (std::holds_alternative<std::monostate>(v)) return false;
    switch (m_dataType) {
        case ftBoolean:
            return std::get<bool>(v);
        case ftString: {
            // A text reads as a boolean by its first letter.
            const char c = static_cast<char>(
                std::toupper(static_cast<unsigned char>(std::get<AnsiString>(v)[0])));
            if (c == 'T' || c == 'Y' || c == 'S') return true;
            if (c == 'F' || c == 'N') return false;
            throw EConvertError(
                FormatText(db::texts::NotABoolean, {QuotedSlice(std::get<AnsiString>(v))}));
        }
        default:
            refuseRead(*this, db::texts::KindBoolean);
    }
}

TDateTime TField::AsDateTime() const {
    if (!m_dataSet) throw EDatabaseError(FormatText(db::texts::FieldNotLinked, {m_fieldName}));
    if (m_dataType != ftDate && m_dataType != ftString) {
        refuseRead(*this, db::texts::KindDate);
    }
    const FieldValue& v = m_dataSet->readValue(*this);
    // Null and a stored day 0 give the same result here; only IsNull tells them apart.
    if (std::holds_alternative<std::monostate>(v)) return 0.0;
    switch (m_dataType) {
        case ftDate:
            return std::get<double>(v);
        case ftString:
            return db::rules::ParseDate(std::get<AnsiString>(v));
        default:
            refuseRead(*this, db::texts::KindDate);
    }
}

void TField::SetAsString(const AnsiString& value) {
    if (!m_dataSet) throw EDatabaseError(FormatText(db::texts::FieldNotLinked, {m_fieldName}));
    // Comes before the type switch, so empty text means null for a field of whatever type, text
    // fields included: after SetAsString("") IsNull is true and AsString gives "" again.
    if (value.empty()) {
        m_dataSet->writeValue(*this, FieldValue{});
        return;
    }
    switch (m_dataType) {
        case ftString:
            // The size counts bytes, as AnsiString::size does. A longer text is refused, not cut,
            // and the field keeps its earlier value.
            if (value.size() > static_cast<std::size_t>(m_size)) {
                throw EDatabaseError(
                    lead(*this) +
                    FormatText(db::texts::TextTooLong, {m_fieldName, std::to_string(value.size()),
                                                        std::to_string(m_size)}));
            }
            if (auto bad = db::rules::Undefined1252(value)) {
                throw EDatabaseError(lead(*this) + FormatText(db::texts::TextNot1252,
                                                              {m_fieldName, IntToHex(*bad, 2)}));
            }
            m_dataSet->writeValue(*this, value);
            return;
        case ftFloat:
            // Parsing comes first and the typed setter then does the storing, so text input meets
            // the same range checks as a typed value.
            SetAsFloat(StrToFloat(value));
            return;
        case ftInteger:
            SetAsInteger(StrToInt(value));
            return;
        case ftDate:
            SetAsDateTime(db::rules::ParseDate(value));
            return;
        case ftBoolean: {
            bool b = false;
            if (!parseBoolean(value, b))
                throw EConvertError(FormatText(db::texts::NotABoolean, {QuotedSlice(value)}));
            SetAsBoolean(b);
            return;
        }
        default:
            refuseWrite(*this, db::texts::KindText);
    }
}

void TField::SetAsFloat(double value) {
    if (!m_dataSet) throw EDatabaseError(FormatText(db::texts::FieldNotLinked, {m_fieldName}));
    switch (m_dataType) {
        case ftFloat:
            m_dataSet->writeValue(*this, value);
            return;
        case ftInteger:
            // The range check raises before writeValue is reached, so a number that does not fit
            // leaves the stored value alone.
            m_dataSet->writeValue(*this, roundToInteger(value, m_fieldName));
            return;
        case ftDate:
            SetAsDateTime(value);
            return;
        case ftString:
            // Text fields go back through SetAsString, so a number whose text is longer than the
            // field's size raises. The two methods cannot call each other endlessly, because for
            // ftString SetAsString writes directly.
            SetAsString(FloatToStr(value));
            return;
        default:
            refuseWrite(*this, db::texts::KindNumber);
    }
}

void TField::SetAsInteger(std::int64_t value) {
    if (!m_dataSet) throw EDatabaseError(FormatText(db::texts::FieldNotLinked, {m_fieldName}));
    switch (m_dataType) {
        case ftInteger:
            m_dataSet->writeValue(*this, value);
            return;
        case ftFloat:
            // A double holds whole numbers exactly only up to 2^53: 9007199254740993 is stored as
            // 9007199254740992.
            m_dataSet->writeValue(*this, static_cast<double>(value));
            return;
        case ftString:
            SetAsString(IntToStr(value));
            return;
        default:
            refuseWrite(*this, db::texts::KindInteger);
    }
}

void TField::SetAsBoolean(bool value) {
    if (!m_dataSet) throw EDatabaseError(FormatText(db::texts::FieldNotLinked, {m_fieldName}));
    switch (m_dataType) {
        case ftBoolean:
            m_dataSet->writeValue(*this, value);
            return;
        case ftString:
            // One letter fits a text field of size 1, and AsBoolean reads it back by that letter.
            SetAsString(value ? "T" : "F");
            return;
        default:
            refuseWrite(*this, db::texts::KindBoolean);
    }
}

void TField::SetAsDateTime(TDateTime value) {
    if (!m_dataSet) throw EDatabaseError(FormatText(db::texts::FieldNotLinked, {m_fieldName}));
    switch (m_dataType) {
        case ftDate: {
            // Both bounds are exclusive and a day wider than the range, so a time of day on the
            // last day passes: were MaxDay 100, 100.75 would be accepted and 101 refused. The
            // negation refuses NaN too.
            if (!(value > static_cast<double>(db::rules::MinDay - 1) &&
                  value < static_cast<double>(db::rules::MaxDay + 1))) {
                throw EDatabaseError(lead(*this) +
                                     FormatText(db::texts::DateOutOfRange, {m_fieldName}));
            }
            m_dataSet->writeValue(*this, DateOf(value));
            return;
        }
        case ftString:
            // Equality with DateOf means midnight, and the text then has the date alone; otherwise
            // the time is added, which needs a field size large enough for the longer text.
            if (value == DateOf(value))
                SetAsString(DateToStr(value));
            else
                SetAsString(FormatDateTime(ShortDateFormat + " hh:nn:ss", value));
            return;
        default:
            refuseWrite(*this, db::texts::KindDate);
    }
}
