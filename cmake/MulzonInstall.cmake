# Installation (cmake --install) and the Debian package (cpack -G DEB): the three programs side by
# side in bin/ (the desktop program and the command-line tool start the engine from their own
# folder), the desktop entry with its icon and the project files' MIME type, the man pages, the
# user manual (which the help window finds from the program's folder) and the examples.
include(GNUInstallDirs)
# The package's name, not the project's, names its documentation folder, as Debian's do.
set(mulzon_docdir ${CMAKE_INSTALL_DATADIR}/doc/mulzonw)

set(mulzon_programs mulzon MULZONX3)
if(MULZON_GUI)
  list(APPEND mulzon_programs mulzonw)
endif()
install(TARGETS ${mulzon_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES packaging/mulzonw.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/mulzonw.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/mulzonw-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME mulzonw.xml)
install(FILES packaging/man/mulzon.1 packaging/man/MULZONX3.1 packaging/man/mulzonw.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY examples/ DESTINATION ${mulzon_docdir}/examples)
install(DIRECTORY manual/ DESTINATION ${mulzon_docdir}/manual)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mulzonw)
set(CPACK_PACKAGE_VENDOR "MulzonW developers")
set(CPACK_PACKAGE_CONTACT "MulzonW developers <mulzonw@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Multizone airflow and contaminant analysis of buildings")
set(CPACK_PACKAGE_DESCRIPTION
    "Draw a building level by level on a grid, give its zones, openings, ducts, air handlers,\
 contaminant sources and occupants their data, simulate its airflow with the bundled engine and\
 look at the results on the drawing, in plots and in exports.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY mulzonw)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the programs link (Qt among them) become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
