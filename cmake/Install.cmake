# Installation in the usual Unix layout: both commands, their manual pages, and the README with
# the bundled example as documentation.
include(GNUInstallDirs)

# The manual page is written by hand; only its version is filled in here.
foreach(page dictsift.1 dictsift-check.1)
  configure_file("man/${page}.in" "${PROJECT_BINARY_DIR}/man/${page}" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/man/${page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endforeach()

install(TARGETS dictsift dictsift-check RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES examples/README.md examples/dictionary.euc examples/config.dat
        DESTINATION "${CMAKE_INSTALL_DOCDIR}/examples")
