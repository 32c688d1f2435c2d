# Installation: each deliverable with its exported headers (and the headers
# they include, nothing more), a CMake package with imported targets
# (find_package(vexilcore CONFIG) -> vexilcore::vexilcore) and a pkg-config
# file. The platform stand-ins the deliverables load are one package of their
# own, nwhv_platform, which the component packages find as a dependency.
#
# Every include root is installed in a folder of its own under include/, so
# headers keep the paths they are included by in the tree.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(NWHV_VERSION 1.0.0)
set(NWHV_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake")

# Installed libraries find each other in their own folder, programs in the
# library folder next to theirs.
file(RELATIVE_PATH bin_to_lib "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LIBDIR}")
# pkg-config files locate the prefix from their own folder, so a tree can be
# installed anywhere.
file(RELATIVE_PATH pc_to_prefix "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")

# The include root (source folder) -> installed folder, relative to include/.
set(NWHV_INCLUDE_ROOTS
  "vexilcore=vexilcore"
  "studymodel=QRD_StudyModel"
  "source=HVDefs"
  "nwkxwrap=nwkxwrap"
  "deploy/nwenrol=nwenrol"
  "platform/win32/include=platform/win32"
  "platform/mfc/include=platform/mfc"
  "platform/qrd_toolkit/include=platform/qrd_toolkit"
  "platform/qrd_inflate/include=platform/qrd_inflate"
  "platform/qrd_kernel/include=platform/qrd_kernel"
  "platform/kxcore/include=platform/kxcore"
  "platform/kxcore/vqmath/include=platform/vqmath"
  "platform/kxcore/tvxmfc/include=platform/tvxmfc"
  "platform/kxcore/tvcommon/include=platform/tvcommon")

# Finds which include root holds <file>; sets <root_out> to the source root
# and <dest_out> to its installed folder, or both empty.
function(nwhv_root_of file root_out dest_out)
  set(best "")
  set(best_dest "")
  foreach(entry IN LISTS NWHV_INCLUDE_ROOTS)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 root)
    list(GET entry 1 dest)
    set(root "${PROJECT_SOURCE_DIR}/${root}")
    string(LENGTH "${root}" len)
    string(LENGTH "${best}" best_len)
    string(FIND "${file}" "${root}/" at)
    if(at EQUAL 0 AND len GREATER best_len)
      set(best "${root}")
      set(best_dest "${dest}")
    endif()
  endforeach()
  set(${root_out} "${best}" PARENT_SCOPE)
  set(${dest_out} "${best_dest}" PARENT_SCOPE)
endfunction()

# The headers <headers> (source paths) and every header they include by
# quotes, found next to the including file or under one of <roots>.
function(nwhv_header_closure out)
  cmake_parse_arguments(ARG "" "" "HEADERS;ROOTS" ${ARGN})
  set(done)
  set(todo)
  foreach(h IN LISTS ARG_HEADERS)
    list(APPEND todo "${PROJECT_SOURCE_DIR}/${h}")
  endforeach()
  while(todo)
    list(POP_FRONT todo file)
    if(file IN_LIST done)
      continue()
    endif()
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "installed header ${file} does not exist")
    endif()
    list(APPEND done "${file}")
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    get_filename_component(here "${file}" DIRECTORY)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${line}")
      set(found "")
      foreach(dir IN ITEMS "${here}" ${ARG_ROOTS})
        if(NOT IS_ABSOLUTE "${dir}")
          set(dir "${PROJECT_SOURCE_DIR}/${dir}")
        endif()
        if(EXISTS "${dir}/${name}")
          get_filename_component(found "${dir}/${name}" ABSOLUTE)
          break()
        endif()
      endforeach()
      if(found STREQUAL "")
        message(FATAL_ERROR "${file} includes \"${name}\", found under none of: ${ARG_ROOTS}")
      endif()
      list(APPEND todo "${found}")
    endforeach()
  endwhile()
  set(${out} "${done}" PARENT_SCOPE)
