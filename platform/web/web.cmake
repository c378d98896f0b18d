# The browser build (./web.sh): the engine and the game compiled by emscripten
# with the page's back end (platform/web/) in place of SDL. Nothing from the
# desktop's system include folder is on the include path: the one header-only
# library (nlohmann-json) is copied from its Debian package into the build.
# The browser's platform (WebPlatform, platform/web/) takes the place of the
# desktop's and of SDL: local storage for SQLite, the uncompressed PNG codec for
# libpng, navigator.onLine and a new tab for the machine's network and
# xdg-open, the page's canvas and Web Audio for the SDL window and sound.

set(TATTOO_NLOHMANN_HEADERS /usr/include/nlohmann CACHE PATH "The Debian package's nlohmann-json headers (nlohmann-json3-dev)")
if(NOT EXISTS ${TATTOO_NLOHMANN_HEADERS}/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp not found in ${TATTOO_NLOHMANN_HEADERS}: apt-get install nlohmann-json3-dev")
endif()
set(WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${WEB_INCLUDE})
file(COPY ${TATTOO_NLOHMANN_HEADERS} DESTINATION ${WEB_INCLUDE})

set(TATTOO_WEB_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH "The game's fonts (fonts-dejavu-core), shipped as web fonts")
set(WEB_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${WEB_FONT_DIR})
# Cut to the letters the game writes (all of its texts are ASCII; Latin-1 and
# the usual punctuation for safety): 0.75 MB a font becomes about 0.04 MB.
# The browser draws a letter outside the cut in a font of its own. Debian's
# python3-fonttools is a module of Debian's own python3.
set(TATTOO_FONTTOOLS_PYTHON /usr/bin/python3 CACHE FILEPATH "A python3 with fontTools (python3-fonttools)")
set(WEB_FONT_LETTERS "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201E,U+2022,U+2026,U+20AC,U+2122")
foreach(font DejaVuSans DejaVuSans-Bold)
  if(NOT EXISTS ${TATTOO_WEB_FONTS}/${font}.ttf)
    message(FATAL_ERROR "${font}.ttf not found in ${TATTOO_WEB_FONTS}: apt-get install fonts-dejavu-core")
  endif()
  if(${TATTOO_WEB_FONTS}/${font}.ttf IS_NEWER_THAN ${WEB_FONT_DIR}/${font}.ttf)
    execute_process(COMMAND ${TATTOO_FONTTOOLS_PYTHON} -m fontTools.subset ${TATTOO_WEB_FONTS}/${font}.ttf --unicodes=${WEB_FONT_LETTERS}
                      --layout-features=kern,liga --no-hinting --desubroutinize --output-file=${WEB_FONT_DIR}/${font}.ttf
                    RESULT_VARIABLE subset_result)
    if(NOT subset_result EQUAL 0)
      message(FATAL_ERROR "fontTools could not cut ${font}.ttf: apt-get install python3-fonttools")
    endif()
  endif()
endforeach()

set(WEB_FLAGS -fwasm-exceptions)
# The compat <coroutine> (platform/web/compat) reaches the library's experimental names.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-deprecated-experimental-coroutine ${WEB_FLAGS})

# The engine's folders (ENGINE_SOURCES, from CMakeLists.txt) and the browser's platform.
file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS platform/web/*.cpp)
add_library(engine STATIC ${ENGINE_SOURCES} ${WEB_PLATFORM_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${WEB_INCLUDE})
# Where the C++ library of this emscripten lacks a C++20 header.
target_include_directories(engine SYSTEM PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/compat)
# The data folder is packaged at /data of the page's file system.
target_compile_definitions(engine PUBLIC TATTOO_SOURCE_DIR="" TATTOO_HAVE_WEB=1)

file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS
  state/*.cpp gameplay/*.cpp screens/*.cpp components/*.cpp ads/*.cpp shop/*.cpp game/autoplay.cpp game/game_registry.cpp game/game_setup.cpp)
add_library(game STATIC ${WEB_GAME_SOURCES})
target_link_libraries(game PUBLIC engine)

set(WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/platform/web)
add_executable(tattoo-studio game/web_main.cpp)
target_link_libraries(tattoo-studio PRIVATE game)
set_target_properties(tattoo-studio PROPERTIES SUFFIX ".js")
target_link_options(tattoo-studio PRIVATE
  ${WEB_FLAGS}
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_web_page_hidden','_web_page_shown','_web_point_of','_web_scene_name','_web_is_active','_web_pref','_web_ad_close_point','_web_collider_point']"
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','ccall']"
  "SHELL:--js-library ${WEB_DIR}/library_studio.js"
  "SHELL:--pre-js ${WEB_DIR}/studio.js"
  "SHELL:--pre-js ${WEB_DIR}/gallery_store.js"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${WEB_FONT_DIR}@/fonts"
  "SHELL:--exclude-file *.md")
set_property(TARGET tattoo-studio APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/library_studio.js ${WEB_DIR}/studio.js ${WEB_DIR}/gallery_store.js
  ${WEB_DIR}/index.html ${WEB_DIR}/manifest.webmanifest ${WEB_DIR}/service_worker.js ${WEB_DIR}/make_service_worker.mjs)
# The page, its manifest and icons, and the service worker that keeps them all for offline visits.
find_program(TATTOO_NODE node REQUIRED)
add_custom_command(TARGET tattoo-studio POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/index.html ${WEB_DIR}/manifest.webmanifest
          ${WEB_DIR}/icons/icon-192.png ${WEB_DIR}/icons/icon-512.png ${CMAKE_BINARY_DIR}
  COMMAND ${TATTOO_NODE} ${WEB_DIR}/make_service_worker.mjs ${CMAKE_BINARY_DIR} ${WEB_DIR}/service_worker.js)
