# Small helpers shared by every CMakeLists of the project.

# saltmarsh_layer(NAME DIR [PUBLIC_INCLUDE dir...] [EXCLUDE regex]): a static library made of every .cpp
# below DIR, so that adding a file to a layer needs no build edit.
function(saltmarsh_layer name dir)
  cmake_parse_arguments(ARG "" "EXCLUDE" "PUBLIC_INCLUDE;EXTRA_SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${sources} ${ARG_EXTRA_SOURCES})
  target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDE})
endfunction()

# What every test runs with. The sanitizer build reports leaks of our own code only: the system
# libraries the demo loads (desktop bus, fonts, the toolkit, the GL driver) keep allocations for the
# whole process, which LeakSanitizer would otherwise count (tests/lsan.supp).
set(SALTMARSH_TEST_ENVIRONMENT "")
if(SALTMARSH_SANITIZE OR SALTMARSH_FUZZ)
  set(SALTMARSH_TEST_ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endif()

# The same as extra PROPERTIES for gtest_discover_tests calls made by hand.
set(saltmarsh_test_environment "")
if(SALTMARSH_TEST_ENVIRONMENT)
  set(saltmarsh_test_environment ENVIRONMENT "${SALTMARSH_TEST_ENVIRONMENT}")
endif()

# saltmarsh_test_environment(test...): gives tests added with add_test that environment.
function(saltmarsh_test_environment)
  if(SALTMARSH_TEST_ENVIRONMENT)
    set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT "${SALTMARSH_TEST_ENVIRONMENT}")
  endif()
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
  # The properties reach set_tests_properties as one flat list, where a second label would be read
  # as the next property's name and the environment after it lost.
  list(LENGTH ARG_LABELS label_count)
  if(label_count GREATER 1)
    message(FATAL_ERROR "${name}: one label at most (${ARG_LABELS})")
  endif()
  set(labels "")
  if(ARG_LABELS) # an empty value would vanish from the list and the environment become the label
    set(labels LABELS ${ARG_LABELS})
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${labels} ${saltmarsh_test_environment})
endfunction()
