#include "platform/classes/TObject.h"

#include <typeinfo>

#include "platform/classes/TPublished.h"

AnsiString TObject::ClassName() const {
    AnsiString full = classes::detail::DemangledName(typeid(*this).name());
    // Keep the class's own name: "UFrmOutrasMoedas::TfrmOutrasMoedas" names "TfrmOutrasMoedas",
    // but a template argument's "::" must not cut the name.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < full.size(); ++i) {
        if (full[i] == '<')
            ++depth;
        else if (full[i] == '>')
            --depth;
        else if (depth == 0 && full[i] == ':' && full[i + 1] == ':')
            start = i + 2;
    }
    return full.substr(start);
}
