# cmake --install BUILD --prefix P (or make install PREFIX=P): the front end,
# the component, the host stand-in's modules and the headers of the host
# boundary. vlrtf finds the modules relative to its own folder, so the
# installed tree can be moved or copied as a whole.
include(GNUInstallDirs)

install(TARGETS vlrtf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vl200rtf hoststub hoststub_noentry LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# hostabi/ and the one platform header it uses, so that a host's own build
# needs nothing else of this tree: -I P/include/vl200rtf
install(DIRECTORY ${CMAKE_SOURCE_DIR}/hostabi DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vl200rtf
        FILES_MATCHING PATTERN "*.h")
install(FILES ${CMAKE_SOURCE_DIR}/platform/win_types.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vl200rtf/platform)
