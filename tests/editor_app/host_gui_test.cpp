// The host functions of the editor: the overwrite question's loop, the progress lines, and
// the questions and messages as the user reads them.
#include <sys/stat.h>

#include <cstring>
#include <deque>
#include <functional>

#include "app_fixture.h"
#include "editor/app/modules/host_module.h"
#include "gem/objects/edit_text.h"
#include "gem/vdi/settings.h"
#include "resource/look.h"
#include "support/path.h"
#include "support/str.h"

namespace {

// The overwrite dialog as the user answers it: each run takes the next answer (a button and
// the name typed) and notes the name it showed.
struct DialogAnswer {
  int button;
  std::string typed;
};
std::deque<DialogAnswer> dialog_answers;
std::vector<std::string> dialog_shown;

int scripted_dialog(const char *old_name, char *new_name, int size, int) {
  dialog_shown.push_back(old_name);
  if (dialog_answers.empty()) return OVW_CANCEL;
  DialogAnswer a = dialog_answers.front();
  dialog_answers.pop_front();
  std::snprintf(new_name, (size_t)size, "%s", a.typed.c_str());
  return a.button;
}

class HostGui : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    gui_host_install();
    gui_set_overwrite_dialog(scripted_dialog);
    dialog_answers.clear();
    dialog_shown.clear();
  }
  void touch(const std::string &name) { std::ofstream(file(name)) << "x"; }
};

}  // namespace

