// The font chooser: a font spec text offered to the platform's font dialog and the
// user's choice written back as one.
#include <cmath>
#include <cstring>

#include "gem/objects/alert.h"
#include "gem/vdi/text_windows.h"
#include "gem/vdi/vdi_text.h"
#include "platform/codepage.h"
#include "platform/dc.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/provider.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// a * b / c rounded half away from zero, as the platform's MulDiv has it; -1 for c = 0.
int mul_div(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t product = int64_t{a} * b;
  int64_t quotient = product / c;
  const int64_t rest = product % c;
  if (2 * (rest < 0 ? -rest : rest) >= (c < 0 ? -int64_t{c} : int64_t{c}))
    quotient += (product < 0) != (c < 0) ? -1 : 1;
  return static_cast<int>(quotient);
}

// The chooser's title: the interface language's variant, at most 80 characters, in the
// Windows character set.
QString title_of(const char *title) {
  if (!title) return QString();
  char *variant = lang_pick_dup(title, ui_language());
  if (!variant) return QString();
  char text[81];
  str_lcopy(text, sizeof text, variant);
  mem_free(variant);
  text_to_windows(text, text, std::strlen(text));
  return pf_ansi_to_qstring(text);
}

}  // namespace

void font_choose(const char *spec_text, const char *title, void *, FONT_CHOSEN_FN done, void *user) {
  PF_HDC screen = pf_get_dc(nullptr);
  if (!screen) return;
  const int dpi = pf_get_device_caps(screen, PF_LOGPIXELSY);
  FONT_SPEC spec;
  PF_FONT_REQUEST request{};
  request.weight = 400;
  request.title = title_of(title);
  if (font_spec_from_text(spec_text, &spec) && dpi > 0) {
    char face[32];
    str_lcopy(face, sizeof face, spec.name);
    request.face = pf_ansi_to_qstring(face);
    // The pixel height the spec's size realises, offered as the points the chooser shows.
    const int pixels = (mul_div(spec.size, dpi, 72) + 5) / 10;
    request.points = pixels * 72.0 / dpi;
    request.weight = spec.effects & 1 ? 700 : 400;
    request.italic = (spec.effects & 4) != 0;
  }
  PF_FONT_ANSWER answer{};
  if (dpi > 0 && pf_provider()->font_dialog(&request, &answer) == 1) {
    const int pixels = static_cast<int>(std::lround(answer.points * dpi / 72.0));
    spec.size = static_cast<int16_t>(mul_div(pixels, 72, dpi) * 10);
    spec.effects = static_cast<int16_t>((answer.weight >= 700 ? 1 : 0) | (answer.italic ? 4 : 0));
    str_lcopy(spec.name, sizeof spec.name, pf_qstring_to_ansi(answer.face).c_str());
    // The dialog names no character set: the system face is OEM, every other face ANSI.
    spec.kind = str_icmp(spec.name, PF_SYSTEM_FACE_NAME) == 0 ? 1 : 0;
    char *text = font_spec_to_text(&spec);
    if (text) {
      done(text, &spec, user);
      mem_free(text);
    }
  }
  pf_release_dc(nullptr, screen);
}
