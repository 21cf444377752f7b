add_compile_options(-Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # The host's tables are filled by position; designated initialisers are not
  # always possible there.
  add_compile_options(-Wno-missing-field-initializers)
endif()
