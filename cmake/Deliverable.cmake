# A deliverable shared library: the component's internal library linked whole
# into a shared object whose dynamic symbol table holds exactly its boundary.
#
#   add_deliverable(<name> IMPL <impl> EXPORTS <file> [LIBS <lib>...])
#
# <file> lists the boundary, one symbol a line as `nm -DC` prints it ('#' starts
# a comment): plain C names as they are, C++ names demangled ("Foo::bar(int)",
# "vtable for Foo", "typeinfo for Foo", "typeinfo name for Foo"). A linker
# version script is generated from it (hidden visibility alone still leaks
# std:: template instances), and a test compares `nm -D --defined-only` of the
# built library with the list.
function(read_export_list file out)
  file(STRINGS "${file}" lines)
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(NOT line STREQUAL "")
      list(APPEND names "${line}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

function(write_version_script exports script)
  read_export_list("${exports}" names)
  set(c_names "")
  set(cxx_names "")
  foreach(name IN LISTS names)
    if(name MATCHES "[(: ]")
      string(APPEND cxx_names "      \"${name}\";\n")
    else()
      string(APPEND c_names "    ${name};\n")
    endif()
  endforeach()
  set(body "{\n")
  if(NOT c_names STREQUAL "" OR NOT cxx_names STREQUAL "")
    string(APPEND body "  global:\n${c_names}")
  endif()
  if(NOT cxx_names STREQUAL "")
    string(APPEND body "    extern \"C++\" {\n${cxx_names}    };\n")
  endif()
  string(APPEND body "  local: *;\n};\n")
  file(WRITE "${script}" "${body}")
endfunction()

# Links <target> with a version script made from <exports> and registers its
# boundary test; for libraries built directly rather than from an internal one.
function(link_with_export_list target exports)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}.map")
  write_version_script("${exports}" "${script}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${exports}")
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON
                                             LINK_DEPENDS "${script}")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${script}" "LINKER:--no-undefined")
  set_property(GLOBAL APPEND PROPERTY DELIVERABLE_EXPORTS "${target}|${exports}")
endfunction()

function(add_deliverable name)
  cmake_parse_arguments(ARG "" "IMPL;EXPORTS" "LIBS" ${ARGN})
  # A shared library needs one source of its own; the component lives in IMPL.
  set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_so.cpp")
  if(NOT EXISTS "${stub}")
    file(WRITE "${stub}" "// Objects come from the component's internal library.\n")
  endif()
  add_library(${name} SHARED "${stub}")
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ARG_IMPL}>" ${ARG_LIBS})
  # Tests in the tree reach the component's internals; an installed copy does not.
  target_link_libraries(${name} INTERFACE "$<BUILD_INTERFACE:${ARG_IMPL}>")
  link_with_export_list(${name} "${ARG_EXPORTS}")
endfunction()

# Registers the boundary test of every deliverable; called from tests/.
function(add_boundary_tests)
  get_property(entries GLOBAL PROPERTY DELIVERABLE_EXPORTS)
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 exports)
    add_test(NAME boundary.${name}
             COMMAND ${CMAKE_COMMAND} -DLIB=$<TARGET_FILE:${name}> -DEXPORTS=${exports}
                     -P ${CMAKE_SOURCE_DIR}/cmake/CheckExports.cmake)
  endforeach()
endfunction()
