# Which folders may include which: the program's top (app/program) includes
# every part of the program, so no file outside it includes a header of it;
# the parts reach the top only through the hooks it fills at start-up. The
# code generator's encoders report through their own context interface, so
# the compile document of the front end stays above them.
#
# Each rule: the include prefix that is forbidden; the folders (relative to
# the source tree) whose files it is forbidden in; a folder exempt from it.
# Run as: cmake -DROOT=<source tree> -P IncludeRules.cmake
cmake_policy(SET CMP0007 NEW)  # a rule without an exempt folder keeps its empty field
set(rules
  "app/program/|src,bench,fuzz,tools|src/app/program"
  "compiler/frontend/|src/compiler/codegen|")

set(broken "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 prefix)
  list(GET parts 1 scopes)
  list(GET parts 2 exempt)
  string(REPLACE "," ";" scopes "${scopes}")
  foreach(scope IN ITEMS ${scopes})
    file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${scope}/*.h" "${ROOT}/${scope}/*.cpp")
    foreach(f IN LISTS files)
      if(exempt AND f MATCHES "^${exempt}/")
        continue()
      endif()
      file(STRINGS "${ROOT}/${f}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${prefix}")
      foreach(h IN LISTS hits)
        string(STRIP "${h}" h)
        list(APPEND broken "${f}: ${h}")
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(broken)
  list(JOIN broken "\n  " text)
  message(FATAL_ERROR "Includes against the layout:\n  ${text}")
endif()
