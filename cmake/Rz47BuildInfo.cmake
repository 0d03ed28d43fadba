# The version and the build date the program shows, fixed at configure time so two
# builds of the same sources are the same bytes: the date is that of the sources
# (SOURCE_DATE_EPOCH when the packager sets it, else the last commit's), never the
# clock's. Outside a git checkout without SOURCE_DATE_EPOCH a fixed date stands.
# project(VERSION) is the one place the version is written: the four-part file version
# the About window shows, and the three-part release of the package, the manual pages
# and --version.
set(RZ47_FILE_VERSION "${PROJECT_VERSION}")
set(RZ47_RELEASE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(rz47_source_epoch 1767225600)  # 2026-01-01
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE rz47_commit_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE rz47_git_result ERROR_QUIET)
    if(rz47_git_result EQUAL 0 AND rz47_commit_epoch MATCHES "^[0-9]+$")
      set(rz47_source_epoch ${rz47_commit_epoch})
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${rz47_source_epoch})
endif()
# string(TIMESTAMP) takes SOURCE_DATE_EPOCH. The compiler's __DATE__ form, which
# the About window has always shown: "Mmm dd yyyy", the day padded with a space.
string(TIMESTAMP RZ47_BUILD_DATE "%b %d %Y" UTC)
string(REGEX REPLACE "^([A-Z][a-z][a-z]) 0" "\\1  " RZ47_BUILD_DATE "${RZ47_BUILD_DATE}")
