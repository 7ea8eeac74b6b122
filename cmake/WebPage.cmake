# The page: the game module (chalkdash.js, .wasm), its packed assets (chalkdash.data) and the
# page's own files, together in ${CMAKE_BINARY_DIR}/site.
set(site ${CMAKE_BINARY_DIR}/site)
set_target_properties(chalkdash PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})

# The fonts the game looks for on a desktop, packed where it looks.
set(web_fonts
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
  /usr/share/fonts/opentype/mplus/Mplus1-Bold.otf)
set(font_packs "")
foreach(font ${web_fonts})
  list(APPEND font_packs "SHELL:--preload-file ${font}@${font}")
endforeach()

target_link_options(chalkdash PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  # SDL calls these from its own JavaScript, out of the linker's sight.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
  -sEXIT_RUNTIME=0
  -sINVOKE_RUN=0
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,callMain,addRunDependency,removeRunDependency]
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/storage.js"
  -lGL
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  ${font_packs})
set_property(TARGET chalkdash APPEND PROPERTY LINK_DEPENDS ${web_fonts} ${CMAKE_SOURCE_DIR}/web/storage.js)

# The page's own files, copied beside the module, and the service worker with the
# build's fingerprint: a changed build is a changed worker, which browsers install anew.
set(page_files index.html page.css page.js manifest.webmanifest)
list(TRANSFORM page_files PREPEND ${CMAKE_SOURCE_DIR}/web/)
# A target that runs on every build, after the module: the page's files change on their own.
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${site}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web/icons ${site}/icons
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
    -P ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  COMMENT "Copying the page beside the module"
  VERBATIM)
add_dependencies(web_page chalkdash)
