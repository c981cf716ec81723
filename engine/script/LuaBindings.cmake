# The script runtime: LuaJIT (the only Lua in the process) with tolua++'s
# static library, which calls nothing but the lua_* API and so binds to
# LuaJIT's. Debian's liblua5.1 must never be linked next to it.
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
find_path(TOLUA_INCLUDE_DIR tolua++.h REQUIRED)
find_library(TOLUA_LIBRARY NAMES libtolua++5.1.a tolua++5.1 REQUIRED)
find_program(TOLUA_EXECUTABLE NAMES tolua++5.1 REQUIRED)

add_library(tolua_static STATIC IMPORTED)
set_target_properties(tolua_static PROPERTIES
  IMPORTED_LOCATION ${TOLUA_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${TOLUA_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES PkgConfig::LUAJIT)

set(ENGINE_SCRIPT_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")

# add_tolua_bindings(<target> <package> <file.pkg> [headers the .pkg reads...])
# generates lua_<package>.cpp, defining `int tolua_<package>_open(lua_State*)`,
# and compiles it into <target>. The generated code is not ours, so it is
# built without our warning flags.
function(add_tolua_bindings target package pkg)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/lua_${package}.cpp)
  set(raw ${CMAKE_CURRENT_BINARY_DIR}/lua_${package}.raw.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${TOLUA_EXECUTABLE} -n ${package} -o ${raw} ${pkg}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${raw} -DOUTPUT=${output} -P ${ENGINE_SCRIPT_DIR}/CheckedNumbers.cmake
    DEPENDS ${pkg} ${ARGN} ${ENGINE_SCRIPT_DIR}/CheckedNumbers.cmake
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Generating the ${package} script bindings"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  set_source_files_properties(${output} PROPERTIES COMPILE_OPTIONS "-w")
endfunction()

target_link_libraries(engine PUBLIC PkgConfig::LUAJIT tolua_static)
file(GLOB ENGINE_BINDING_HEADERS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/*.h)
add_tolua_bindings(engine engine ${CMAKE_CURRENT_SOURCE_DIR}/script/bindings/engine.pkg
  ${ENGINE_BINDING_HEADERS})
