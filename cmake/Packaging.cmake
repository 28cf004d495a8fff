# Installation into the standard places of a Linux desktop, and a Debian
# package of that installation built by CPack (`make package`).
include(GNUInstallDirs)

set(QUORLEN_APP_ID com.tarnwick.quorlen)
set(quorlen_res ${PROJECT_SOURCE_DIR}/resources)

if(TARGET quorlen)
  install(TARGETS quorlen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${quorlen_res}/${QUORLEN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${quorlen_res}/${QUORLEN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 128)
  set(picture icon-${size}.png)
  if(size EQUAL 16)
    set(picture icon.png)
  endif()
  install(FILES ${quorlen_res}/${picture}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quorlen.png)
endforeach()
install(FILES ${quorlen_res}/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME quorlen.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorlen)
set(CPACK_PACKAGE_VENDOR Tarnwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "combine columns of keywords into search phrases")
set(CPACK_PACKAGE_DESCRIPTION "\
Quorlen builds lists of search phrases by combining keywords. Up to five
keyword columns, typed or loaded from text files, are combined into the lines
of an output file: every combination of one line from each ticked column.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarnwick Quorlen team <quorlen@tarnwick.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tarnwick.example/quorlen)
# Dependencies come from the libraries the binary links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
