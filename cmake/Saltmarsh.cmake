# Small helpers shared by every CMakeLists of the project.

# saltmarsh_layer(NAME DIR [PUBLIC_INCLUDE dir...] [EXCLUDE regex]): a static library made of every .cpp
# below DIR, so that adding a file to a layer needs no build edit.
function(saltmarsh_layer name dir)
  cmake_parse_arguments(ARG "" "EXCLUDE" "PUBLIC_INCLUDE;EXTRA_SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources AND NOT ARG_EXTRA_SOURCES)
    # A layer still being written: keep the target, so that what links it configures.
    set(sources ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${name} STATIC ${sources} ${ARG_EXTRA_SOURCES})
  target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDE})
endfunction()

# saltmarsh_test(NAME SOURCES src... LIBS lib... [LABELS l...] [XVFB] [TIMEOUT s]): a GoogleTest
# program whose cases each become a ctest test. XVFB runs it inside a virtual X server.
function(saltmarsh_test name)
  cmake_parse_arguments(ARG "XVFB" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(ARG_XVFB)
    # gtest_discover_tests has no launcher of its own and reads the emulator when it is called:
    # wrap the test binary first.
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR xvfb-run -a -s "-screen 0 1920x1080x24")
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}")
endfunction()
