// A resource with one object of every kind the source outputs write differently (texts,
// editable texts, buttons, icons, a colour icon with three resolutions, a bit image, a user
// block, boxes), free strings of several shapes, a free image and a palette; and the names and
// comments its tests give it after loading.
#pragma once

#include <string>
#include <vector>

#include "common/rsc_fixture.h"
#include "outputs_tools.h"

namespace outtest {

inline std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + 37 * i);
  return bytes;
}

// Object numbers of the dialog tree.
enum {
  RICH_ROOT = 0,
  RICH_TITLE,
  RICH_OK,
  RICH_NAME,
  RICH_HELLO,
  RICH_BOXTEXT,
  RICH_ICON,
  RICH_IMAGE,
  RICH_USER,
  RICH_CHAR,
  RICH_CICON,
  RICH_FRAME,
  RICH_ITEM,
  RICH_RADIO,
  RICH_COUNT
};

inline RscFixture rich_fixture(int order = FX_MOTOROLA) {
  RscFixture fx;
  fx.order = order;
  FxTree dialog;
  std::vector<FxObject> &o = dialog.objects;
  o.push_back(fx_object(G_BOX, 0, 0, 40, 20));
  o.back().value = 0x00FF1100;
  o.push_back(fx_string_object(G_STRING, "Title"));
  FxObject ok = fx_string_object(G_BUTTON, "[OK");
  ok.flags = OF_SELECTABLE | OF_EXIT | OF_DEFAULT;
  ok.x = 30;
  ok.y = 17;
  o.push_back(ok);
  FxObject name = fx_text_object(G_FTEXT, "ab", "Name: __________", "XXXXXXXXXX");
  name.ted.txtlen = 11;
  name.flags = OF_EDITABLE;
  name.w = 20;
  o.push_back(name);
  FxObject hello = fx_text_object(G_TEXT, "Hello", "", "");
  hello.ted.font = 0x13;  // bits above the font number
  hello.ted.just = 2;
  o.push_back(hello);
  FxObject boxtext = fx_text_object(G_BOXTEXT, "Box'q", "", "");
  boxtext.ted.font = 0;
  boxtext.state = OS_SELECTED | OS_OUTLINED;
  o.push_back(boxtext);
  FxObject icon = fx_object(G_ICON, 2, 4, 4, 2);
  icon.icon.data = pattern(64, 1);
  icon.icon.mask = pattern(64, 2);
  icon.icon.text = "ICN";
  icon.icon.chr = static_cast<int16_t>(0xF041);  // top bit set
  icon.icon.hicon = 32;
  icon.icon.wtext = 48;
  o.push_back(icon);
  FxObject image = fx_object(G_IMAGE, 8, 4, 4, 2);
  image.image.wb = 4;
  image.image.hl = 10;
  image.image.data = pattern(40, 3);
  o.push_back(image);
  FxObject user = fx_object(G_USERDEF, 12, 4, 2, 1);
  user.value = 0x1234;
  o.push_back(user);
  FxObject chr = fx_object(G_BOXCHAR, 14, 4, 2, 1);
  chr.value = (uint32_t{'A'} << 24) | 0x00FE1172u;
  o.push_back(chr);
  FxObject cicon = fx_object(G_CICON, 16, 4, 4, 2);
  cicon.cicon.mono.data = pattern(32, 4);
  cicon.cicon.mono.mask = pattern(32, 5);
  cicon.cicon.mono.text = "CI";
  cicon.cicon.mono.hicon = 16;
  for (int planes : {1, 4, 8}) {
    FxCiconRes res;
    res.planes = static_cast<int16_t>(planes);
    res.col_data = pattern(32u * static_cast<unsigned>(planes), static_cast<uint8_t>(planes));
    res.col_mask = pattern(32, 9);
    res.selected = planes == 4;
    if (res.selected) {
      res.sel_data = pattern(32u * 4, 11);
      res.sel_mask = pattern(32, 12);
    }
    cicon.cicon.res.push_back(res);
  }
  o.push_back(cicon);
  FxObject frame = fx_object(G_IBOX, 1, 10, 30, 5);
  o.push_back(frame);
  FxObject item = fx_string_object(G_TITLE, "T");
  item.flags = OF_HIDETREE;
  item.state = OS_SELECTED;
  o.push_back(item);
  FxObject radio = fx_string_object(G_BUTTON, "\x01");
  radio.flags = OF_SELECTABLE | OF_RBUTTON | OF_TOUCHEXIT | 0x400;
  o.push_back(radio);
  fx_link(dialog, {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, RICH_FRAME, 0});
  fx.trees.push_back(dialog);

  FxTree small;
  small.objects.push_back(fx_object(G_BOX, 0, 0, 10, 4));
  small.objects.push_back(fx_string_object(G_STRING, "x"));
  fx_link(small, {-1, 0});
  fx.trees.push_back(small);

  fx.strings = {"It's \"quoted\" & <here>", "[1][Alert|line two][OK|Cancel]", std::string(90, 'z'), "line1\nline2", ""};
  FxImage free_image;
  free_image.wb = 2;
  free_image.hl = 3;
  free_image.data = pattern(6, 7);
  fx.images.push_back(free_image);
  fx.palette.resize(1024);
  for (size_t i = 0; i < fx.palette.size(); ++i) fx.palette[i] = static_cast<uint16_t>(i % 1001);
  return fx;
}

// Names that are identifiers in every language the tests compile, a comment that is an
// expression (the SDL output writes an object's comment in place of its text), and help texts.
inline void name_rich(RSC_DOC *doc) {
  RSC_ENTRY *dialog = entry_at(doc, 0);
  RSC_ENTRY *small = entry_at(doc, 1);
  set_name(dialog, "MAINDLG");
  set_name(small, "SMALLDLG");
  const char *names[RICH_COUNT] = {"MD_ROOT",  "MD_TITLE", "MD_OK",   "MD_NAME",  "MD_HELLO", "MD_BOXT", "MD_ICON",
                                   "MD_IMAGE", "MD_USER",  "MD_CHAR", "MD_CICON", nullptr,    "MD_ITEM", "MD_RADIO"};
  for (int i = 0; i < RICH_COUNT; ++i)
    if (names[i]) set_object_name(dialog, i, names[i]);
  set_object_name(small, 1, "SD_X");
  OBJ_NODE *hello = obj_find_by_index(dialog->data.tree, RICH_HELLO);
  def_comment_set(&hello->help[0], one_line("hello_text"));
  OBJ_NODE *ok = obj_find_by_index(dialog->data.tree, RICH_OK);
  def_comment_set(&ok->help[1], one_line("Closes the dialog"));
  const char *string_names[] = {"FS_QUOTE", "AL_ALERT", "FS_LONG", "FS_LINES", "FS_EMPTY"};
  for (int i = 0; i < 5; ++i) set_name(entry_at(doc, 2 + i), string_names[i]);
  set_name(entry_at(doc, 7), "FI_IMAGE");
}

}  // namespace outtest
