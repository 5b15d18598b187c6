# Helpers shared by every module folder.

# tessel_test(NAME name SOURCES ... [LIBS ...] [GUI] [TIMEOUT seconds] [SHARDS n])
# One GoogleTest executable, registered as one CTest test. Tests find the program directory through
# TESSEL_PROGRAM_DIR and never open a window on a display (offscreen platform). SHARDS splits a
# slow executable into n CTest tests (name.1 ... name.n, GoogleTest's own sharding) that run side
# by side.
function(tessel_test)
  cmake_parse_arguments(T "GUI" "NAME;TIMEOUT;SHARDS" "SOURCES;LIBS" ${ARGN})
  if(T_GUI AND TESSEL_CORE_ONLY)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  set(env "QT_QPA_PLATFORM=offscreen;TESSEL_PROGRAM_DIR=${TESSEL_PROGRAM_DIR};TESSEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(TESSEL_SANITIZE)
    list(APPEND env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp")
  endif()
  if(NOT T_SHARDS)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
    return()
  endif()
  foreach(i RANGE 1 ${T_SHARDS})
    math(EXPR index "${i} - 1")
    add_test(NAME ${T_NAME}.${i} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME}.${i} PROPERTIES TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# tessel_block_library(NAME FILENAME SOURCES ...)
# A block-model library: a plain C-ABI module named as the system names it (QUELLEN.DLL, ...), built
# into the program directory, exporting only what is marked for export.
function(tessel_block_library target filename)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${filename} SUFFIX ".DLL"
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${TESSEL_PROGRAM_DIR})
endfunction()

# Copies a data file into the program directory when it changes.
function(tessel_program_file target source)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${TESSEL_PROGRAM_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${TESSEL_PROGRAM_DIR}/${name}
    DEPENDS ${source})
  target_sources(${target} PRIVATE ${TESSEL_PROGRAM_DIR}/${name})
endfunction()

# Source lists name their files one by one. So that a new file cannot be left out unnoticed (a
# test that is never built never fails), configuring fails when a .c or .cpp file of a module
# folder belongs to no target. Checked in the full build, where every folder is built.
function(tessel_collect_sources dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    get_target_property(source_dir ${t} SOURCE_DIR)
    foreach(s ${sources})
      get_filename_component(s ${s} ABSOLUTE BASE_DIR ${source_dir})
      list(APPEND found ${s})
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    tessel_collect_sources(${d} sub)
    list(APPEND found ${sub})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(tessel_check_every_source_listed)
  if(TESSEL_CORE_ONLY)
    return()
  endif()
  tessel_collect_sources(${CMAKE_SOURCE_DIR} listed)
  file(GLOB module_dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/*)
  set(unlisted)
  foreach(d ${module_dirs})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${d} OR NOT EXISTS ${CMAKE_SOURCE_DIR}/${d}/CMakeLists.txt)
      continue()
    endif()
    if((d STREQUAL "fuzz" AND NOT TESSEL_FUZZ) OR (d STREQUAL "bench" AND NOT TARGET bench_layfile))
      continue()
    endif()
    file(GLOB_RECURSE files ${CMAKE_SOURCE_DIR}/${d}/*.c ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    foreach(f ${files})
      if(NOT f IN_LIST listed)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
        list(APPEND unlisted ${rel})
      endif()
    endforeach()
  endforeach()
  if(unlisted)
    list(JOIN unlisted "\n  " names)
    message(FATAL_ERROR "These sources belong to no target; add each to its folder's CMakeLists.txt:\n  ${names}")
  endif()
endfunction()

# tessel_display_library(target FILENAME CORE static-libraries... SOURCES files... [LIBS ...]
#                        EXPORTS names...)
# A display library as a host loads it: a shared library FILENAME.DLL in the program directory
# holding every object of its core libraries, exporting exactly the names listed.
function(tessel_display_library target filename)
  cmake_parse_arguments(L "" "" "CORE;SOURCES;LIBS;EXPORTS" ${ARGN})
  set(objects)
  foreach(core ${L_CORE})
    list(APPEND objects $<TARGET_OBJECTS:${core}>)
  endforeach()
  add_library(${target} SHARED ${L_SOURCES} ${objects})
  # The core libraries for what they link themselves; their objects are all in already.
  target_link_libraries(${target} PRIVATE ${L_CORE} ${L_LIBS})
  list(JOIN L_EXPORTS ";\n    " names)
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  file(CONFIGURE OUTPUT ${map} CONTENT "{\n  global:\n    ${names};\n  local:\n    *;\n};\n")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${filename} SUFFIX ".DLL"
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${TESSEL_PROGRAM_DIR}
    BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
  # The headers of the display libraries include blm.h.
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC blm)
endfunction()
