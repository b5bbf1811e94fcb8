# Run by CPack on the staged files before it packs them: adds the lintian overrides, which only
# the Debian package carries (see packaging/lintian-overrides).
set(prefix "${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT prefix)
  set(prefix /usr)
endif()
set(folder "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${prefix}/share/lintian/overrides")
file(MAKE_DIRECTORY "${folder}")
file(COPY_FILE "${CPACK_DICTSIFT_LINTIAN_OVERRIDES}" "${folder}/${CPACK_PACKAGE_NAME}")
