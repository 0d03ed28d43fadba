/*
 * Takes the extension from the last '/'-separated component; only a case-insensitive "png" picks
 * PNG, so every other name, including one without an extension, is a bitmap.
 */
#include "tools/picture_file_name.h"

#include <algorithm>
#include <cctype>

namespace rz47 {

std::string_view PictureExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

PictureFormat PictureFormatOfName(std::string_view path) {
  const std::string_view extension = PictureExtension(path);
  const bool png = std::ranges::equal(extension, std::string_view("png"), [](char a, char b) {
    // Only `a` is lowered because "png" is already lowercase; the unsigned char cast keeps tolower
    // defined for bytes from 0x80 up.
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
  return png ? PictureFormat::Png : PictureFormat::Bmp;
}

std::string WithPictureExtension(std::string path) {
  if (!PictureExtension(path).empty()) return path;
  // "shot." has an empty extension (nothing after the dot), so it becomes "shot.bmp", not
  // "shot..bmp".
  if (!path.empty() && path.back() == '.') return path + "bmp";
  return path + ".bmp";
}

}  // namespace rz47
