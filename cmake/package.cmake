# The Debian package: `cpack -G DEB` in a build directory whose prefix is
# /usr (the package preset, build-package/). It carries what
# `cmake --install` puts under the prefix; Depends is worked out from the
# programs' shared libraries (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Whoever builds the package to hand it on names themselves here:
# -DMB_PACKAGE_MAINTAINER="Name <address>". The default is a placeholder
# in a domain reserved for documentation, which reaches nobody.
set(MB_PACKAGE_MAINTAINER "Messagebase packager <packager@example.org>" CACHE STRING
  "The package's maintainer, as \"Name <address>\": its Maintainer field and its changelog's signature")
set(CPACK_PACKAGE_CONTACT ${MB_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline message base for network discussion areas")
set(CPACK_PACKAGE_DESCRIPTION
  "Console programs that keep the messages of network discussion areas on
your own machine for reading offline: importer files a captured packet
into its areas, loriket reads, saves and prints them, areasetup defines
the areas, arealist lists them, areaexport writes an area as a
mailbox and areasearch finds the messages that contain a text.")
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The programs the package must carry, one a line, for the check of its
# contents (scripts/package.sh).
list(JOIN MB_PROGRAMS "\n" program_lines)
file(WRITE ${PROJECT_BINARY_DIR}/programs.txt "${program_lines}\n")
