// Icon text files in the pixel editor on the test kit: Save icon and Load icon with their dialog
// and file selector, the blocks written and read back, the texts that are refused without
// touching the editor, a failed save that keeps the old file, and every file written compiled
// by gcc into a program whose words must be the editor's.
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>

#include "common/run_tool.h"
#include "common/temp_dir.h"
#include "common/top_dialog.h"
#include "editor/core/modules/picture_module.h"
#include "editor/icons/icn_file.h"
#include "icons_fixture.h"
#include "platform/testkit/scripted_providers.h"
#include "support/lang.h"

namespace {

std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return in ? text.str() : "<missing>";
}

void write_text(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class IcnFile : public IconsTest {
 protected:
  void SetUp() override {
    IconsTest::SetUp();
    pf_script_install();
  }
  void TearDown() override {
    prove_with_gcc();
    IconsTest::TearDown();
  }

  // Every file the test wrote is C that a strict compiler takes: a program that defines WORD,
  // includes it and prints its words must print the editor's words.
  void prove_with_gcc() {
    std::string gcc = find_tool("gcc");
    if (gcc.empty()) return;
    for (const WRITTEN &file : written) {
      write_text(at("print.c"),
                 "#include <stdio.h>\n"
                 "typedef unsigned short WORD;\n"
                 "#include \"" +
                     file.name +
                     "\"\n"
                     "int main(void) {\n"
                     "  unsigned long i;\n"
                     "  for (i = 0; i < sizeof image / sizeof image[0]; i++)\n"
                     "    printf(\"%04x\\n\", (unsigned)image[i]);\n"
                     "  return 0;\n"
                     "}\n");
      std::string log;
      EXPECT_EQ(run_tool(gcc, {"-std=c89", "-pedantic", "-Wall", "-Wextra", "-Werror", "-o", "print", "print.c"},
                         scratch.path(), &log),
                0)
          << file.name << "\n"
          << log << read_text(at(file.name));
      std::string printed;
      EXPECT_EQ(run_tool(at("print"), {}, scratch.path(), &printed), 0) << file.name;
      std::string expected;
      char line[8];
      for (unsigned word : file.words) {
        std::snprintf(line, sizeof line, "%04x\n", word);
        expected += line;
      }
      EXPECT_EQ(printed, expected) << file.name;
      ++proved;
    }
  }
  static std::string alert_text(int string) {
    char *text = lang_pick_dup(picture_module_string(string), 0);
    std::string out = text ? text : "";
    mem_free(text);
    return out;
  }

  std::string at(const std::string &name) const { return scratch.at(name); }

  // A pattern the pixels of every plane and the mask can be told apart by.
  static void paint(ICONED_STATE *state) {
    ICONED_PLANES planes = iconed_data_planes(state);
    int colours = 1 << state->planes;
    for (int y = 0; y < state->height; ++y)
      for (int x = 0; x < state->width; ++x) {
        iconed_put_pixel(&planes, x, y, (x * 3 + y) % colours);
        if (state->mask) iconed_set_bit(state->mask, state->line_bytes, x, y, (x + 2 * y) % 3 != 0);
      }
  }
  // The image's words as the file holds them: the data planes, then the mask, each only when
  // asked for.
  static std::vector<unsigned> words(const ICONED_STATE *state, bool data, bool mask) {
    std::vector<unsigned> out;
    auto plane_words = [&](const uint8_t *plane) {
      for (int y = 0; y < state->height; ++y)
        for (int x = 0; x < state->width / 8; x += 2) {
          const uint8_t *p = plane + y * state->line_bytes + x;
          out.push_back(static_cast<unsigned>(p[0] << 8 | p[1]));
        }
    };
    if (data)
      for (int p = 0; p < state->planes; ++p) plane_words(state->data + p * state->buffer_plane_size);
    if (mask) plane_words(state->mask);
    return out;
  }
  static void clear(ICONED_STATE *state) {
    std::memset(state->data, 0, static_cast<size_t>(state->buffer_plane_size) * state->planes);
    if (state->mask) std::memset(state->mask, 0, static_cast<size_t>(state->buffer_plane_size));
  }
  static std::vector<uint8_t> buffer_of(const ICONED_STATE *state) {
    size_t planes = static_cast<size_t>(state->planes) + (state->mask ? 1 : 0);
    std::vector<uint8_t> bytes(state->data,
                               state->data + static_cast<size_t>(state->buffer_plane_size) * state->planes);
    if (state->mask) bytes.insert(bytes.end(), state->mask, state->mask + state->buffer_plane_size);
    EXPECT_EQ(bytes.size(), planes * state->buffer_plane_size);
    return bytes;
  }

  int save(WINDOW_RECORD *window, const std::string &name, bool data, bool mask) {
    ICN_CHOICE choice = {window, iconed_state_of(window), data, mask};
    int ok = icn_write(at(name).c_str(), &choice);
    if (ok) written.push_back({name, words(iconed_state_of(window), data, mask)});
    return ok;
  }
  int load(WINDOW_RECORD *window, const std::string &name, bool data, bool mask) {
    ICN_CHOICE choice = {window, iconed_state_of(window), data, mask};
    return icn_load_file(at(name).c_str(), &choice);
  }
  // A file's text from the line of the array head to its end.
  std::string body(const std::string &name) {
    std::string text = read_text(at(name));
    size_t head = text.find("WORD");
    return head == std::string::npos ? text : text.substr(head);
  }

  TempDir scratch{"varn-icn-"};
  struct WRITTEN {
    std::string name;
    std::vector<unsigned> words;
  };
  std::vector<WRITTEN> written;
  int proved = 0;
};

TEST_F(IcnFile, FourPlanesOfDataAndTheMaskGoOutAndComeBack) {
  OBJ_NODE *icon = in_tree(cicon_node(32, 4, {4}));
  WINDOW_RECORD *window = open_editor(icon, 4);
  ICONED_STATE *state = state_of(icon);
  paint(state);
  std::vector<uint8_t> painted = buffer_of(state);
  ASSERT_EQ(save(window, "four.icn", true, true), 1);
  std::string text = read_text(at("four.icn"));
  EXPECT_EQ(text.substr(0, 27), "/* VARN icon definition */\n");
  EXPECT_NE(text.find("#define ICON_W 0x0020\n#define ICON_H 0x0004\n#define ICONSIZE 0x0008\n"
                      "WORD image[ICONSIZE*5] = {\n"),
            std::string::npos)
      << text;
  clear(state);
  ASSERT_EQ(load(window, "four.icn", true, true), 1);
  EXPECT_EQ(buffer_of(state), painted);
  EXPECT_TRUE(shown().empty()) << shown()[0];
  EXPECT_EQ(state->modified & 4, 4) << "marked modified with its planes";
}

TEST_F(IcnFile, TheMaskAloneGoesOutAndComesBack) {
  struct CASE {
    bool colour;
    const char *head;
  };
  for (const CASE &c : {CASE{false, "WORD image[ICONSIZE] = {"}, CASE{true, "WORD image[ICONSIZE*1] = {"}}) {
    OBJ_NODE *icon = in_tree(c.colour ? cicon_node(16, 4, {4}) : icon_node(16, 4));
    WINDOW_RECORD *window = open_editor(icon, 4);
    ICONED_STATE *state = state_of(icon);
    paint(state);
    std::vector<uint8_t> mask(state->mask, state->mask + state->buffer_plane_size);
    std::string name = c.colour ? "mask4.icn" : "mask1.icn";
    ASSERT_EQ(save(window, name, false, true), 1);
    EXPECT_EQ(body(name).substr(0, std::strlen(c.head)), c.head) << body(name);
    std::memset(state->mask, 0, static_cast<size_t>(state->buffer_plane_size));
    ASSERT_EQ(load(window, name, false, true), 1) << "the one block of the file is the mask";
    EXPECT_EQ(std::vector<uint8_t>(state->mask, state->mask + state->buffer_plane_size), mask) << name;
    EXPECT_TRUE(shown().empty());
    win_close(window, ICONED_CLOSE_CANCEL);
  }
}

TEST_F(IcnFile, ARefusedTextLeavesTheEditorAsItWas) {
  OBJ_NODE *icon = in_tree(icon_node(16, 4));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  paint(state);
  ASSERT_EQ(save(window, "own.icn", true, true), 1);
  const std::string own = read_text(at("own.icn"));
  const std::string head = "#define ICON_W 16\n#define ICON_H 4\n";
  const std::string words = " = {\n  0x1111,0x2222,0x3333,0x4444\n};\n";
  struct CASE {
    const char *what;
    std::string text;
    bool data, mask;
    bool conversion;  // the alert of another plane count comes first
  };
  const CASE cases[] = {
      {"four planes into one", head + "WORD image[ICONSIZE*4]" + words, true, false, true},
      {"the editor's own data and mask, the data alone", own, true, false, true},
      {"wider than the buffer", "#define ICON_W 40000\n#define ICON_H 4\nWORD image[ICONSIZE]" + words, true, false,
       false},
      {"a width near 2^32", "#define ICON_W 0xFFFFFFF1\n#define ICON_H 4\nWORD image[ICONSIZE]" + words, true, true,
       false},
      {"cut after the brace", own.substr(0, own.find('{') + 1), true, true, false},
      {"cut in the mask", own.substr(0, own.size() - 20), true, true, false},
  };
  for (const CASE &c : cases) {
    write_text(at("bad.icn"), c.text);
    std::vector<uint8_t> before = buffer_of(state);
    int undo_byte = state->undo ? state->undo[0] : 0;
    shown().clear();
    EXPECT_EQ(load(window, "bad.icn", c.data, c.mask), 0) << c.what;
    std::vector<std::string> alerts;
    if (c.conversion) alerts.push_back(alert_text(PIC_CANT_CONVERT));
    alerts.push_back(alert_text(PIC_INVALID_ICON_FORMAT));
    EXPECT_EQ(shown(), alerts) << c.what;
    EXPECT_EQ(buffer_of(state), before) << c.what;
    EXPECT_EQ(state->width, 16) << c.what;
    EXPECT_EQ(state->height, 4) << c.what;
    EXPECT_EQ(state->modified, 0) << c.what;
    if (state->undo) {
      EXPECT_EQ(state->undo[0], undo_byte) << c.what << ": the undo copy stays";
    }
  }
}

TEST_F(IcnFile, ATextOfAnotherSizeResizesTheEditor) {
  OBJ_NODE *icon = in_tree(icon_node(16, 4));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  std::string text =
      "/* 20 x 3 */\n#define SHAP_W 20\n#define SHAP_H 3\n#define DATASIZE 6\nWORD s[DATASIZE] = {\n"
      "0x8000, 0x0000, 0x4000, 0x0000, 0x2000, 0x0001 };\n";
  write_text(at("other.icn"), text);
  ASSERT_EQ(load(window, "other.icn", true, false), 1);
  EXPECT_EQ(state->width, 32) << "whole words";
  EXPECT_EQ(state->height, 3);
  EXPECT_EQ(state->image_plane_size, 4 * 3);
  EXPECT_EQ(data_at(state, 0, 0), 1);
  EXPECT_EQ(data_at(state, 1, 1), 1);
  EXPECT_EQ(data_at(state, 31, 2), 1);
  EXPECT_EQ(data_at(state, 1, 0), 0);
  EXPECT_TRUE(state->modified & ICONED_CHANGED_GEOMETRY);
  command(window, IM_UNDO);
  EXPECT_EQ(data_at(state, 0, 0), 0) << "Undo takes back the pixels read";
}

TEST_F(IcnFile, AFileThatCannotBeReadSaysSo) {
  OBJ_NODE *icon = in_tree(icon_node(16, 4));
  WINDOW_RECORD *window = open_editor(icon);
  EXPECT_EQ(load(window, "missing.icn", true, false), 0);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("missing.icn"), std::string::npos) << shown()[0];
}

