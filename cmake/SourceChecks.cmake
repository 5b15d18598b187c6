# Checks over the sources, run by the test suite: the platform boundary (only platform/ touches
# Qt's GUI classes, getcwd and std::filesystem; tests excepted).
add_test(NAME platform_boundary COMMAND ${CMAKE_SOURCE_DIR}/scripts/check_platform_boundary.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(platform_boundary PROPERTIES TIMEOUT 30)

# The check must see each kind of fault and must let the platform layer and the tests be.
set(boundary_faults
  "qt_header|editor/a.cpp|#include <QPainter>"
  "gui_class|documents/b.cpp|void Draw(QImage& image)"
  "cwd|cli/c.cpp|char* d = getcwd(buf, n)"
  "filesystem|translator/d.cpp|bool e = std::filesystem::exists(p)")
foreach(entry ${boundary_faults})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 text)
  set(tree ${CMAKE_BINARY_DIR}/source_checks/${name})
  file(WRITE ${tree}/${file} "${text}\n")
  add_test(NAME platform_boundary_refuses_${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/check_platform_boundary.sh ${tree})
  set_tests_properties(platform_boundary_refuses_${name} PROPERTIES WILL_FAIL TRUE TIMEOUT 30)
endforeach()
set(tree ${CMAKE_BINARY_DIR}/source_checks/excepted)
file(WRITE ${tree}/platform/gui/a.cpp "#include <QPainter>\nchar* d = getcwd(buf, n);\n")
file(WRITE ${tree}/editor/tests/b_test.cpp "bool e = std::filesystem::exists(p);\n")
file(WRITE ${tree}/editor/c.cpp "// a QImage in a comment names nothing\n")
add_test(NAME platform_boundary_excepts_platform_and_tests
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/check_platform_boundary.sh ${tree})
set_tests_properties(platform_boundary_excepts_platform_and_tests PROPERTIES TIMEOUT 30)
