# The resource tree build/res/ is made from assets/ (rules and house style: assets/README.md):
#   assets/sheets/<Sheet>/<frame>.svg  ->  res/<Sheet>.png + res/<Sheet>.plist, frame "<frame>.png"
#   any other <path>.svg               ->  res/<path>.png, rendered by rsvg-convert at its own size
#   any other file                     ->  res/<path>, copied
# README.md files stay behind. Every output depends on its sources only, so a build redoes
# just what changed.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(REEF_ASSETS_DIR ${CMAKE_SOURCE_DIR}/assets)
set(REEF_RES_DIR ${CMAKE_BINARY_DIR}/res)
set(REEF_FRAMES_DIR ${CMAKE_BINARY_DIR}/sheet-frames)  # sheet frames as PNG, before packing

file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS RELATIVE ${REEF_ASSETS_DIR} ${REEF_ASSETS_DIR}/*)
list(FILTER ASSET_FILES EXCLUDE REGEX "(^|/)README\\.md$")
# Sound recipes become sounds (cmake/Runtime.cmake); the recipes themselves stay behind.
list(FILTER ASSET_FILES EXCLUDE REGEX "\\.sox$")
list(SORT ASSET_FILES)

function(reef_render_svg svg png)
  get_filename_component(dir ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${RSVG_CONVERT} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rendering ${png}" VERBATIM)
endfunction()

set(ASSET_OUTPUTS)
set(SHEET_NAMES)
foreach(rel ${ASSET_FILES})
  set(src ${REEF_ASSETS_DIR}/${rel})
  if(rel MATCHES "^sheets/")
    if(NOT rel MATCHES "^sheets/([^/]+)/([^/]+)\\.svg$")
      message(WARNING "assets/${rel}: a sheet folder holds only its frames (.svg); left out")
      continue()
    endif()
    set(sheet ${CMAKE_MATCH_1})
    set(frame ${REEF_FRAMES_DIR}/${sheet}/${CMAKE_MATCH_2}.png)
    reef_render_svg(${src} ${frame})
    list(APPEND SHEET_NAMES ${sheet})
    list(APPEND SHEET_FRAMES_${sheet} ${frame})
  elseif(rel MATCHES "^(.*)\\.svg$")
    set(out ${REEF_RES_DIR}/${CMAKE_MATCH_1}.png)
    reef_render_svg(${src} ${out})
    list(APPEND ASSET_OUTPUTS ${out})
  else()
    set(out ${REEF_RES_DIR}/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
      DEPENDS ${src} VERBATIM)
    list(APPEND ASSET_OUTPUTS ${out})
  endif()
endforeach()

list(REMOVE_DUPLICATES SHEET_NAMES)
foreach(sheet ${SHEET_NAMES})
  set(outputs ${REEF_RES_DIR}/${sheet}.png ${REEF_RES_DIR}/${sheet}.plist)
  add_custom_command(OUTPUT ${outputs}
    COMMAND reef-pack-sheet ${sheet} ${REEF_RES_DIR} ${SHEET_FRAMES_${sheet}}
    DEPENDS reef-pack-sheet ${SHEET_FRAMES_${sheet}}
    COMMENT "Packing sprite sheet ${sheet}" VERBATIM)
  list(APPEND ASSET_OUTPUTS ${outputs})
endforeach()

add_custom_target(resources ALL DEPENDS ${ASSET_OUTPUTS})
