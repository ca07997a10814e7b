/*
 * Keeps the published members in two maps keyed by name and makes type names readable for
 * messages.
 */
#include "platform/classes/TPublished.h"

#include <cxxabi.h>
#include <strings.h>
#include <cstdlib>

namespace classes::detail {

AnsiString DemangledName(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // On failure the mangled name itself is returned, so the caller still gets a text.
    if (status != 0 || !demangled) return mangled;
    AnsiString name(demangled);
    // The demangler allocates its result with malloc, hence free and not delete.
    std::free(demangled);
    return name;
}

}  // namespace classes::detail

bool TPublishedBase::NoCase::operator()(const AnsiString& a, const AnsiString& b) const {
    // Names that differ only in case are one key: "FormCreate" finds "formcreate".
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

const TPublishedBase::Field* TPublishedBase::FindField(const AnsiString& name) const {
    auto it = m_fields.find(name);
    return it == m_fields.end() ? nullptr : &it->second;
}

const TPublishedBase::Method* TPublishedBase::FindMethod(const AnsiString& name) const {
    auto it = m_methods.find(name);
    return it == m_methods.end() ? nullptr : &it->second;
}

void TPublishedBase::addField(const AnsiString& name, Field field) {
    // Publishing a name twice keeps the later entry.
    m_fields.insert_or_assign(name, std::move(field));
}

void TPublishedBase::addMethod(const AnsiString& name, Method method) {
    m_methods.insert_or_assign(name, std::move(method));
}
