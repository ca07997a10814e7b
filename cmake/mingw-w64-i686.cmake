# Cross build for 32-bit Windows with Debian's mingw-w64 compiler (make windows32):
#   cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
# As the 64-bit one (cmake/mingw-w64-x86_64.cmake): the POSIX-threads compiler, the sysroot's
# headers and libraries only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(COT_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${COT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${COT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${COT_MINGW_TRIPLET}-windres)

# Floating point in SSE2 registers, as on x86-64: the x87 unit's 80-bit intermediates would round
# some rates and dates otherwise than the other builds do, and the rate files must be the same
# bytes on every system. Every processor that runs Windows 8 or later has SSE2. Windows calls
# back (window procedures, threads) with a stack aligned to 4 bytes only: functions realign it
# where SSE needs 16.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")

set(CMAKE_FIND_ROOT_PATH /usr/${COT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
