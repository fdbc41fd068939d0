# The fuzz build (REEF_FUZZ, clang only) shares its folder with the clang sanitizer build: every
# library gets libFuzzer's coverage hooks, so the fuzz targets in fuzz/ and the tests link the same code.
if(REEF_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "REEF_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(NOT REEF_SANITIZE)
    message(FATAL_ERROR "REEF_FUZZ needs REEF_SANITIZE=ON")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
