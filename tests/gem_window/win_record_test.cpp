// Window records and their arithmetic: ids handed out and reused, opens counted, captions of
// title and info, the scroll offsets kept on whole lines inside the document, the sliders of
// sub-windows, default sizes and the pull back into the MDI client, the first click into an
// inactive window, and the window layout saved and restored through the hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "gem/window/win_close.h"
#include "gem/window/win_layout.h"
#include "gem/window/win_open.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_title.h"
#include "gem_fixture.h"
#include "platform/input.h"
#include "platform/mdi.h"
#include "platform/window_pos.h"

namespace {

class WinRecord : public GemWindowTest {};

TEST_F(WinRecord, IdsAreHandedOutAndClosedRecordsReused) {
  WINDOW_RECORD *first = win_create(0, 0);
  WINDOW_RECORD *second = win_create(0, 0);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->id, 1000);
  EXPECT_EQ(second->id, 1001);
  EXPECT_EQ(win_create(0, 1000), first);
  // Dialog windows only while dialogs run in windows.
  EXPECT_EQ(win_create(0, WIN_ID_DIALOG), nullptr);
  settings.dialwind = 1;
  EXPECT_NE(win_create(0, WIN_ID_DIALOG), nullptr);
}

TEST_F(WinRecord, TheDefaultsOfAReset) {
  WINDOW_RECORD *r = win_create(WC_NAME, 0);
  EXPECT_EQ(r->ws, &r->workstation);
  EXPECT_EQ(r->cell_w, 8);
  EXPECT_EQ(r->cell_h, 16);
  EXPECT_EQ(r->line_x, 1);
  EXPECT_EQ(r->cursor_hint, -1);
  EXPECT_EQ(r->callbacks.wc_scroll, win_scroll);
  EXPECT_EQ(r->callbacks.wc_key, win_default_keys);
  EXPECT_EQ(r->callbacks.wc_drop(r, 0, r, 0), -4);
  EXPECT_EQ(r->callbacks.wc_close_query(r, 1), 1);
  r->tool_place = 2;
  EXPECT_EQ(r->callbacks.wc_tools(r), -1);
  EXPECT_EQ(r->tool_place, 0);
  EXPECT_EQ(r->callbacks.wc_button, nullptr);
  EXPECT_EQ(r->ws->scroll_memory[0], -1);
}

// The closes a window's owner was told of: the flag and the opens the window had then.
std::vector<std::pair<int, int>> closes_told;
int note_close(WINDOW_RECORD *r, int flag) {
  closes_told.push_back({flag, r->open_count});
  return 0;
}

// Opened twice, a close of one open leaves it open; the complete close closes it. The owner is
// told of each close, also of the one that leaves the window open (a folder window goes back
// to its parent folder then, an editor gives its record back to the document window).
TEST_F(WinRecord, OpensAreCounted) {
  ASSERT_TRUE(frame_create());
  closes_told.clear();
  WINDOW_RECORD *r = win_create(WC_NAME, 0);
  r->callbacks.wc_closed = note_close;
  win_set_title(r, "twice");
  r->state |= WIN_ST_TOP_LEVEL;
  r->requested = {10, 10, 100, 100};
  ASSERT_TRUE(win_open(r));
  ASSERT_TRUE(win_open(r));
  EXPECT_EQ(r->open_count, 2);
  EXPECT_EQ(win_close(r, 0), 1);
  EXPECT_EQ(r->open_count, 1);
  EXPECT_NE(r->ws->window, nullptr);
  ASSERT_TRUE(win_open(r));
  EXPECT_EQ(win_close(r, 1), 1);
  EXPECT_EQ(r->open_count, 0);
  EXPECT_EQ(r->ws->window, nullptr);
  const std::vector<std::pair<int, int>> told = {{0, 2}, {1, 2}};
  EXPECT_EQ(closes_told, told);
}

// Every close calls wc_closed with its flag, also the one that undoes a nested open and
// leaves the window open: an editor opened over another window's record gives it back there.
TEST_F(WinRecord, EveryCloseCallsTheClosedSlotWithItsFlag) {
  ASSERT_TRUE(frame_create());
  static std::vector<std::pair<int, int>> calls;  // flag, open count at the call
  calls.clear();
  WINDOW_RECORD *r = win_create(WC_NAME, 0);
  win_set_title(r, "nested");
  r->state |= WIN_ST_TOP_LEVEL;
  r->requested = {10, 10, 100, 100};
  ASSERT_TRUE(win_open(r));
  ASSERT_TRUE(win_open(r));
  r->callbacks.wc_closed = [](WINDOW_RECORD *w, int flag) {
    calls.push_back({flag, w->open_count});
    return 0;
  };
  EXPECT_EQ(win_close(r, 0), 1);
  EXPECT_EQ(r->open_count, 1);
  ASSERT_EQ(calls.size(), 1u) << "the nested open's close is told too";
  EXPECT_EQ(calls[0], std::make_pair(0, 2));
  EXPECT_NE(r->callbacks.wc_closed, nullptr) << "the slot stays while the window is open";
  EXPECT_EQ(win_close(r, 0), 1);
  EXPECT_EQ(r->open_count, 0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], std::make_pair(0, 1));
  EXPECT_EQ(r->callbacks.wc_closed, nullptr) << "the last close clears it";
}

