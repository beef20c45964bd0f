# The Debian package: `cpack -G DEB` in the build folder (scripts/package)
# makes kiv7000_<version>_amd64.deb, its dependencies worked out from the
# binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kiv7000)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KIV-7000 developers")
set(CPACK_PACKAGE_CONTACT "KIV-7000 developers <kiv7000@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control program of the KIV-7000(V2) chemisorption analyzer")
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop control, acquisition and data-processing program of the\n"
    "KIV-7000(V2) chemisorption analyzer: it talks to the instrument\n"
    "controller and the flow module over TCP, records the detector signal and\n"
    "the bed temperature, runs the furnace and user-programmed experiments\n"
    "(pulse chemisorption, TPR, TPD) and makes their reports.\n"
    "\n"
    "The package also holds kiv7000-tool, which reads the program's files and\n"
    "computes its reports on the command line, and kiv7000-sim, a simulated\n"
    "instrument for trying the program without one.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's windows need a Qt platform plugin; xcb comes with it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/kiv7000")

include(CPack)
