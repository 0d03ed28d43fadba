# The version and build date the About window shows, as cmake/Rz47BuildInfo.cmake fixes
# them: the date of the sources in the "Mmm dd yyyy" form the About window reads (day
# padded with a blank, English month, UTC whatever the time zone), the versions from
# project(VERSION). Run with -P; MODULE names the module.
set(PROJECT_VERSION 2.7.1.9)
set(PROJECT_VERSION_MAJOR 2)
set(PROJECT_VERSION_MINOR 7)
set(PROJECT_VERSION_PATCH 1)
set(failures "")

# epoch (SOURCE_DATE_EPOCH) -> expected date
set(cases
  "1401926400|Jun  5 2014"
  "1429660799|Apr 21 2015"
  "1798761599|Dec 31 2026")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 epoch)
  list(GET parts 1 expected)
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  include(${MODULE})
  if(NOT RZ47_BUILD_DATE STREQUAL expected)
    string(APPEND failures "SOURCE_DATE_EPOCH=${epoch}: '${RZ47_BUILD_DATE}', expected '${expected}'\n")
  endif()
endforeach()

# Without SOURCE_DATE_EPOCH and outside a git checkout a fixed date stands, never the clock's.
unset(ENV{SOURCE_DATE_EPOCH})
set(PROJECT_SOURCE_DIR ${NOT_A_CHECKOUT})
include(${MODULE})
if(NOT RZ47_BUILD_DATE STREQUAL "Jan  1 2026")
  string(APPEND failures "outside a checkout: '${RZ47_BUILD_DATE}', expected the fixed 'Jan  1 2026'\n")
endif()

if(NOT RZ47_FILE_VERSION STREQUAL "2.7.1.9" OR NOT RZ47_RELEASE_VERSION STREQUAL "2.7.1")
  string(APPEND failures "versions '${RZ47_FILE_VERSION}' and '${RZ47_RELEASE_VERSION}' from 2.7.1.9\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