struct CaptionCase {
  uint16_t components;
  const char *title;
  const char *info;
  const char *caption;
};

TEST_F(WinRecord, CaptionsOfTitleAndInfo) {
  // clang-format off
  const CaptionCase cases[] = {
      {WC_NAME | WC_INFO, "Doc", "3 objects", "Doc [3 objects]"},
      {WC_NAME | WC_INFO, "Doc", "", "Doc"},
      {WC_NAME | WC_INFO, "Doc", nullptr, "Doc"},
      {WC_NAME, "Doc", "ignored", "Doc"},
      {WC_INFO, nullptr, "only info", "only info"},
      {WC_NAME | WC_INFO, "Doc\nDokument", "a\nb", "Doc [a]"},
      {WC_NAME, "\x84rger", nullptr, "\xe4rger"},  // the Atari character set to the Windows one
  };
  // clang-format on
  for (const CaptionCase &c : cases) {
    WINDOW_RECORD *r = win_create(c.components, 0);
    win_set_title(r, c.title);
    win_set_info(r, c.info);
    char caption[600];
    win_caption(r, caption, sizeof caption);
    EXPECT_STREQ(caption, c.caption) << (c.title ? c.title : "") << " / " << (c.info ? c.info : "");
  }
  // Without NAME an empty title is no title at all.
  WINDOW_RECORD *r = win_create(0, 0);
  win_set_title(r, "");
  EXPECT_EQ(r->title, nullptr);
}

struct ScrollCase {
  int32_t old, amount, doc, work;
  int step;
  int32_t target;
};

TEST(WinScrollArithmetic, OffsetsStayOnWholeLinesInsideTheDocument) {
  // clang-format off
  const ScrollCase cases[] = {
      {0, 16, 1000, 200, 16, 16},
      {0, 10, 1000, 200, 16, 16},     // rounded up to a whole line
      {800, 16, 1000, 190, 16, 800},  // at the end: 1000 - 190 rounded down to lines is 800
      {700, 500, 1000, 190, 16, 800},
      {100, -200, 1000, 200, 16, 0},  // never below 0
      {0, 50, 100, 200, 16, 0},       // a document smaller than the work area does not scroll
      {0, 1, 1000, 200, 0, 1},        // a step of 0 counts as one pixel
  };
  // clang-format on
  for (const ScrollCase &c : cases)
    EXPECT_EQ(win_scroll_target(c.old, c.amount, c.doc, c.work, c.step), c.target)
        << c.old << " + " << c.amount << " in " << c.doc << " / " << c.work;
}

TEST(WinScrollArithmetic, AmountsOfPagesAndLines) {
  WINDOW_RECORD r = {};
  r.cell_w = 8;
  r.cell_h = 16;
  r.line_x = 2;
  r.line_y = 3;
  GRECT work = {0, 0, 300, 200};
  const int32_t amounts[] = {-200, 200, -48, 48, -300, 300, -16, 16, 7, -7};
  for (int direction = 0; direction < 10; direction++)
    EXPECT_EQ(win_scroll_amount(&r, direction, direction < 8 ? 1 : amounts[direction], &work), amounts[direction])
        << "direction " << direction;
  EXPECT_EQ(win_scroll_axis(10), 0);
}

TEST(WinScrollArithmetic, SlidersOfSubWindows) {
  EXPECT_EQ(win_slider_size(200, 1000), 200);
  EXPECT_EQ(win_slider_size(2000, 1000), 1000);
  EXPECT_EQ(win_slider_size(200, 0), 1000);
  EXPECT_EQ(win_slider_position(400, 1000, 200), 500);
  EXPECT_EQ(win_slider_position(0, 100, 200), 0);
  EXPECT_EQ(win_slider_position(2000000000, 2100000000, 100000000), 1000);  // no overflow
}

