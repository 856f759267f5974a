# SPDX-License-Identifier: GPL-2.0-or-later
# One Debian package, "tonsa", of what `cmake --install` installs (the three
# programs, their data files, desktop entries, icons, metainfo and manual
# pages), under /usr:
#   cpack -G DEB --config build/CPackConfig.cmake -B build/package

set(TONSA_PACKAGE_MAINTAINER "Tonsa Project <tonsa@example.org>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tonsa)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tonsa Project")
set(CPACK_PACKAGE_CONTACT "${TONSA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exact colour exchange, inversion and grayscale for bitmaps")
# Lines kept under 80 characters, as Debian wants package descriptions.
set(CPACK_PACKAGE_DESCRIPTION [=[
Two desktop programs and a command-line tool that recolour pictures exactly,
keeping each file's own format.

TonsaXP shows one BMP picture with its pixel format and exchanges two
colours, inverts it or makes it grey; many files can be processed in one
run, with a log. Mirel exchanges two colours in BMP, EMF and WMF pictures in
the background. tonsa applies the same operations to BMP and PNG files from
scripts.

The user interfaces are Japanese, or English where the locale asks for it.]=])
# The prefix the package installs to, whatever CMAKE_INSTALL_PREFIX the build
# tree was configured with.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TONSA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Metafile text is drawn with the free fonts that have the metrics of the
# Windows fonts it names (engine/metafile/FontRules.conf).
set(tonsa_metafile_fonts "fonts-liberation2, fonts-urw-base35, fonts-crosextra-carlito, fonts-crosextra-caladea")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${tonsa_metafile_fonts}")
if(TONSA_BUILD_GUI)
  # What dpkg-shlibdeps cannot see because it is loaded at run time: the help
  # engine's SQLite driver. (Qt's X11 and offscreen plugins come with libqt6gui6.)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, ${tonsa_metafile_fonts}")
  # Japanese text needs a CJK font; Qt's own dialogs take their texts from Qt's
  # translations; Wayland sessions need Qt's Wayland plugin.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-japanese-gothic, qt6-translations-l10n")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
endif()

# The package's copyright (machine-readable, as Debian wants it) and its
# changelog, compressed as Debian keeps it (gzip -9n: no name, no time stamp).
include(GNUInstallDirs)
find_program(TONSA_GZIP gzip REQUIRED)
set(doc_dir "${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}")
configure_file("${CMAKE_SOURCE_DIR}/packaging/copyright.in" "${CMAKE_BINARY_DIR}/packaging/copyright" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/changelog.in" "${CMAKE_BINARY_DIR}/packaging/changelog" @ONLY)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
  COMMAND sh -c "\"$1\" -9nc \"$2\" > \"$3\"" sh "${TONSA_GZIP}" "${CMAKE_BINARY_DIR}/packaging/changelog"
          "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
  DEPENDS "${CMAKE_BINARY_DIR}/packaging/changelog"
  COMMENT "Compressing the package's changelog"
  VERBATIM)
add_custom_target(tonsa_package_docs ALL DEPENDS "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
install(FILES "${CMAKE_BINARY_DIR}/packaging/copyright" "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
  DESTINATION "${doc_dir}")

include(CPack)
