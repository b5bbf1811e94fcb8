# A Debian package made by CPack: from a configured and built folder, `cpack -G DEB` (or the
# `package` workflow preset) writes dictsift_<version>_<architecture>.deb. For Windows, a .zip
# of the install folder (the `windows` workflow preset): dictsift-<version>-windows-x64.zip.
if(WIN32)
  set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-windows-x64")
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}")
  include(CPack)
  return()
endif()
set(DICTSIFT_MAINTAINER "dictsift maintainers <maintainers@dictsift.example.org>" CACHE STRING
  "Who maintains the package, as \"Name <address>\": its Maintainer and Upstream-Contact")
set(DICTSIFT_HOMEPAGE "" CACHE STRING "The project's home page; the package names it when set")
set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VENDOR "dictsift maintainers")
set(CPACK_PACKAGE_CONTACT "${DICTSIFT_MAINTAINER}")
if(DICTSIFT_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DICTSIFT_HOMEPAGE}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sort and filter EUC-JP Japanese-English dictionary files")
# One line of the control file's long description per line here.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "dictsift pulls sorted study lists out of Japanese-English dictionaries kept"
  "as EUC-JP text: all verbs, all i-adjectives, every entry whose English gloss"
  "holds a text, or the whole dictionary, ordered by headword, reading or gloss."
  "It reads its settings from config.dat in the working directory, writes the"
  "kept lines unchanged to an output file and the counts to report.euc, prints"
  "nothing and tells how the run went by its exit status.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (package dpkg-dev) finds the libraries the binary needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian installs manual pages gzip-compressed; the staged pages are compressed before packing.
# The lintian overrides go into the package alone.
set(CPACK_DICTSIFT_LINTIAN_OVERRIDES "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/CompressManPages.cmake"
                            "${CMAKE_CURRENT_LIST_DIR}/LintianOverrides.cmake")

# The licence in Debian's machine-readable copyright format, its terms taken from LICENSE, and
# the changelog, compressed without a name or time stamp; both installed with the documentation.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" terms "${licence}")
string(REGEX REPLACE "\n+$" "" terms "${terms}")
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " DICTSIFT_LICENCE_TERMS " ${terms}")
configure_file(packaging/copyright.in "${PROJECT_BINARY_DIR}/packaging/copyright" @ONLY)
configure_file(packaging/changelog.in "${PROJECT_BINARY_DIR}/packaging/changelog" @ONLY)
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
  COMMAND gzip -9nkf "${PROJECT_BINARY_DIR}/packaging/changelog"
  DEPENDS "${PROJECT_BINARY_DIR}/packaging/changelog"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS "${PROJECT_BINARY_DIR}/packaging/changelog.gz")
install(FILES "${PROJECT_BINARY_DIR}/packaging/copyright"
              "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

include(CPack)
