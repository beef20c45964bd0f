# What `cmake --install` puts under the prefix: the three programs, the
# program's images and translations in share/kiv7000, the
# desktop entry, its icon, the AppStream metainfo, the man pages and the
# Debian documentation files.
include(GNUInstallDirs)

set(KIV_APP_ID org.kiv7000.kiv7000)
set(KIV_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KIV_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${KIV_PACKAGING_OUT})

install(TARGETS kiv7000 kiv7000-tool kiv7000-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The program finds its images in ../share/kiv7000/Icon beside bin/.
install(DIRECTORY ${PROJECT_BINARY_DIR}/src/app/Icon DESTINATION ${CMAKE_INSTALL_DATADIR}/kiv7000)
# ... its user's guide in ../share/kiv7000/guide, its translations in
# ../share/kiv7000/translations.
install(FILES ${KIV_GUIDE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/kiv7000/guide)
install(FILES ${KIV_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/kiv7000/translations)

install(FILES ${KIV_PACKAGING_DIR}/${KIV_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KIV_PACKAGING_DIR}/${KIV_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KIV_PACKAGING_DIR}/kiv7000.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# PNG sizes of the icon, rendered from the SVG at build time.
find_program(KIV_RSVG_CONVERT rsvg-convert)
set(KIV_ICON_SIZES 16 32 48 64 128 256)
set(kiv_package_files)
if(KIV_RSVG_CONVERT)
  foreach(size IN LISTS KIV_ICON_SIZES)
    set(png ${KIV_PACKAGING_OUT}/icons/${size}x${size}/kiv7000.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KIV_PACKAGING_OUT}/icons/${size}x${size}
      COMMAND ${KIV_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${KIV_PACKAGING_DIR}/kiv7000.svg
      DEPENDS ${KIV_PACKAGING_DIR}/kiv7000.svg VERBATIM)
    list(APPEND kiv_package_files ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert not found (librsvg2-bin): the icon is installed as SVG only")
endif()

# Man pages and the Debian changelog are installed compressed, as Debian
# policy asks; -n keeps the archives the same from build to build.
function(kiv_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
foreach(program kiv7000 kiv7000-tool kiv7000-sim)
  set(page ${KIV_PACKAGING_OUT}/${program}.1.gz)
  kiv_gzip(${KIV_PACKAGING_DIR}/man/${program}.1 ${page})
  list(APPEND kiv_package_files ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
kiv_gzip(${KIV_PACKAGING_DIR}/changelog ${KIV_PACKAGING_OUT}/changelog.gz)
list(APPEND kiv_package_files ${KIV_PACKAGING_OUT}/changelog.gz)
add_custom_target(kiv_package_files ALL DEPENDS ${kiv_package_files})

install(FILES ${KIV_PACKAGING_DIR}/copyright ${KIV_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
