#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/winapi/Win32Headers.h"
#include "tests/module/ExportTable.h"

namespace {

// The file's bytes, read as data: nothing of the module runs, whether it is loaded or not.
class ImageFile {
public:
    explicit ImageFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The structure at that file offset; nullptr when it does not lie wholly in the file.
    template <class T>
    const T* At(std::size_t offset) const {
        if (offset > m_bytes.size() || m_bytes.size() - offset < sizeof(T)) return nullptr;
        return reinterpret_cast<const T*>(m_bytes.data() + offset);
    }
    // The text at that offset, up to its terminating zero within the file.
    std::optional<std::string> Text(std::size_t offset) const {
        if (offset >= m_bytes.size()) return std::nullopt;
        const char* begin = m_bytes.data() + offset;
        const void* end = std::memchr(begin, 0, m_bytes.size() - offset);
        if (!end) return std::nullopt;
        return std::string(begin, static_cast<const char*>(end));
    }

private:
    std::vector<char> m_bytes;
};

}  // namespace

// Windows's table names functions and objects alike and holds no sizes.
std::vector<ExportedSymbol> ExportedSymbols(const std::string& file) {
    const ImageFile image(file);
    const auto* dos = image.At<IMAGE_DOS_HEADER>(0);
    if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) return {};
    const std::size_t ntAt = static_cast<std::size_t>(dos->e_lfanew);
    // The module is of the test's own kind (PE32+ on x86-64, PE32 on 32-bit x86): the headers of
    // that kind.
    const auto* nt = image.At<IMAGE_NT_HEADERS>(ntAt);
    if (!nt || nt->Signature != IMAGE_NT_SIGNATURE ||
        nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC ||
        nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_EXPORT)
        return {};
    // Addresses in the table are relative to the loaded image: the sections say where each lies
    // in the file.
    const std::size_t sectionsAt =
        ntAt + offsetof(IMAGE_NT_HEADERS, OptionalHeader) + nt->FileHeader.SizeOfOptionalHeader;
    const auto inFile = [&](std::uint32_t rva) -> std::optional<std::size_t> {
        for (unsigned i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const auto* s =
                image.At<IMAGE_SECTION_HEADER>(sectionsAt + i * sizeof(IMAGE_SECTION_HEADER));
            if (!s) return std::nullopt;
            if (rva >= s->VirtualAddress && rva - s->VirtualAddress < s->SizeOfRawData)
                return s->PointerToRawData + (rva - s->VirtualAddress);
        }
        return std::nullopt;
    };
    const IMAGE_DATA_DIRECTORY& entry =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto directoryAt = inFile(entry.VirtualAddress);
    if (entry.Size == 0 || !directoryAt) return {};
    const auto* directory = image.At<IMAGE_EXPORT_DIRECTORY>(*directoryAt);
    if (!directory) return {};
    const auto namesAt = inFile(directory->AddressOfNames);
    if (!namesAt) return {};
    std::vector<ExportedSymbol> out;
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
        const auto* nameRva = image.At<DWORD>(*namesAt + i * sizeof(DWORD));
        const auto nameAt = nameRva ? inFile(*nameRva) : std::nullopt;
        const auto name = nameAt ? image.Text(*nameAt) : std::nullopt;
        if (!name) return {};
        out.push_back({*name, Demangled(*name), std::nullopt});
    }
    return out;
}
