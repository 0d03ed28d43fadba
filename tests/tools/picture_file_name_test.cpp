// The screenshot file's format and extension from the name the user gave.
#include <gtest/gtest.h>

#include <string>

#include "tools/picture_file_name.h"

namespace rz47 {
namespace {

// One case: the name given, the name WithPictureExtension must return, and the format both names
// select.
struct NameCase {
  const char* given;
  const char* written;
  PictureFormat format;
};

// Only the last extension counts, compared without regard to case: ".PnG" is PNG, while ".png.txt"
// and ".jpg" give bitmaps and keep their names. No extension, a bare trailing dot, a dot only in
// the folder, or a name that is just ".png" gets ".bmp" added; "shot." becomes "shot.bmp".
constexpr NameCase kNames[] = {
    {"/home/u/shot.png", "/home/u/shot.png", PictureFormat::Png},
    {"/home/u/shot.PnG", "/home/u/shot.PnG", PictureFormat::Png},
    {"/home/u/shot.bmp", "/home/u/shot.bmp", PictureFormat::Bmp},
    {"/home/u/shot.jpg", "/home/u/shot.jpg", PictureFormat::Bmp},
    {"/home/u/shot.png.txt", "/home/u/shot.png.txt", PictureFormat::Bmp},
    {"/home/u/shot", "/home/u/shot.bmp", PictureFormat::Bmp},
    {"/home/u/shot.", "/home/u/shot.bmp", PictureFormat::Bmp},
    {"/home/u.png/shot", "/home/u.png/shot.bmp", PictureFormat::Bmp},
    {"/home/u/.png", "/home/u/.png.bmp", PictureFormat::Bmp},
    {"/home/u/снимок.png", "/home/u/снимок.png", PictureFormat::Png},
    {"shot", "shot.bmp", PictureFormat::Bmp},
};

// The format is checked on the written name as well, so the added extension must agree with the
// format chosen.
TEST(PictureFileName, FormatAndExtensionFollowTheName) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.given);
    const std::string written = WithPictureExtension(c.given);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(PictureFormatOfName(c.given), c.format);
    EXPECT_EQ(PictureFormatOfName(written), c.format);
  }
}

}  // namespace
}  // namespace rz47
