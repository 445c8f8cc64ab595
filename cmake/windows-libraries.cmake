# The Windows-side libraries, built statically from Debian's source packages into
# KESTRIN_WINDOWS_PREFIX by scripts/windows-libraries. They take the names the pkg-config lookups
# give on Linux, so that the rest of the build names its dependencies once for both systems.
if(NOT KESTRIN_WINDOWS_PREFIX)
  message(FATAL_ERROR "KESTRIN_WINDOWS_PREFIX must name the prefix of the Windows libraries")
endif()
set(prefix ${KESTRIN_WINDOWS_PREFIX})

function(kestrin_windows_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBRARIES;INCLUDES;DEFINITIONS")
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(PkgConfig::${name} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${arg_LIBRARIES}"
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINITIONS}")
endfunction()

kestrin_windows_library(FREETYPE
  LIBRARIES ${prefix}/lib/libfreetype.a ${prefix}/lib/libpng.a ${prefix}/lib/libz.a
  INCLUDES ${prefix}/include/freetype2)
kestrin_windows_library(GLFW LIBRARIES ${prefix}/lib/libglfw3.a gdi32 INCLUDES ${prefix}/include)
kestrin_windows_library(IMGUI
  LIBRARIES ${prefix}/lib/libimgui.a PkgConfig::FREETYPE PkgConfig::GLFW opengl32 imm32
  INCLUDES ${prefix}/include/imgui ${prefix}/include/imgui/backends)
kestrin_windows_library(SQLITE LIBRARIES ${prefix}/lib/libsqlite3.a INCLUDES ${prefix}/include)
kestrin_windows_library(CURL
  LIBRARIES ${prefix}/lib/libcurl.a ws2_32 crypt32 bcrypt secur32 advapi32 iphlpapi
  INCLUDES ${prefix}/include
  DEFINITIONS CURL_STATICLIB)
kestrin_windows_library(JSON INCLUDES ${prefix}/include)
kestrin_windows_library(CIVETWEB LIBRARIES ${prefix}/lib/libcivetweb.a ws2_32 INCLUDES ${prefix}/include)
kestrin_windows_library(QRENCODE LIBRARIES ${prefix}/lib/libqrencode.a INCLUDES ${prefix}/include)

list(APPEND CMAKE_PREFIX_PATH ${prefix})
