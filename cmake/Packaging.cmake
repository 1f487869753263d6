# The Debian package: `cmake --build --preset default --target package` (or
# `cd build && cpack -G DEB`) writes build/keldoran_<version>_<arch>.deb with
# everything packaging/CMakeLists.txt installs, under /usr. The run-time
# dependencies come from dpkg-shlibdeps; Qt's platform and image plugins
# ship in libqt6gui6, which that already pulls in.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keldoran)
set(CPACK_PACKAGE_VENDOR "The Keldoran developers")
set(KELDORAN_PACKAGE_MAINTAINER "The Keldoran developers <maintainers@keldoran.org>" CACHE STRING
    "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${KELDORAN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dive-log book for diving watches with a dive computer")
# The body of the description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Keldoran keeps a log book of the dives recorded by a diving watch. Put the
watch into its communication unit on a serial port and press Start: the
dive arrives as a journal record with its depth and water-temperature
profile. Records can be completed by hand, browsed, searched, drawn as
graphs of up to eight dives, given albums of pictures and movies, printed,
written out as HTML pages and exported.

keldoran-tool downloads, lists and checks log books on the console.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://keldoran.org/")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
