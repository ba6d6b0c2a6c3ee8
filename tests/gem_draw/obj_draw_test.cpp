// The object painter: frames of every thickness and their shadows, buttons, texts and their
// shortcut marks, the state effects, icons and images, as pixels.
#include "gem_draw/draw_canvas.h"

namespace {

class Painter : public DrawTest {};

TEST_F(Painter, Smoke) {
  WsCanvas c(40, 20);
  draw_one(c, 10, 5, 20, 10, G_BOX, box_spec(2, 0x1100), 0, 0);
  std::printf("%s\n", c.grid().c_str());
  WsCanvas t(60, 20);
  OBSPEC s;
  char text[] = "[Save";
  s.free_string = text;
  draw_one(t, 2, 2, 50, 16, G_BUTTON, s, OF_EXIT, 0);
  std::printf("%s\n", t.grid().c_str());
}

}  // namespace
