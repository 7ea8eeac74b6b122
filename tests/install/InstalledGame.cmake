# Installs the build into a fresh prefix outside the build folder, moves that prefix elsewhere
# and plays the installed game from there: a headless sim of a level and a few frames of the
# window. Then takes the prefix's assets away and expects the game to say where it looked,
# which shows that it read them from the prefix and not from the source tree, and plays from
# those assets through $CHALKDASH_ASSETS and from beside a copied binary.
#
# cmake -DBUILD_DIR=<build folder> -DDESKTOP_FILE_VALIDATE=<program> -P InstalledGame.cmake

if(NOT DEFINED ENV{TMPDIR} OR "$ENV{TMPDIR}" STREQUAL "")
  set(temp /tmp)
else()
  set(temp "$ENV{TMPDIR}")
endif()
string(RANDOM LENGTH 10 suffix)
set(root "${temp}/chalkdash-install-test-${suffix}")
set(prefix "${root}/moved")

function(fail)
  file(REMOVE_RECURSE "${root}")
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# Runs a binary (the installed one unless BINARY) headless, with no asset folder set unless ENV
# sets one.
function(run_game out_result out_output)
  cmake_parse_arguments(PARSE_ARGV 2 run "" "BINARY" "ENV;ARGS")
  if(NOT run_BINARY)
    set(run_BINARY "${prefix}/bin/chalkdash")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=CHALKDASH_ASSETS --unset=CHALKDASH_DATA_DIR
      SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${run_ENV} "${run_BINARY}" ${run_ARGS}
    WORKING_DIRECTORY "${root}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${output}${errors}" PARENT_SCOPE)
endfunction()

# Fails unless a headless run of Tovia:0 by the automatic player wins it with three stars.
function(expect_win what)
  run_game(result output ${ARGN} ARGS sim --level Tovia:0 --autoplay)
  if(NOT result EQUAL 0 OR NOT output MATCHES "\"state\":\"GAME_RESULTS\"" OR NOT output MATCHES "\"stars\":3")
    fail("${what} did not win Tovia:0 (exit ${result}):\n${output}")
  endif()
endfunction()

# Width and height of a PNG, from its header.
function(png_size file out)
  file(READ "${file}" header HEX OFFSET 16 LIMIT 8)
  string(SUBSTRING "${header}" 0 8 width)
  string(SUBSTRING "${header}" 8 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  set(${out} "${width}x${height}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${root}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${root}/staged"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  fail("cmake --install failed: ${errors}")
endif()
file(RENAME "${root}/staged" "${prefix}")

foreach(file bin/chalkdash share/chalkdash/assets/Data/levels.json share/chalkdash/assets/Levels/level1.xml
    share/applications/chalkdash.desktop share/icons/hicolor/scalable/apps/chalkdash.svg)
  if(NOT EXISTS "${prefix}/${file}")
    fail("not installed: ${file}")
  endif()
endforeach()
foreach(size 16 48 256)
  set(png "${prefix}/share/icons/hicolor/${size}x${size}/apps/chalkdash.png")
  if(NOT EXISTS "${png}")
    fail("no ${size}x${size} icon installed")
  endif()
  png_size("${png}" actual)
  if(NOT actual STREQUAL "${size}x${size}")
    fail("the ${size}x${size} icon is ${actual}")
  endif()
endforeach()

# The menu entry: valid, and its program and icon are the ones installed beside it.
set(desktop "${prefix}/share/applications/chalkdash.desktop")
if(NOT DESKTOP_FILE_VALIDATE)
  fail("desktop-file-validate is missing (desktop-file-utils; scripts/install-deps installs it)")
endif()
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop}" RESULT_VARIABLE result OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
  fail("desktop-file-validate: ${output}")
endif()
file(STRINGS "${desktop}" exec_line REGEX "^Exec=")
file(STRINGS "${desktop}" icon_line REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec_line}")
string(REGEX REPLACE "^Icon=" "" icon "${icon_line}")
if(NOT EXISTS "${prefix}/bin/${exec}")
  fail("the menu entry runs \"${exec}\", which is not in the prefix's bin/")
endif()
if(NOT EXISTS "${prefix}/share/icons/hicolor/scalable/apps/${icon}.svg")
  fail("the menu entry's icon \"${icon}\" is not installed")
endif()

expect_win("the installed sim")

run_game(result output ARGS --data-dir "${root}/data" --screen action --level Tovia:0 --frames 30
  --screenshot "${root}/window.png" --screenshot-frame 20)
if(NOT result EQUAL 0 OR NOT EXISTS "${root}/window.png")
  fail("the installed window did not draw its frames (exit ${result}):\n${output}")
endif()
png_size("${root}/window.png" actual)
if(NOT actual STREQUAL "1280x720")
  fail("the installed window's screenshot is ${actual}")
endif()

# Without the prefix's assets: no source tree to fall back on, an error naming the place instead;
# $CHALKDASH_ASSETS comes first; and assets/ beside a binary is found before any prefix.
set(elsewhere "${root}/elsewhere")
file(RENAME "${prefix}/share/chalkdash/assets" "${elsewhere}")
run_game(result output ARGS sim --level Tovia:0 --autoplay)
string(FIND "${output}" "${prefix}/share/chalkdash/assets/" named)
if(result EQUAL 0 OR named EQUAL -1)
  fail("without the prefix's assets the game should fail naming them (exit ${result}):\n${output}")
endif()
expect_win("the installed sim with CHALKDASH_ASSETS" ENV "CHALKDASH_ASSETS=${elsewhere}")
file(MAKE_DIRECTORY "${root}/portable")
file(COPY "${prefix}/bin/chalkdash" DESTINATION "${root}/portable")
file(RENAME "${elsewhere}" "${root}/portable/assets")
expect_win("a binary with assets/ beside it" BINARY "${root}/portable/chalkdash")

file(REMOVE_RECURSE "${root}")
