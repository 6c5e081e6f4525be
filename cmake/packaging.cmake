# What `cmake --install` puts beside the programs, and the Debian package made from it:
# `cpack -G DEB` in the build folder.
include(GNUInstallDirs)

# The AppStream id; the metainfo file is installed under it, as software centres expect.
set(ZENTROVA_APPSTREAM_ID io.github.zentrova.zentrova)
install(FILES ${PROJECT_SOURCE_DIR}/data/zentrova.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME ${ZENTROVA_APPSTREAM_ID}.metainfo.xml)

# Man pages go in compressed, as Debian keeps them.
find_program(GZIP_EXECUTABLE gzip)
set(man_pages ${PROJECT_SOURCE_DIR}/data/zentrova-cli.1)
if(ZENTROVA_GUI)
  list(APPEND man_pages ${PROJECT_SOURCE_DIR}/data/zentrova.1)
endif()
set(man_gz_files)
foreach(man_page ${man_pages})
  get_filename_component(man_name ${man_page} NAME)
  if(GZIP_EXECUTABLE)
    set(man_gz ${CMAKE_CURRENT_BINARY_DIR}/${man_name}.gz)
    add_custom_command(OUTPUT ${man_gz}
                       COMMAND ${GZIP_EXECUTABLE} -9n -c ${man_page} > ${man_gz}
                       DEPENDS ${man_page} VERBATIM)
    list(APPEND man_gz_files ${man_gz})
    install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
if(man_gz_files)
  add_custom_target(zentrova_man ALL DEPENDS ${man_gz_files})
endif()

# The Debian documents every package carries: the copyright file (machine-readable) and the
# changelog, compressed as Debian keeps it.
set(ZENTROVA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zentrova)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${ZENTROVA_DOC_DIR})
if(GZIP_EXECUTABLE)
  set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT ${changelog_gz}
                     COMMAND ${GZIP_EXECUTABLE} -9n -c ${PROJECT_SOURCE_DIR}/data/changelog > ${changelog_gz}
                     DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog VERBATIM)
  add_custom_target(zentrova_changelog ALL DEPENDS ${changelog_gz})
  install(FILES ${changelog_gz} DESTINATION ${ZENTROVA_DOC_DIR})
else()
  install(FILES ${PROJECT_SOURCE_DIR}/data/changelog DESTINATION ${ZENTROVA_DOC_DIR})
endif()

set(ZENTROVA_MAINTAINER "Zentrova developers <developers@zentrova.example.org>"
    CACHE STRING "Maintainer of the Debian package: name <address>")
set(CPACK_PACKAGE_NAME zentrova)
set(CPACK_PACKAGE_VENDOR "Zentrova")
set(CPACK_PACKAGE_CONTACT "${ZENTROVA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZENTROVA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "wizard that builds a small web site describing a collection of files")
# Lines stay well within 80 columns: dpkg shows them indented by one blank.
set(CPACK_PACKAGE_DESCRIPTION
    "A six-page wizard lists the files of a directory tree (or of a saved
DIRINFO list), lets you edit the list, pick colours and a layout, and
writes a frameset, a title page, a catalogue of all titles and one list
page or one page per file. zentrova-cli builds the same pages from the
command line.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zentrova)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt, the C++ runtime) become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
