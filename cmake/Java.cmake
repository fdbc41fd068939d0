# The platform bridge: JNI headers and the Java machine from the JDK that `javac` belongs to
# (Debian's openjdk-17-jdk-headless), the desktop stand-in SDK class compiled into
# build/java/, and the bridge tests in a real Java machine.
#
# The game links no Java library: the program loads libjvm with dlopen only when it is
# asked to host a Java machine (--sdk-classpath), so it builds and runs without one.

find_program(REEF_JAVAC javac REQUIRED)
file(REAL_PATH ${REEF_JAVAC} _reef_javac_real)
get_filename_component(_reef_jdk_bin ${_reef_javac_real} DIRECTORY)
get_filename_component(REEF_JDK_HOME ${_reef_jdk_bin} DIRECTORY)
set(REEF_JAVA ${_reef_jdk_bin}/java)

set(JAVA_HOME ${REEF_JDK_HOME})
find_package(JNI REQUIRED COMPONENTS JVM)
message(STATUS "Java machine for the platform bridge: ${JAVA_JVM_LIBRARY}")

target_include_directories(reef_game SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
target_link_libraries(reef_game PUBLIC ${CMAKE_DL_LIBS})
target_compile_definitions(reef_game PRIVATE REEF_LIBJVM="${JAVA_JVM_LIBRARY}")
# The bridge tests load the game into a Java machine as a shared library.
set_target_properties(reef_game PROPERTIES POSITION_INDEPENDENT_CODE ON)  # the engine's modules are already

# Compiles the Java sources under `source_dir` into `out_dir`; `target` stands for the result.
# DEPENDS takes files and targets.
function(reef_java_classes target source_dir out_dir)
  cmake_parse_arguments(ARG "" "" "CLASSPATH;DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${source_dir}/*.java)
  set(stamp ${out_dir}.stamp)
  set(cp_args)
  if(ARG_CLASSPATH)
    string(REPLACE ";" ":" cp "${ARG_CLASSPATH}")
    set(cp_args -classpath ${cp})
  endif()
  set(files)
  set(targets)
  foreach(d ${ARG_DEPENDS})
    if(TARGET ${d})
      list(APPEND targets ${d})
    else()
      list(APPEND files ${d})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${out_dir}
    COMMAND ${REEF_JAVAC} -Xlint:all -Werror -encoding UTF-8 --release 17 ${cp_args} -d ${out_dir} ${sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${files}
    COMMENT "Compiling Java classes into ${out_dir}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
  if(targets)
    add_dependencies(${target} ${targets})
  endif()
endfunction()

set(REEF_SDK_CLASSES ${CMAKE_BINARY_DIR}/java)
reef_java_classes(sdk_java_classes ${CMAKE_SOURCE_DIR}/java ${REEF_SDK_CLASSES})

if(REEF_TESTS)
  add_subdirectory(tests/jni)
endif()
