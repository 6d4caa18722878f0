# What `cmake --install` puts where (GNUInstallDirs), and the Debian package `scripts/package` builds
# from the same rules with CPack. The game finds its data in share/nullgrid beside bin/, wherever the
# tree is installed.
include(GNUInstallDirs)
# The documents go to share/doc/nullgrid, named like the package rather than the project.
set(NG_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/nullgrid)

set(NG_HOMEPAGE "https://nullgrid.org" CACHE STRING "The game's web site (metainfo, package)")
# The metainfo names its screenshots by their path below the web site; the pictures themselves are
# dist/screenshots/ of the source.
set(NG_SCREENSHOT_BASE "${NG_HOMEPAGE}/screenshots")
set(NG_DIST ${CMAKE_SOURCE_DIR}/dist)
set(NG_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

configure_file(${NG_DIST}/nullgrid.desktop.in ${NG_DIST_OUT}/${NG_APP_ID}.desktop @ONLY)
configure_file(${NG_DIST}/nullgrid.metainfo.xml.in ${NG_DIST_OUT}/${NG_APP_ID}.metainfo.xml @ONLY)
configure_file(${NG_DIST}/copyright ${NG_DIST_OUT}/copyright @ONLY)

# Manual pages and the change log go out compressed, as the system's own do (gzip -n: no name or
# time stamp, so the same bytes every build).
set(NG_DIST_GZ)
foreach(page nullgrid.6 nullgrid-run.1 nullgrid-mod.1 changelog)
  if(page STREQUAL changelog)
    set(src ${NG_DIST}/changelog)
  else()
    set(src ${NG_DIST}/man/${page})
  endif()
  configure_file(${src} ${NG_DIST_OUT}/${page} @ONLY)
  add_custom_command(OUTPUT ${NG_DIST_OUT}/${page}.gz
    COMMAND gzip -9 -n -c ${NG_DIST_OUT}/${page} > ${NG_DIST_OUT}/${page}.gz
    DEPENDS ${NG_DIST_OUT}/${page} VERBATIM)
  list(APPEND NG_DIST_GZ ${NG_DIST_OUT}/${page}.gz)
endforeach()
add_custom_target(ng_dist ALL DEPENDS ${NG_DIST_GZ})

set(NG_PROGRAMS nullgrid-run nullgrid-mod)
if(TARGET nullgrid)
  list(PREPEND NG_PROGRAMS nullgrid)
endif()
# The Debian package puts the programs into games/ as Debian's games are (scripts/package); they
# stay together, as the game starts the story tool from its own folder.
set(NG_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the programs go below the prefix")
install(TARGETS ${NG_PROGRAMS} RUNTIME DESTINATION ${NG_BINDIR})

# The data folder without what an older game wrote into the checkout's data/ (profiles, log, lock,
# unfinished saves): those are the player's, never the installation's.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/nullgrid
  PATTERN zem-savegames EXCLUDE
  PATTERN application.log EXCLUDE
  PATTERN nullgrid.lock EXCLUDE
  PATTERN .keep EXCLUDE
  PATTERN *.tmp* EXCLUDE
  PATTERN LICENSE EXCLUDE)

# The catalogues of the game's texts, where the programs look for them: ../share/locale beside bin/.
foreach(mo ${NG_CATALOGUES})
  get_filename_component(dir ${mo} DIRECTORY)
  file(RELATIVE_PATH rel ${CMAKE_BINARY_DIR}/share/locale ${dir})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${rel})
endforeach()

install(FILES ${NG_DIST_OUT}/${NG_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${NG_DIST_OUT}/${NG_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${NG_DIST}/icons/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${NG_APP_ID}.png)
endforeach()
install(FILES ${NG_DIST}/icons/scalable.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${NG_APP_ID}.svg)
install(FILES ${NG_DIST_OUT}/nullgrid.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${NG_DIST_OUT}/nullgrid-run.1.gz ${NG_DIST_OUT}/nullgrid-mod.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${NG_DIST_OUT}/copyright ${NG_DIST_OUT}/changelog.gz
  DESTINATION ${NG_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/LICENSE DESTINATION ${NG_DOCDIR}
  RENAME LICENSE.data)

# The Debian package: its library dependencies come from the binaries (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nullgrid)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "NullGrid developers")
set(CPACK_PACKAGE_CONTACT "NullGrid developers <dev@nullgrid.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hacking game at an on-screen terminal")
set(CPACK_PACKAGE_DESCRIPTION
  "NullGrid is a single-player hacking game. You sit at an on-screen terminal and\n"
  "type scan, connect, crack, decrypt, download and transfer against a simulated\n"
  "network loaded from plain-text stories, while a trace timer hunts you. The game\n"
  "speaks Indonesian. Ships a tutorial and a campaign, nullgrid-run to play the\n"
  "game by script and nullgrid-mod to check and prove stories.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${NG_HOMEPAGE})
# The menus ask fontconfig for a face; DejaVu Sans is what they fall back on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
