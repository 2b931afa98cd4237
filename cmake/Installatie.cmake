# The installed program: bin/facturering, its desktop entry, AppStream
# metainfo, scalable icon and man page; `cpack -G DEB` packs them.
# Everything else the program needs it makes at its first start in the
# program root (the user's XDG data folder).

set(FACT_APP_ID nl.facturering.Facturering)
# The date of the release entry in the metainfo, with the project's version.
set(FACT_RELEASE_DATE 2026-12-17)

configure_file(${CMAKE_SOURCE_DIR}/data/${FACT_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/data/${FACT_APP_ID}.metainfo.xml @ONLY)

find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/facturering.1.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_SOURCE_DIR}/data/facturering.1 > ${CMAKE_BINARY_DIR}/data/facturering.1.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/data/facturering.1
  VERBATIM)
add_custom_target(facturering_manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/data/facturering.1.gz)

install(FILES ${CMAKE_SOURCE_DIR}/data/${FACT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/data/${FACT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/facturering.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/data/facturering.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: its library dependencies are read from the program
# (dpkg-shlibdeps); the rest are what it starts or loads by name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME facturering)
set(CPACK_PACKAGE_VENDOR "Facturering")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Invoicing for delivery on fixed routes")
# CPack puts the summary first and indents the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Facturering keeps the master data, orders and invoices of a small\nproducer or trader that delivers to regular customers on fixed routes (a\nbakery, a flower-auction buyer): production lists, delivery notes, labels,\nperiodic invoicing, postings and turnover statistics. Its texts are Dutch.")
set(CPACK_PACKAGE_CONTACT "Facturering <facturering@localhost>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Facturering <facturering@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins (loaded, not linked), the archiver of the backups,
# the desktop's opener of files, a font with Arial's widths (the printed
# documents are laid out in Arial: in a wider font their texts are cut off
# in their boxes) and the Dutch texts of Qt's own dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, arj, xdg-utils, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# scripts/package.sh builds first; packing does not build the tests again.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

# The manual (handleiding/): copied beside the build's program, where the
# help commands find it, and installed into share/facturering/handleiding.
add_custom_target(facturering_handleiding ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/handleiding
          $<TARGET_FILE_DIR:facturering>/handleiding
  COMMENT "Copying the manual beside the program"
  VERBATIM)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/handleiding/ DESTINATION ${CMAKE_INSTALL_DATADIR}/facturering/handleiding)
