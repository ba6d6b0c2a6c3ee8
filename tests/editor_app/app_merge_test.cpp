// Merging a second file into a document, and Abandon: a reload from the file that keeps the
// document when the file can no longer be read.
#include <set>

#include "app_fixture.h"
#include "resource/tree.h"

namespace {

const char *SAMPLE = "freemint+teradesk/desktop.rsc";

std::vector<std::string> names_of(RSC_DOC *d) {
  std::vector<std::string> names;
  for (RSC_ENTRY *e = d->ring.next; e != &d->ring; e = e->next) names.push_back(e->name);
  return names;
}

}  // namespace

// Merge of a file into a document that holds the same entries: every entry is appended and
// the clashing names get new ones, so all names stay different.
TEST_F(AppTest, MergingASecondFileAppendsItsEntriesAndRenamesClashingNames) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  copy_in(corpus(SAMPLE), "second.rsc");
  std::vector<std::string> before, after;
  std::string title;
  answers() = {1, 1, 1, 1};
  pf_script_file(1, file("second.rsc"));
  run({file("desktop.rsc")}, {[&] {
                                before = names_of(doc());
                                menu(M_MERGE);
                              },
                              [&] {
                                after = names_of(doc());
                                if (!pf_script_record().files.empty())
                                  title = pf_script_record().files[0].title.toStdString();
                                answers() = {2};
                                ctrl_key('Q');
                              }});
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(after.size(), 2 * before.size());
  std::set<std::string> unique(after.begin(), after.end());
  for (const std::string &name : before) EXPECT_TRUE(unique.count(name)) << name << " keeps its name";
  EXPECT_EQ(unique.size(), after.size()) << "clashing names were renamed";
  EXPECT_NE(title.find("Merge File"), std::string::npos) << title;
}

// Abandon reloads the file; when the file can no longer be read the document keeps its
// changes and stays on its icon.
TEST_F(AppTest, AbandonReloadsAndKeepsTheDocumentWhenTheFileCannotBeRead) {
  struct Case {
    const char *name;
    bool spoil;
  } cases[] = {{"readable", false}, {"spoilt", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    copy_in(corpus(SAMPLE), "desktop.rsc");
    int entries = -1, after_entries = -1, after_modified = -1, icons_after = -1;
    std::string first_after;
    run({file("desktop.rsc")}, {[&] {
                                  entries = doc()->entry_count;
                                  std::snprintf(doc()->ring.next->name, ENTRY_NAME_SIZE, "%s", "CHANGED");
                                  doc_set_modified(doc(), 1);
                                  if (c.spoil) {
                                    std::ofstream out(file("desktop.rsc"), std::ios::binary | std::ios::trunc);
                                    out << "not a resource";
                                  }
                                  answers() = {1, 1, 1, 1, 1};
                                  ctrl_key('H');
                                },
                                [&] {
                                  icons_after = icons();
                                  after_entries = doc() ? doc()->entry_count : -1;
                                  after_modified = doc() ? doc()->modified : -1;
                                  first_after = doc() ? doc()->ring.next->name : "";
                                  answers() = {2, 2};
                                  ctrl_key('Q');
                                }});
    ASSERT_GE(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].find("to lose your changes"), std::string::npos) << alerts()[0];
    EXPECT_EQ(icons_after, 1);
    EXPECT_EQ(after_entries, entries);
    EXPECT_EQ(after_modified, c.spoil ? 1 : 0);
    EXPECT_EQ(first_after == "CHANGED", c.spoil);
    alerts().clear();
  }
}
