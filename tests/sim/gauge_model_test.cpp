// The gauge model: name fields, the demo content, the display image, fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "sim/display_font.h"
#include "sim/gauge_fixture.h"
#include "sim/gauge_model.h"
#include "sim_test_util.h"

namespace rz47::sim {
namespace {

using testing::Bytes;

// Copies the bytes to the front of a zeroed NameField, so any unlisted byte reads as 0. The bytes
// must not outnumber the field, because std::copy is given no bound.
NameField Field(const Bytes& bytes) {
  NameField field{};
  std::copy(bytes.begin(), bytes.end(), field.begin());
  return field;
}

// One NameOf case. `name` becomes the test's name through the generator lambda below, so each must
// be unique and usable as an identifier.
struct NameCase {
  std::string name;
  Bytes field;
  std::string expected;
};

class NameFieldReading : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameFieldReading, FollowsTheLengthByte) { EXPECT_EQ(NameOf(Field(GetParam().field)), GetParam().expected); }

// The cases trace the length rule. Length 6 takes "BetonX" and leaves "Y" unread. Lengths 0, 21
// and 25 all read as empty rather than being clamped to 20. Length 5 over "ab", 0, "cd" stops at
// the zero and gives "ab". Length 20 is the largest that still reads.
INSTANTIATE_TEST_SUITE_P(
    Fields, NameFieldReading,
    ::testing::Values(NameCase{"six_letters", {6, 'B', 'e', 't', 'o', 'n', 'X', 'Y'}, "BetonX"},
                      NameCase{"length_zero", {0, 'a', 'b'}, ""},
                      NameCase{"length_21", {21, 'a', 'b'}, ""},
                      NameCase{"length_25", {25, 'a', 'b'}, ""},
                      NameCase{"cut_at_zero", {5, 'a', 'b', 0, 'c', 'd'}, "ab"},
                      NameCase{"twenty", {20, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j',
                                          'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't'},
                               "abcdefghijklmnopqrst"}),
    [](const auto& testInfo) { return testInfo.param.name; });

// For "abc" the expected field is length 3, the three letters, one zero, and then 0xFF in every
// remaining byte up to kNameFieldSize.
TEST(NameFieldWriting, ShortNameGetsZeroAndErasedFiller) {
  const NameField field = MakeNameField("abc");
  Bytes expected = {3, 'a', 'b', 'c', 0};
  expected.resize(kNameFieldSize, 0xFF);
  EXPECT_EQ(Bytes(field.begin(), field.end()), expected);
}

// A 25-letter name gets length 20, and bytes 1 to the end hold exactly those 20 letters. The field
// is therefore 21 bytes, leaving no room for a terminating zero.
TEST(NameFieldWriting, LongNameIsCutAtTwentyWithoutZero) {
  const NameField field = MakeNameField("abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(field[0], 20);
  EXPECT_EQ(std::string(field.begin() + 1, field.end()), "abcdefghijklmnopqrst");
}

// The demo archive must fill 300 slots, and exactly as many occupied bits must be set as there are
// records. Each record must keep clock and calendar ranges, use a valid material whose speed it
// copies, and have a number from 1 up.
TEST(DemoGauge, HoldsAPlausibleArchive) {
  const GaugeModel model = MakeDemoGaugeModel();
  ASSERT_EQ(model.archive.size(), 300u);
  EXPECT_EQ(model.occupied.count(), model.archive.size());
  EXPECT_EQ(model.firmwareDate, "21.04.2015");
  std::set<int> days;
  std::set<int> materials;
  for (const ArchiveRecord& r : model.archive) {
    ASSERT_TRUE(r.second < 60 && r.minute < 60 && r.hour < 24) << int(r.hour) << ":" << int(r.minute);
    ASSERT_TRUE(r.day >= 1 && r.day <= 30 && r.month >= 1 && r.month <= 12);
    ASSERT_LT(r.material, kMaterialCount);
    ASSERT_GT(r.thickness, 0.0f);
    ASSERT_EQ(r.speed, model.materials[r.material].speed);
    ASSERT_GE(r.number, 1);
    // Packs a date into one key. With month 1..12 and day 1..30, the month-and-day part runs from
    // 33 to 414. That stays below the 433 that the next year starts at, so two dates never share a
    // key.
    days.insert(r.year * 400 + r.month * 32 + r.day);
    materials.insert(r.material);
  }
  // Requires the demo to spread its records over at least three dates and five materials.
  EXPECT_GE(days.size(), 3u);
  EXPECT_GE(materials.size(), 5u);
}

// Every material needs both names non-empty and a speed from 1000 to 6500. Its number must equal
// its zero-based index plus one.
TEST(DemoGauge, HasThirteenNamedMaterialsWithRealisticSpeeds) {
  const GaugeModel model = MakeDemoGaugeModel();
  for (std::size_t i = 0; i < kMaterialCount; ++i) {
    const GaugeMaterial& m = model.materials[i];
    EXPECT_FALSE(NameOf(m.russian).empty()) << i;
    EXPECT_FALSE(NameOf(m.english).empty()) << i;
    EXPECT_TRUE(m.speed >= 1000 && m.speed <= 6500) << i << ": " << m.speed;
    EXPECT_EQ(m.number, i + 1);
  }
  EXPECT_EQ(NameOf(model.materials[0].russian), "\xC1\xE5\xF2\xEE\xED");  // "Бетон"
}

// Counts lit dots with the GCC/Clang popcount builtin. The bounds reject both a blank screen and
// one mostly filled.
TEST(DemoGauge, DisplayShowsText) {
  const GaugeModel model = MakeDemoGaugeModel();
  std::size_t lit = 0;
  for (std::uint8_t byte : model.screen) lit += static_cast<std::size_t>(__builtin_popcount(byte));
  EXPECT_GT(lit, 300u);
  EXPECT_LT(lit, 4000u);
}

// A dot's position, with the one byte index and value SetDot is expected to change.
struct DotCase {
  int x;
  int y;
  std::size_t byte;
  std::uint8_t value;
};

class DisplayLayout : public ::testing::TestWithParam<DotCase> {};

// The image is made of bands eight rows high, 128 bytes per band, one byte per column, with bit
// y%8. For (5,19) that gives band 2, byte 2*128+5 = 261, bit 3 = 0x08. Every other byte must stay
// zero, and DotAt must read the dot back.
TEST_P(DisplayLayout, DotLandsInItsBandByteAndBit) {
  ScreenImage image{};
  SetDot(image, GetParam().x, GetParam().y);
  for (std::size_t k = 0; k < image.size(); ++k) {
    ASSERT_EQ(image[k], k == GetParam().byte ? GetParam().value : 0) << "byte " << k;
  }
  EXPECT_TRUE(DotAt(image, GetParam().x, GetParam().y));
}

// The cases cover both ends of the first band, the start of the second band at byte 128 for (0,8),
// the last byte 1023 at (127,63), and one interior dot.
INSTANTIATE_TEST_SUITE_P(Dots, DisplayLayout,
                         ::testing::Values(DotCase{0, 0, 0, 0x01}, DotCase{127, 7, 127, 0x80}, DotCase{0, 8, 128, 0x01},
                                           DotCase{127, 63, 1023, 0x80}, DotCase{5, 19, 261, 0x08}));

TEST(DisplayFont, DrawsGlyphRowsTopDown) {
  ScreenImage image{};
  DrawText(image, 0, 0, "-1");
  // '-' lights row 3 of columns 0..4; '1' starts at column 6 with its stem at column 8.
  for (int x = 0; x < 5; ++x) EXPECT_TRUE(DotAt(image, x, 3)) << x;
  // Row 2 stays dark, so the dash occupies row 3 alone.
  EXPECT_FALSE(DotAt(image, 0, 2));
  for (int y = 0; y < 7; ++y) EXPECT_TRUE(DotAt(image, 8, y)) << y;
  EXPECT_FALSE(DotAt(image, 5, 3));  // the gap between glyphs
}

// At scale 2 each font dot becomes a 2x2 block. The dash's row 3 lands on rows 10+2*3 = 16 and 17,
// and its five columns span x 10..19. Rows 15 and 18 stay dark. The return value is the x just
// past the glyph.
TEST(DisplayFont, ScaleDoublesEveryDot) {
  ScreenImage image{};
  const int end = DrawText(image, 10, 10, "-", 2);
  EXPECT_EQ(end, 10 + 2 * kGlyphAdvance);
  for (int dy = 0; dy < 2; ++dy) {
    for (int x = 10; x < 20; ++x) EXPECT_TRUE(DotAt(image, x, 16 + dy)) << x;
  }
  EXPECT_FALSE(DotAt(image, 10, 15));
  EXPECT_FALSE(DotAt(image, 10, 18));
}

// The fixture accepts CRLF endings, '#' comments and blank lines, and keeps a name's trailing
// space. The Russian name is given in UTF-8 and stored re-encoded, as the expected bytes show.
// "material-field" writes raw hex bytes into one name field. Record values are stored as given,
// without range checks: month 0, hour 24, second 61, material 15 and NaN all survive. The year is
// kept as its offset from 2000, so 2000 reads back as 0. "screen fill ff" sets every image byte.
TEST(GaugeFixture, ReplacesTheDemoContent) {
  const GaugeModel model = testing::FixtureModel(
      "# a gauge with two records\r\n"
      "firmware\t10.06.2014\r\n"
      "\r\n"
      "material\t12\t\xD0\x93\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82\tGranite \t5500\r\n"
      "material-field\t2\ten\t19 41 42\r\n"
      "record\t13.00.2015\t24:60:61\t1\t2\t15\tnan\t0\r\n"
      "record\t01.01.2000\t00:00:00\t0\t0\t0\t-inf\t1\r\n"
      "screen\tfill\tff\r\n");
  EXPECT_EQ(model.firmwareDate, "10.06.2014");
  EXPECT_EQ(NameOf(model.materials[12].russian), "\xC3\xF0\xE0\xED\xE8\xF2");  // "Гранит"
  EXPECT_EQ(NameOf(model.materials[12].english), "Granite ");
  EXPECT_EQ(model.materials[12].speed, 5500);
  EXPECT_EQ(NameOf(model.materials[2].english), "");  // length 25 reads as empty
  EXPECT_EQ(model.materials[2].english[1], 0x41);
  EXPECT_EQ(NameOf(model.materials[0].english), "Concrete");  // not in the fixture: demo
  ASSERT_EQ(model.archive.size(), 2u);
  EXPECT_EQ(model.archive[0].month, 0);
  EXPECT_EQ(model.archive[0].hour, 24);
  EXPECT_EQ(model.archive[0].second, 61);
  EXPECT_EQ(model.archive[0].material, 15);
  EXPECT_TRUE(std::isnan(model.archive[0].thickness));
  EXPECT_TRUE(std::isinf(model.archive[1].thickness) && model.archive[1].thickness < 0);
  EXPECT_EQ(model.archive[1].year, 0);
  EXPECT_EQ(model.occupied.count(), 2u);
  EXPECT_TRUE(model.occupied.test(0) && model.occupied.test(1));
  for (std::uint8_t byte : model.screen) ASSERT_EQ(byte, 0xFF);
}

// A fixture with no record lines empties the archive instead of keeping the demo records, unlike
// materials, which keep their demo entries when not named.
TEST(GaugeFixture, WithoutRecordsTheArchiveIsEmpty) {
  const GaugeModel model = testing::FixtureModel("firmware\t21.04.2015\n");
  EXPECT_TRUE(model.archive.empty());
  EXPECT_EQ(model.occupied.count(), 0u);
}

struct BadFixture {
  std::string name;
  std::string text;
  std::string error;
};

class GaugeFixtureErrors : public ::testing::TestWithParam<BadFixture> {};

// Each bad text must produce no model and an error equal to the whole message, which names the
// one-based line.
TEST_P(GaugeFixtureErrors, NameTheLineAndTheProblem) {
  std::string error;
  EXPECT_FALSE(ParseGaugeFixture(GetParam().text, &error).has_value());
  EXPECT_EQ(error, GetParam().error);
}

// The cases cover an unknown entry name ("records" where "record" is meant), material 13 against
// the range 0..12, speed 65536 against 0..65535, a 21-character name, six record fields instead of
// seven, a dashed date, year 1999 against 2000..2255, a decimal comma, a non-hex byte, and two
// bytes written at offset 1023.
INSTANTIATE_TEST_SUITE_P(
    Errors, GaugeFixtureErrors,
    ::testing::Values(
        BadFixture{"unknown_entry", "firmware\tx\nrecords\t1\n", "line 2: not a fixture entry (entries are firmware, material, material-field, record, screen, "
                   "screen-bytes, screen-text)"},
        BadFixture{"material_out_of_range", "material\t13\ta\tb\t1\n",
                   "line 1: material number \"13\" is not a whole number from 0 to 12"},
        BadFixture{"speed_too_big", "material\t0\ta\tb\t65536\n",
                   "line 1: speed \"65536\" is not a whole number from 0 to 65535"},
        BadFixture{"name_too_long", "material\t0\tabcdefghijklmnopqrstu\tb\t1\n",
                   "line 1: name \"abcdefghijklmnopqrstu\" is longer than 20 characters"},
        BadFixture{"field_count", "record\t01.01.2015\t10:00:00\t1\t2\t3\t4.5\n",
                   "line 1: \"record\" takes 7 fields, not 6"},
        BadFixture{"bad_date", "record\t01-01-2015\t10:00:00\t1\t2\t3\t4.5\t6\n",
                   "line 1: date \"01-01-2015\" is malformed"},
        BadFixture{"bad_year", "record\t01.01.1999\t10:00:00\t1\t2\t3\t4.5\t6\n",
                   "line 1: year \"1999\" is not a whole number from 2000 to 2255"},
        BadFixture{"bad_thickness", "record\t01.01.2015\t10:00:00\t1\t2\t3\t4,5\t6\n",
                   "line 1: thickness \"4,5\" is not a decimal number"},
        BadFixture{"bad_hex", "screen-bytes\t0\t01 zz\n", "line 1: \"zz\" is not a hexadecimal byte"},
        BadFixture{"bytes_past_end", "screen-bytes\t1023\t01 02\n",
                   "line 1: the bytes run past the end of the image"}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(GaugeFixtureErrors, TooManyRecords) {
  std::string text;
  for (int i = 0; i < 1601; ++i) text += "record\t01.01.2015\t10:00:00\t1\t2\t3\t4.5\t6\n";
  std::string error;
  EXPECT_FALSE(ParseGaugeFixture(text, &error).has_value());
  EXPECT_EQ(error, "line 1601: the archive holds at most 1600 records");
}

// Only the start of the error is checked. The system's reason that follows the colon is left free.
TEST(GaugeFixtureErrors, MissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(LoadGaugeFixture("/nonexistent/gauge.txt", &error).has_value());
  EXPECT_EQ(error.rfind("Cannot read the file /nonexistent/gauge.txt: ", 0), 0u) << error;
}

}  // namespace
}  // namespace rz47::sim
