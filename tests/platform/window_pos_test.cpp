// Window geometry: client areas from the styles and adjust-rectangle as their inverse, point
// mapping, set-window-pos with its messages and z-order, the show states, the hit test and the
// windows under a point.
#include "platform_helpers.h"

namespace {

// The tests build windows of one plain class and compare rectangles, z-order, traced messages and
// hit codes with numbers worked out from the frame sizes. Many run through a table of cases; in
// some of these one window goes through all the rows, so a row starts from the state the previous
// one left and the order must stay. Window rectangles are in screen coordinates, while child
// positions count from the parent's client area.
class Geometry : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    register_test_class("Box");
  }
};

TEST_F(Geometry, ClientAreasFollowTheStylesAndAdjustRectIsTheirInverse) {
  // The numbers follow from the parts on each side: 1 for a thin border, 3 for a dialog frame, 4
  // for a sizing frame, plus 23 for a caption and 17 for a scroll bar. The overlapped window keeps
  // 300 - 8 = 292 by 200 - 8 - 23 = 169, and both scroll bars bring that to 275 by 152.
  const struct {
    const char *what;
    uint32_t style, ex_style;
    int width, height;  // of the client area of a 300 x 200 window
  } cases[] = {
      {"no frame", PF_WS_POPUP, 0, 300, 200},
      {"a thin border", PF_WS_POPUP | PF_WS_BORDER, 0, 298, 198},
      {"a dialog frame", PF_WS_POPUP | PF_WS_DLGFRAME, 0, 294, 194},
      {"caption and dialog frame", PF_WS_POPUP | PF_WS_CAPTION, 0, 294, 171},
      {"an overlapped window", PF_WS_OVERLAPPEDWINDOW, 0, 292, 169},
      {"with both scroll bars", PF_WS_OVERLAPPEDWINDOW | PF_WS_VSCROLL | PF_WS_HSCROLL, 0, 275, 152},
      {"a modal dialog frame", PF_WS_POPUP, PF_WS_EX_DLGMODALFRAME, 294, 194},
      {"a client edge", PF_WS_POPUP | PF_WS_BORDER, PF_WS_EX_CLIENTEDGE, 294, 194},
  };
  for (const auto &styled : cases) {
    PF_HWND hwnd = make_window("Box", styled.style, 10, 10, 300, 200, nullptr, "", styled.ex_style);
    PF_RECT client = client_rect(hwnd);
    EXPECT_EQ(client.right, styled.width) << styled.what;
    EXPECT_EQ(client.bottom, styled.height) << styled.what;
    // The client rectangle grows back to the whole window, scroll bars included: 275 + 17 + 8 =
    // 300. Its left and top become negative on the way, so the checks below compare differences.
    pf_adjust_window_rect_ex(&client, styled.style, 0, styled.ex_style);
    EXPECT_EQ(client.right - client.left, 300) << styled.what;
    EXPECT_EQ(client.bottom - client.top, 200) << styled.what;
    pf_destroy_window(hwnd);
  }
  PF_RECT with_menu = {0, 0, 100, 100};
  pf_adjust_window_rect(&with_menu, PF_WS_OVERLAPPEDWINDOW, 1);
  EXPECT_EQ(rect_text(with_menu), "-4,-47,104,104") << "frame 4, caption 23 and menu 20";
}

TEST_F(Geometry, PointsMapBetweenClientAreasAndTheScreen) {
  PF_HWND top = make_window("Box", PF_WS_POPUP | PF_WS_BORDER, 100, 50, 300, 200);
  PF_HWND child = make_window("Box", PF_WS_CHILD | PF_WS_BORDER, 20, 30, 100, 100, top);
  PF_POINT point = {5, 6};
  pf_client_to_screen(child, &point);
  // From the outside in: the top window's place, its border, the child's place, the child's
  // border, then the point.
  EXPECT_EQ(point.x, 100 + 1 + 20 + 1 + 5);
  EXPECT_EQ(point.y, 50 + 1 + 30 + 1 + 6);
  // The same variable now holds screen coordinates, and going back into the top window takes off
  // its place and border: 127 - 101 = 26.
  pf_screen_to_client(top, &point);
  EXPECT_EQ(point.x, 20 + 1 + 5);
  PF_POINT points[2] = {{0, 0}, {10, 10}};
  // The result packs the shift that was added to each point, 20 + 1 across and 30 + 1 down. The
  // second point therefore moves from 10 to 31.
  int offset = pf_map_window_points(child, top, points, 2);
  EXPECT_EQ(points[1].x, 31);
  EXPECT_EQ(pf_x_of_lparam(offset), 21);
  EXPECT_EQ(pf_y_of_lparam(offset), 31);
  EXPECT_EQ(rect_text(window_rect(child)), "121,81,221,181");
}

