// A library that stands in for one that someone left where the programs or the runtime might load
// it, under the name of a DLL they look for (in the current folder, beside a module as its
// resource module). When its code runs, it says so, in a file beside it named after it
// ("cot_hostdevice2.dll.loaded"), before anything can go wrong with it.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    std::wstring path(MAX_PATH, L'\0');
    const DWORD n = GetModuleFileNameW(instance, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    const HANDLE marker = CreateFileW((path + L".loaded").c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
    return TRUE;
}
