// Screen services of the interface resources, with the defaults that serve until the window
// system installs its own, and the conversion of the bitmaps of whole object arrays.
#include "gem/objects/rsc_screen.h"

namespace {

const RSC_SCREEN *installed = nullptr;

// Null stands for both cases, no record and an empty slot, so callers need a single test before
// they use their default.
template <typename FN>
FN slot(FN RSC_SCREEN::*member) {
  return installed ? installed->*member : nullptr;
}

// One bitmap plane of a monochrome icon (or one plane of a colour icon) is wicon by hicon.
int icon_fix(ICONBLK *ib) {
  // The data is converted only after the mask succeeded; a mask that fails leaves both in GEM
  // form.
  return rsc_fix_bitmap(&ib->ib_pmask, ib->ib_wicon, ib->ib_hicon, 1) &&
         rsc_fix_bitmap(&ib->ib_pdata, ib->ib_wicon, ib->ib_hicon, 1);
}

void icon_release(ICONBLK *ib) {
  if (ib->ib_pmask) rsc_release_bitmap(&ib->ib_pmask, ib->ib_wicon, ib->ib_hicon, 1);
  if (ib->ib_pdata) rsc_release_bitmap(&ib->ib_pdata, ib->ib_wicon, ib->ib_hicon, 1);
}

void cicon_fix(OBJECT *object) {
  CICONBLK *cb = object->ob_spec.ciconblk;
  if (!cb) return;
  ICONBLK *ib = &cb->monoblk;
  // Done before the colour forms because a failure below falls back to this monochrome icon, which
  // has to be converted by then.
  icon_fix(ib);
  int w = ib->ib_wicon, h = ib->ib_hicon;
  for (CICON *c = cb->mainlist; c; c = c->next_res) {
    if (!rsc_fix_bitmap(&c->col_data, w, h, c->num_planes)) {
      // Shown as its monochrome icon from now on.
      object->ob_type = static_cast<uint16_t>((object->ob_type & 0xFF00) | G_ICON);
      // Later passes take the same spec as an ICONBLK, which works because monoblk comes first in
      // a CICONBLK. The high byte of ob_type survives, so 0x1121 becomes 0x111F.
      return;
    }
    // Masks have one plane whatever num_planes says.
    rsc_fix_bitmap(&c->col_mask, w, h, 1);
    if (c->sel_data) {
      rsc_fix_bitmap(&c->sel_data, w, h, c->num_planes);
      rsc_fix_bitmap(&c->sel_mask, w, h, 1);
    }
  }
}

void cicon_release(CICONBLK *cb) {
  icon_release(&cb->monoblk);
  int w = cb->monoblk.ib_wicon, h = cb->monoblk.ib_hicon;
  // The calls repeat the size and plane count that cicon_fix passed for the same pointers.
  for (CICON *c = cb->mainlist; c; c = c->next_res) {
    if (c->col_data) rsc_release_bitmap(&c->col_data, w, h, c->num_planes);
    if (c->col_mask) rsc_release_bitmap(&c->col_mask, w, h, 1);
    if (c->sel_data) rsc_release_bitmap(&c->sel_data, w, h, c->num_planes);
    if (c->sel_mask) rsc_release_bitmap(&c->sel_mask, w, h, 1);
  }
}

}  // namespace

const RSC_SCREEN *rsc_set_screen(const RSC_SCREEN *screen) {
  // Handing back the old record lets a caller install its own for a while and then restore this
  // one.
  const RSC_SCREEN *previous = installed;
  installed = screen;
  return previous;
}

void rsc_char_cell(int16_t *width, int16_t *height) {
  if (auto fn = slot(&RSC_SCREEN::char_cell)) {
    fn(width, height);
    return;
  }
  *width = 8;
  *height = 16;
}

int rsc_fix_bitmap(uint8_t **data, int width, int height, int planes) {
  auto fn = slot(&RSC_SCREEN::fix_bitmap);
  // Without a service the answer is success; a 0 here would make cicon_fix turn colour icons into
  // G_ICON before a window system is installed.
  return fn ? fn(data, width, height, planes) : 1;
}

void rsc_release_bitmap(uint8_t **data, int width, int height, int planes) {
  if (auto fn = slot(&RSC_SCREEN::release_bitmap)) fn(data, width, height, planes);
}

void rsc_init_palette(const int16_t *entries) {
  if (auto fn = slot(&RSC_SCREEN::init_palette)) fn(entries);
}

void rsc_fix_tree_images(OBJECT *objects, int count) {
  for (int i = 0; i < count; i++) {
    OBJECT *o = &objects[i];
    switch (o->ob_type & 0xFF) {
      case G_IMAGE:
        // bi_wb counts bytes per row, hence the 8: 4 bytes make 32 pixels.
        if (BITBLK *bb = o->ob_spec.bitblk) rsc_fix_bitmap(&bb->bi_pdata, bb->bi_wb * 8, bb->bi_hl, 1);
        break;
      case G_ICON:
        if (ICONBLK *ib = o->ob_spec.iconblk) icon_fix(ib);
        break;
      // Takes the object rather than its block, since it may rewrite ob_type.
      case G_CICON: cicon_fix(o); break;
      default: break;
    }
  }
}

void rsc_release_tree_images(OBJECT *objects, int count) {
  for (int i = 0; i < count; i++) {
    OBJECT *o = &objects[i];
    switch (o->ob_type & 0xFF) {
      case G_IMAGE:
        // A null data pointer means there is no bitmap to hand to the release service.
        if (BITBLK *bb = o->ob_spec.bitblk; bb && bb->bi_pdata)
          rsc_release_bitmap(&bb->bi_pdata, bb->bi_wb * 8, bb->bi_hl, 1);
        break;
      case G_ICON:
        if (ICONBLK *ib = o->ob_spec.iconblk) icon_release(ib);
        break;
      case G_CICON:
        if (CICONBLK *cb = o->ob_spec.ciconblk) cicon_release(cb);
        break;
      default: break;
    }
  }
}
