// The mouse-cursor test: the entry's form as the pointer until a click.
#include "editor/icons/mouse_test.h"

#include <cstdint>

#include "gem/window/evt_mouse.h"
#include "gem/window/mouse_shape.h"
#include "platform/message.h"
#include "resource/doc.h"
#include "resource/tree.h"

namespace {

// A mouse form in an image: 37 words (hot spot x and y, planes, colours, then the mask's 16
// rows and the data's 16 rows), kept as bytes in screen order.
enum { FORM_MASK_WORD = 5, FORM_DATA_WORD = 21, FORM_ROWS = 16 };

int16_t form_word(const uint8_t *data, int index) {
  return static_cast<int16_t>((data[2 * index] << 8) | data[2 * index + 1]);
}

// Polls until a button goes down and up again, dispatching nothing, so that the click ends the
// test and reaches no window; its messages go.
void wait_for_click(void) {
  PF_MSG msg;
  for (;;) {
    int16_t x, y, held;
    evt_mouse_state(&x, &y, &held);
    if (held || pf_peek_message(&msg, nullptr, PF_WM_LBUTTONDOWN, PF_WM_MBUTTONDBLCLK, PF_PM_NOREMOVE)) break;
    evt_poll_pause(10);
  }
  evt_wait_release(1 | 2 | 4);
  while (pf_peek_message(&msg, nullptr, PF_WM_LBUTTONDOWN, PF_WM_MBUTTONDBLCLK, PF_PM_REMOVE)) {
  }
}

}  // namespace

int img_test_mouse_cursor(RSC_ENTRY *entry) {
  mouse_shape(3);
  int made = 0;
  const BITBLK *image = entry ? entry->data.image : nullptr;
  if (image && image->bi_pdata && image->bi_wb > 0 && image->bi_hl > 0) {
    const uint8_t *data = image->bi_pdata;
    if (entry_is_mouse_cursor(entry))
      made = mouse_user_shape(data + 2 * FORM_DATA_WORD, data + 2 * FORM_MASK_WORD, image->bi_wb * 8, FORM_ROWS,
                              form_word(data, 0), form_word(data, 1));
    else
      made = mouse_user_shape(data, nullptr, image->bi_wb * 8, image->bi_hl, 0, 0);
  }
  if (made) {
    wait_for_click();
    mouse_user_shape(nullptr, nullptr, 0, 0, 0, 0);
  }
  mouse_shape(-3);
  return made;
}
