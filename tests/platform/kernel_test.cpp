// Process services: the user's language from the locale variables, the console switched off
// and on again, the handle count granted.
#include "platform/kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct LocaleCase {
  const char *locale;
  uint16_t primary;
};

TEST(Kernel, LanguageOfALocaleName) {
  // clang-format off
  const LocaleCase cases[] = {
      {"de_DE.UTF-8", PF_LANG_GERMAN}, {"de_CH", PF_LANG_GERMAN}, {"DE", PF_LANG_GERMAN},
      {"fr_FR@euro", PF_LANG_FRENCH},  {"es", PF_LANG_SPANISH},   {"it_IT", PF_LANG_ITALIAN},
      {"nl_BE.UTF-8", PF_LANG_DUTCH},  {"pt_BR", PF_LANG_PORTUGUESE}, {"C", PF_LANG_ENGLISH},
      {"POSIX", PF_LANG_ENGLISH},      {"", PF_LANG_ENGLISH},     {nullptr, PF_LANG_ENGLISH},
      {"dex", PF_LANG_ENGLISH},
  };
  // clang-format on
  for (const LocaleCase &c : cases) {
    uint16_t id = pf_lang_id_of_locale(c.locale);
    EXPECT_EQ(id & 0x3FF, c.primary) << (c.locale ? c.locale : "(null)");
    EXPECT_EQ(id >> 10, 1) << "sublanguage of " << (c.locale ? c.locale : "(null)");
  }
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG; an empty variable counts as unset.
TEST(Kernel, UserLanguageFromTheEnvironment) {
  struct Saved {
    const char *name;
    std::string value;
    bool set;
  } saved[] = {{"LC_ALL", "", false}, {"LC_MESSAGES", "", false}, {"LANG", "", false}};
  for (Saved &s : saved)
    if (const char *v = std::getenv(s.name)) {
      s.value = v;
      s.set = true;
    }
  setenv("LANG", "it_IT.UTF-8", 1);
  setenv("LC_MESSAGES", "", 1);
  setenv("LC_ALL", "", 1);
  EXPECT_EQ(pf_get_user_default_lang_id() & 0x3FF, PF_LANG_ITALIAN);
  setenv("LC_MESSAGES", "fr_FR", 1);
  EXPECT_EQ(pf_get_user_default_lang_id() & 0x3FF, PF_LANG_FRENCH);
  setenv("LC_ALL", "de_AT", 1);
  EXPECT_EQ(pf_get_user_default_lang_id() & 0x3FF, PF_LANG_GERMAN);
  for (Saved &s : saved)
    if (s.set)
      setenv(s.name, s.value.c_str(), 1);
    else
      unsetenv(s.name);
}

TEST(Kernel, HandleCountIsGranted) { EXPECT_EQ(pf_set_handle_count(32), 32u); }

// Without a terminal on standard output there is no console to free or attach.
TEST(Kernel, NoConsoleWithoutATerminal) {
  if (isatty(1)) GTEST_SKIP() << "standard output is a terminal";
  EXPECT_FALSE(pf_get_console_screen_buffer_info(pf_get_std_handle(PF_STD_OUTPUT_HANDLE), nullptr));
  EXPECT_FALSE(pf_free_console());
  EXPECT_FALSE(pf_alloc_console());
}

}  // namespace
