# The resources that Windows itself reads from a program or a DLL, compiled by windres:
#
#   cot_windows_resources(target [DESCRIPTION text])
#
# gives the target a VERSIONINFO block (product, company, the project's version, the file's own
# name, which the Properties dialog, installers and support tools show) and, for an executable,
# the application manifest (cmake/windows/program.manifest.in). Every program and DLL of the
# Windows folder has them: cot_install gives them to what it installs, and a target calls it
# itself first for a description of its own.
# Not the embedded resources of cot_embed_resources, which the runtime finds on both systems.

set(COT_WINDOWS_TEMPLATES ${CMAKE_CURRENT_LIST_DIR}/windows)
# The templates are UTF-8 (the product's name has accents). Set here: the compile options of a
# target do not reach windres.
string(APPEND CMAKE_RC_FLAGS " --codepage=65001")

function(cot_windows_resources target)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
  get_target_property(type ${target} TYPE)
  set(COT_RC_TARGET ${target})
  set(COT_RC_INTERNAL_NAME ${target})
  string(REPLACE "." "," COT_RC_VERSION_COMMAS "${PROJECT_VERSION}")
  if(ARG_DESCRIPTION)
    set(COT_RC_DESCRIPTION "${ARG_DESCRIPTION}")
  else()
    set(COT_RC_DESCRIPTION "${COT_PRODUCT_NAME}: ${target}")
  endif()
  foreach(text IN ITEMS "${COT_RC_DESCRIPTION}" "${COT_PRODUCT_NAME}" "${COT_COMPANY_NAME}")
    if(text MATCHES "[\"\\\\]")
      message(FATAL_ERROR "cot_windows_resources(${target}): \"${text}\" has a quote or a backslash")
    endif()
  endforeach()

  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_windows)
  set(sources ${base}_version.rc)
  if(type STREQUAL "EXECUTABLE")
    set(COT_RC_FILE_TYPE VFT_APP)
    set(COT_RC_MANIFEST ${base}.manifest)
    configure_file(${COT_WINDOWS_TEMPLATES}/program.manifest.in ${COT_RC_MANIFEST} @ONLY)
    configure_file(${COT_WINDOWS_TEMPLATES}/manifest.rc.in ${base}_manifest.rc @ONLY)
    list(APPEND sources ${base}_manifest.rc)
    # windres names no dependency of its own: a changed manifest must rebuild the resource.
    set_source_files_properties(${base}_manifest.rc PROPERTIES OBJECT_DEPENDS ${COT_RC_MANIFEST})
  elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    set(COT_RC_FILE_TYPE VFT_DLL)
  else()
    message(FATAL_ERROR "cot_windows_resources(${target}): ${type} is no program or DLL")
  endif()
  # The file's own name is the target's, known only at generation time.
  configure_file(${COT_WINDOWS_TEMPLATES}/version.rc.in ${base}_version.rc.in @ONLY)
  file(GENERATE OUTPUT ${base}_version.rc INPUT ${base}_version.rc.in)
  # A library of their own, linked in: a target that takes another's objects
  # ($<TARGET_OBJECTS:...>) must not get a second VERSIONINFO with them.
  add_library(${target}_windows_resources OBJECT ${sources})
  target_link_libraries(${target} PRIVATE ${target}_windows_resources)
  set_target_properties(${target} PROPERTIES COT_WINDOWS_RESOURCES ON)
endfunction()
