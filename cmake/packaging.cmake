# Installation of the data, desktop entry, icon and JWC file type, and the Debian package.
# The executables install themselves (src/CMakeLists.txt); the data comes from the build's
# share/kestrel folder, which tools/CMakeLists.txt fills.

set(kestrel_packaging ${PROJECT_SOURCE_DIR}/packaging)
if(NOT KESTREL_DATA_DIR)
  set(KESTREL_DATA_DIR ${CMAKE_BINARY_DIR}/share/kestrel)
endif()

install(FILES ${KESTREL_DATA_DIR}/sample-house.jwc "${KESTREL_DATA_DIR}/パース説明図.jwc"
              ${KESTREL_DATA_DIR}/example-l-house.jwc
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrel)
# The layer document needs the Qt tools; a build without them installs the rest.
install(FILES "${KESTREL_DATA_DIR}/ZORIXのレイヤ用途.pdf"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrel OPTIONAL)
install(FILES ${kestrel_packaging}/kestrel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kestrel_packaging}/kestrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${kestrel_packaging}/kestrel-jwc.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian wants manual pages and the changelog compressed without a time stamp (gzip -n), so
# the package is the same whenever it is built.
find_program(KESTREL_GZIP gzip REQUIRED)
set(kestrel_gzipped)
foreach(source man/kestrel.1 man/kestrel-cli.1 changelog)
  get_filename_component(name ${source} NAME)
  set(target ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${KESTREL_GZIP} -9nc ${kestrel_packaging}/${source} > ${target}
    DEPENDS ${kestrel_packaging}/${source} VERBATIM)
  list(APPEND kestrel_gzipped ${target})
endforeach()
add_custom_target(kestrel_packaging_files ALL DEPENDS ${kestrel_gzipped})
install(FILES ${CMAKE_BINARY_DIR}/packaging/kestrel.1.gz ${CMAKE_BINARY_DIR}/packaging/kestrel-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence notice in the form Debian reads.
install(FILES ${kestrel_packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VENDOR "KESTREL")
set(CPACK_PACKAGE_CONTACT "KESTREL maintainers <maintainers@users.noreply.c-seed-dad8e23a.example>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "two-point perspectives from Jw_cad drawings of plans and elevations")
# Debian shows the extended description as it is: lines within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "KESTREL reads a Jw_cad JWC drawing that holds a building's plan and pairs
of elevations, builds 3-D line segments from them, draws a two-point
perspective, previews it and saves it as a new JWC drawing. It comes with
sample drawings and a layer-usage guide.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The preview and the layer document need a Japanese font; the libraries come from shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "poppler-utils")
include(CPack)
