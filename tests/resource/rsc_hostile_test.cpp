// The RSC reader on broken and hostile files: truncated and mutated files, cyclic and deep
// object links, huge counts, shared bitmap data and broken colour icons. Each load either goes
// on as the reader's rules say or fails with a report; the sanitizers catch any stray access.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "common/corpus.h"
#include "common/recording_host.h"
#include "common/rsc_dump.h"
#include "common/rsc_fixture.h"
#include "resource/doc.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/mem.h"

namespace {

int alloc_failures = 0;
void count_failure(int32_t, int32_t) { alloc_failures++; }

struct FailCounter {
  MEM_FAIL_HOOK previous;
  FailCounter() : previous(mem_set_fail_hook(count_failure, 0)) { alloc_failures = 0; }
  ~FailCounter() { mem_set_fail_hook(previous, 0); }
};

RscFixture mixed(int order, int header) {
  RscFixture fx;
  fx.order = order;
  fx.header = header;
  FxTree t;
  t.objects.push_back(fx_object(G_BOX, 0, 0, 30, 10));
  t.objects.push_back(fx_text_object(G_FBOXTEXT, "ab", "__", "9"));
  FxObject icon = fx_object(G_ICON, 1, 1, 16 << 8, 2 << 8);
  icon.icon.hicon = 2;
  icon.icon.text = "I";
  t.objects.push_back(icon);
  FxObject img = fx_object(G_IMAGE, 1, 1, 16 << 8, 2 << 8);
  img.image.hl = 2;
  t.objects.push_back(img);
  t.objects.push_back(fx_object(G_USERDEF));
  FxObject c = fx_object(G_CICON, 2, 2, 16 << 8, 1 << 8);
  c.cicon.mono.hicon = 1;
  c.cicon.mono.text = "colour";
  FxCiconRes r;
  r.planes = 2;
  r.selected = true;
  c.cicon.res.push_back(r);
  t.objects.push_back(c);
  t.objects.push_back(fx_string_object(G_BUTTON, "Go"));
  fx_link(t, {-1, 0, 0, 0, 1, 0, 5});
  fx.trees.push_back(t);
  fx.strings = {"[1][x][OK]"};
  fx.images.resize(1);
  fx.palette.assign(1024, 7);
  return fx;
}

// Loads bytes with a host that goes on whenever it is asked; when the load succeeds, the
// document is also written and read back.
void load_anything(const std::vector<uint8_t> &bytes, const std::string &what) {
  RecordingHost host;
  host.log_notifications = false;
  FxLoaded l;
  fx_load(bytes, l);
  if (!l.ok) {
    EXPECT_GT(host.calls().size(), 0u) << what << ": a failed load reports something";
    return;
  }
  std::vector<uint8_t> out = fx_image(l.doc);
  if (out.empty()) return;
  FxLoaded again;
  fx_load(out, again);
  EXPECT_EQ(again.ok, 1) << what << ": a written file does not load\n" << host.log();
}

TEST(RscHostile, TruncatedFilesNeverReadPastTheirEnd) {
  FailCounter fails;
  for (int header : {36, 72})
    for (int order : {FX_MOTOROLA, FX_INTEL}) {
      std::vector<uint8_t> b = rsc_fixture_bytes(mixed(order, header));
      for (size_t n = 0; n < b.size(); n += (n < 200 ? 1 : 7)) {
        std::vector<uint8_t> cut(b.begin(), b.begin() + static_cast<long>(n));
        load_anything(cut, "prefix " + std::to_string(n));
      }
    }
  EXPECT_EQ(alloc_failures, 0) << "a cut file asked for memory it could not get";
}

TEST(RscHostile, MutatedFilesAreRefusedOrLoaded) {
  FailCounter fails;
  std::vector<std::vector<uint8_t>> seeds;
  for (int header : {36, 56, 72})
    for (int order : {FX_MOTOROLA, FX_INTEL})
      if (header != 56 || order == FX_INTEL) seeds.push_back(rsc_fixture_bytes(mixed(order, header)));
  std::vector<uint8_t> corpus;
  if (corpus_read_file(corpus_dir() + "/freemint+freemint/xaaes/src.km/tests/colricon.rsc", corpus))
    seeds.push_back(corpus);
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  for (int round = 0; round < 1500; round++) {
    std::vector<uint8_t> b = seeds[round % seeds.size()];
    int edits = 1 + static_cast<int>(next() % 4);
    for (int e = 0; e < edits; e++) {
      size_t at = next() % b.size();
      switch (next() % 4) {
        case 0: b[at] = static_cast<uint8_t>(next()); break;
        case 1: b[at] ^= 0x80; break;
        case 2: b[at] = 0xFF; break;
        default: b[at] = 0; break;
      }
    }
    load_anything(b, "round " + std::to_string(round));
  }
  EXPECT_EQ(alloc_failures, 0);
}

RscFixture chain(int n) {
  RscFixture fx;
  FxTree t;
  std::vector<int> parents;
  for (int i = 0; i < n; i++) {
    t.objects.push_back(fx_object(G_IBOX, 0, 0, 1, 1));
    parents.push_back(i - 1);
  }
  fx_link(t, parents);
  fx.trees.push_back(t);
  return fx;
}

TEST(RscHostile, DeepTreesNeedNoRecursion) {
  RecordingHost host;
  host.log_notifications = false;
  FxLoaded l;
  fx_load(rsc_fixture_bytes(chain(2700)), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  int depth = 0;
  for (const OBJ_NODE *n = l.doc->ring.next->data.tree; n->child; n = n->child) depth++;
  EXPECT_EQ(depth, 2699);
  std::vector<uint8_t> out = fx_image(l.doc);
  EXPECT_TRUE(out == rsc_fixture_bytes(chain(2700)));
}

// A link that cannot be followed is a tree problem of the object that holds it: going on
// drops that link alone (what it would have reached is asked about as objects in no tree),
// stopping ends the load. No link is ever followed into a loop.
TEST(RscHostile, CyclicOrStrayLinksAreTreeProblems) {
  struct Case {
    const char *what;
    int object, field;  // field 0 ob_next, 2 ob_head
    int16_t value;
    const char *asked;      // the first question
    const char *unreached;  // the question about objects left out, or null
  };
  // clang-format off
    const Case cases[] = {
        {"a child that is its own sibling", 2, 0, 2,
         "host_ask_tree_problem(0, 2, 0014, ob_next leads back into the tree)", nullptr},
        {"a child whose sibling is the root", 2, 0, 0,
         "host_ask_tree_problem(0, 2, 0014, ob_next leads back into the tree)", nullptr},
        {"a head back to the root", 1, 2, 0,
         "host_ask_tree_problem(0, 1, 0014, ob_head leads back into the tree)",
         "host_ask_tree_problem(0, 2, 0014, object in no tree (1 in all))"},
        {"a head to itself", 1, 2, 1,
         "host_ask_tree_problem(0, 1, 0014, ob_head leads back into the tree)",
         "host_ask_tree_problem(0, 2, 0014, object in no tree (1 in all))"},
        {"a link past the objects", 2, 0, 40,
         "host_ask_tree_problem(0, 2, 0014, ob_next out of range)", nullptr},
        {"a negative link", 2, 0, -7,
         "host_ask_tree_problem(0, 2, 0014, ob_next out of range)", nullptr},
    };
  // clang-format on
  for (const Case &c : cases) {
    for (int order : {FX_MOTOROLA, FX_INTEL}) {
      for (int answer : {1, 0}) {
        RecordingHost host;
        host.answer("host_ask_tree_problem", answer);
        RscFixture fx;
        fx.order = order;
        FxTree t;
        t.objects = {fx_object(G_BOX), fx_object(G_BOX), fx_object(G_BOX)};
        fx_link(t, {-1, 0, 1});
        fx.trees.push_back(t);
        FxLayout lay;
        std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
        fx_put16(b, lay.objects[0][c.object] + c.field, static_cast<uint16_t>(c.value), order);
        FxLoaded l;
        fx_load(b, l);
        std::string what = std::string(c.what) + (answer ? ", going on" : ", stopping");
        EXPECT_EQ(l.ok, answer) << what << "\n" << host.log();
        EXPECT_EQ(host.count("host_msg_read_errors"), 0) << what << "\n" << host.log();
        std::vector<std::string> asked = host.calls_of("host_ask_tree_problem");
        std::vector<std::string> expected = {c.asked};
        if (answer && c.unreached) expected.push_back(c.unreached);
        EXPECT_EQ(asked, expected) << what;
        if (answer) {
          const OBJ_NODE *root = l.doc->ring.next->data.tree;
          ASSERT_NE(root->child, nullptr) << what;
          EXPECT_EQ(root->child->next, root->child) << what << ": the root keeps its one child";
        }
      }
    }
  }
}

// A ring of children that comes back to its parent before reaching the parent's ob_tail (a
// sibling link into another tree's objects, say) is a tree problem of the parent, and the
// objects it skipped are asked about as objects in no tree; a sound ring that ends with a -1
// instead of its parent is taken as it is.
TEST(RscHostile, ARingThatMissesItsTailIsATreeProblem) {
  for (int answer : {1, 0}) {
    RecordingHost host;
    host.answer("host_ask_tree_problem", answer);
    RscFixture fx;
    FxTree first, second;
    first.objects = {fx_object(G_BOX), fx_object(G_IBOX), fx_object(G_IBOX), fx_object(G_IBOX)};
    fx_link(first, {-1, 0, 0, 0});
    second.objects = {fx_object(G_BOX), fx_object(G_BOXCHAR)};
    fx_link(second, {-1, 0});
    fx.trees = {first, second};
    FxLayout lay;
    std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
    // Object 1 of the first tree names row 5 of its tree: the second tree's child, whose
    // ob_next (0) leads back to the first tree's root.
    fx_put16(b, lay.objects[0][1], 5, FX_MOTOROLA);
    FxLoaded l;
    fx_load(b, l);
    EXPECT_EQ(l.ok, answer) << host.log();
    std::vector<std::string> expected = {"host_ask_tree_problem(0, 0, 0014, ob_tail is not the last child)"};
    if (answer) expected.push_back("host_ask_tree_problem(0, 2, 0019, object in no tree (2 in all))");
    EXPECT_EQ(host.calls_of("host_ask_tree_problem"), expected) << host.log();
  }
  RecordingHost host;
  RscFixture fx;
  FxTree t;
  t.objects = {fx_object(G_BOX), fx_object(G_IBOX), fx_object(G_IBOX)};
  fx_link(t, {-1, 0, 0});
  fx.trees.push_back(t);
  FxLayout lay;
  std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
  fx_put16(b, lay.objects[0][2], 0xFFFF, FX_MOTOROLA);
  FxLoaded l;
  fx_load(b, l);
  EXPECT_EQ(l.ok, 1);
  EXPECT_EQ(host.count("host_ask_tree_problem"), 0) << host.log();
  EXPECT_EQ(fx_image(l.doc), rsc_fixture_bytes(fx)) << "written again with the parent as the last ob_next";
}

TEST(RscHostile, OffsetsIntoTheHeaderPointAtNoData) {
  RecordingHost host;
  RscFixture fx;
  fx.header = 72;
  FxTree t;
  t.objects = {fx_object(G_BOX), fx_string_object(G_STRING, "s")};
  fx_link(t, {-1, 0});
  fx.trees.push_back(t);
  fx.strings = {"free"};
  FxLayout lay;
  std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
  fx_put32(b, lay.objects[0][1] + 12, 40, FX_MOTOROLA);
  FxLoaded l;
  fx_load(b, l);
  ASSERT_EQ(l.ok, 1) << host.log();
  std::vector<std::string> asked = host.calls_of("host_ask_tree_problem");
  ASSERT_EQ(asked.size(), 1u) << host.log();
  EXPECT_NE(asked[0].find("ob_spec.free_string out of range"), std::string::npos) << asked[0];
  fx_put32(b, lay.frstr, 40, FX_MOTOROLA);
  FxLoaded m;
  fx_load(b, m);
  EXPECT_EQ(m.ok, 0);
  EXPECT_EQ(host.calls_of("host_msg_read_errors").size(), 1u) << host.log();
}

TEST(RscHostile, ARootHasNoSiblings) {
  // The root's ob_next leads to a further object; GEM never follows it, and neither does the
  // reader (a document holds a tree by its root alone).
  RecordingHost host;
  RscFixture fx;
  FxTree t;
  t.objects = {fx_object(G_BOX), fx_object(G_BOX), fx_object(G_IBOX)};
  fx_link(t, {-1, 0, -1});
  fx.trees.push_back(t);
  FxLayout lay;
  std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
  fx_put16(b, lay.objects[0][0], 2, FX_MOTOROLA);
  FxLoaded l;
  fx_load(b, l);
  ASSERT_EQ(l.ok, 1) << host.log();
  const OBJ_NODE *root = l.doc->ring.next->data.tree;
  EXPECT_EQ(root->next, root);
  ASSERT_NE(root->child, nullptr);
  EXPECT_EQ(root->child->next, root->child);
}

TEST(RscHostile, HugeCountsAskForNoHugeMemory) {
  FailCounter fails;
  struct Case {
    const char *what;
    size_t field;  // offset of a 32-bit value in the 72-byte header
  };
  const Case cases[] = {{"nobs", 40}, {"ntree", 44},   {"nted", 48},   {"nib", 52},
                        {"nbb", 56},  {"nstring", 60}, {"nimages", 64}};
  for (const Case &c : cases) {
    for (int order : {FX_MOTOROLA, FX_INTEL}) {
      RecordingHost host;
      std::vector<uint8_t> b = rsc_fixture_bytes(mixed(order, 72));
      fx_put32(b, c.field, 0x7FFFFFF0u, order);
      FxLoaded l;
      fx_load(b, l);
      EXPECT_GT(host.calls().size(), 0u) << c.what;
    }
  }
  EXPECT_EQ(alloc_failures, 0) << "a count was trusted for an allocation";
}

TEST(RscHostile, SharedBitmapDataIsDecodedForEachRecord) {
  // Two free images of an Intel file point at the same data: each gets it in screen order.
  RecordingHost host;
  RscFixture fx;
  fx.order = FX_INTEL;
  FxImage a;
  a.data = {0x12, 0x34};
  fx.images = {a, a};
  FxLayout lay;
  std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
  uint32_t first = fx_get32(b, lay.bitblk, FX_INTEL);
  fx_put32(b, lay.bitblk + 14, first, FX_INTEL);
  FxLoaded l;
  fx_load(b, l);
  ASSERT_EQ(l.ok, 1) << host.log();
  for (const RSC_ENTRY *e = l.doc->ring.next; e != &l.doc->ring; e = e->next) {
    EXPECT_EQ(e->data.image->bi_pdata[0], 0x12) << e->name;
    EXPECT_EQ(e->data.image->bi_pdata[1], 0x34) << e->name;
  }
}

TEST(RscHostile, BrokenColourIconsKeepTheTree) {
  struct Case {
    const char *what;
    size_t field;  // offset within the colour-icon block, 32-bit unless noted
    uint32_t value;
    bool palette;  // the palette follows the colour icons in the file
    const char *message;
  };
  // clang-format off
    const Case cases[] = {
        {"endless resolution count", 34, 0x7FFFFFFF, false, "unexpected end of coloricon list"},
        {"endless count before the palette", 34, 0x7FFFFFFF, true, "color icon data out of range"},
        {"huge icon", 12 + 2 * 6, 0x7FFF7FFF, true, "color icon data out of range"},
    };
  // clang-format on
  for (const Case &c : cases) {
    for (int order : {FX_MOTOROLA, FX_INTEL}) {
      RecordingHost host;
      FxLayout lay;
      RscFixture fx = mixed(order, 36);
      if (!c.palette) fx.palette.clear();
      std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
      ASSERT_EQ(lay.cicons.size(), 1u);
      fx_put32(b, lay.cicons[0] + c.field, c.value, order);
      FxLoaded l;
      fx_load(b, l);
      EXPECT_EQ(l.ok, 1) << c.what << "\n" << host.log();
      std::vector<std::string> asked = host.calls_of("host_ask_tree_problem");
      ASSERT_EQ(asked.size(), 1u) << c.what << "\n" << host.log();
      EXPECT_NE(asked[0].find(c.message), std::string::npos) << asked[0];
    }
  }
}

TEST(RscHostile, UnendedExtensionArrayIsAColourIconProblem) {
  RecordingHost host;
  FxLayout lay;
  RscFixture fx = mixed(FX_MOTOROLA, 36);
  std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
  b.resize(lay.ext_array + 8);  // size and table, no end
  fx_put32(b, lay.ext_array, static_cast<uint32_t>(b.size()), FX_MOTOROLA);
  FxLoaded l;
  fx_load(b, l);
  EXPECT_EQ(host.count("host_ask_cicon_problem"), 1) << host.log();
  EXPECT_EQ(l.ok, 1);
}

// The peak resident size of the process so far, in KB.
long peak_kb() {
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// What one load cost: its time and how far it raised the peak resident size.
struct Cost {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  long peak = peak_kb();
  double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
  long grown_mb() const { return (peak_kb() - peak) / 1024; }
};

long nodes_of(const RSC_DOC *doc) {
  long n = 0;
  for (const RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (e->kind <= ENTRY_DIALOG && e->data.tree)
      tree_walk(e->data.tree, true, [&](OBJ_NODE *, int) { return ++n, true; });
  return n;
}

// A tree of a G_IBOX root and `children` objects of `type` below it.
FxTree flat_tree(int children, uint8_t type) {
  FxTree t;
  t.objects.push_back(fx_object(G_IBOX));
  std::vector<int> parents{-1};
  for (int i = 0; i < children; i++) {
    t.objects.push_back(fx_object(type));
    parents.push_back(0);
  }
  fx_link(t, parents);
  return t;
}

// Small files whose records are shared many times over: each record names the same large
// record or data, so that building every one as it stands would cost many times the file.
struct Shared {
  const char *what;
  int header, order;
  const char *section;  // the read error that ends the load, or null when it loads
  uint32_t objects;     // objects the file holds
  std::vector<uint8_t> bytes;
};

Shared every_tree_names_one_root(int header, int order) {
  // Tree 0 has 1,001 objects; the 999 trees after it are single boxes whose index entries
  // are turned to tree 0's root: 1,000 times 1,001 objects from 2,000 records.
  RscFixture fx;
  fx.header = header;
  fx.order = order;
  fx.trees.push_back(flat_tree(1000, G_BOX));
  for (int i = 0; i < 999; i++) fx.trees.push_back(flat_tree(0, G_BOX));
  FxLayout lay;
  std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
  for (size_t i = 1; i < fx.trees.size(); i++) fx_put32(b, lay.trindex + 4 * i, lay.objects[0][0], order);
  return {"every tree-index entry names one root", header, order, "Trees", 2000, b};
}

Shared trees_within_the_object_count(int order) {
  // Two index entries naming one tree of a single object: within the file's object count.
  RscFixture fx;
  fx.order = order;
  fx.trees = {flat_tree(0, G_BOX), flat_tree(0, G_BOX)};
  FxLayout lay;
  std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
  fx_put32(b, lay.trindex + 4, lay.objects[0][0], order);
  return {"two tree-index entries within the object count", 36, order, nullptr, 2, b};
}

FxImage large_image() {
  FxImage big;
  big.wb = 256;
  big.hl = 1024;  // 256 KB
  return big;
}

Shared objects_name_one_large_bitblk(int order) {
  RscFixture fx;
  fx.header = 72;
  fx.order = order;
  fx.trees.push_back(flat_tree(2000, G_IMAGE));
  fx.trees[0].objects[1].image = large_image();
  FxLayout lay;
  std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
  for (size_t i = 2; i < fx.trees[0].objects.size(); i++) fx_put32(b, lay.objects[0][i] + 12, lay.specs[0][1], order);
  return {"2,000 objects name one 256 KB BITBLK", 72, order, "Trees", 2001, b};
}

Shared strings_name_one_long_text(int order) {
  RscFixture fx;
  fx.header = 72;
  fx.order = order;
  fx.strings.assign(10000, "x");
  fx.strings[0] = std::string(16384, 's');
  FxLayout lay;
  std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
  uint32_t first = fx_get32(b, lay.frstr, order);
  for (size_t i = 1; i < fx.strings.size(); i++) fx_put32(b, lay.frstr + 4 * i, first, order);
  return {"10,000 free strings name one 16 KB text", 72, order, "Strings", 0, b};
}

Shared images_name_one_large_bitblk(int order) {
  RscFixture fx;
  fx.header = 72;
  fx.order = order;
  fx.images.resize(2000);
  fx.images[0] = large_image();
  FxLayout lay;
  std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
  uint32_t first = fx_get32(b, lay.frimg, order);
  for (size_t i = 1; i < fx.images.size(); i++) fx_put32(b, lay.frimg + 4 * i, first, order);
  return {"2,000 free images name one 256 KB BITBLK", 72, order, "Images", 0, b};
}

Shared slots_name_one_large_block(int order) {
  // Extension slots alternate between the start and the end of one 64 KB block: every other
  // slot copies the whole block.
  RscFixture fx;
  fx.header = 72;
  fx.order = order;
  fx.version = 4;
  fx.extension = true;
  fx.extra_slots.assign(4000, std::vector<uint8_t>(1, 1));
  fx.extra_slots[0].assign(65536, 2);
  FxLayout lay;
  std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
  for (uint32_t i = 0; i < fx.extra_slots.size(); i++)
    fx_put32(b, lay.ext_array + 4 * (3 + i), lay.slot_data + (i % 2 ? 65536 : 0), order);
  return {"4,000 extension slots copy one 64 KB block", 72, order, "Data", 0, b};
}

TEST(RscHostile, SharedRecordsCostNoMoreThanAFixedMultipleOfTheFile) {
  std::vector<Shared> cases;
  for (int order : {FX_MOTOROLA, FX_INTEL}) {
    cases.push_back(every_tree_names_one_root(36, order));
    cases.push_back(every_tree_names_one_root(72, order));
    cases.push_back(trees_within_the_object_count(order));
    cases.push_back(objects_name_one_large_bitblk(order));
    cases.push_back(strings_name_one_long_text(order));
    cases.push_back(images_name_one_large_bitblk(order));
    cases.push_back(slots_name_one_large_block(order));
  }
  for (const Shared &c : cases) {
    std::string what = std::string(c.what) + (c.order == FX_INTEL ? ", Intel" : ", Motorola") + ", " +
                       std::to_string(c.header) + "-byte header (" + std::to_string(c.bytes.size() / 1024) + " KB)";
    RecordingHost host;
    host.log_notifications = false;
    Cost cost;
    FxLoaded l;
    fx_load(c.bytes, l);
    EXPECT_LT(cost.seconds(), 5.0) << what;
    EXPECT_LT(cost.grown_mb(), 128) << what << ": the load took that many MB more";
    EXPECT_LE(nodes_of(l.doc), static_cast<long>(c.objects)) << what << ": more objects built than the file holds";
    std::vector<std::string> errors = host.calls_of("host_msg_read_errors");
    if (!c.section) {
      EXPECT_EQ(l.ok, 1) << what << "\n" << host.log().substr(0, 2000);
      EXPECT_TRUE(errors.empty()) << what;
      continue;
    }
    EXPECT_EQ(l.ok, 0) << what;
    EXPECT_EQ(errors.size(), 1u) << what << "\n" << host.log().substr(0, 2000);
    if (errors.size() != 1) continue;
    EXPECT_NE(errors[0].find(std::string(", ") + c.section + ")"), std::string::npos) << what << ": " << errors[0];
  }
}

TEST(RscHostile, LargeFileIsJudgedByItsHeaderBeforeItIsRead) {
  // A sparse file of 1 GB of zeros fits no header form; only its first bytes are read.
  std::string path = fx_temp_path("sparse.rsc");
  ASSERT_TRUE(fx_write_file(path, {}));
  ASSERT_EQ(truncate(path.c_str(), off_t{1} << 30), 0);
  RecordingHost host;
  Cost cost;
  RSC_DOC *doc = doc_new(path.c_str(), "sparse");
  EXPECT_EQ(rsc_load(doc, path.c_str(), 0), 0);
  EXPECT_LT(cost.seconds(), 2.0);
  EXPECT_LT(cost.grown_mb(), 64) << "the file was read whole before its header was looked at";
  EXPECT_EQ(host.calls_of("host_msg_not_rsc"), std::vector<std::string>{"host_msg_not_rsc(" + path + ")"})
      << host.log();
  doc_free(doc, 1);
  std::remove(path.c_str());
}

}  // namespace
