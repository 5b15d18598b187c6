# The link graph of the project's own libraries and programs, written at configure time, and the
# tests that hold it to one line of libraries: no cycle, and nothing below the application frame
# linking app_core or app_gui.

function(tessel_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    tessel_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# One line per library or program: "target kind dep dep ...", our own targets only.
function(tessel_write_link_graph file)
  tessel_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(text "")
  foreach(t ${targets})
    get_target_property(kind ${t} TYPE)
    if(NOT kind MATCHES "LIBRARY|EXECUTABLE")
      continue()
    endif()
    get_target_property(direct ${t} LINK_LIBRARIES)
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    set(deps "")
    foreach(d ${direct} ${iface})
      if(TARGET ${d} AND NOT d MATCHES "::" AND NOT d STREQUAL t)
        list(APPEND deps ${d})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES deps)
    list(JOIN deps " " deps)
    string(APPEND text "${t} ${kind} ${deps}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

set(TESSEL_LINK_GRAPH ${CMAKE_BINARY_DIR}/link_graph.txt)
tessel_write_link_graph(${TESSEL_LINK_GRAPH})
add_test(NAME link_graph COMMAND ${CMAKE_COMMAND} -DGRAPH=${TESSEL_LINK_GRAPH} -P ${CMAKE_SOURCE_DIR}/scripts/check_link_graph.cmake)
set_tests_properties(link_graph PROPERTIES TIMEOUT 30)

# The check itself must see the faults it is there for: a core library on app_core, one that
# reaches app_gui through another library, tessel-cli on app_core, a library linking one above it
# in the line, and a cycle.
set(bad_graphs
  "upward|editor_core STATIC_LIBRARY app_core\napp_core STATIC_LIBRARY platform_core\nplatform_core STATIC_LIBRARY \n"
  "through|params_core STATIC_LIBRARY editor_core\neditor_core STATIC_LIBRARY app_gui\napp_gui STATIC_LIBRARY \n"
  "cli|tessel-cli EXECUTABLE cli_modules\ncli_modules INTERFACE_LIBRARY app_core\napp_core STATIC_LIBRARY \n"
  "order|editor_core STATIC_LIBRARY translator_core\ntranslator_core STATIC_LIBRARY \n"
  "cycle|messages STATIC_LIBRARY platform_core\nplatform_core STATIC_LIBRARY resources\nresources STATIC_LIBRARY messages\n")
foreach(entry ${bad_graphs})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 text)
  string(REPLACE "\\n" "\n" text "${text}")
  file(WRITE ${CMAKE_BINARY_DIR}/link_graph_${name}.txt "${text}")
  add_test(NAME link_graph_refuses_${name}
    COMMAND ${CMAKE_COMMAND} -DGRAPH=${CMAKE_BINARY_DIR}/link_graph_${name}.txt -P ${CMAKE_SOURCE_DIR}/scripts/check_link_graph.cmake)
  set_tests_properties(link_graph_refuses_${name} PROPERTIES WILL_FAIL TRUE TIMEOUT 30)
endforeach()
