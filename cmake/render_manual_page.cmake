# cmake -DTEMPLATE=page.1.in -DVERSION=x.y.z -DPAGE=out.1.gz [-DUSAGE=f.usage -DHEADER=out.h]
#   -P render_manual_page.cmake
# Writes the manual page (gzip -9n: no name or time stamp, so builds are reproducible)
# and, with USAGE, the header that compiles the same usage text into the program.
cmake_minimum_required(VERSION 3.25)
file(READ ${TEMPLATE} page)
if(USAGE)
  file(READ ${USAGE} usage)
  if(usage MATCHES "\\)usage\"")
    message(FATAL_ERROR "${USAGE} must not contain )usage\"")
  endif()
  get_filename_component(name ${USAGE} NAME)
  file(WRITE ${HEADER}
       "// Generated from ${name} at build time; edit that file.\n#pragma once\n\n"
       "inline constexpr const char kUsageText[] = R\"usage(${usage})usage\";\n")

  # In troff a backslash starts an escape, "-" may print as a hyphen and a line that
  # starts with "." or "'" is a request.
  string(REPLACE "\\" "\\e" usage "${usage}")
  string(REPLACE "-" "\\-" usage "${usage}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" usage "${usage}")
  string(REGEX REPLACE "\n$" "" usage "${usage}")
  string(REPLACE "@USAGE@" "${usage}" page "${page}")
endif()
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
if(page MATCHES "@[A-Z]+@")
  message(FATAL_ERROR "${TEMPLATE}: unreplaced ${CMAKE_MATCH_0}")
endif()

string(REGEX REPLACE "\\.gz$" "" plain ${PAGE})
file(WRITE ${plain} "${page}")
execute_process(COMMAND gzip -9n -c ${plain} OUTPUT_FILE ${PAGE} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip ${plain}: ${failed}")
endif()
