# SPDX-License-Identifier: GPL-2.0-or-later
# Manual pages, installed the way Debian keeps them.

include(GNUInstallDirs)

# Installs a manual page of section 1 beside the calling CMakeLists.txt,
# compressed as Debian keeps them (gzip -9n: no name or time stamp, so the
# same page gives the same bytes).
#   tonsa_add_manual_page(PROGRAM target PAGE file.1)
function(tonsa_add_manual_page)
  cmake_parse_arguments(ARG "" "PROGRAM;PAGE" "" ${ARGN})
  find_program(TONSA_GZIP gzip REQUIRED)
  set(page "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_PAGE}")
  set(compressed "${CMAKE_CURRENT_BINARY_DIR}/man/${ARG_PAGE}.gz")
  add_custom_command(
    OUTPUT "${compressed}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/man"
    COMMAND sh -c "\"$1\" -9nc \"$2\" > \"$3\"" sh "${TONSA_GZIP}" "${page}" "${compressed}"
    DEPENDS "${page}"
    COMMENT "Compressing the manual page ${ARG_PAGE}"
    VERBATIM)
  add_custom_target(${ARG_PROGRAM}_manual_page ALL DEPENDS "${compressed}")
  install(FILES "${compressed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT ${ARG_PROGRAM})
endfunction()
