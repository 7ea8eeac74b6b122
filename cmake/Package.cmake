# Installing and packaging: `cmake --install` puts the game, its assets, its menu entry and its
# icon in the usual places of a prefix; CPack makes a .deb of the same files.
# The binary finds the assets from its own folder (CHALKDASH_INSTALLED_ASSETS), so a prefix may
# be moved after installing.

# Folders made by the install are rwxr-xr-x whatever the packager's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

install(TARGETS chalkdash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CHALKDASH_ASSET_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/chalkdash.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is the game's own art: the SVG as the scalable icon, and PNG sizes rasterised from it
# at build time by the game's rasteriser (SDL2_image), for menus that draw no SVG.
set(icon_svg ${CMAKE_SOURCE_DIR}/assets/art/icon/chalkdash.svg)
add_executable(chalkdash_svgpng ${CMAKE_SOURCE_DIR}/tools/art/svgpng.cpp)
target_link_libraries(chalkdash_svgpng PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
chalkdash_target_options(chalkdash_svgpng)
set(icon_pngs "")
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/chalkdash.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND chalkdash_svgpng ${icon_svg} ${png} ${size}
    DEPENDS chalkdash_svgpng ${icon_svg}
    COMMENT "Icon ${size}x${size}")
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(chalkdash_icons ALL DEPENDS ${icon_pngs})
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CHALKDASH_PACKAGE_MAINTAINER "Chalkdash developers <chalkdash@example.org>" CACHE STRING
  "The Maintainer field of the .deb")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chalkdash)
set(CPACK_PACKAGE_VENDOR "Chalkdash developers")
set(CPACK_PACKAGE_CONTACT "${CHALKDASH_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual game: draw chalk lines that carry a crowd of runners")
set(CPACK_PACKAGE_DESCRIPTION "A crowd of small runners runs to the right on its own; you cannot steer\n\
them. Draw short-lived chalk lines with the mouse or a finger to give them\n\
floors and slopes, set free more runners from the pods on the way, and bring\n\
as many as you can to the goal for up to three stars. Twelve characters with\n\
three levels each, and a gallery of reward pictures to unlock.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the fonts are opened by path at run time, so no library
# names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa, fonts-mplus")
# Sharing a picture opens the browser through xdg-open; the game plays without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
