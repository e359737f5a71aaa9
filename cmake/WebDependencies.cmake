# The browser edition's libraries. Emscripten has no Debian packages of its own: GLM and stb are
# header-only and come from Debian's copies through a folder of links (the system include folder
# itself would drag the host's C library in); Bullet and Recast/Detour are compiled from the
# sources that the desktop's packages are built from. The services the desktop takes from SDL,
# SDL_mixer, libepoxy, FreeType, fontconfig and SQLite come from the browser (html5.h, Web Audio,
# WebGL 2, localStorage) and from stb_truetype, so their targets are empty here.
find_package(Threads REQUIRED)

set(DOGWATCH_THIRD_PARTY "${PROJECT_SOURCE_DIR}/../shared/third_party" CACHE PATH
    "Folder with bullet-3.24/ and recastnavigation-1.5.1+e75adf8/ (the browser edition builds them)")
set(DOGWATCH_BULLET_DIR "${DOGWATCH_THIRD_PARTY}/bullet-3.24")
set(DOGWATCH_RECAST_DIR "${DOGWATCH_THIRD_PARTY}/recastnavigation-1.5.1+e75adf8")
foreach(need ${DOGWATCH_BULLET_DIR}/src/btBulletDynamicsAll.cpp ${DOGWATCH_RECAST_DIR}/Recast/Source/Recast.cpp)
  if(NOT EXISTS ${need})
    message(FATAL_ERROR "The browser edition compiles Bullet 3.24 and Recast/Detour 1.5.1+e75adf8 from "
                        "source, and ${need} is missing. Set DOGWATCH_THIRD_PARTY (./web.sh: the "
                        "environment variable DOGWATCH_THIRD_PARTY) to the folder that holds bullet-3.24/ "
                        "and recastnavigation-1.5.1+e75adf8/.")
  endif()
endforeach()

set(DOGWATCH_WEB_INCLUDE ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${DOGWATCH_WEB_INCLUDE})
foreach(lib glm stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: install Debian's lib${lib}-dev")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${DOGWATCH_WEB_INCLUDE}/${lib} SYMBOLIC)
endforeach()
add_library(PkgConfig::GLM INTERFACE IMPORTED)
target_include_directories(PkgConfig::GLM SYSTEM INTERFACE ${DOGWATCH_WEB_INCLUDE})
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE ${DOGWATCH_WEB_INCLUDE})
foreach(absent SDL2 SDL2_MIXER EPOXY FREETYPE FONTCONFIG SQLITE3)
  add_library(PkgConfig::${absent} INTERFACE IMPORTED)
endforeach()

# Third-party code is not ours to warn about.
add_library(bullet_web STATIC
  ${DOGWATCH_BULLET_DIR}/src/btLinearMathAll.cpp
  ${DOGWATCH_BULLET_DIR}/src/btBulletCollisionAll.cpp
  ${DOGWATCH_BULLET_DIR}/src/btBulletDynamicsAll.cpp)
target_include_directories(bullet_web SYSTEM PUBLIC ${DOGWATCH_BULLET_DIR}/src)
target_compile_options(bullet_web PRIVATE -w)
add_library(PkgConfig::BULLET ALIAS bullet_web)

file(GLOB recast_sources ${DOGWATCH_RECAST_DIR}/Recast/Source/*.cpp ${DOGWATCH_RECAST_DIR}/Detour/Source/*.cpp
     ${DOGWATCH_RECAST_DIR}/DetourCrowd/Source/*.cpp)
add_library(recastnav STATIC ${recast_sources})
# Debian puts the three libraries' headers in one folder, recastnavigation/: so does this build.
file(MAKE_DIRECTORY ${DOGWATCH_WEB_INCLUDE}/recastnavigation)
file(GLOB recast_headers ${DOGWATCH_RECAST_DIR}/Recast/Include/*.h ${DOGWATCH_RECAST_DIR}/Detour/Include/*.h
     ${DOGWATCH_RECAST_DIR}/DetourCrowd/Include/*.h)
foreach(header ${recast_headers})
  get_filename_component(name ${header} NAME)
  file(CREATE_LINK ${header} ${DOGWATCH_WEB_INCLUDE}/recastnavigation/${name} SYMBOLIC)
endforeach()
target_include_directories(recastnav SYSTEM PUBLIC ${DOGWATCH_WEB_INCLUDE}/recastnavigation)
target_compile_options(recastnav PRIVATE -w)
