if(VL_SANITIZE STREQUAL "asan")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(VL_SANITIZE STREQUAL "tsan")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT VL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VL_SANITIZE must be empty, asan or tsan")
endif()

# Shared libraries are linked with --no-undefined, except under clang's
# sanitizers: there the runtime lives in the executable and the library's
# references to it stay open until load time.
set(VL_NO_UNDEFINED -Wl,--no-undefined)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT VL_SANITIZE STREQUAL "")
  set(VL_NO_UNDEFINED "")
endif()

# In the fuzz build every library carries coverage instrumentation, so the
# fuzzer sees the paths through the component, not only through the target.
if(VL_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()
