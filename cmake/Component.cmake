# A component's sources live in its subsystem folders; they all build into one
# internal static, position-independent library, since the subsystems call each
# other both ways.
#
#   add_component_impl(<impl> DIRS <folder>... [LIBS <lib>...] [INCLUDES <dir>...])
#
# Every .cpp under the listed folders belongs to the library; the folders'
# parent is the include root, so code includes "geometry/Vector3d.h" style paths
# relative to the component folder.
function(add_component_impl impl)
  cmake_parse_arguments(ARG "" "ROOT" "DIRS;LIBS;INCLUDES;DEFINES" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # Nothing built yet: an interface library keeps the include paths usable.
    add_library(${impl} INTERFACE)
    target_include_directories(${impl} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_INCLUDES})
    target_link_libraries(${impl} INTERFACE ${ARG_LIBS})
    target_compile_definitions(${impl} INTERFACE ${ARG_DEFINES})
    return()
  endif()
  add_library(${impl} STATIC ${sources})
  set_target_properties(${impl} PROPERTIES POSITION_INDEPENDENT_CODE ON
                                           CXX_VISIBILITY_PRESET hidden
                                           VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${impl} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_INCLUDES})
  target_link_libraries(${impl} PUBLIC ${ARG_LIBS})
  target_compile_definitions(${impl} PUBLIC ${ARG_DEFINES})
  project_warnings(${impl})
endfunction()

# Adds every sub-folder of the calling folder that has a CMakeLists.txt of
# its own (the groups of programs under bench/, examples/ and fuzz/).
function(add_program_groups)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(child IN LISTS children)
    if(EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()