TEST_F(HostGui, TheOverwriteLoop) {
  const std::string long_name = std::string(200, 'n') + ".rsc";
  struct Case {
    const char *what;
    std::vector<std::string> existing;
    std::string path;  // below the test's folder
    std::vector<DialogAnswer> answers;
    int append_allowed;
    int result;
    std::string final_name;  // the file name part of the path afterwards ("" unchanged)
    std::vector<std::string> shown;
  } cases[] = {
      {"no file: no dialog, the extension added", {}, "a", {}, 0, 1, "a.rsc", {}},
      {"a path without extension whose file with it exists", {"a.rsc"}, "a", {{OVW_CANCEL, ""}}, 0, 0, "a", {"a.rsc"}},
      {"the same name answers Overwrite", {"a.rsc"}, "a.rsc", {{OVW_OVERWRITE, "a.rsc"}}, 0, 1, "a.rsc", {"a.rsc"}},
      {"a typed new name is used with the extension",
       {"a.rsc"},
       "a.rsc",
       {{OVW_OVERWRITE, "b"}},
       0,
       1,
       "b.rsc",
       {"a.rsc"}},
      {"a typed name that exists too asks again",
       {"a.rsc", "b.rsc"},
       "a.rsc",
       {{OVW_OVERWRITE, "b.rsc"}, {OVW_OVERWRITE, "c"}},
       0,
       1,
       "c.rsc",
       {"a.rsc", "b.rsc"}},
      {"names differing by case are different files",
       {"a.rsc"},
       "a.rsc",
       {{OVW_OVERWRITE, "A.rsc"}},
       0,
       1,
       "A.rsc",
       {"a.rsc"}},
      {"a long Linux name is kept whole", {"a.rsc"}, "a.rsc", {{OVW_OVERWRITE, long_name}}, 0, 1, long_name, {"a.rsc"}},
      {"Append when allowed", {"a.lst"}, "a.lst", {{OVW_APPEND, "a.lst"}}, 1, 2, "a.lst", {"a.lst"}},
      {"Cancel after a new name",
       {"a.rsc", "b.rsc"},
       "a.rsc",
       {{OVW_OVERWRITE, "b"}, {OVW_CANCEL, ""}},
       0,
       0,
       "a.rsc",
       {"a.rsc", "b.rsc"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(file("w"));
    std::filesystem::create_directory(file("w"));
    for (const std::string &name : c.existing) touch("w/" + name);
    dialog_answers.assign(c.answers.begin(), c.answers.end());
    dialog_shown.clear();
    char path[PATH_MAX_LEN];
    std::snprintf(path, sizeof path, "%s", file("w/" + c.path).c_str());
    const std::string ext = c.path.size() > 4 && c.path.substr(c.path.size() - 4) == ".lst" ? "lst" : "rsc";
    EXPECT_EQ(gui_ask_overwrite(path, ext.c_str(), c.append_allowed), c.result);
    EXPECT_STREQ(path_basename(path), c.final_name.c_str());
    EXPECT_EQ(std::string(path).substr(0, file("w/").size()), file("w/")) << "the folder stays";
    EXPECT_EQ(dialog_shown, c.shown);
  }
}

// A name that makes the path longer than a path buffer is refused with a message, never cut.
TEST_F(HostGui, APathTooLongForTheBufferIsRefusedWithAMessage) {
  touch("a.rsc");
  answers() = {1};
  dialog_answers = {{OVW_OVERWRITE, std::string(250, 'x')}};
  char path[PATH_MAX_LEN];
  std::snprintf(path, sizeof path, "%s", file("a.rsc").c_str());
  EXPECT_EQ(gui_ask_overwrite(path, "rsc", 0), 0);
  EXPECT_EQ(std::string(path), file("a.rsc"));
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("is too long"), std::string::npos) << alerts()[0];
}

// Without the dialog's answers the real dialog runs and is closed without a choice: Cancel.
TEST_F(HostGui, TheOverwriteDialogClosedWithoutAChoiceIsCancel) {
  gui_set_overwrite_dialog(nullptr);
  touch("a.rsc");
  char path[PATH_MAX_LEN];
  std::snprintf(path, sizeof path, "%s", file("a.rsc").c_str());
  EXPECT_EQ(gui_ask_overwrite(path, "rsc", 0), 0);
}

TEST_F(HostGui, TheProgressLinesOfTheSteps) {
  struct Case {
    int step;
    const char *english;
  } cases[] = {{0, "Names..."},
               {1, "Building RSC..."},
               {2, "Writing file..."},
               {3, "USERBLKs..."},
               {13, "OBJECTs..."},
               {14, "Trees..."},
               {15, "Bubble Gem..."},
               {16, ""},
               {-1, ""}};
  for (const Case &c : cases) {
    host_progress_step(c.step);
    EXPECT_STREQ(gui_progress_status_text(), c.english) << c.step;
  }
  host_progress_file("/some/folder/name.rsc");
  EXPECT_STREQ(gui_progress_file_text(), "name.rsc");
  host_progress_open();
  host_progress_close();
}

// The questions and messages as the user reads them; the swapped question only with its
// setting on, and the unknown module with empty places for missing texts.
TEST_F(HostGui, QuestionsAndMessagesShowTheirAlerts) {
  settings.askswapped = 0;
  EXPECT_EQ(host_ask_swapped("x.rsc", 1), 1);
  EXPECT_TRUE(alerts().empty());
  settings.askswapped = 1;
  answers() = {1, 2, 1, 1, 1, 1};
  EXPECT_EQ(host_ask_swapped("x.rsc", 1), 1);
  EXPECT_EQ(host_ask_swapped("x.rsc", 0), 0);
  settings.askswapped = 0;
  host_msg_unknown_module("/a/b/name.vnf", nullptr, nullptr);
  host_msg_read_errors("/a/[odd]|name.rsc", "trees");
  EXPECT_EQ(host_ask_tree_problem(70000, 3, 0xFFFF, "ignored"), 1);
  EXPECT_EQ(host_msg_object_missing(5, "MAIN"), 1);
  ASSERT_EQ(alerts().size(), 6u);
  EXPECT_EQ(alerts()[0], "[1][This looks like a|IBM PC resource file][[Try it|:[Abort]");
  EXPECT_EQ(alerts()[1], "[1][This looks like a|Atari resource file][[Try it|:[Abort]");
  EXPECT_EQ(alerts()[2], "[3][The file name.vnf uses an unknown|module  ()][Ooops]");
  EXPECT_EQ(alerts()[3], "[1][Errors detected in file|/a/\\[odd\\]\\|name.rsc|when trying to read the trees.][[Abort]");
  EXPECT_EQ(alerts()[4], "[1][Problem in Tree #4464,|Object #3,|Type = $ffff][[Continue|:[Abort]");
  EXPECT_EQ(alerts()[5], "[1][I can't find object #5|in tree MAIN.][[Continue|:[Abort]");
}

// Texts of any length in the host functions' alerts share the alert's room: each alert keeps
// its buttons, and every text is shown, shortened to its share.
TEST_F(HostGui, LongTextsShareTheRoomOfTheirAlert) {
  const std::string a(300, 'a'), b(300, 'b'), c(300, 'c');
  const std::string path = "/" + a;
  struct Case {
    const char *name;
    std::function<void()> show;
    const char *buttons;
  } cases[] = {
      {"read errors", [&] { host_msg_read_errors(path.c_str(), b.c_str()); }, "][[Abort]"},
      {"unknown module", [&] { host_msg_unknown_module(path.c_str(), b.c_str(), c.c_str()); }, "][Ooops]"},
      {"length differs", [&] { host_msg_length_differs(a.c_str(), b.c_str(), -32768, -32768); }, "][ [OK ]"},
      {"object missing", [&] { host_msg_object_missing(-2147483647L - 1, a.c_str()); }, "][[Continue|:[Abort]"},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    alerts().clear();
    answers() = {1};
    k.show();
    ASSERT_EQ(alerts().size(), 1u);
    const std::string &shown = alerts()[0];
    EXPECT_LE(shown.size(), (size_t)ALERT_TEXT_MAX) << shown;
    EXPECT_TRUE(alert_is_alert_string(shown.c_str())) << shown;
    EXPECT_EQ(shown.substr(shown.size() - std::strlen(k.buttons)), k.buttons) << shown;
    for (char letter : {'a', 'b'})
      if (std::string(k.name) != "object missing" || letter == 'a') {
        EXPECT_NE(shown.find(std::string(20, letter)), std::string::npos) << letter << " in " << shown;
      }
  }
}

// File-name fields take every character a Linux file name may hold but '/'.
TEST_F(HostGui, FileNameFieldsTakeEveryCharacterButTheSlash) {
  const OBJLOOK saved = look_current;
  look_current.look_id = 1;
  for (int ch : std::vector<int>{'a', 'Z', '0', ' ', '*', '?', ':', '\\', '|', '[', '~', '.', 0x84, 0xE1}) {
    int c = ch;
    EXPECT_EQ(edit_validate(nullptr, "f", 0, &c), 1) << ch;
    EXPECT_EQ(c, ch);
  }
  int slash = '/';
  EXPECT_EQ(edit_validate(nullptr, "f", 0, &slash), 0);
  look_current = saved;
}

// Save as onto a file that exists asks first; Cancel leaves that file as it was.
TEST_F(HostGui, SaveAsOntoAnExistingFileAsksAndCancelKeepsIt) {
  touch("other.rsc");
  pf_script_file(1, file("other.rsc"));
  dialog_answers = {{OVW_CANCEL, ""}};
  run({}, {[&] { ctrl_key('N'); },
           [&] {
             doc_add_entry(doc(), ENTRY_STRING, "TEXT", str_dup("Hello"), 1, 1);
             doc_set_modified(doc(), 1);
             ctrl_key('M');
           },
           [&] {
             answers() = {2};
             ctrl_key('Q');
           }});
  EXPECT_EQ(dialog_shown, std::vector<std::string>{"other.rsc"});
  std::ifstream in(file("other.rsc"));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "x");
}

// The overwrite dialog shows a file's name (UTF-8, as the system names it) in its own
// character set, and the name left as shown there is the file's own name again (a name typed
// becomes UTF-8 as str_to_utf8 makes it).
TEST_F(HostGui, TheOverwriteDialogShowsNamesAsTheSystemNamesThem) {
  gui_set_overwrite_dialog(nullptr);
  const std::string name =
      "\xC3\x9C"
      "ber.rsc";  // U with umlaut, in UTF-8
  touch(name);
  OBJECT *tree = host_module_tree(HOST_OVERWRITE);
  std::string shown, result;
  int answer = -1;
  run({}, {[&] {
             show_frame();
             char path[PATH_MAX_LEN];
             std::snprintf(path, sizeof path, "%s", file(name).c_str());
             answer = gui_ask_overwrite(path, "rsc", 0);
             result = path;
           },
           [&] {
             shown = tree[OVW_OLD_NAME].ob_spec.tedinfo->te_ptext;
             click_in_dialog(tree, OVW_OVERWRITE);
           },
           [&] { ctrl_key('Q'); }});
  EXPECT_EQ(shown,
            "\x9A"
            "ber.rsc")
      << "the dialog's character set";
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(result, file(name));
}
