# Cross build for 64-bit Windows with Debian's mingw-w64 compiler (make windows):
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The POSIX-threads flavour of the compiler: the win32-threads one has no std::mutex or
# std::thread. Only headers and libraries of the mingw sysroot are searched, never /usr/include,
# whose glibc headers would compile and then fail in odd ways.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(COT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${COT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${COT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${COT_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${COT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
