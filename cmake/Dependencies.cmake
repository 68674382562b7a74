# Third-party libraries, all from Debian packages.

# SQLCipher is linked statically: the shared library would take over the
# SQLite symbols of ODBC drivers that the driver manager loads later.
find_package(Threads REQUIRED)
pkg_check_modules(SQLCIPHER_PC REQUIRED sqlcipher)
find_library(SQLCIPHER_STATIC NAMES libsqlcipher.a REQUIRED)
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
add_library(sqlcipher_static INTERFACE)
target_include_directories(sqlcipher_static INTERFACE ${SQLCIPHER_PC_INCLUDE_DIRS})
target_compile_definitions(sqlcipher_static INTERFACE SQLITE_HAS_CODEC)
target_link_libraries(sqlcipher_static INTERFACE ${SQLCIPHER_STATIC} PkgConfig::LIBCRYPTO
  Threads::Threads ${CMAKE_DL_LIBS} m)


pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
