# The Debian package, kivrel_<version>_amd64.deb: tools/package.sh configures a tree for /usr and
# runs the "package" target. The libraries it depends on are read off the program by
# dpkg-shlibdeps. The desktop, MIME and icon caches need no scripts of ours: the packages that
# own them (desktop-file-utils, shared-mime-info, the icon cache) watch these folders with dpkg
# triggers, on install and on removal alike.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivrel)
set(CPACK_PACKAGE_VENDOR "Kivrel developers")
set(CPACK_PACKAGE_CONTACT "Kivrel developers <kivrel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "oscilloscope for a serial line")
set(CPACK_PACKAGE_DESCRIPTION "Kivrel reads the bytes arriving on a serial line and draws them as a live trace, one sample per byte. It loads and saves capture files.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The desktop entry names the program by the prefix configured; the package installs there too.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
