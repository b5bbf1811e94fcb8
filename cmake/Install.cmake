# Installation in the usual Unix layout: both commands, their manual pages, and the README with
# the bundled example as documentation. On Windows, one folder: the two .exe files, README,
# LICENSE and the manual pages as plain text, with the example beside them.
include(GNUInstallDirs)

if(WIN32)
  find_program(GROFF groff REQUIRED)
  foreach(page dictsift dictsift-check)
    configure_file("man/${page}.1.in" "${PROJECT_BINARY_DIR}/man/${page}.1" @ONLY)
    # Plain UTF-8 text, without the overstrikes a terminal would make bold.
    add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/man/${page}.txt"
      COMMAND "${GROFF}" -man -Tutf8 -P-cbou "${PROJECT_BINARY_DIR}/man/${page}.1"
              > "${PROJECT_BINARY_DIR}/man/${page}.txt"
      DEPENDS "${PROJECT_BINARY_DIR}/man/${page}.1"
      VERBATIM)
    list(APPEND manual_texts "${PROJECT_BINARY_DIR}/man/${page}.txt")
  endforeach()
  add_custom_target(manual_texts ALL DEPENDS ${manual_texts})
  install(TARGETS dictsift dictsift-check RUNTIME DESTINATION .)
  install(FILES README.md LICENSE ${manual_texts} DESTINATION .)
  install(FILES examples/README.md examples/dictionary.euc examples/config.dat
          DESTINATION examples)
  return()
endif()

# The manual page is written by hand; only its version is filled in here.
foreach(page dictsift.1 dictsift-check.1)
  configure_file("man/${page}.in" "${PROJECT_BINARY_DIR}/man/${page}" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/man/${page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endforeach()

install(TARGETS dictsift dictsift-check RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES examples/README.md examples/dictionary.euc examples/config.dat
        DESTINATION "${CMAKE_INSTALL_DOCDIR}/examples")
