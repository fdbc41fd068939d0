# What the desktop runtime adds to the build: SDL2_ttf and SDL2_mixer for the SDL backends,
# and the parts of the resource tree that come from Debian packages and sound recipes
# (sounds: assets/Audio/README.md; the font and its licence: assets/fonts/README.md).
pkg_check_modules(SDL2_EXTRAS REQUIRED IMPORTED_TARGET SDL2_ttf SDL2_mixer)
target_link_libraries(reef_engine_sdl PUBLIC PkgConfig::SDL2_EXTRAS)

set(RUNTIME_OUTPUTS)

# Fonts: copied from their Debian package (fonts-comfortaa), never committed.
find_file(REEF_FONT_COMFORTAA Comfortaa-Bold.ttf PATHS /usr/share/fonts/truetype/comfortaa NO_DEFAULT_PATH REQUIRED)
foreach(out fonts/Comfortaa-Bold.ttf CSBs/jianti.TTF)
  add_custom_command(OUTPUT ${REEF_RES_DIR}/${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${REEF_FONT_COMFORTAA} ${REEF_RES_DIR}/${out}
    DEPENDS ${REEF_FONT_COMFORTAA} VERBATIM)
  list(APPEND RUNTIME_OUTPUTS ${REEF_RES_DIR}/${out})
endforeach()

# Sounds: each recipe assets/Audio/<name>.sox is a sox command line (OUT marks the output)
# rendered to WAV, then encoded by lame into res/Audio/<name>.mp3, the names the game plays.
find_program(REEF_SOX sox REQUIRED)
find_program(REEF_LAME lame REQUIRED)
file(GLOB SOUND_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Audio/*.sox)
foreach(recipe ${SOUND_RECIPES})
  get_filename_component(name ${recipe} NAME_WE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipe})
  file(STRINGS ${recipe} lines)
  set(command "")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#")
      string(APPEND command " ${line}")
    endif()
  endforeach()
  separate_arguments(command UNIX_COMMAND "${command}")
  set(wav ${CMAKE_BINARY_DIR}/sounds/${name}.wav)
  set(mp3 ${REEF_RES_DIR}/Audio/${name}.mp3)
  list(TRANSFORM command REPLACE "^OUT$" ${wav})
  add_custom_command(OUTPUT ${mp3}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/sounds ${REEF_RES_DIR}/Audio
    COMMAND ${REEF_SOX} -R -V1 ${command}
    COMMAND ${REEF_LAME} --quiet -V 4 ${wav} ${mp3}
    DEPENDS ${recipe}
    COMMENT "Making sound Audio/${name}.mp3" VERBATIM)
  list(APPEND RUNTIME_OUTPUTS ${mp3})
endforeach()

add_custom_target(runtime_resources ALL DEPENDS ${RUNTIME_OUTPUTS})
add_dependencies(resources runtime_resources)
