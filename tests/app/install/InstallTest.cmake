# Installs the build into a fresh prefix, checks that the prefix holds every
# file the program needs, and that the program's lookup run from the
# installed bin/ finds the installed resources.
# -DBUILD=<build tree> -DSOURCE=<source tree> -DPREFIX=<scratch prefix> -DPROBE=<probe executable>
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()
foreach(f bin/kv7basic bin/kv7c share/applications/kv7basic.desktop share/mime/packages/kv7basic.xml
          share/icons/hicolor/scalable/apps/kv7basic.svg)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
file(GLOB_RECURSE resources RELATIVE "${SOURCE}/resources" "${SOURCE}/resources/*")
list(LENGTH resources count)
if(count LESS 10)
  message(FATAL_ERROR "only ${count} resource files in the source tree")
endif()
foreach(f IN LISTS resources)
  if(NOT EXISTS "${PREFIX}/share/kv7basic/resources/${f}")
    message(FATAL_ERROR "the install lacks the resource ${f}")
  endif()
endforeach()
execute_process(COMMAND "${PREFIX}/bin/kv7c" --check "${SOURCE}/tests/data/codewindow/walk.bas"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed kv7c failed (${rc}):\n${out}")
endif()
get_filename_component(probe_name "${PROBE}" NAME)
file(COPY "${PROBE}" DESTINATION "${PREFIX}/bin")
execute_process(COMMAND "${PREFIX}/bin/${probe_name}" OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT found STREQUAL "${PREFIX}/share/kv7basic/resources")
  message(FATAL_ERROR "run from ${PREFIX}/bin the program looks for its resources in '${found}'")
endif()
file(REMOVE_RECURSE "${PREFIX}")
