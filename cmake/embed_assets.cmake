# Writes OUT, a C++ source holding every file of ASSET_DIR (hidden files and folders aside)
# as a byte array, in name order, for the modern site's writer. Run as a build step, so
# an edited asset reaches the program with the next build.
file(GLOB names RELATIVE "${ASSET_DIR}" "${ASSET_DIR}/*")
list(SORT names)
set(arrays "")
set(table "")
set(index 0)
foreach(name IN LISTS names)
  if(IS_DIRECTORY "${ASSET_DIR}/${name}" OR name MATCHES "^\\.")
    continue()
  endif()
  file(READ "${ASSET_DIR}/${name}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Sixty-four bytes a line; a zero at the end gives an empty file an array too.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){64})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char kAsset${index}[] = {\n${bytes}0};\n")
  string(APPEND table
    "    {\"${name}\", std::string_view(reinterpret_cast<const char*>(kAsset${index}), ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(text "// Made by cmake/embed_assets.cmake from src/core/modern/assets; do not edit.
#include \"modern/embedded_assets.h\"

namespace zentrova {
namespace {
${arrays}
}  // namespace

std::span<const EmbeddedAsset> EmbeddedAssets() {
  static const EmbeddedAsset kAssets[] = {
${table}    {\"\", std::string_view()}};
  return std::span<const EmbeddedAsset>(kAssets, ${index});
}

}  // namespace zentrova
")
# Written only when it changes, so an unchanged asset rebuilds nothing.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
