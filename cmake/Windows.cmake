# What the Windows cross build stands on, in place of the Linux find_package calls: GoogleTest
# built from Debian's sources, header-only nlohmann-json, CLI11 and stb from a staged include folder,
# the sysroot's zlib, the compiler's runtime DLLs copied beside the programs, and the resources
# Windows reads from every program and DLL of ours (WindowsResources.cmake).

enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/WindowsResources.cmake)

# GoogleTest's own sources, built with this compiler. Without our warning flags: they are not
# our code, and -Werror on them would stop the build at the next compiler upgrade.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
get_directory_property(cot_saved_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${cot_saved_options}")
# GoogleTest defines GTest::gtest and GTest::gmock itself, as the Linux package does.

# The packages' CMake files point at /usr/include, which would pull the glibc headers into a
# Windows build: only their own header folders are staged.
set(COT_STAGED_INCLUDE ${CMAKE_BINARY_DIR}/staged-include)
foreach(dir nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${COT_STAGED_INCLUDE})
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${COT_STAGED_INCLUDE})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${COT_STAGED_INCLUDE})
# The pictures' PNG decoder on Windows: stb's header-only one.
add_library(stb::image INTERFACE IMPORTED)
target_include_directories(stb::image SYSTEM INTERFACE ${COT_STAGED_INCLUDE})

find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

# The DLLs every program of the folder needs at run time, from the compiler's own folders. The
# compiler's support library is named after its unwinding: SEH on x86-64, DWARF on 32-bit x86.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(cot_libgcc libgcc_s_seh-1.dll)
else()
  set(cot_libgcc libgcc_s_dw2-1.dll)
endif()
set(COT_RUNTIME_DLLS "")
foreach(dll libstdc++-6.dll ${cot_libgcc} libwinpthread-1.dll zlib1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${dll} not found beside ${CMAKE_CXX_COMPILER}: run scripts/install-deps.sh")
  endif()
  list(APPEND COT_RUNTIME_DLLS "${path}")
endforeach()

# The faces the layouts name, beside the UI library, which adds each for its process where the
# system lacks the family (platform/vcl/FontSetupWin32.cpp lists the same files): Debian's
# fonts-wine Tahoma and Tahoma Bold, and Fixedsys as the raster face of vgafix.fon, as on Windows
# (wine refuses fixedsys.ttf, which has bitmaps and no outlines).
set(COT_WINDOW_FACES "")
foreach(face tahoma.ttf tahomabd.ttf vgafix.fon)
  if(NOT EXISTS /usr/share/wine/fonts/${face})
    message(FATAL_ERROR "/usr/share/wine/fonts/${face} is missing: run scripts/install-deps.sh")
  endif()
  list(APPEND COT_WINDOW_FACES /usr/share/wine/fonts/${face})
endforeach()

# Both beside the programs, in bin/ and in an installation.
add_custom_target(runtime_files ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${COT_RUNTIME_DLLS} ${COT_WINDOW_FACES}
    ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
  COMMENT "Copying the compiler's runtime DLLs, zlib1.dll and the window's faces into bin/"
  VERBATIM)
install(FILES ${COT_RUNTIME_DLLS} ${COT_WINDOW_FACES} DESTINATION .)

# Every test program runs under wine (scripts/wine-run.sh) in the one prefix of this build
# folder, which the wine_prefix fixture below brings up before the first test and ends after
# the last.
set(COT_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh ${COT_WINEPREFIX})
