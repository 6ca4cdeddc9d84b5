# The browser build (`./hotel web`): the game for WebAssembly with emscripten, single-threaded, against the
# libraries that tools/web/deps.sh builds from Debian's sources into HOTEL_WEB_DEPS, with the pictures and
# sounds of the native build in HOTEL_NATIVE_BUILD. Everything a host serves goes to HOTEL_WEB_OUT.

set(HOTEL_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The web libraries' install folder")
set(HOTEL_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build/release" CACHE PATH "A native build with art/ and sounds/")
set(HOTEL_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "The static folder of the page")
foreach(dir art sounds)
  if(NOT IS_DIRECTORY "${HOTEL_NATIVE_BUILD}/${dir}")
    message(FATAL_ERROR "the web build takes the pictures and sounds of a native build: no ${HOTEL_NATIVE_BUILD}/${dir}")
  endif()
endforeach()

# -O2: about as fast as -O3 in the page, and smaller and quicker to build.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

list(PREPEND CMAKE_FIND_ROOT_PATH "${HOTEL_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${HOTEL_WEB_DEPS}")
find_package(SDL2 REQUIRED CONFIG)
# SDL_image reads PNG through its own stb copy here, but its package file asks for libpng all the same.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_library(STB_LIBRARY stb PATHS "${HOTEL_WEB_DEPS}/lib" NO_DEFAULT_PATH REQUIRED)

# The loader's errors are exceptions; clang 14 finds the coroutine types in std::experimental; the
# standard library lacks floating-point from_chars, and emscripten's OpenAL a header (web/compat).
# clang's -Wpotentially-evaluated-expression and -Woverloaded-virtual are quiet as in the fuzz build; EM_ASM
# names its arguments $0, $1.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine -Wno-potentially-evaluated-expression
  -Wno-overloaded-virtual -Wno-dollar-in-identifier-extension
  "SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/from_chars_float.h")
include_directories(SYSTEM web/compat)
add_link_options(-fexceptions)

# Classes register themselves from static initialisers: the libraries are linked whole, as on the desktop.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
add_library(hotel_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(hotel_platform PUBLIC src "${HOTEL_WEB_DEPS}/include/stb")
# jni.h of Debian's JDK: the toast's Java bridge is built everywhere, and called only on Android.
file(GLOB JNI_DIRS /usr/lib/jvm/default-java/include /usr/lib/jvm/default-java/include/linux)
if(NOT JNI_DIRS)
  message(FATAL_ERROR "the web build reads jni.h of the JDK (default-jdk-headless)")
endif()
target_include_directories(hotel_platform SYSTEM PUBLIC ${JNI_DIRS})
target_link_libraries(hotel_platform PUBLIC SDL2::SDL2-static SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static
  box2d::box2d nlohmann_json::nlohmann_json ${STB_LIBRARY} openal)
# The page's file system has the content at /content, the pictures at /art and the sounds at /sounds.
target_compile_definitions(hotel_platform PUBLIC HOTEL_SOURCE_DIR="/")

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  src/audio/*.cpp src/scene_flow/*.cpp src/locations/*.cpp src/play/*.cpp src/ads/*.cpp src/app/*.cpp)
list(REMOVE_ITEM GAME_SOURCES ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${CMAKE_SOURCE_DIR}/src/app/browser_main.cpp)
add_library(hotel_game STATIC ${GAME_SOURCES})
target_link_libraries(hotel_game PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,hotel_platform>")

# The page also times the benchmarks' pile-up (?bench=pileup), against the native frame.
add_executable(hotel_web src/app/browser_main.cpp bench/pileup.cpp)
target_include_directories(hotel_web PRIVATE bench)
target_link_libraries(hotel_web PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,hotel_game>")
set_target_properties(hotel_web PROPERTIES OUTPUT_NAME game SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${HOTEL_WEB_OUT}")
# A page is killed by a tablet's browser well before 256 MB; the heap starts small and grows.
target_link_options(hotel_web PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMAXIMUM_MEMORY=512MB -sFORCE_FILESYSTEM=1 -sMIN_WEBGL_VERSION=1 -lGL -lopenal -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,IDBFS,addRunDependency,removeRunDependency -sEXIT_RUNTIME=0)

# The content, the pictures and the sounds as one package, gzipped: the page inflates it before the game
# starts. Sound recipes stay behind (the rendered clips go instead).
set(WEB_DATA "${CMAKE_BINARY_DIR}/game.data")
# The game's font, where the game looks for it on Debian (fonts-comic-neue).
set(WEB_FONT /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf)
file(GLOB_RECURSE WEB_DATA_INPUTS CONFIGURE_DEPENDS content/*.json content/art/*.svg
  "${HOTEL_NATIVE_BUILD}/art/*.pix" "${HOTEL_NATIVE_BUILD}/sounds/*.wav")
add_custom_command(OUTPUT "${WEB_DATA}" "${HOTEL_WEB_OUT}/game.data.js"
  COMMAND "${CMAKE_COMMAND}" -E env "NODE_PATH=$ENV{NODE_PATH}" python3 "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py"
    "${WEB_DATA}" --preload "${CMAKE_SOURCE_DIR}/content@/content" "${HOTEL_NATIVE_BUILD}/art@/art"
    "${HOTEL_NATIVE_BUILD}/sounds@/sounds" "${WEB_FONT}@${WEB_FONT}" --exclude "*/content/sounds/*" --exclude "*.part"
    --js-output=${HOTEL_WEB_OUT}/game.data.js --no-node
  DEPENDS ${WEB_DATA_INPUTS} ${WEB_FONT} COMMENT "Packing the content for the page" VERBATIM)
add_custom_command(OUTPUT "${HOTEL_WEB_OUT}/game.data.gz"
  COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1.part\" && mv \"$1.part\" \"$1\"" "${WEB_DATA}" "${HOTEL_WEB_OUT}/game.data.gz"
  DEPENDS "${WEB_DATA}" COMMENT "Compressing the content" VERBATIM)

# The page around the game, its icons, and the service worker, whose cache is named after what it holds.
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS web/page/*)
set(WEB_ICON "${HOTEL_WEB_OUT}/icon-512.png")
add_custom_command(OUTPUT "${WEB_ICON}"
  COMMAND "${HOTEL_NATIVE_BUILD}/tools/artcache/artcache" "${CMAKE_SOURCE_DIR}/web/icon.svg" "${CMAKE_BINARY_DIR}/icon.pix"
  COMMAND node "${CMAKE_SOURCE_DIR}/web/pix-to-png.mjs" "${CMAKE_BINARY_DIR}/icon.pix" "${WEB_ICON}"
  DEPENDS web/icon.svg web/pix-to-png.mjs COMMENT "Making the page's icon" VERBATIM)
add_custom_target(web_page ALL
  COMMAND "${CMAKE_COMMAND}" -DOUT=${HOTEL_WEB_OUT} -DSOURCE=${CMAKE_SOURCE_DIR}/web -P "${CMAKE_SOURCE_DIR}/web/page.cmake"
  DEPENDS hotel_web "${HOTEL_WEB_OUT}/game.data.gz" "${WEB_ICON}" ${WEB_PAGE_FILES}
  COMMENT "Writing the page and its service worker" VERBATIM)