TEST_F(IcnFile, AFailedSaveKeepsTheOldFile) {
  OBJ_NODE *icon = in_tree(icon_node(64, 32));
  WINDOW_RECORD *window = open_editor(icon);
  paint(state_of(icon));
  write_text(at("kept.icn"), "the old content\n");
  // No file may grow past 64 bytes while the save runs: its write fails.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 64;
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ICN_CHOICE choice = {window, state_of(icon), 1, 1};
  int ok = icn_write(at("kept.icn").c_str(), &choice);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(read_text(at("kept.icn")), "the old content\n");
  EXPECT_FALSE(std::ifstream(at("kept.$$$")).good()) << "no temporary file is left";
}

TEST_F(IcnFile, SaveIconAsksForTheBlocksThenTheFile) {
  OBJ_NODE *icon = in_tree(icon_node(16, 2));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  ICONED_PLANES planes = iconed_data_planes(state);
  iconed_put_pixel(&planes, 0, 0, 1);
  iconed_put_pixel(&planes, 15, 0, 1);
  for (int x = 0; x < 16; ++x) {
    iconed_put_pixel(&planes, x, 1, 1);
    for (int y = 0; y < 2; ++y) iconed_set_bit(state->mask, state->line_bytes, x, y, 1);
  }
  OBJECT *tree = picture_module_tree(ICON_DATA_DIALOG);
  ASSERT_NE(tree, nullptr);
  pf_script_file(1, at("example.icn"));
  kit_later([tree] {
    ASSERT_GT(dlgwin_depth, 0);
    EXPECT_TRUE(tree[ICN_DATA].ob_state & OS_SELECTED) << "the data at first";
    EXPECT_FALSE(tree[ICN_MASK].ob_state & OS_SELECTED);
    click_on_top_dialog(ICN_MASK);
  });
  kit_later([] { click_on_top_dialog(ICN_OK); });
  command(window, IM_SAVE_ICON);
  ASSERT_EQ(pf_script_record().files.size(), 1u);
  // The example of a 16 x 2 icon: data and mask, as the dialog chose them.
  EXPECT_EQ(body("example.icn"), "WORD image[ICONSIZE*2] = {\n  0x8001,0xffff,\n  0xffff,0xffff\n};\n");
  written.push_back({"example.icn", {0x8001, 0xffff, 0xffff, 0xffff}});
  // Cancel chooses no file, and neither does OK with no block chosen.
  kit_later([] { click_on_top_dialog(ICN_CANCEL); });
  command(window, IM_LOAD_ICON);
  kit_later([] { click_on_top_dialog(ICN_DATA); });
  kit_later([] { click_on_top_dialog(ICN_OK); });
  command(window, IM_LOAD_ICON);
  EXPECT_EQ(pf_script_record().files.size(), 1u);
}

