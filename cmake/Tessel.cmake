# Helpers shared by every module folder.

# tessel_test(NAME name SOURCES ... [LIBS ...] [GUI] [TIMEOUT seconds])
# One GoogleTest executable, registered as one CTest test. Tests find the program directory through
# TESSEL_PROGRAM_DIR and never open a window on a display (offscreen platform).
function(tessel_test)
  cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(T_GUI AND TESSEL_CORE_ONLY)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(env "QT_QPA_PLATFORM=offscreen;TESSEL_PROGRAM_DIR=${TESSEL_PROGRAM_DIR};TESSEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(TESSEL_SANITIZE)
    list(APPEND env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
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