TEST_F(Geometry, SetWindowPosSendsChangingAndChangedAndTheDefaultMakesMoveAndSize) {
  PF_HWND hwnd = make_window("Box", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 100, 100);
  const struct {
    const char *what;
    int x, y, cx, cy;
    PF_UINT flags;
    Lines messages;
  } cases[] = {
      {"a move",
       10,
       10,
       0,
       0,
       PF_SWP_NOSIZE | PF_SWP_NOZORDER,
       {"Box WM_WINDOWPOSCHANGING", "Box WM_WINDOWPOSCHANGED", "Box WM_MOVE"}},
      {"a size",
       0,
       0,
       50,
       60,
       PF_SWP_NOMOVE | PF_SWP_NOZORDER,
       {"Box WM_WINDOWPOSCHANGING", "Box WM_WINDOWPOSCHANGED", "Box WM_SIZE"}},
      {"nothing changes", 10, 10, 50, 60, PF_SWP_NOZORDER, {"Box WM_WINDOWPOSCHANGING", "Box WM_WINDOWPOSCHANGED"}},
      {"without changing",
       20,
       20,
       0,
       0,
       PF_SWP_NOSIZE | PF_SWP_NOZORDER | PF_SWP_NOSENDCHANGING,
       {"Box WM_WINDOWPOSCHANGED", "Box WM_MOVE"}},
  };
  // The rows build on each other: the window moves to 10, 10, then shrinks to 50 x 60. The third
  // row asks for just that place and size, so WM_MOVE and WM_SIZE stay away although the two
  // position messages still come.
  for (const auto &move : cases) {
    kit_trace_clear();
    pf_set_window_pos(hwnd, nullptr, move.x, move.y, move.cx, move.cy, move.flags);
    EXPECT_EQ(kit_trace_lines(), move.messages) << move.what;
  }
  // The last row moved the window to 20, 20 and its size flag kept the 50 x 60 from before.
  EXPECT_EQ(rect_text(window_rect(hwnd)), "20,20,70,80");
}

TEST_F(Geometry, ZOrderMovesTopBottomAfterAndKeepsTopmostWindowsAbove) {
  PF_HWND a = make_window("Box", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 10, 10);
  PF_HWND b = make_window("Box", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 10, 10);
  PF_HWND topmost = make_window("Box", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 10, 10, nullptr, "", PF_WS_EX_TOPMOST);
  PF_HWND c = make_window("Box", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 10, 10);
  // Lists the top-level windows from the top down by following each one to the next below it.
  auto order = [] {
    std::vector<PF_HWND> windows;
    for (PF_HWND w = pf_get_top_window(nullptr); w; w = pf_get_window(w, PF_GW_HWNDNEXT)) windows.push_back(w);
    return windows;
  };
  EXPECT_EQ(order(), (std::vector<PF_HWND>{topmost, c, b, a})) << "a new window does not pass a topmost one";
  // These flags hold the place, the size and the activation still, so that a call changes the
  // z-order alone and the zeros passed to it do not count.
  const PF_UINT still = PF_SWP_NOMOVE | PF_SWP_NOSIZE | PF_SWP_NOACTIVATE;
  pf_set_window_pos(a, PF_HWND_TOP, 0, 0, 0, 0, still);
  EXPECT_EQ(order(), (std::vector<PF_HWND>{topmost, a, c, b}));
  pf_set_window_pos(a, PF_HWND_BOTTOM, 0, 0, 0, 0, still);
  EXPECT_EQ(order(), (std::vector<PF_HWND>{topmost, c, b, a}));
  // A window handle in this argument means directly below that window, so a lands between c and b.
  pf_set_window_pos(a, c, 0, 0, 0, 0, still);
  EXPECT_EQ(order(), (std::vector<PF_HWND>{topmost, c, a, b}));
  pf_set_window_pos(b, PF_HWND_TOPMOST, 0, 0, 0, 0, still);
  EXPECT_EQ(order(), (std::vector<PF_HWND>{b, topmost, c, a}));
  // Losing the topmost state does not send the window back to its old place at the bottom: it goes
  // to the head of the ordinary windows, just under the remaining topmost one.
  pf_set_window_pos(b, PF_HWND_NOTOPMOST, 0, 0, 0, 0, still);
  EXPECT_EQ(order(), (std::vector<PF_HWND>{topmost, b, c, a}));
}

