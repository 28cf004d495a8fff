# Installation into the standard places of a Linux desktop, and two Debian
# packages of it built by CPack (`make package`): `quorlen`, the window
# program (component `window`), and `quorlen-cli`, the command line alone
# with nothing of Qt (component `cli`), so a server can install it by itself.
include(GNUInstallDirs)

set(QUORLEN_APP_ID com.tarnwick.quorlen)
set(quorlen_res ${PROJECT_SOURCE_DIR}/resources)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME window)

if(TARGET quorlen)
  install(TARGETS quorlen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS quorlen-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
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

# What Debian wants in each package besides its files: the copyright file
# and the changelog in /usr/share/doc/<package>, and a manual page for each
# program. Compressed with gzip -9n (no name, no time stamp), so the same
# sources give the same package.
set(quorlen_debian ${PROJECT_SOURCE_DIR}/resources/debian)
set(quorlen_gz_dir ${CMAKE_BINARY_DIR}/compressed)

function(quorlen_gzip source)
  get_filename_component(name ${source} NAME)
  set(output ${quorlen_gz_dir}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${quorlen_gz_dir}
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${source} ${output}
    DEPENDS ${source} VERBATIM)
  add_custom_target(gzip_${name} ALL DEPENDS ${output})
endfunction()
quorlen_gzip(${quorlen_debian}/changelog)

# quorlen_debian_docs(<package> [COMPONENT <component>])
function(quorlen_debian_docs package)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" COMPONENT "")
  if(arg_COMPONENT)
    set(component COMPONENT ${arg_COMPONENT})
  endif()
  install(FILES ${quorlen_debian}/copyright ${quorlen_gz_dir}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} ${component})
endfunction()

# quorlen_man_page(<page.1> [COMPONENT <component>]): the page may be made by the build.
function(quorlen_man_page page)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" COMPONENT "")
  if(arg_COMPONENT)
    set(component COMPONENT ${arg_COMPONENT})
  endif()
  get_filename_component(name ${page} NAME)
  quorlen_gzip(${page})
  install(FILES ${quorlen_gz_dir}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 ${component})
endfunction()

quorlen_debian_docs(quorlen)
quorlen_man_page(${quorlen_res}/quorlen.1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorlen)
# The user's guide, by topic, where README.md links to it.
install(FILES ${PROJECT_SOURCE_DIR}/docs/window.md ${PROJECT_SOURCE_DIR}/docs/command-line.md
              ${PROJECT_SOURCE_DIR}/docs/lists-and-tables.md ${PROJECT_SOURCE_DIR}/docs/ad-platform-files.md
              ${PROJECT_SOURCE_DIR}/docs/figures.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorlen/docs)
quorlen_debian_docs(quorlen-cli COMPONENT cli)
quorlen_man_page(${QUORLEN_CLI_MAN_PAGE} COMPONENT cli)
add_dependencies(gzip_quorlen-cli.1 quorlen-cli-man)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorlen)
set(CPACK_PACKAGE_VENDOR Tarnwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "combine columns of keywords into search phrases")
set(CPACK_PACKAGE_DESCRIPTION "\
Quorlen builds lists of search phrases by combining keywords. Up to five
keyword columns, typed, loaded from text files or taken from a column of a
CSV, TSV, .xlsx or .ods table, are combined into the lines of an output
file: every combination of one line from each ticked column.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarnwick Quorlen team <quorlen@tarnwick.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tarnwick.example/quorlen)
# Dependencies come from the libraries the binary links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL window cli)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME quorlen)
# CPack puts the one summary above each package's own description.
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_CLI_PACKAGE_NAME quorlen-cli)
set(CPACK_DEBIAN_CLI_DESCRIPTION "\
quorlen-cli is the command line of Quorlen: it writes every combination of
one line from each of up to five keyword lists, the same lines as the
window, for scripts, pipes, servers without a display and jobs split into
parts across machines. A list is a text file with one keyword per line, or
a column of a CSV, TSV, .xlsx or .ods table. It needs no graphical
libraries.")
include(CPack)
