# The engine in layers: one static library per folder of engine/, each linking only the
# modules below it, so an include that goes the wrong way fails to link. Bottom to top:
#
#   base                              files, settings, log, contracts, JSON and plist readers
#   render   -> base                  the drawing interface, pictures, text pictures
#   audio    -> base                  the audio facade and its recording backend
#   scene    -> render                nodes, the stage and its parts, textures, sprite frames
#   action   -> scene                 actions and their manager (a part of the stage)
#   event    -> scene                 touches, keys and their dispatcher (a part of the stage)
#   fx       -> action                frame, skeletal and armature animation, particles
#   ui       -> action event          widgets, bitmap fonts
#   io       -> ui fx                 scene files and their timelines, made into nodes of all the above
#   backend  -> event                 the frame loops (headless here; SDL and web in their folders)
#
# reef_engine is all of them. The SDL folders (sdl/) form reef_engine_sdl.
#
# Static libraries link whatever is missing later, so each module is also linked alone as a
# shared library that may leave nothing undefined: a call into a module it does not link
# stops the build (not in sanitizer builds, whose runtimes are linked into programs only).
set(REEF_ENGINE_MODULES)
function(reef_layer_check library)
  if(NOT REEF_SANITIZE AND NOT REEF_TSAN)
    add_library(${library}_layer_check SHARED ${CMAKE_BINARY_DIR}/layer_check.cpp)
    target_link_libraries(${library}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    target_link_options(${library}_layer_check PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
file(WRITE ${CMAKE_BINARY_DIR}/layer_check.cpp "// Nothing: the module's own objects are linked whole.\n")
function(reef_engine_module name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/${name}/*.cpp ${CMAKE_SOURCE_DIR}/engine/${name}/headless/*.cpp
       ${CMAKE_SOURCE_DIR}/engine/${name}/recording/*.cpp)
  add_library(reef_engine_${name} STATIC ${sources})
  target_include_directories(reef_engine_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(reef_engine_${name} PUBLIC ${ARGN})
  set_target_properties(reef_engine_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  set(REEF_ENGINE_MODULES ${REEF_ENGINE_MODULES} reef_engine_${name} PARENT_SCOPE)
  reef_layer_check(reef_engine_${name})
endfunction()

reef_engine_module(base ZLIB::ZLIB Threads::Threads PkgConfig::TINYXML2 nlohmann_json::nlohmann_json)
reef_engine_module(render reef_engine_base PkgConfig::STB)
reef_engine_module(audio reef_engine_base)
reef_engine_module(scene reef_engine_render)
reef_engine_module(action reef_engine_scene)
reef_engine_module(event reef_engine_scene)
reef_engine_module(fx reef_engine_action)
reef_engine_module(ui reef_engine_action reef_engine_event)
reef_engine_module(io reef_engine_ui reef_engine_fx)
reef_engine_module(backend reef_engine_event)

add_library(reef_engine INTERFACE)
target_link_libraries(reef_engine INTERFACE ${REEF_ENGINE_MODULES})

file(GLOB_RECURSE ENGINE_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*/sdl/*.cpp)
add_library(reef_engine_sdl STATIC ${ENGINE_SDL_SOURCES})
target_link_libraries(reef_engine_sdl PUBLIC reef_engine_backend reef_engine_audio PkgConfig::SDL2)
