// The module list's calls to the system on Windows: GetModuleHandleExW, GetModuleFileNameW,
// LoadLibraryExW, the resources of a module mapped as an image resource and the user's locale.
//
// Hazard: modules register from their static constructors, which Windows runs inside DllMain with
// the loader lock held. Loading a library there can deadlock, so the module list looks for the
// localised resource module on the first question about it, and the package loader releases it
// before the package itself is freed (RtlLoader.h).
#include <cstdint>

#include "platform/rtl/Module.h"
#include "platform/rtl/RtlLoader.h"
#include "platform/rtl/RtlWin32.h"

namespace {

bool IsRegularFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring WideOfUtf8(const std::string& utf8) {
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(
                          CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        static_cast<int>(wide.size()));
    return wide;
}

}  // namespace

namespace rtl::detail {

HMODULE BaseOfHandle(void* dlHandle) {
    return static_cast<HMODULE>(dlHandle);
}

std::string NativeFileName(HMODULE module) {
    if (module == nullptr) return {};
    const std::wstring path = rtl::win32::ModulePath(module);
    std::string utf8(
        static_cast<std::size_t>(WideCharToMultiByte(
            CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), utf8.data(),
                        static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

std::optional<AnsiString> ModuleFileText(HMODULE module, TextPolicy policy) {
    const std::wstring path = module != nullptr ? rtl::win32::ModulePath(module) : std::wstring();
    if (path.empty()) return std::nullopt;
    return rtl::win32::Ansi(path, policy);
}

// The user's language as resource modules are named: "pt-BR" gives "pt_BR"; "sr-Latn-RS" gives
// "sr_RS"; "" for the invariant locale.
std::string ResourceLanguage() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) return {};
    const std::wstring full(name);
    std::wstring lang;
    const std::size_t first = full.find(L'-');
    if (first == std::wstring::npos) {
        lang = full;
    } else {
        const std::wstring territory = full.substr(full.rfind(L'-') + 1);
        lang = territory.size() != 2 ? full.substr(0, first)
                                     : full.substr(0, first) + L'_' + territory;
    }
    return {lang.begin(), lang.end()};  // locale names are ASCII
}

void* OpenResourceModule(const std::string& path) {
    const std::wstring wide = WideOfUtf8(path);
    if (!IsRegularFile(wide)) return nullptr;
    // Mapped for its resources alone: none of its code runs and no library it names is loaded,
    // so a file of that name that someone left beside the module can do nothing.
    return LoadLibraryExW(wide.c_str(), nullptr,
                          LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
}

void CloseResourceModule(void* handle) {
    FreeLibrary(static_cast<HMODULE>(handle));
}

std::optional<std::span<const std::uint8_t>> ImageResource(HMODULE module, const AnsiString& type,
                                                           const AnsiString& name) {
    // The system marks the handle of a module mapped as data or as an image resource in its
    // low bits; a module loaded to run keeps its resources in the runtime's registry.
    if ((reinterpret_cast<std::uintptr_t>(module) & 3) == 0) return std::nullopt;
    // windres stores names and types in capitals, and RCDATA as the system's own type.
    const auto upper = [](AnsiString text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    };
    const AnsiString upperType = upper(type), upperName = upper(name);
    const char* typeId = upperType == "RCDATA" ? MAKEINTRESOURCEA(10) : upperType.c_str();
    HRSRC found = FindResourceA(module, upperName.c_str(), typeId);
    if (found == nullptr) return std::nullopt;
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return std::nullopt;
    return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data),
                                         SizeofResource(module, found));
}

}  // namespace rtl::detail

HMODULE ModuleOfAddress(const void* address) {
    if (address == nullptr) return nullptr;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(address), &module))
        return nullptr;
    return module;
}

HMODULE MainInstance() {
    return GetModuleHandleW(nullptr);
}
