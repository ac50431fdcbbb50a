# The browser build (emcmake): the targets the desktop finds on the system, made from SDL2 and
# Bullet built for WebAssembly under FURROW_WEB_PREFIX (scripts/web builds them there) and from
# the system's header-only libraries.
set(FURROW_WEB_PREFIX "" CACHE PATH "Where SDL2 and Bullet for WebAssembly are installed")
if(NOT EXISTS "${FURROW_WEB_PREFIX}/lib/libSDL2.a" OR NOT EXISTS "${FURROW_WEB_PREFIX}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "FURROW_WEB_PREFIX (${FURROW_WEB_PREFIX}) holds no SDL2 and Bullet for WebAssembly; scripts/web builds them")
endif()
set(FURROW_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the site's files are written")
set(FURROW_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(FURROW_BUILD_BENCH OFF CACHE BOOL "" FORCE)
# Its libc++ has only <experimental/coroutine> (see platform/std_compat.hpp), which clang 14
# marks as going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# SDL2's include folder goes before emcc's own SDL 1.2 headers.
add_library(furrow_web_sdl2 INTERFACE)
target_include_directories(furrow_web_sdl2 BEFORE INTERFACE ${FURROW_WEB_PREFIX}/include/SDL2 ${FURROW_WEB_PREFIX}/include)
target_link_libraries(furrow_web_sdl2 INTERFACE ${FURROW_WEB_PREFIX}/lib/libSDL2.a)
add_library(SDL2::SDL2 ALIAS furrow_web_sdl2)

set(BULLET_INCLUDE_DIRS ${FURROW_WEB_PREFIX}/include/bullet)
set(BULLET_LIBRARIES
  ${FURROW_WEB_PREFIX}/lib/libBulletDynamics.a
  ${FURROW_WEB_PREFIX}/lib/libBulletCollision.a
  ${FURROW_WEB_PREFIX}/lib/libLinearMath.a
)

# WebGL comes with the link flags of the game itself.
add_library(OpenGL::OpenGL INTERFACE IMPORTED)
add_library(OpenGL::EGL INTERFACE IMPORTED)
# No threads: the threaded paths take their single-threaded forms (engine/core/threads.hpp).
add_library(Threads::Threads INTERFACE IMPORTED)

# Header-only libraries from the system, each seen through a folder of its own so that no other
# system header can reach the WebAssembly build.
function(furrow_web_system_headers target folder probe)
  find_path(dir ${folder}/${probe} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT dir)
    message(FATAL_ERROR "${folder}/${probe} is not installed")
  endif()
  set(root ${CMAKE_BINARY_DIR}/system-headers/${folder})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${dir}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  unset(dir CACHE)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${root})
endfunction()
furrow_web_system_headers(furrow_web_stb_headers stb stb_truetype.h)
furrow_web_system_headers(nlohmann_json::nlohmann_json nlohmann json.hpp)

# The desktop links Debian's compiled stb; here the two parts the game uses are compiled in.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/stb/stb.cpp CONTENT
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_truetype.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n")
add_library(furrow_web_stb STATIC ${CMAKE_BINARY_DIR}/stb/stb.cpp)
target_link_libraries(furrow_web_stb PUBLIC furrow_web_stb_headers)
target_compile_options(furrow_web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS furrow_web_stb)

# Tools the site's build runs: Debian's python3 (fontTools is a Debian package) and node.
find_program(FURROW_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(FURROW_WEB_NODE node PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The game's site in FURROW_WEB_SITE_DIR: `target` (from `main_source`) with its data (the assets,
# and the fonts cut down to what the game shows), the page from web/, the web app's manifest and
# icons, and the service worker, put together by web/make_site.py.
function(furrow_web_site target main_source)
  set(web ${PROJECT_SOURCE_DIR}/web)
  set(out ${CMAKE_BINARY_DIR}/site-parts)

  set(fonts "")
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    find_file(path_${font} ${font} PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT path_${font})
      message(FATAL_ERROR "${font} is not installed (fonts-dejavu-core)")
    endif()
    list(APPEND fonts ${path_${font}})
    list(APPEND subset_fonts ${out}/fonts/${font})
  endforeach()
  # The texts it reads go into a depfile, so a new character in one cuts the fonts again.
  add_custom_command(OUTPUT ${subset_fonts}
    COMMAND ${FURROW_WEB_PYTHON} ${web}/subset_fonts.py ${out}/fonts ${fonts} --texts ${PROJECT_SOURCE_DIR}/src
            ${FURROW_ASSET_DIR} --depfile ${out}/fonts.d
    DEPENDS ${web}/subset_fonts.py ${fonts}
    DEPFILE ${out}/fonts.d
    COMMENT "Cutting the fonts down to the characters the game shows")
  add_custom_target(${target}_fonts DEPENDS ${subset_fonts})

  set(data_files ${FURROW_ASSET_DIR}/ads.json ${FURROW_ASSET_DIR}/levels/tow.json ${FURROW_ASSET_DIR}/levels/cargo.json)
  set(preload "SHELL:--preload-file ${FURROW_ASSET_DIR}@/assets")
  foreach(font ${subset_fonts})
    get_filename_component(name ${font} NAME)
    list(APPEND preload "SHELL:--preload-file ${font}@/fonts/${name}")
  endforeach()

  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/sdl_js_functions.txt CONTENT "\$autoResumeAudioContext\n\$dynCall\n")
  add_executable(${target} ${main_source})
  add_dependencies(${target} ${target}_fonts)
  set_target_properties(${target} PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${out}
    LINK_DEPENDS "${data_files};${subset_fonts};${web}/store.js"
  )
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2
    # The renderer enables the one extension it uses (engine/render/gl_backend.cpp).
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_RUNTIME_METHODS=ccall,callMain
    # SDL's audio calls these from its JavaScript; a file keeps their $ away from the shell.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl_js_functions.txt
    --pre-js ${web}/store.js
    ${preload}
  )

  # The icon painted by the game's own drawing code, run under node as the site is built.
  add_executable(${target}_icon ${PROJECT_SOURCE_DIR}/packaging/furrow_icon.cpp)
  target_link_libraries(${target}_icon PRIVATE furrow_engine_render)
  # One file: node's own fetch cannot load a wasm file beside it for this emscripten.
  target_link_options(${target}_icon PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1)
  set(icons ${out}/icons)
  foreach(size 192 512)
    list(APPEND icon_files ${icons}/any/${size}x${size}/apps/org.example.furrow.png
         ${icons}/maskable/${size}x${size}/apps/org.example.furrow.png)
  endforeach()
  add_custom_command(OUTPUT ${icon_files}
    COMMAND ${FURROW_WEB_NODE} $<TARGET_FILE:${target}_icon> ${icons}/any 192 512
    COMMAND ${FURROW_WEB_NODE} $<TARGET_FILE:${target}_icon> --maskable ${icons}/maskable 192 512
    DEPENDS ${target}_icon
    COMMENT "Painting the web app's icons")

  set(page ${web}/index.html ${web}/site.js ${web}/device.js ${web}/sw.js ${web}/manifest.webmanifest)
  add_custom_command(OUTPUT ${out}/site.stamp
    COMMAND ${FURROW_WEB_PYTHON} ${web}/make_site.py ${FURROW_WEB_SITE_DIR} --page ${web} --build ${out} --icons ${icons}
    COMMAND ${CMAKE_COMMAND} -E touch ${out}/site.stamp
    DEPENDS ${target} ${web}/make_site.py ${page} ${icon_files}
    COMMENT "Putting the site together in ${FURROW_WEB_SITE_DIR}")
  add_custom_target(${target}_site ALL DEPENDS ${out}/site.stamp)
endfunction()
