# Manual pages built next to the program they describe.
#
#   rz47_manual_page(TARGET PAGE page.1.in [USAGE program.usage])
#
# The page template's @USAGE@ becomes the usage text and @VERSION@ the release. With
# USAGE, the same text is compiled into TARGET as kUsageText (header
# "<TARGET>_usage.h"), so --help and the page's synopsis are one text. The page is
# installed gzip-compressed into section 1.
include(GNUInstallDirs)

function(rz47_manual_page target)
  cmake_parse_arguments(ARG "" "PAGE;USAGE" "" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/man)
  set(page ${out}/${target}.1.gz)
  set(outputs ${page})
  set(args -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/${ARG_PAGE} -DVERSION=${RZ47_RELEASE_VERSION}
           -DPAGE=${page})
  set(depends ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_PAGE} ${PROJECT_SOURCE_DIR}/cmake/render_manual_page.cmake)
  if(ARG_USAGE)
    set(header ${out}/${target}_usage.h)
    list(APPEND outputs ${header})
    list(APPEND args -DUSAGE=${CMAKE_CURRENT_SOURCE_DIR}/${ARG_USAGE} -DHEADER=${header})
    list(APPEND depends ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_USAGE})
    target_include_directories(${target} PRIVATE ${out})
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} ${args} -P ${PROJECT_SOURCE_DIR}/cmake/render_manual_page.cmake
    DEPENDS ${depends}
    COMMENT "Manual page of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
