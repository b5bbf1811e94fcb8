# Installation in the usual Unix layout: the tool, its manual page, and the README with the
# bundled example as documentation.
include(GNUInstallDirs)

# The manual page is written by hand; only its version is filled in here.
configure_file(man/dictsift.1.in "${PROJECT_BINARY_DIR}/man/dictsift.1" @ONLY)

install(TARGETS dictsift RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${PROJECT_BINARY_DIR}/man/dictsift.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES examples/README.md examples/dictionary.euc examples/config.dat
        DESTINATION "${CMAKE_INSTALL_DOCDIR}/examples")
