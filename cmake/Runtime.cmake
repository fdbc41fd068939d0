# What the desktop runtime adds to the build: SDL2_ttf and SDL2_mixer for the SDL backends,
# and the parts of the resource tree that come from Debian packages and sound recipes
# (sounds: assets/Audio/README.md; the font and its licence: assets/fonts/README.md).
pkg_check_modules(SDL2_EXTRAS REQUIRED IMPORTED_TARGET SDL2_ttf SDL2_mixer)
target_link_libraries(reef_engine_sdl PUBLIC PkgConfig::SDL2_EXTRAS)

set(RUNTIME_OUTPUTS)

# Fonts: copied from their Debian package (fonts-comfortaa), never committed.
find_file(REEF_FONT_COMFORTAA Comfortaa-Bold.ttf PATHS /usr/share/fonts/truetype/comfortaa NO_DEFAULT_PATH REQUIRED)
foreach(out fonts/Comfortaa-Bold.ttf)
  add_custom_command(OUTPUT ${REEF_RES_DIR}/${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${REEF_FONT_COMFORTAA} ${REEF_RES_DIR}/${out}
    DEPENDS ${REEF_FONT_COMFORTAA} VERBATIM)
  list(APPEND RUNTIME_OUTPUTS ${REEF_RES_DIR}/${out})
endforeach()

add_custom_target(runtime_resources ALL DEPENDS ${RUNTIME_OUTPUTS})
add_dependencies(resources runtime_resources)
