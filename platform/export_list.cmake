# velmora_export_only(target LIST_FILE...): the global symbols of a shared
# library are exactly the names of the given lists (one a line); everything
# else stays local and nothing may be left undefined. The test
# <target>_exports checks the built library's dynamic symbols against them.
function(velmora_export_only target)
  set(names "")
  foreach(list_file IN LISTS ARGN)
    file(STRINGS ${list_file} listed)
    list(APPEND names ${listed})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  endforeach()
  list(SORT names)

  list(JOIN names ";\n    " lines)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  file(WRITE ${script} "{\n  global:\n    ${lines};\n  local: *;\n};\n")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${script}" "LINKER:--no-undefined")
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${script})

  list(JOIN names "\n" text)
  set(expected ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
  file(WRITE ${expected} "${text}\n")
  add_test(NAME ${target}_exports
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIB=$<TARGET_FILE:${target}> -DLIST=${expected}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_exports.cmake)
  set_tests_properties(${target}_exports PROPERTIES LABELS unit)
endfunction()
