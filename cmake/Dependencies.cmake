# Every third-party library comes from Debian's packages (see ./run for the list).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(FlatBuffers REQUIRED CONFIG)
find_program(FLATC flatc REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image SDL2_mixer)
add_library(poem::sdl INTERFACE IMPORTED)
target_link_libraries(poem::sdl INTERFACE PkgConfig::SDL2)
# Each SDL library on its own, for the engine modules that use only some of them.
foreach(lib sdl2 SDL2_image SDL2_ttf SDL2_mixer)
  string(TOUPPER ${lib} var)
  pkg_check_modules(POEM_${var} REQUIRED IMPORTED_TARGET ${lib})
  string(TOLOWER ${lib} name)
  add_library(poem::${name} INTERFACE IMPORTED)
  target_link_libraries(poem::${name} INTERFACE PkgConfig::POEM_${var})
endforeach()

pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
add_library(poem::curl INTERFACE IMPORTED)
target_link_libraries(poem::curl INTERFACE PkgConfig::CURL)

add_library(poem::fmt INTERFACE IMPORTED)
target_link_libraries(poem::fmt INTERFACE fmt::fmt)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(poem::bullet INTERFACE IMPORTED)
target_link_libraries(poem::bullet INTERFACE PkgConfig::BULLET)