TEST_F(IcnFile, TheDialogsTitleInBothLanguages) {
  OBJECT *tree = picture_module_tree(ICON_DATA_DIALOG);
  ASSERT_NE(tree, nullptr);
  const char *title = tree[ICN_TITLE].ob_spec.free_string;
  for (int language : {0, 1}) {
    char *text = lang_pick_dup(title, language);
    EXPECT_STREQ(text, language ? " Icon Daten laden/speichern $Icon laden/speichern"
                                : " Icon bit image save/load $Load/Save Icon");
    mem_free(text);
  }
}

// With dialogs in windows the command returns at once; OK later saves for the editor that is
// still open, and an editor closed meanwhile gets no file selector.
TEST_F(IcnFile, ADialogInAWindowSavesOnlyForAnOpenEditor) {
  settings.dialwind = 1;
  OBJ_NODE *icon = in_tree(icon_node(16, 2));
  WINDOW_RECORD *window = open_editor(icon);
  OBJECT *tree = picture_module_tree(ICON_DATA_DIALOG);
  auto dialog_window = [tree] {
    for (WINDOW_RECORD *record = win_list; record; record = record->next)
      if (record->open_count > 0 && record->tool_tree == tree) return record;
    return static_cast<WINDOW_RECORD *>(nullptr);
  };
  auto click_ok = [](WINDOW_RECORD *dialog) {
    int16_t x = 0, y = 0;
    objc_offset(dialog->tool_tree, ICN_OK, &x, &y);
    PF_POINT p = work_point(dialog, x + 4, y + 4);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
    kit_dispatch_pending();
  };
  pf_script_file(1, at("open.icn"));
  command(window, IM_SAVE_ICON);
  WINDOW_RECORD *dialog = dialog_window();
  ASSERT_NE(dialog, nullptr);
  click_ok(dialog);
  EXPECT_EQ(dialog_window(), nullptr);
  EXPECT_NE(read_text(at("open.icn")), "<missing>");
  written.push_back({"open.icn", words(state_of(icon), true, false)});

  command(window, IM_SAVE_ICON);
  dialog = dialog_window();
  ASSERT_NE(dialog, nullptr);
  pf_script_file(1, at("late.icn"));
  win_close(window, ICONED_CLOSE_CANCEL);
  kit_dispatch_pending();
  if (dialog_window()) click_ok(dialog);
  EXPECT_EQ(pf_script_record().files.size(), 1u) << "no file selector for an editor that is gone";
  EXPECT_EQ(read_text(at("late.icn")), "<missing>");
}

