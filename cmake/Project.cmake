# Helpers shared by every folder of the project.

# The names a file of ours carries where the system shows who made it (the module's version
# block, each Windows file's VERSIONINFO). UTF-8.
set(COT_PRODUCT_NAME "Cotações do Dia")
set(COT_COMPANY_NAME "Cotações do Dia")
set(COT_LEGAL_COPYRIGHT "© Cotações do Dia")

# cot_library(NAME SOURCES... [DEPS lib...]): one shared library per layer, installed beside the
# programs; the repository root is the include root, so headers are included as
# "platform/rtl/Exception.h".
function(cot_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(WIN32)
    # A host process may already hold a "rtl.dll" or a "db.dll" of its own: the loader would hand
    # ours the one already loaded. The prefix keeps our layers apart; Linux names are unchanged.
    set_target_properties(${name} PROPERTIES PREFIX "cot_" IMPORT_PREFIX "libcot_")
  endif()
  cot_install(${name})
endfunction()

# cot_install(TARGET...): `cmake --install build --prefix DIR` lays DIR out flat like bin/, with
# only what a relocated pos-host needs: the programs, the layers' libraries, the module and the
# configuration files beside them (test programs and the libraries tests load stay out). The
# run path stays $ORIGIN, so DIR runs wherever it is moved. On Windows each of them carries the
# system's own resources (cot_windows_resources, unless the target called it itself), and its
# file name goes to windows-files.txt in the build folder, the list the folder's tests check.
function(cot_install)
  install(TARGETS ${ARGN} RUNTIME DESTINATION . LIBRARY DESTINATION .)
  if(WIN32)
    foreach(target IN LISTS ARGN)
      get_target_property(done ${target} COT_WINDOWS_RESOURCES)
      if(NOT done)
        cot_windows_resources(${target})
      endif()
      set_property(GLOBAL APPEND PROPERTY COT_WINDOWS_FILES "$<TARGET_FILE_NAME:${target}>")
    endforeach()
  endif()
endfunction()

function(cot_write_windows_files)
  get_property(files GLOBAL PROPERTY COT_WINDOWS_FILES)
  list(JOIN files "\n" lines)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/windows-files.txt CONTENT "${lines}\n")
endfunction()
if(WIN32)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL cot_write_windows_files)
endif()

# cot_test(NAME SOURCES... DEPS lib... [LABELS ...]): a GoogleTest executable registered with CTest.
# Its main is tests/support's (each test under a watchdog) unless a source defines its own.
function(cot_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock testmain)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(WIN32)
    # Run through wine in the build's one prefix, which the fixture brings up first.
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix)
  endif()
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# cot_fuzz_target(NAME SOURCES... DEPS lib... CORPUS dir): a libFuzzer target whose source defines
# LLVMFuzzerTestOneInput. In the normal builds it links a driver that replays every file of the
# committed corpus once (a CTest test); with COTACOES_FUZZ (clang) it is a real libFuzzer binary.
function(cot_fuzz_target name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  if(COTACOES_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    add_test(NAME ${name}_corpus COMMAND ${name} ${ARG_CORPUS} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(${name}_corpus PROPERTIES LABELS fuzz TIMEOUT 600)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY COT_FUZZ_TARGETS "${name}|${ARG_CORPUS}")
endfunction()

# At the end of the configure step, every declared fuzz target is written to fuzz-targets.txt in the
# build folder, one "name|corpus dir|binary" a line, so that scripts/fuzz.sh needs no list of its own.
function(cot_write_fuzz_list)
  get_property(targets GLOBAL PROPERTY COT_FUZZ_TARGETS)
  set(lines "")
  foreach(entry IN LISTS targets)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    string(APPEND lines "${entry}|$<TARGET_FILE:${name}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets.txt CONTENT "${lines}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL cot_write_fuzz_list)
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)
