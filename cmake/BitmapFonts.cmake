# Bitmap fonts of the resource tree, painted by reef-make-font (tools/fonts/) from Comfortaa Bold
# (Debian's fonts-comfortaa). Each rule writes <name>.fnt and its page <name>.png beside it.
find_file(REEF_FONT_TTF Comfortaa-Bold.ttf PATHS /usr/share/fonts/truetype/comfortaa REQUIRED NO_DEFAULT_PATH)

set(BITMAP_FONT_OUTPUTS)
function(reef_bitmap_font fnt)
  string(REGEX REPLACE "\\.fnt$" ".png" page ${fnt})
  get_filename_component(dir ${REEF_RES_DIR}/${fnt} DIRECTORY)
  add_custom_command(OUTPUT ${REEF_RES_DIR}/${fnt} ${REEF_RES_DIR}/${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND reef-make-font ${REEF_FONT_TTF} ${REEF_RES_DIR}/${fnt} ${ARGN}
    DEPENDS reef-make-font ${REEF_FONT_TTF}
    COMMENT "Painting bitmap font ${fnt}" VERBATIM)
  set(BITMAP_FONT_OUTPUTS ${BITMAP_FONT_OUTPUTS} ${REEF_RES_DIR}/${fnt} ${REEF_RES_DIR}/${page} PARENT_SCOPE)
endfunction()

# Level numbers on the level grid.
reef_bitmap_font(fonts/guanqia.fnt --chars "0123456789 " --size 52
  --fill "#ffffff,#dff6ff" --outline "#1d4f8a" --outline-width 3.5
  --shadow "#0b2a4499" --shadow-offset 0,3 --shadow-blur 2)
# Big titles and the star total.
reef_bitmap_font(fonts/dabiaoti.fnt --ascii --size 60
  --fill "#fff2a8,#f7b733" --outline "#5a3a1a" --outline-width 4
  --shadow "#021829aa" --shadow-offset 0,4 --shadow-blur 3)
# Hint counts and set progress ("x3", "12/80").
reef_bitmap_font(xxzt.fnt --chars "0123456789xX/+- " --size 40
  --fill "#ffffff" --outline "#0f3a58" --outline-width 2.5
  --shadow "#02182988" --shadow-offset 0,2 --shadow-blur 2)
# Counts on the daily puzzle and sign-in boxes ("3/10", "X2").
reef_bitmap_font(CSBs/CSBResouse/PuzzleProblem/caifengeshu.fnt --chars "0123456789/xX+- " --size 54
  --fill "#ffffff,#e8f7ff" --outline "#1d5878" --outline-width 6
  --shadow "#02182988" --shadow-offset 0,3 --shadow-blur 2)
# Hint counts in the shop and the reward dialogs ("X7", "+1").
reef_bitmap_font(CSBs/CSBResouse/ShopResouce/xinxinhetishi.fnt --chars "0123456789xX+/- " --size 56
  --fill "#fffbe6,#ffe07a" --outline "#8a4b12" --outline-width 3.5
  --shadow "#021829aa" --shadow-offset 0,3 --shadow-blur 3)

add_custom_target(bitmap_fonts ALL DEPENDS ${BITMAP_FONT_OUTPUTS})
add_dependencies(resources bitmap_fonts)
if(TARGET fonts_tests)
  target_compile_definitions(fonts_tests PRIVATE REEF_FONT_TTF="${REEF_FONT_TTF}")
  add_dependencies(fonts_tests bitmap_fonts)
endif()
