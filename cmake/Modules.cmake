# vl_component_library(name folder DEPS ...): the folder's *.cpp (not tests/)
# become a static library; a folder without sources gives an interface target.
function(vl_component_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/tests/")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vl_folder_tests(folder LIBS ...): every <folder>/tests/*_test.cpp is one
# GoogleTest program, linked with the given libraries and the test support.
function(vl_folder_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/tests/*_test.cpp)
  string(REPLACE "/" "_" prefix ${folder})
  foreach(t ${tests})
    get_filename_component(base ${t} NAME_WE)
    set(target ${prefix}_${base})
    add_executable(${target} ${t})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} vltestsupport GTest::gtest GTest::gmock)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/${folder}/tests)
    target_compile_definitions(${target} PRIVATE VL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                 VL_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                                 VL_CMAKE_COMMAND="${CMAKE_COMMAND}")
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
    # The environment is set on the discovered tests by a script of our own
    # that ctest runs after the discovery's: handed to gtest_discover_tests
    # as PROPERTIES, every variable but the first would become a property name.
    set(environment "FONTCONFIG_FILE=${VL_FONTCONFIG_FILE};TZ=UTC;LC_ALL=C.UTF-8;VLHOST_FONT_METRICS=fixed;VL_SOURCE_DIR=${CMAKE_SOURCE_DIR};VL_BINARY_DIR=${CMAKE_BINARY_DIR}")
    set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
    file(WRITE ${environment_script}
         "if(${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT \"${environment}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
  endforeach()
endfunction()
