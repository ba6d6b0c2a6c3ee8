// The font chooser through the platform's provider: the spec offered as a request, the
// choice written back as a spec text, the title in the interface language, a cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gem/objects/alert.h"
#include "gem/vdi/vdi_text.h"
#include "platform/platform_helpers.h"
#include "platform/testkit/scripted_providers.h"

namespace {

// Each test scripts the dialog's answer, calls font_choose and compares two records: the request
// that the scripted provider kept and the texts that remember() appended to this list. The list
// outlives a test, so the fixture empties it before each one. The provider and the language hook
// are global as well and are taken back afterwards.
std::vector<std::string> chosen;

void remember(const char *text, FONT_SPEC *, void *) { chosen.push_back(text); }

// With this hook installed, the part of a title after the newline is used.
int german(void) { return 1; }

class FontChooser : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    pf_script_install();
    chosen.clear();
  }
  void TearDown() override {
    pf_provider_set(nullptr);
    ui_set_language_hook(nullptr);
    KitTest::TearDown();
  }
};

// Sizes in a spec are tenths of a point, so 120 asks for 12. In the third case 100 asks for 9.75:
// ten points are 13.33 pixels at 96 dpi, and 13 whole pixels are 9.75 points. The answer 7.5 is
// written as 80, a whole point. System Font is asked for as Atari SYS and turned back in the
// written spec.
TEST_F(FontChooser, OffersTheSpecAndWritesTheChoiceBack) {
  struct Case {
    const char *spec;
    PF_FONT_ANSWER answer;
    const char *face_asked;
    double points_asked;
    int weight_asked;
    bool italic_asked;
    const char *written;
  };
  // clang-format off
  const Case cases[] = {
      {"MS Sans Serif,,120,Ansi", {"Arial", 10, 700, true}, "MS Sans Serif", 12, 400, false,
       "Arial,Bold Italic,100,Ansi"},
      {"System Font,Bold,120,Oem", {"Atari SYS", 9, 400, false}, "Atari SYS", 12, 700, false,
       "System Font,,90,Oem"},
      {"Arial,Italic,100,Symbol", {"Courier New", 7.5, 400, false}, "Arial", 9.75, 400, true,
       "Courier New,,80,Ansi"},
  };
  // clang-format on
  for (const Case &c : cases) {
    pf_script_font(1, c.answer);
    font_choose(c.spec, "Font\nSchrift", nullptr, remember, nullptr);
    ASSERT_FALSE(pf_script_record().fonts.empty());
    const PF_FONT_REQUEST &asked = pf_script_record().fonts.back();
    EXPECT_EQ(asked.face.toStdString(), c.face_asked) << c.spec;
    EXPECT_DOUBLE_EQ(asked.points, c.points_asked) << c.spec;
    EXPECT_EQ(asked.weight, c.weight_asked) << c.spec;
    EXPECT_EQ(asked.italic, c.italic_asked) << c.spec;
    EXPECT_EQ(asked.title.toStdString(), "Font");
    ASSERT_FALSE(chosen.empty()) << c.spec;
    EXPECT_EQ(chosen.back(), c.written) << c.spec;
  }
}

TEST_F(FontChooser, TitleInTheInterfaceLanguageAndCancelChoosesNothing) {
  ui_set_language_hook(german);
  pf_script_font(0, {});
  font_choose("Arial,,100,Ansi", "Font\nSchrift \x84", nullptr, remember, nullptr);
  ASSERT_EQ(pf_script_record().fonts.size(), 1u);
  EXPECT_EQ(pf_script_record().fonts[0].title, QString::fromUtf8("Schrift \xC3\xA4"))
      << "the Atari a-umlaut shown as itself";
  EXPECT_TRUE(chosen.empty());
}

}  // namespace
