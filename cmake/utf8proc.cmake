# utf8proc: the widths of characters on the screen and the case folding
# of searches. Its version is read from the header, since the pkg-config
# file of Debian's package names an older one than the library it holds.
find_path(UTF8PROC_INCLUDE_DIR utf8proc.h)
find_library(UTF8PROC_LIBRARY utf8proc)
if(NOT UTF8PROC_INCLUDE_DIR OR NOT UTF8PROC_LIBRARY)
  message(FATAL_ERROR "utf8proc is missing: install the Debian package libutf8proc-dev.")
endif()

file(STRINGS ${UTF8PROC_INCLUDE_DIR}/utf8proc.h utf8proc_version_lines
  REGEX "^#define UTF8PROC_VERSION_(MAJOR|MINOR) ")
string(REGEX REPLACE ".*MAJOR ([0-9]+).*MINOR ([0-9]+).*" "\\1.\\2" utf8proc_version
  "${utf8proc_version_lines}")
# The widths the tests expect are those of the 2.8 table.
if(utf8proc_version VERSION_LESS 2.8)
  message(FATAL_ERROR "utf8proc ${utf8proc_version} is too old (2.8 is needed): "
    "install the Debian package libutf8proc-dev of a newer release.")
endif()

add_library(utf8proc::utf8proc UNKNOWN IMPORTED)
set_target_properties(utf8proc::utf8proc PROPERTIES
  IMPORTED_LOCATION ${UTF8PROC_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${UTF8PROC_INCLUDE_DIR})
