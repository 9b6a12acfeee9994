# Small helpers so that each subsystem's CMakeLists stays a list of sources and dependencies.

set(KV7_RESOURCE_DIR "${PROJECT_SOURCE_DIR}/resources")

# kv7_add_library(NAME SOURCES a.cpp ... DEPS lib ...)
function(kv7_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  target_compile_definitions(${name} PUBLIC KV7_SOURCE_RESOURCES="${KV7_RESOURCE_DIR}")
endfunction()

# kv7_add_test(NAME SOURCES ... DEPS ... [GUI] [GL] [TIMEOUT s] [LOCALE name])
#   GUI: needs a QGuiApplication; runs on the offscreen platform.
#   GL:  needs OpenGL; runs on an X display of its own (tests/support/own-display.sh).
#   PROGRAM t [SCREEN WxHxD] [SCALE f] [ARGS ...]: runs the test program t built by
#   another kv7_add_test once more, on a screen of that size, at that scale
#   (QT_SCALE_FACTOR), with those arguments.
#   LOCALE: the user's locale (LANG and LC_ALL), C.UTF-8 when none is given.
# Every test gets its own home and config folder inside the build tree, so
# no test reads or writes the real user's settings.
function(kv7_add_test name)
  cmake_parse_arguments(A "GUI;GL" "TIMEOUT;PROGRAM;SCREEN;SCALE;LOCALE" "SOURCES;DEPS;ARGS" ${ARGN})
  set(program ${name})
  if(A_PROGRAM)
    set(program ${A_PROGRAM})
  else()
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest Qt6::Test)
    if(A_GUI OR A_GL)
      target_link_libraries(${name} PRIVATE kv7_test_main_gui)
    else()
      target_link_libraries(${name} PRIVATE kv7_test_main)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(${name} PRIVATE
      KV7_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
      KV7_TEST_OUTPUT="${PROJECT_BINARY_DIR}/test-output")
  endif()
  if(A_GL)
    # Each on a display of its own: tests that run at once share no clipboard or pointer.
    add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/own-display.sh $<TARGET_FILE:${program}> ${A_ARGS})
  else()
    add_test(NAME ${name} COMMAND ${program} ${A_ARGS})
  endif()
  set(home "${PROJECT_BINARY_DIR}/testhome/${name}")
  set(env "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config" "XDG_DATA_HOME=${home}/.local/share"
          "XDG_RUNTIME_DIR=${home}/run")
  if(A_LOCALE)
    list(APPEND env "LANG=${A_LOCALE}" "LC_ALL=${A_LOCALE}")
  else()
    list(APPEND env "LANG=C.UTF-8" "LC_ALL=C.UTF-8")
  endif()
  if(A_GL)
    # The X display even where the machine asks Qt for offscreen windows.
    list(APPEND env "QT_QPA_PLATFORM=xcb")
    if(A_SCREEN)
      list(APPEND env "KV7_TEST_SCREEN=${A_SCREEN}")
    endif()
    set(labels "gl;gui")
  elseif(A_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
    set(labels "gui")
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
    set(labels "logic")
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  # The machine's language list and screen scaling would otherwise change
  # texts and window sizes under the tests.
  set(unset LANGUAGE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME)
  if(A_SCALE)
    list(REMOVE_ITEM unset QT_SCALE_FACTOR)
    list(APPEND env "QT_SCALE_FACTOR=${A_SCALE}")
  endif()
  list(TRANSFORM unset APPEND "=unset:")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" ENVIRONMENT_MODIFICATION "${unset}"
                       LABELS "${labels}" TIMEOUT ${A_TIMEOUT})
  file(MAKE_DIRECTORY "${home}/.config" "${home}/run")
  # A runtime folder, as the desktop makes it: the user's alone.
  file(CHMOD "${home}/run" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# kv7_add_bench(NAME SOURCES ... DEPS ...)
function(kv7_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
endfunction()

# kv7_subdirs(): add every child folder that has a CMakeLists.txt, so a
# subsystem joins the build by adding its own folder.
macro(kv7_subdirs)
  file(GLOB _kv7_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _kv7_children)
  foreach(_c ${_kv7_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_c} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_c}/CMakeLists.txt)
      add_subdirectory(${_c})
    endif()
  endforeach()
endmacro()