// Scrolling down at the end of the document changes nothing and draws nothing.
TEST_F(WinRecord, ScrollingAtTheEndDrawsNothing) {
  ASSERT_TRUE(frame_create());
  WINDOW_RECORD *r = win_create(WC_NAME | WC_VSCROLL, 0);
  win_set_title(r, "end");
  r->state |= WIN_ST_TOP_LEVEL;
  r->requested = {10, 10, 200, 160};
  r->doc_h = 400;
  ASSERT_TRUE(win_open(r));
  kit_dispatch_pending();
  static int redraws;
  redraws = 0;
  r->callbacks.wc_redraw = [](WINDOW_RECORD *, const GRECT *) { redraws++; };
  GRECT work;
  win_get_work(r, &work);
  win_scroll_rect(r, 3, 100, &work, r->callbacks.wc_redraw);
  kit_dispatch_pending();
  EXPECT_EQ(r->scroll_y, 240);
  redraws = 0;
  win_scroll_rect(r, 3, 1, &work, r->callbacks.wc_redraw);
  kit_dispatch_pending();
  EXPECT_EQ(r->scroll_y, 240);
  EXPECT_EQ(redraws, 0);
}

class WinOpen : public GemWindowTest {
 protected:
  void SetUp() override {
    GemWindowTest::SetUp();
    ASSERT_TRUE(frame_create());
    WINDOW_RECORD *desktop = win_create(WC_NAME, WIN_ID_DESKTOP);
    win_set_title(desktop, "Varn");
    win_open(desktop);
    PF_CLIENTCREATESTRUCT create = {nullptr, 150};
    win_layer.client = pf_create_window_ex(0, "MDICLIENT", nullptr, PF_WS_CHILD | PF_WS_VISIBLE, 0, 0, 600, 400,
                                           win_layer.frame, nullptr, nullptr, &create);
    kit_dispatch_pending();
  }
  WINDOW_RECORD *open_at(int x, int y, int w, int h) {
    WINDOW_RECORD *r = win_create(WC_NAME | WC_SIZER, 0);
    win_set_title(r, "doc");
    r->requested = {(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h};
    EXPECT_TRUE(win_open(r));
    return r;
  }
};

// A width of 74 or less opens at the default size, 75 keeps its size.
TEST_F(WinOpen, SmallSizesOpenAtTheDefaultSize) {
  WINDOW_RECORD *small = open_at(10, 10, 74, 100);
  WINDOW_RECORD *kept = open_at(10, 10, 75, 100);
  PF_RECT client;
  pf_get_client_rect(kept->ws->window, &client);
  EXPECT_EQ(client.right, 75);
  pf_get_client_rect(small->ws->window, &client);
  EXPECT_GT(client.right, 75);
}

// A child hanging 50 pixels over the right edge of the client moves 50 pixels left.
TEST_F(WinOpen, AChildOverTheEdgeIsPulledBack) {
  PF_RECT frame_of_child = {0, 0, 200, 100};
  pf_adjust_window_rect(&frame_of_child, win_style_of(WC_NAME | WC_SIZER), 0);
  int outer_w = frame_of_child.right - frame_of_child.left;
  int x = 600 - outer_w + 50;
  WINDOW_RECORD *r = open_at(x - frame_of_child.left, 40, 200, 100);
  EXPECT_EQ(r->outer.g_x, 600 - outer_w);
  EXPECT_EQ(r->outer.g_y, 40 + frame_of_child.top);
}

// The first click into an inactive window reaches its button slot only with state 0x0004.
TEST_F(WinOpen, FirstClickIntoAnInactiveWindow) {
  static int clicks;
  for (int through = 0; through < 2; through++) {
    clicks = 0;
    WINDOW_RECORD *behind = open_at(10, 10, 150, 100);
    behind->callbacks.wc_button = [](WINDOW_RECORD *, EVT_RECORD *) {
      clicks++;
      return 0;
    };
    if (through) behind->state |= WIN_ST_CLICK_THROUGH;
    open_at(300, 200, 150, 100);
    kit_dispatch_pending();
    PF_POINT p = kit_screen_point(behind->ws->window, 20, 20);
    kit_trace_clear();
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
    kit_dispatch_pending();
    EXPECT_EQ(clicks, through) << (through ? "with" : "without") << " 0x0004";
  }
}

// Layout: what is saved, what comes back, and a refused save.
class WinLayout : public GemWindowTest {
 public:
  static std::vector<WIN_LAYOUT_REC> saved;
  static std::vector<std::string> restored;
  static int saves;
  static int refuse_id;
  static int save(int flag, WIN_LAYOUT_REC *records, int count) {
    if (flag == 1) {
      saves++;
      saved.assign(records, records + count);
      return 1;
    }
    for (int i = 0; i < count && i < (int)saved.size(); i++) records[i] = saved[i];
    return 1;
  }
  static int restore(int flag, int id, WINDOW_RECORD *record, int32_t *code) {
    if (flag == 1) {
      *code = 5000 + id;
      return 1;
    }
    restored.push_back(std::to_string(id) + " code " + std::to_string(*code) + (record ? " record" : " none"));
    // The editor re-creates its window from the owner code.
    WINDOW_RECORD *r = record;
    win_set_title(r, ("again " + std::to_string(*code)).c_str());
    r->state |= WIN_ST_TOP_LEVEL;
    r->callbacks.wc_close_query = refuse;
    win_open(r);
    return 1;
  }
  static int refuse(WINDOW_RECORD *r, int) { return r->id != refuse_id; }
  void SetUp() override {
    GemWindowTest::SetUp();
    saved.clear();
    restored.clear();
    saves = 0;
    refuse_id = -1;
    ASSERT_TRUE(frame_create());
    win_set_layout_hooks(save, restore);
  }
  WINDOW_RECORD *open(int x) {
    WINDOW_RECORD *r = win_create(WC_NAME, 0);
    win_set_title(r, "doc");
    r->state |= WIN_ST_TOP_LEVEL;
    r->requested = {(int16_t)x, 50, 120, 90};
    r->callbacks.wc_close_query = refuse;
    EXPECT_TRUE(win_open(r));
    return r;
  }
};
std::vector<WIN_LAYOUT_REC> WinLayout::saved;
std::vector<std::string> WinLayout::restored;
int WinLayout::saves;
int WinLayout::refuse_id;

TEST_F(WinLayout, SwappedToBigEndianForTheHooks) {
  WIN_LAYOUT_REC r = {0x0102, 0, 0x01020304, 1, -2, 0x0300, 4, 2};
  win_layout_swap(&r, 1);
  unsigned char bytes[20];
  std::memcpy(bytes, &r, sizeof r);
  const unsigned char expected[20] = {1, 2, 0, 0, 1, 2, 3, 4, 0, 1, 0xFF, 0xFE, 3, 0, 0, 4, 0, 2};
  EXPECT_EQ(std::memcmp(bytes, expected, 18), 0);
  win_layout_swap(&r, 1);
  EXPECT_EQ(r.owner_code, 0x01020304);
  EXPECT_EQ(r.y, -2);
}

TEST_F(WinLayout, SavedAndRestored) {
  WINDOW_RECORD *a = open(10);
  WINDOW_RECORD *b = open(300);
  b->state |= WIN_ST_NO_LAYOUT;
  int a_id = a->id, b_id = b->id;
  ASSERT_EQ(win_layout_sync(1), 1);
  EXPECT_EQ(a->open_count, 0);
  ASSERT_EQ(saves, 1);
  ASSERT_EQ(saved.size(), 2u);
  // In list order, big-endian: b (opened last) first.
  WIN_LAYOUT_REC first = saved[0];
  win_layout_swap(&first, 1);
  EXPECT_EQ(first.id, b_id);
  EXPECT_EQ(first.open, 0);  // left out of the layout
  EXPECT_EQ(first.owner_code, 5000 + b_id);
  WIN_LAYOUT_REC second = saved[1];
  win_layout_swap(&second, 1);
  EXPECT_EQ(second.id, a_id);
  EXPECT_EQ(second.open, 1);
  EXPECT_EQ(second.owner_code, 5000 + a_id);
  // At the next start only the open one comes back, from its owner code.
  ASSERT_EQ(win_layout_sync(0), 1);
  EXPECT_EQ(restored,
            (std::vector<std::string>{std::to_string(a_id) + " code " + std::to_string(5000 + a_id) + " record"}));
}

// A window that refuses during the save calls the end off: the windows closed before it come
// back through the restore hook from their layout records (their owners freed their data when
// they closed), not by opening the old records again; the save hook is not called.
TEST_F(WinLayout, ARefusedSaveRecreatesTheClosedWindows) {
  WINDOW_RECORD *a = open(10);
  WINDOW_RECORD *b = open(300);
  refuse_id = a->id;
  int b_id = b->id;
  EXPECT_EQ(win_layout_sync(1), 0);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(a->open_count, 1);  // the refusing one stays as it was
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(restored[0], std::to_string(b_id) + " code " + std::to_string(5000 + b_id) + " record");
  WINDOW_RECORD *again = win_find_id(b_id);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->open_count, 1);
  EXPECT_STREQ(again->title, ("again " + std::to_string(5000 + b_id)).c_str());
}

// Without the hooks the windows just close.
TEST_F(WinLayout, WithoutHooksTheWindowsClose) {
  win_set_layout_hooks(nullptr, nullptr);
  WINDOW_RECORD *a = open(10);
  EXPECT_EQ(win_layout_sync(1), 1);
  EXPECT_EQ(a->open_count, 0);
  static int asked;
  asked = 0;
  win_set_close_all_hook([] {
    asked++;
    return 0;
  });
  WINDOW_RECORD *b = open(10);
  EXPECT_EQ(win_layout_sync(1), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(b->open_count, 1);
}

}  // namespace
