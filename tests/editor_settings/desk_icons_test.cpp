// The editor's desktop icons: removing resource documents (the question, Expert mode, the single
// document), the free places new resource icons take, and folder and program icons.
#include "editor/app/desk_icons.h"

#include "editor/core/safety.h"
#include "resource/doc.h"
#include "settings_fixture.h"

namespace {

// Documents are desktop icons whose payload is an RSC_DOC. The tests change that record directly,
// marking it modified or adding entries, and then watch the alerts and desk_documents when the
// icon is removed.
class DeskIconsTest : public SettingsTest {
 protected:
  static DESK_GROUP *add_document(int x, int y, const char *name) {
    return desk_add_icon(0, DESK_DOCUMENT, x, y, name, static_cast<const char *>(nullptr));
  }
  // Valid only for a group of the kind DESK_DOCUMENT, as other kinds keep something else in the
  // payload; a program icon has its path there.
  static RSC_DOC *doc_of(DESK_GROUP *group) { return static_cast<RSC_DOC *>(group->payload); }
};

TEST_F(DeskIconsTest, RemovingAModifiedDocumentAsksUnlessItHoldsNothingOrTheModeIsExpert) {
  open_desktop();
  struct Case {
    int16_t safety;
    bool entry;
    bool asks;
  } cases[] = {{PROTECTION_NORMAL, true, true},
               {PROTECTION_BEGINNER, true, true},
               {PROTECTION_NORMAL, false, false},
               {PROTECTION_EXPERT, true, false}};
  for (const Case &c : cases) {
    settings.safety = c.safety;
    DESK_GROUP *group = add_document(100, 100, "TEST.RSC");
    ASSERT_NE(group, nullptr);
    RSC_DOC *doc = doc_of(group);
    doc->modified = 1;
    // Without this entry the document is modified but empty, and removing it asks nothing even in
    // normal mode.
    if (c.entry) doc_add_entry(doc, 4, "TEXT", nullptr, 1, 0);
    alerts().clear();
    // Nonzero means the icon is gone. It holds for the asking cases too, since the fixture's
    // answer to the alert agrees to the removal.
    EXPECT_NE(desk_remove_icon(group, 0, 0), 0);
    ASSERT_EQ(alerts().size(), c.asks ? 1u : 0u) << c.safety;
    if (c.asks) {
      EXPECT_NE(alerts()[0].find("TEST has been modified"), std::string::npos) << alerts()[0];
    }
    EXPECT_EQ(desk_documents.count, 0);
  }
}

TEST_F(DeskIconsTest, TheRemovalQuestionShowsTheDocumentsNameEscaped) {
  open_desktop();
  DESK_GROUP *group = add_document(100, 100, "A|B].RSC");
  ASSERT_NE(group, nullptr);
  doc_of(group)->modified = 1;
  doc_add_entry(doc_of(group), 4, "TEXT", nullptr, 1, 0);
  alerts().clear();
  EXPECT_NE(desk_remove_icon(group, 0, 0), 0);
  ASSERT_EQ(alerts().size(), 1u);
  // A bar and a closing bracket separate the parts of an alert string, so each gets a backslash to
  // count as plain text. The extension is left out of the name.
  EXPECT_NE(alerts()[0].find("A\\|B\\] has been modified"), std::string::npos) << alerts()[0];
}

TEST_F(DeskIconsTest, NoKeepsTheDocument) {
  open_desktop();
  DESK_GROUP *group = add_document(100, 100, "KEEP.RSC");
  doc_of(group)->modified = 1;
  doc_add_entry(doc_of(group), 5, "TEXT", nullptr, 1, 0);
  // Answers every alert with its second button, No. The removal then returns 0, and the document
  // must still lead back to its icon.
  alert_set_form_hook([](int, const char *) { return 2; });
  EXPECT_EQ(desk_remove_icon(group, 0, 0), 0);
  EXPECT_EQ(desk_documents.count, 1);
  EXPECT_EQ(desk_document_group(doc_of(group)), group);
}

TEST_F(DeskIconsTest, ClosingOneOfTwoDocumentsMakesTheOtherTheSingleOne) {
  open_desktop();
  DESK_GROUP *first = add_document(100, 100, "ONE.RSC");
  EXPECT_EQ(desk_documents.single, first);
  DESK_GROUP *second = add_document(200, 100, "TWO.RSC");
  // The pointer is set only while exactly one document is open; a second one clears it, and
  // closing either must find the one that remains.
  EXPECT_EQ(desk_documents.single, nullptr);
  desk_remove_icon(first, 1, 0);
  EXPECT_EQ(desk_documents.single, second);
}

TEST_F(DeskIconsTest, ANewDocumentTakesTheClosedOnesPlace) {
  open_desktop();
  DESK_GROUP *group = add_document(300, 200, "OLD.RSC");
  desk_remove_icon(group, 1, 0);
  int16_t x = 0, y = 0;
  // Only reads the free place and leaves it on the stack, which is why the pop follows. A caller
  // that omits the pop would be given the same place again.
  ASSERT_EQ(desk_new_icon_place(&x, &y), 1);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  desk_pos_pop();
  EXPECT_EQ(desk_pos_count(), 0);
  // The stack holds 20 places; a push onto a full stack is dropped.
  for (int n = 0; n < 25; n++) {
    GRECT place = {static_cast<int16_t>(n), 0, 10, 10};
    desk_pos_push(&place);
  }
  EXPECT_EQ(desk_pos_count(), DESK_POS_MAX);
  // The places pushed were numbered from 0, so the top one is number 19; numbers 20 to 24 were
  // dropped and the older ones kept.
  EXPECT_EQ(desk_pos_at(DESK_POS_MAX - 1)->g_x, DESK_POS_MAX - 1);
}

TEST_F(DeskIconsTest, FolderAndProgramIconsTakeTheirFileNameWithoutALabel) {
  open_desktop();
  DESK_GROUP *folder = desk_add_icon(0, DESK_FOLDER, 10, 10, "/usr/share", static_cast<const char *>(nullptr),
                                     static_cast<const char *>(nullptr));
  DESK_GROUP *program = desk_add_icon(0, DESK_PROGRAM, 100, 10, "/bin/a_program_with_a_long_name",
                                      static_cast<const char *>(nullptr), "");
  ASSERT_NE(folder, nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_STREQ(folder->block->text, "share");
  EXPECT_STREQ(program->block->text, "a_program_wit");  // 13 characters at most
  // The label is cut, but the payload keeps the full path.
  EXPECT_STREQ(static_cast<const char *>(program->payload), "/bin/a_program_with_a_long_name");
  // Load config and New Desktop remove them with the trash can and the drives.
  add_document(200, 10, "STAYS.RSC");
  cmd_new_desktop();
  std::vector<std::string> shown = icons();
  // The document comes first, followed by the three icons of the default desktop; the folder and
  // the program are gone.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], "100 STAYS");
}

}  // namespace

namespace {

TEST_F(DeskIconsTest, AResourceLineMakesItsIconOnlyWhenRestoring) {
  open_desktop();
  // The numbers are screen units, 20000 of which are 640 pixels across or 480 down: 3125 gives x
  // 100, and 2083 gives y 50 after rounding.
  write_file(dir / "res.inf", "resource 3125 2083 2250 1666 \"/data/DEMO.RSC\"\n");
  read_settings(dir / "res.inf", 0);
  EXPECT_TRUE(icons().empty());
  EXPECT_EQ(desk_pos_count(), 1);  // the place stays free
  // The place kept by the first reading is dropped; otherwise the count after the second reading
  // could not show that the icon used up its own place.
  desk_pos_clear();
  read_settings(dir / "res.inf", 1);
  ASSERT_EQ(icons(), std::vector<std::string>{"100 DEMO"});
  EXPECT_EQ(desk_pos_count(), 0);  // the icon took its place
  const OBJECT &object = desk.tree[desk.groups->first];
  EXPECT_EQ(object.ob_x, 100);
  EXPECT_EQ(object.ob_y, 50);
  EXPECT_STREQ(doc_of(desk.groups)->path, "/data/DEMO.RSC");
}

}  // namespace
