# Fails when a source file in FOLDER includes a header from a folder of
# SOURCE_ROOT other than those named in ALLOWED (comma-separated): a layer
# may use the layers below it and never those above.
#
#   cmake -DSOURCE_ROOT=src -DFOLDER=src/controls -DALLOWED=controls,platform,imaging -P CheckIncludes.cmake

cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" allowed "${ALLOWED}")
file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SOURCE_ROOT}" "${SOURCE_ROOT}/*")
set(forbidden)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${SOURCE_ROOT}/${folder}" AND NOT folder IN_LIST allowed)
    list(APPEND forbidden "${folder}")
  endif()
endforeach()
if(NOT forbidden)
  message(STATUS "Nothing above ${FOLDER} to check against")
  return()
endif()
list(JOIN forbidden "|" alternatives)

file(GLOB sources "${FOLDER}/*.h" "${FOLDER}/*.cpp")
if(NOT sources)
  message(FATAL_ERROR "No sources in ${FOLDER}")
endif()
set(offences)
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${alternatives})/")
  foreach(line IN LISTS includes)
    string(STRIP "${line}" line)
    get_filename_component(name "${source}" NAME)
    list(APPEND offences "  ${name}: ${line}")
  endforeach()
endforeach()
if(offences)
  list(JOIN offences "\n" report)
  message(FATAL_ERROR "${FOLDER} may include only from ${ALLOWED}, but:\n${report}")
endif()
