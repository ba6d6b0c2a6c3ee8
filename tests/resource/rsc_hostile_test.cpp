// The RSC reader on broken and hostile files: truncated and mutated files, cyclic and deep
// object links, huge counts, shared bitmap data and broken colour icons. Each load either goes
// on as the reader's rules say or fails with a report; the sanitizers catch any stray access.
#include <gtest/gtest.h>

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

TEST(RscHostile, CyclicOrStrayLinksBreakTheTree) {
    struct Case {
        const char *what;
        int object, field;  // field 0 ob_next, 2 ob_head
        int16_t value;
    };
    const Case cases[] = {
        {"a child that is its own sibling", 2, 0, 2},
        {"a child whose sibling is the root", 2, 0, 0},
        {"a head back to the root", 1, 2, 0},
        {"a link past the objects", 2, 0, 40},
        {"a negative link", 2, 0, -7},
    };
    for (const Case &c : cases) {
        for (int order : {FX_MOTOROLA, FX_INTEL}) {
            RecordingHost host;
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
            EXPECT_EQ(l.ok, 0) << c.what;
            std::vector<std::string> msgs = host.calls_of("host_msg_read_errors");
            ASSERT_EQ(msgs.size(), 1u) << c.what << "\n" << host.log();
            EXPECT_NE(msgs[0].find("Trees"), std::string::npos) << msgs[0];
        }
    }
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
    const Case cases[] = {{"nobs", 40}, {"ntree", 44}, {"nted", 48}, {"nib", 52},
                          {"nbb", 56}, {"nstring", 60}, {"nimages", 64}};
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
    const Case cases[] = {
        {"endless resolution count", 34, 0x7FFFFFFF, false, "unexpected end of coloricon list"},
        {"endless count before the palette", 34, 0x7FFFFFFF, true, "color icon data out of range"},
        {"huge icon", 12 + 2 * 6, 0x7FFF7FFF, true, "color icon data out of range"},
    };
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

}  // namespace
