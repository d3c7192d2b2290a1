# The hardening flags Debian builds its packages with (fortify, stack protector, relro, bindnow,
# PIE) and its reproducible file-prefix map, from dpkg-buildflags where it is installed. Only for
# optimised builds without sanitizers: fortify needs the optimiser, and the sanitizers bring
# checks of their own.
find_program(TFD_DPKG_BUILDFLAGS dpkg-buildflags)
if(TFD_DPKG_BUILDFLAGS AND NOT TFD_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL Debug)
    set(tfd_hardening_flags)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${TFD_DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        set(tfd_hardening_${kind} ${flags})
    endforeach()
    # The build type says -g and -O; the rest is Debian's.
    list(FILTER tfd_hardening_CXXFLAGS EXCLUDE REGEX "^-(g|O.*)$")
    add_compile_options(${tfd_hardening_CPPFLAGS} ${tfd_hardening_CXXFLAGS})
    add_link_options(${tfd_hardening_LDFLAGS})
    # Position-independent executables, as Debian's compilers make them anyway.
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    # Generated sources name the build tree; map it as dpkg-buildflags maps the source tree.
    add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()
