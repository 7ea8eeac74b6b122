# Makes the .deb with CPack from the build and reads it back with dpkg-deb: its dependencies
# are the Debian libraries the binary links (found by dpkg-shlibdeps) and the fonts the game
# opens, and it holds the game, its assets, its menu entry and its icon under /usr.
#
# cmake -DBUILD_DIR=<build folder> -P DebPackage.cmake

set(root "${BUILD_DIR}/deb-package-test")
file(REMOVE_RECURSE "${root}")

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

execute_process(COMMAND cpack --config "${BUILD_DIR}/CPackConfig.cmake" -B "${root}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB debs "${root}/chalkdash_*.deb")
list(LENGTH debs count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
  fail("cpack made no single chalkdash .deb (exit ${result}):\n${output}")
endif()

execute_process(COMMAND dpkg-deb --field ${debs} Package Section Maintainer Depends
  RESULT_VARIABLE result OUTPUT_VARIABLE fields ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  fail("dpkg-deb cannot read the package: ${errors}")
endif()
foreach(expected "Package: chalkdash" "Section: games" "Maintainer: [^\n]+<[^>]+@[^>]+>")
  if(NOT fields MATCHES "${expected}")
    fail("the package's control fields lack \"${expected}\":\n${fields}")
  endif()
endforeach()
string(REGEX MATCH "Depends: [^\n]*" depends "${fields}")
foreach(package libsdl2-2\\.0-0 libsdl2-image libsdl2-ttf libsdl2-mixer libbox2d libpugixml libstdc\\+\\+6
    fonts-comfortaa fonts-mplus)
  if(NOT depends MATCHES "[ ,]${package}")
    fail("the package does not depend on ${package}: ${depends}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --contents ${debs} RESULT_VARIABLE result OUTPUT_VARIABLE contents)
foreach(file ./usr/bin/chalkdash ./usr/share/chalkdash/assets/Data/levels.json
    ./usr/share/applications/chalkdash.desktop ./usr/share/icons/hicolor/scalable/apps/chalkdash.svg
    ./usr/share/icons/hicolor/48x48/apps/chalkdash.png)
  string(FIND "${contents}" " ${file}\n" at)
  if(at EQUAL -1)
    fail("the package does not hold ${file}")
  endif()
endforeach()

file(REMOVE_RECURSE "${root}")
