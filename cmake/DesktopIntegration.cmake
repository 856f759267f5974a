# SPDX-License-Identifier: GPL-2.0-or-later
# What a desktop needs to list a program: its desktop entry, its AppStream
# metainfo, its icon (the SVG and PNG renderings of it) and its manual page.

include(GNUInstallDirs)
include(ManualPages)

# The sizes desktops and software centres ask for when they cannot scale SVG.
set(TONSA_ICON_SIZES 16 32 48 64 128 256)

find_program(TONSA_RSVG_CONVERT rsvg-convert REQUIRED)

# Installs the files of one program. Beside the calling CMakeLists.txt:
# ID.desktop, ID.metainfo.xml, the icon SVG and the manual page. The icon is
# installed under the name ID in every size, rendered from the SVG at build time.
#   tonsa_add_desktop_files(PROGRAM target ID id ICON file.svg MANPAGE file.1)
function(tonsa_add_desktop_files)
  cmake_parse_arguments(ARG "" "PROGRAM;ID;ICON;MANPAGE" "" ${ARGN})
  set(source "${CMAKE_CURRENT_SOURCE_DIR}")
  set(svg "${source}/${ARG_ICON}")

  set(pngs "")
  foreach(size IN LISTS TONSA_ICON_SIZES)
    set(png "${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/${ARG_ID}.png")
    add_custom_command(
      OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}"
      COMMAND "${TONSA_RSVG_CONVERT}" --width=${size} --height=${size} --keep-aspect-ratio
              --output "${png}" "${svg}"
      DEPENDS "${svg}"
      COMMENT "Rendering ${ARG_ICON} at ${size}x${size}"
      VERBATIM)
    list(APPEND pngs "${png}")
    install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
      COMPONENT ${ARG_PROGRAM})
  endforeach()
  add_custom_target(${ARG_PROGRAM}_icons ALL DEPENDS ${pngs})

  install(FILES "${svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
    RENAME "${ARG_ID}.svg" COMPONENT ${ARG_PROGRAM})
  install(FILES "${source}/${ARG_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications"
    COMPONENT ${ARG_PROGRAM})
  install(FILES "${source}/${ARG_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo"
    COMPONENT ${ARG_PROGRAM})
  tonsa_add_manual_page(PROGRAM ${ARG_PROGRAM} PAGE ${ARG_MANPAGE})
endfunction()
