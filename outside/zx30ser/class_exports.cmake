# velmora_class_export_only(target CLASS): the dynamic symbols a shared
# library defines are the members of one C++ class and nothing else (a
# version script keeps everything else local). The test <target>_exports
# checks the built library with nm's demangled names.
set(VELMORA_CLASS_EXPORTS_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_class_exports.cmake)

function(velmora_class_export_only target class)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  file(WRITE ${script} "{\n  global:\n    extern \"C++\" {\n      ${class}::*;\n    };\n  local: *;\n};\n")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${script}" "LINKER:--no-undefined")
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${script})
  add_test(NAME ${target}_exports
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIB=$<TARGET_FILE:${target}> -DCLASS=${class}
            -P ${VELMORA_CLASS_EXPORTS_CHECK})
  set_tests_properties(${target}_exports PROPERTIES LABELS unit)
endfunction()