TEST_F(IcnFile, ImagesLoadAndSaveTheirDataWithoutTheDialog) {
  OBJ_NODE *image = in_tree(image_node(4, 3));
  WINDOW_RECORD *window = open_editor(image);
  ICONED_STATE *state = state_of(image);
  paint(state);
  std::vector<uint8_t> painted = buffer_of(state);
  pf_script_file(1, at("image.icn"));
  command(window, IM_SAVE_ICON);
  EXPECT_EQ(dlgwin_depth, 0);
  EXPECT_NE(read_text(at("image.icn")).find("WORD image[ICONSIZE] = {"), std::string::npos);
  written.push_back({"image.icn", words(state, true, false)});
  clear(state);
  pf_script_file(1, at("image.icn"));
  command(window, IM_LOAD_ICON);
  EXPECT_EQ(buffer_of(state), painted);
  ASSERT_EQ(pf_script_record().files.size(), 2u);
}

// The files of every test are compiled as the test ends; this one writes each form the editor
// has: data, mask and both, of one plane and of four.
TEST_F(IcnFile, EveryFormOfTheFileIsC) {
  if (find_tool("gcc").empty()) GTEST_SKIP() << "gcc is not installed";
  OBJ_NODE *cicon = cicon_node(48, 5, {4});
  OBJ_NODE *icon = in_tree(icon_node(32, 3), "A", cicon, "C");
  WINDOW_RECORD *window = open_editor(icon);
  paint(state_of(icon));
  for (const char *name : {"icon_data.icn", "icon_both.icn", "icon_mask.icn"})
    ASSERT_EQ(save(window, name, name[5] != 'm', name[5] != 'd'), 1) << name;
  WINDOW_RECORD *colour = open_editor(cicon, 4);
  paint(state_of(cicon));
  for (const char *name : {"cicon_data.icn", "cicon_both.icn", "cicon_mask.icn"})
    ASSERT_EQ(save(colour, name, name[6] != 'm', name[6] != 'd'), 1) << name;
  prove_with_gcc();
  EXPECT_EQ(proved, 6);
  written.clear();
}

}  // namespace