TEST_F(Geometry, OwnedWindowsStayAboveTheirOwnerWhenItComesToTheTop) {
  PF_HWND owner = make_window("Box", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 100, 100);
  PF_HWND owned = make_window("Box", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 10, 10, owner);
  PF_HWND other = make_window("Box", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 100, 100);
  EXPECT_EQ(pf_get_top_window(nullptr), other);
  // Raising the owner over the other window lifts the owned one along with it, which leaves the
  // order owned, owner, other.
  pf_set_active_window(owner);
  EXPECT_EQ(pf_get_top_window(nullptr), owned);
  EXPECT_EQ(pf_get_window(owned, PF_GW_HWNDNEXT), owner);
}

TEST_F(Geometry, ShowStatesMinimiseMaximiseAndRestoreWithTheirSizeMessages) {
  PF_HWND parent = make_window("Box", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 640, 480);
  PF_HWND child = make_window("Box", PF_WS_CHILD | PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 30, 40, 200, 150, parent);
  // A maximised child pushes its frame of 4 and caption of 23 outside the parent, so 640 x 480
  // becomes -4, -27 to 644, 484. A minimised one is 160 x 31 in the lower left corner, with its
  // top at 480 - 31 = 449.
  const struct {
    const char *what;
    int command;
    PF_WPARAM size_kind;
    const char *rect;  // in the parent's client area
    bool iconic, zoomed;
  } cases[] = {
      {"maximised: the client fills the parent", PF_SW_SHOWMAXIMIZED, PF_SIZE_MAXIMIZED, "-4,-27,644,484", false, true},
      {"minimised from maximised", PF_SW_MINIMIZE, PF_SIZE_MINIMIZED, "0,449,160,480", true, false},
      {"restored back to maximised", PF_SW_RESTORE, PF_SIZE_MAXIMIZED, "-4,-27,644,484", false, true},
      {"restored to the normal place", PF_SW_RESTORE, PF_SIZE_RESTORED, "30,40,230,190", false, false},
      {"minimised again", PF_SW_SHOWMINIMIZED, PF_SIZE_MINIMIZED, "0,449,160,480", true, false},
      {"shown normal", PF_SW_SHOWNORMAL, PF_SIZE_RESTORED, "30,40,230,190", false, false},
  };
  // Each command works on the state left by the row before. Minimising a maximised window
  // remembers that it was maximised, so the first restore leads back there and only the second
  // reaches the normal place.
  for (const auto &state : cases) {
    kit_trace_clear();
    pf_show_window(child, state.command);
    // The last WM_SIZE of the child counts. The pointer stays null if none came, and the assertion
    // then ends the test before it is used.
    const KIT_TRACE_ENTRY *size = nullptr;
    for (const KIT_TRACE_ENTRY &entry : kit_trace())
      if (entry.message == PF_WM_SIZE && entry.hwnd == child) size = &entry;
    ASSERT_NE(size, nullptr) << state.what;
    EXPECT_EQ(size->wParam, state.size_kind) << state.what;
    PF_RECT r = window_rect(child);
    PF_POINT origin = kit_screen_point(parent, 0, 0);
    // The expected places are in the parent's client area, so its screen origin is taken off all
    // four edges.
    r = {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
    EXPECT_EQ(rect_text(r), state.rect) << state.what;
    EXPECT_EQ(pf_is_iconic(child) != 0, state.iconic) << state.what;
    EXPECT_EQ(pf_is_zoomed(child) != 0, state.zoomed) << state.what;
  }
  pf_show_window(child, PF_SW_MAXIMIZE);
  EXPECT_EQ(rect_text(client_rect(child)), "0,0,640,480");
}

TEST_F(Geometry, AMaximisedTopLevelWindowKeepsItsCaptionOnTheScreen) {
  PF_HWND hwnd = make_window("Box", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 10, 10, 300, 200);
  pf_show_window(hwnd, PF_SW_MAXIMIZE);
  // The screen of 1024 x 768 is exceeded by the frame of 4 on every side. Unlike the maximised
  // child, this window keeps its caption inside: the client area starts at -4 + 4 + 23 = 23.
  EXPECT_EQ(rect_text(window_rect(hwnd)), "-4,-4,1028,772");
  PF_POINT origin = kit_screen_point(hwnd, 0, 0);
  EXPECT_EQ(origin.y, 23) << "the caption lies at the top of the screen";
}

TEST_F(Geometry, ShowDefaultTakesTheStartUpShowCommand) {
  const struct {
    uint32_t flags;
    uint16_t show;
    bool zoomed;
  } cases[] = {
      {PF_STARTF_USESHOWWINDOW, PF_SW_SHOWMAXIMIZED, true},
      {0, PF_SW_SHOWMAXIMIZED, false},
      {PF_STARTF_USESHOWWINDOW, PF_SW_SHOWNORMAL, false},
  };
  for (const auto &start : cases) {
    // The start-up command must be in place before the window is shown, as PF_SW_SHOWDEFAULT looks
    // it up then.
    pf_set_startup_show_command(start.flags, start.show);
    PF_STARTUPINFO info;
    pf_get_startup_info(&info);
    // The start-up information reports the show value even when the flag that makes it count is
    // not set.
    EXPECT_EQ(info.wShowWindow, start.show);
    PF_HWND hwnd = make_window("Box", PF_WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
    pf_show_window(hwnd, PF_SW_SHOWDEFAULT);
    EXPECT_TRUE(pf_is_window_visible(hwnd));
    // The second case has a maximise command without the flag, so the window must come up
    // unmaximised.
    EXPECT_EQ(pf_is_zoomed(hwnd) != 0, start.zoomed) << start.flags;
    pf_destroy_window(hwnd);
  }
}

TEST_F(Geometry, HidingAndShowingTellTheWindowAndReturnTheFormerVisibility) {
  PF_HWND hwnd = make_window("Box", PF_WS_POPUP, 0, 0, 50, 50);
  // The result is the visibility before the call, so showing a hidden window returns false and
  // hiding it afterwards returns true.
  EXPECT_FALSE(pf_show_window(hwnd, PF_SW_SHOWNA));
  EXPECT_TRUE(pf_show_window(hwnd, PF_SW_HIDE));
  EXPECT_FALSE(pf_is_window_visible(hwnd));
  EXPECT_EQ(kit_trace_lines({PF_WM_SHOWWINDOW}), (Lines{"Box WM_SHOWWINDOW", "Box WM_SHOWWINDOW"}));
  // The child has the visible style itself, but a window counts as visible only if its parents are
  // too.
  PF_HWND child = make_window("Box", PF_WS_CHILD | PF_WS_VISIBLE, 0, 0, 10, 10, hwnd);
  EXPECT_FALSE(pf_is_window_visible(child)) << "its parent is hidden";
}

TEST_F(Geometry, HitTestFindsTheNonClientParts) {
  PF_HWND hwnd =
      make_window("Box", PF_WS_OVERLAPPEDWINDOW | PF_WS_VSCROLL | PF_WS_HSCROLL | PF_WS_VISIBLE, 100, 100, 400, 300);
  // Frame 4, caption 23 from y 104; buttons of 24 from the frame at x 496: close, maximise, minimise.
  const struct {
    int x, y;
    int hit;
  } cases[] = {
      {50, 50, PF_HTNOWHERE},       {300, 200, PF_HTCLIENT},     {300, 110, PF_HTCAPTION},   {110, 110, PF_HTSYSMENU},
      {490, 110, PF_HTCLOSE},       {460, 110, PF_HTMAXBUTTON},  {430, 110, PF_HTMINBUTTON}, {101, 250, PF_HTLEFT},
      {498, 250, PF_HTRIGHT},       {300, 101, PF_HTTOP},        {300, 398, PF_HTBOTTOM},    {101, 101, PF_HTTOPLEFT},
      {498, 398, PF_HTBOTTOMRIGHT}, {110, 398, PF_HTBOTTOMLEFT}, {485, 200, PF_HTVSCROLL},   {300, 385, PF_HTHSCROLL},
      {485, 385, PF_HTSIZE},
  };
  for (const auto &hit : cases)
    EXPECT_EQ(pf_send_message(hwnd, PF_WM_NCHITTEST, 0, pf_make_lparam(hit.x, hit.y)), hit.hit)
        << hit.x << "," << hit.y;
  pf_show_window(hwnd, PF_SW_MINIMIZE);
  PF_RECT icon = window_rect(hwnd);
  // A minimised window has no client area to hit, and a point inside it counts as caption.
  EXPECT_EQ(pf_send_message(hwnd, PF_WM_NCHITTEST, 0, pf_make_lparam(icon.left + 5, icon.top + 5)), PF_HTCAPTION);
}

TEST_F(Geometry, TheCaptionButtonsCloseMinimiseAndMaximise) {
  PF_HWND hwnd = make_window("Box", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 100, 100, 400, 300);
  // The hit code in wParam picks the button, so the point can be left at 0.
  pf_send_message(hwnd, PF_WM_NCLBUTTONDOWN, PF_HTMAXBUTTON, 0);
  EXPECT_TRUE(pf_is_zoomed(hwnd));
  // The same button on a maximised window restores it.
  pf_send_message(hwnd, PF_WM_NCLBUTTONDOWN, PF_HTMAXBUTTON, 0);
  EXPECT_FALSE(pf_is_zoomed(hwnd));
  pf_send_message(hwnd, PF_WM_NCLBUTTONDOWN, PF_HTMINBUTTON, 0);
  EXPECT_TRUE(pf_is_iconic(hwnd));
  pf_send_message(hwnd, PF_WM_NCLBUTTONDOWN, PF_HTCLOSE, 0);
  // The window is already gone when the send returns, with no need to dispatch anything first.
  EXPECT_FALSE(pf_is_window(hwnd));
}

TEST_F(Geometry, WindowsUnderAPointSkipHiddenOnesAndStopAtDisabledChildren) {
  PF_HWND top = make_window("Box", PF_WS_POPUP | PF_WS_VISIBLE, 100, 100, 300, 200);
  PF_HWND child = make_window("Box", PF_WS_CHILD | PF_WS_VISIBLE, 10, 10, 100, 100, top);
  PF_HWND grandchild = make_window("Box", PF_WS_CHILD | PF_WS_VISIBLE, 10, 10, 20, 20, child);
  PF_HWND hidden = make_window("Box", PF_WS_CHILD, 200, 10, 50, 50, top);
  // In screen coordinates the child covers 110 to 210, the grandchild 120 to 140, and the hidden
  // window 300 to 350 by 110 to 160. The point 320, 120 therefore lies over the hidden one, and
  // the search has to go on to the top window.
  const struct {
    const char *what;
    PF_POINT point;
    PF_HWND found;
  } cases[] = {
      {"the deepest window", {125, 125}, grandchild},
      {"the child around it", {150, 150}, child},
      {"a hidden child is passed over", {320, 120}, top},
      {"outside every window", {10, 10}, pf_get_desktop_window()},
  };
  for (const auto &under : cases) EXPECT_EQ(pf_window_from_point(under.point), under.found) << under.what;
  pf_enable_window(child, 0);
  // The grandchild is enabled and under the point, but the search does not go down through its
  // disabled parent.
  EXPECT_EQ(pf_window_from_point({125, 125}), top) << "a disabled child stops the search at its parent";
  // These calls take client coordinates of the top window, so 15, 15 lies in the child that starts
  // at 10, 10. It is found though disabled; the flag in the next call leaves it out, and the top
  // window itself is the answer.
  EXPECT_EQ(pf_child_window_from_point(top, {15, 15}), child);
  EXPECT_EQ(pf_child_window_from_point_ex(top, {15, 15}, PF_CWP_SKIPDISABLED), top);
  EXPECT_EQ(pf_child_window_from_point(top, {210, 20}), hidden) << "all children count without flags";
  EXPECT_EQ(pf_child_window_from_point_ex(top, {210, 20}, PF_CWP_SKIPINVISIBLE), top);
  // The point is outside the 300 wide client area, and the result is then null, not the top
  // window.
  EXPECT_EQ(pf_child_window_from_point(top, {500, 20}), nullptr);
}

TEST_F(Geometry, IconRowsArrangeMinimisedChildrenWithoutAnMdiClient) {
  PF_HWND frame = make_window("Box", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 400, 300);
  std::vector<PF_HWND> children;
  for (int i = 0; i < 3; i++) {
    children.push_back(
        make_window("Box", PF_WS_CHILD | PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 50 * i, 20, 100, 80, frame));
    pf_show_window(children.back(), PF_SW_SHOWMINNOACTIVE);
  }
  // One icon is pulled out of its row first, so that arranging has something to put right.
  pf_set_window_pos(children[0], nullptr, 200, 10, 0, 0, PF_SWP_NOSIZE | PF_SWP_NOZORDER);
  // The result is the height of one icon row, which is the step between the rows below: 300 - 31 =
  // 269 and 269 - 31 = 238.
  EXPECT_EQ(pf_arrange_iconic_windows(frame), 31u);
  std::vector<std::string> places;
  for (PF_HWND child : children) {
    // The frame has no border and stands at 0, 0, so screen coordinates equal those of its client
    // area.
    PF_RECT r = window_rect(child);
    places.push_back(rect_text(r));
  }
  // Two of 160 fit a row of 400; the second row is above the first.
  EXPECT_EQ(places, (std::vector<std::string>{"0,269,160,300", "160,269,320,300", "0,238,160,269"}));
}

}  // namespace
