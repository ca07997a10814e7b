// Any text given to the filter parser: it must answer with an expression or an EDatabaseError,
// never crash or recurse without bound; an expression it accepts must evaluate on any record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/db/EDatabaseError.h"
#include "platform/db/FilterExpression.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<db::FilterExpression::Column> columns{{"IDTIPORECE", ftString},
                                                                   {"VRCOTACAO", ftFloat},
                                                                   {"NRCONTA", ftInteger},
                                                                   {"DTCOTACAO", ftDate},
                                                                   {"DisplayOK", ftBoolean}};
    static const std::vector<std::vector<db::FieldValue>> records{
        {AnsiString("6"), 6.25, std::int64_t(3), 45000.0, true},
        {db::FieldValue{}, db::FieldValue{}, db::FieldValue{}, db::FieldValue{}, db::FieldValue{}},
        {AnsiString("\xC9'"), -0.0, std::int64_t(-1), -693593.0, false},
    };
    const AnsiString text(reinterpret_cast<const char*>(data), size);
    try {
        db::FilterExpression expression(text, columns);
        for (const auto& record : records) (void)expression.Matches(record);
    } catch (const EDatabaseError&) {
    }
    return 0;
}
