# The resource tree build/res/ is made from assets/: files are copied at the same
# relative path; README files stay behind.
file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/assets/*)
list(FILTER ASSET_FILES EXCLUDE REGEX "(^|/)README\\.md$")
set(REEF_RES_DIR ${CMAKE_BINARY_DIR}/res)
set(ASSET_OUTPUTS)
foreach(rel ${ASSET_FILES})
  set(out ${REEF_RES_DIR}/${rel})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/${rel} ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/${rel} VERBATIM)
  list(APPEND ASSET_OUTPUTS ${out})
endforeach()
add_custom_target(resources ALL DEPENDS ${ASSET_OUTPUTS})