endfunction()

# Installs the closure of <headers>; <out> receives the installed include
# folders (relative to include/) that it spans.
function(nwhv_install_headers out)
  cmake_parse_arguments(ARG "" "COMPONENT" "HEADERS;ROOTS" ${ARGN})
  nwhv_header_closure(files HEADERS ${ARG_HEADERS} ROOTS ${ARG_ROOTS})
  set(dirs)
  foreach(file IN LISTS files)
    nwhv_root_of("${file}" root dest)
    if(root STREQUAL "")
      message(FATAL_ERROR "${file} lies under no include root")
    endif()
    file(RELATIVE_PATH rel "${root}" "${file}")
    get_filename_component(rel_dir "${rel}" DIRECTORY)
    install(FILES "${file}"
            DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/${dest}/${rel_dir}"
            COMPONENT ${ARG_COMPONENT})
    list(APPEND dirs "${dest}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out} "${dirs}" PARENT_SCOPE)
endfunction()

# A library of the tree, as installed: its build-tree include folders become
# the installed ones, and it finds its neighbours through its run path.
function(nwhv_prepare_installed target)
  cmake_parse_arguments(ARG "" "" "INCLUDES" ${ARGN})
  get_target_property(includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
  set(wrapped)
  if(includes)
    foreach(dir IN LISTS includes)
      if(dir MATCHES "^\\$<")
        list(APPEND wrapped "${dir}")
      else()
        list(APPEND wrapped "$<BUILD_INTERFACE:${dir}>")
      endif()
    endforeach()
  endif()
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND wrapped "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/${dir}>")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${wrapped}")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
  else()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
endfunction()

# Writes <name>Config.cmake, its version file and the targets file of the
# export set <name>Targets; <deps> are find_dependency() lines.
function(nwhv_install_package name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(dir "${NWHV_CMAKE_DIR}/${name}")
  set(config "${CMAKE_CURRENT_BINARY_DIR}/packages/${name}Config.cmake")
  set(body "# ${name}: imported targets of the installed component.\n")
  string(APPEND body "include(CMakeFindDependencyMacro)\n")
  foreach(dep IN LISTS ARG_DEPS)
    string(APPEND body "find_dependency(${dep})\n")
  endforeach()
  string(APPEND body "include(\"\${CMAKE_CURRENT_LIST_DIR}/${name}Targets.cmake\")\n")
  file(WRITE "${config}" "${body}")
  write_basic_package_version_file(
    "${CMAKE_CURRENT_BINARY_DIR}/packages/${name}ConfigVersion.cmake"
    VERSION ${NWHV_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES "${config}" "${CMAKE_CURRENT_BINARY_DIR}/packages/${name}ConfigVersion.cmake"
          DESTINATION "${dir}" COMPONENT ${name})
  install(EXPORT ${name}Targets NAMESPACE ${name}:: DESTINATION "${dir}" COMPONENT ${name})
endfunction()

# A pkg-config file for a C++ library: <includes> are installed include
# folders, <libs> the libraries to link (its own first).
function(nwhv_install_pkgconfig name)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "INCLUDES;LIBS" ${ARGN})
  set(cflags "")
  foreach(dir IN LISTS ARG_INCLUDES)
    string(APPEND cflags " -I\${includedir}/${dir}")
  endforeach()
  set(libs "-L\${libdir}")
  foreach(lib IN LISTS ARG_LIBS)
    string(APPEND libs " -l${lib}")
  endforeach()
  set(pc "${CMAKE_CURRENT_BINARY_DIR}/packages/${name}.pc")
  file(WRITE "${pc}"
"prefix=\${pcfiledir}/${pc_to_prefix}
libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}
includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}

Name: ${name}
Description: ${ARG_DESCRIPTION}
Version: ${NWHV_VERSION}
Cflags:${cflags}
Libs: ${libs}
")
  install(FILES "${pc}" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT ${name})
endfunction()

# --- the platform stand-ins the deliverables load --------------------------
set(platform_libs)
# Their headers are installed with the component headers that reach them, and
# the components' targets carry those include folders.
foreach(lib IN ITEMS win32 mfc QRD_Toolkit QRD_Kernel QRD_Inflate kxcore vqmath tvxmfc tvcommon)
  if(TARGET ${lib})
    nwhv_prepare_installed(${lib})
    list(APPEND platform_libs ${lib})
  endif()
endforeach()
if(TARGET regsvr)
  # The registration tool through which nwenrol is run.
  nwhv_prepare_installed(regsvr)
  list(APPEND platform_libs regsvr)
endif()
install(TARGETS ${platform_libs} EXPORT nwhv_platformTargets COMPONENT nwhv_platform
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
nwhv_install_package(nwhv_platform DEPS "Boost")

# --- the deliverables -------------------------------------------------------
# <name> | exported headers | include roots searched | platform libraries a
# host links with it | find_dependency lines
function(nwhv_install_deliverable name)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "HEADERS;ROOTS;PLATFORM;DEPS" ${ARGN})
  if(NOT TARGET ${name})
    return()
  endif()
  nwhv_install_headers(dirs COMPONENT ${name} HEADERS ${ARG_HEADERS} ROOTS ${ARG_ROOTS})
  nwhv_prepare_installed(${name} INCLUDES ${dirs})
  set(deps ${ARG_DEPS})
  foreach(lib IN LISTS ARG_PLATFORM)
    target_link_libraries(${name} INTERFACE "$<INSTALL_INTERFACE:nwhv_platform::${lib}>")
  endforeach()
  if(ARG_PLATFORM)
    list(APPEND deps "nwhv_platform")
  endif()
  install(TARGETS ${name} EXPORT ${name}Targets COMPONENT ${name}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  nwhv_install_package(${name} DEPS ${deps})
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    nwhv_install_pkgconfig(${name} DESCRIPTION "${ARG_DESCRIPTION}"
                           INCLUDES ${dirs} LIBS ${name} ${ARG_PLATFORM})
  endif()
endfunction()

nwhv_install_deliverable(vexilcore
  DESCRIPTION "Exact collision and distance engine for assemblies of solids"
  HEADERS vexilcore/engine/vexilcore.h
  ROOTS vexilcore)

nwhv_install_deliverable(QRD_StudyModel
  DESCRIPTION "Project model of the fluid-flow module and its rule utilities"
  HEADERS studymodel/features/QRDRuleUtils.h studymodel/features/QRDLoadingFromConfig.h
          studymodel/project/IQRDProjectProperties.h
          platform/qrd_kernel/include/IQRD_NearAndFarField.h
  ROOTS studymodel platform/qrd_toolkit/include platform/qrd_kernel/include
  PLATFORM QRD_Toolkit QRD_Kernel
  DEPS Boost)

nwhv_install_deliverable(HVDefs
  DESCRIPTION "Product constants, folders, registry and message helpers"
  HEADERS source/HVDefs/HVDefs.h
  ROOTS source platform/win32/include
  PLATFORM win32)

nwhv_install_deliverable(nwkxwrap
  DESCRIPTION "Wrapper API over the host's geometry core"
  HEADERS nwkxwrap/nwkxwrap.h
  ROOTS nwkxwrap platform/kxcore/include platform/kxcore/vqmath/include
        platform/kxcore/tvxmfc/include platform/kxcore/tvcommon/include
  PLATFORM kxcore vqmath tvxmfc tvcommon)

nwhv_install_deliverable(nwenrol
  DESCRIPTION "Self-registration of the structural add-in"
  HEADERS deploy/nwenrol/nwenrol.h
  ROOTS deploy/nwenrol platform/win32/include
  PLATFORM win32)

if(TARGET plovik)
  nwhv_prepare_installed(plovik)
  install(TARGETS plovik EXPORT plovikTargets COMPONENT plovik
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  nwhv_install_package(plovik)
endif()
