// Which picture format a screenshot file gets from its name: PNG for a ".png" name,
// a Windows bitmap for ".bmp" and for every other extension; a name without an
// extension is given ".bmp". Extensions are compared without regard to case. Pure
// functions over UTF-8 paths; any thread.
#pragma once

#include <string>
#include <string_view>

namespace rz47 {

enum class PictureFormat { Bmp, Png };

// The extension of the last path component without its dot ("" when there is none;
// a leading dot, as in ".shot", starts no extension).
std::string_view PictureExtension(std::string_view path);

PictureFormat PictureFormatOfName(std::string_view path);

// `path` with ".bmp" added when it has no extension (a trailing dot gets "bmp").
std::string WithPictureExtension(std::string path);

}  // namespace rz47
