// Font spec texts read and written.
#include "gem/vdi/font_spec.h"

#include <gtest/gtest.h>

#include <string>

#include "gem/vdi/font_table.h"
#include "support/mem.h"

namespace {

// Exercises the reading of comma-separated font texts into a FONT_SPEC and the writing of a spec
// back to text. text_of frees the buffer that font_spec_to_text hands out and turns a null result
// into "(null)", so a failed write shows up as a plain mismatch. The reading tests compare single
// fields, while the writing and default tests compare whole texts. The default also depends on the
// shared standard cell, so its test resets the font tables before and after.
std::string text_of(const FONT_SPEC &spec) {
  char *text = font_spec_to_text(&spec);
  std::string s = text ? text : "(null)";
  mem_free(text);
  return s;
}

TEST(FontSpecRead, FieldsOfTheText) {
  struct Case {
    const char *text;
    int result;
    const char *name;
    int size, effects, kind;
  };
  // clang-format off
  const Case cases[] = {
      {"MS Sans Serif,,120,Ansi", 1, "MS Sans Serif", 120, 0, 0},
      {"Arial,Bold Italic,100,Symbol", 1, "Arial", 100, 5, 2},
      {"Arial,Italic Bold,100,Symbol", 1, "Arial", 100, 4, 2},
      {"Arial,Fett Kursiv,100,oem", 1, "Arial", 100, 5, 1},
      {"Arial,bold,90,ANSI", 1, "Arial", 90, 1, 0},
      {"Arial,Kursiv,90,Oem", 1, "Arial", 90, 4, 1},
      {"Arial,Bold   Italic,90,Oem", 1, "Arial", 90, 5, 1},
      {"Arial", 1, "Arial", 0, 0, 0},
      {"Arial,Bold", 1, "Arial", 0, 1, 0},
      {"Arial,,80", 1, "Arial", 80, 0, 0},
      {"Arial,,80,Greek", 1, "Arial", 80, 0, 0},
      {"Arial,,80,Default", 1, "Arial", 80, 0, 0},
      {"System Font,,120,Default", 1, "Atari SYS", 120, 0, 1},
      {"system font,,60,Oem", 1, "Atari SYS", 60, 0, 1},
      {",,120,Ansi", 0, "", 120, 0, 0},
      {"", 0, "", 0, 0, 0},
  };
  // clang-format on
  for (const Case &c : cases) {
    // The spec starts uninitialised, so a text as short as "Arial" also shows that the reader
    // itself sets size, effects and kind to 0.
    FONT_SPEC spec;
    EXPECT_EQ(font_spec_from_text(c.text, &spec), c.result) << c.text;
    EXPECT_STREQ(spec.name, c.name) << c.text;
    EXPECT_EQ(spec.size, c.size) << c.text;
    EXPECT_EQ(spec.effects, c.effects) << c.text;
    EXPECT_EQ(spec.kind, c.kind) << c.text;
    EXPECT_EQ(spec.id, 0) << c.text;
    EXPECT_EQ(spec.colour, 1) << c.text;
  }
  FONT_SPEC spec;
  // A null text fails with 0, yet the spec still gets its defaults, as colour 1 shows.
  EXPECT_EQ(font_spec_from_text(nullptr, &spec), 0);
  EXPECT_EQ(spec.colour, 1);
}

TEST(FontSpecRead, LongTextsAreCutNotOverrun) {
  std::string name(400, 'x');
  FONT_SPEC spec;
  EXPECT_EQ(font_spec_from_text((name + ",,120,Ansi").c_str(), &spec), 1);
  EXPECT_EQ(std::string(spec.name), name.substr(0, 255));
  EXPECT_EQ(spec.size, 0) << "the size field lies beyond the 255 characters read";
  EXPECT_EQ(font_spec_from_text("Arial,,99999999,Ansi", &spec), 1);
  EXPECT_EQ(spec.size, 32767) << "a size too large for its field is held at the largest";
}

TEST(FontSpecWrite, RoundTrips) {
  struct Case {
    const char *in;
    const char *out;
  };
  // Writing is not the exact reverse of reading. "Italic Bold" reads as effects 4, so only Italic
  // comes back; German style words return in English; Greek was read as kind 0 and returns as
  // Ansi.
  const Case cases[] = {
      {"MS Sans Serif,,120,Ansi", "MS Sans Serif,,120,Ansi"},
      {"System Font,,120,Default", "System Font,,120,Oem"},
      {"System Font,,60,Oem", "System Font,,60,Oem"},
      {"Arial,Italic Bold,100,Symbol", "Arial,Italic,100,Symbol"},
      {"Arial,Fett Kursiv,100,Symbol", "Arial,Bold Italic,100,Symbol"},
      {"Arial,bold,90,Greek", "Arial,Bold,90,Ansi"},
      {"Arial", "Arial,,0,Ansi"},
  };
  for (const Case &c : cases) {
    FONT_SPEC spec;
    ASSERT_EQ(font_spec_from_text(c.in, &spec), 1) << c.in;
    EXPECT_EQ(text_of(spec), c.out) << c.in;
  }
}

TEST(FontSpecDefault, SystemFaceAtTheStandardSize) {
  font_tables_free();
  FONT_SPEC spec;
  font_spec_default(&spec);
  EXPECT_EQ(spec.id, 1);
  EXPECT_EQ(spec.colour, 1);
  EXPECT_EQ(text_of(spec), "System Font,,120,Oem");
  // The default size follows the cell height: 16 gives 120, 8 gives 60.
  font_set_std_cell(8, 8);
  font_spec_default(&spec);
  EXPECT_EQ(text_of(spec), "System Font,,60,Oem");
  font_tables_free();
}

}  // namespace
