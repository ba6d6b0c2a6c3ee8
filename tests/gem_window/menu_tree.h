// A GEM menu tree built in code for the tests: a bar with its titles and one drop-down box of
// entries per title, linked as GEM links them, with texts that live as long as the tree.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "support/gem_types.h"

class MenuTree {
 public:
  MenuTree() {
    add(-1, G_IBOX, "");              // 0 the root
    bar_ = add(0, G_BOX, "");         // 1 the bar
    titles_ = add(bar_, G_IBOX, "");  // 2 the box of titles
    boxes_ = add(0, G_IBOX, "");      // the box of drop-downs, the root's last child
  }
  // A title and its drop-down box; returns the title's object number.
  int title(const std::string &text, uint16_t state = 0) {
    int t = add(titles_, G_TITLE, text, 0, state);
    current_box_ = add(boxes_, G_BOX, "");
    return t;
  }
  // An entry of the last title's drop-down (or of the entry parent, for a submenu).
  int entry(const std::string &text, uint16_t flags = 0, uint16_t state = 0, int parent = -1) {
    return add(parent >= 0 ? parent : current_box_, G_STRING, text, flags, state);
  }
  OBJECT *tree() {
    objects_.back().ob_flags |= OF_LASTOB;
    return objects_.data();
  }
  OBJECT &operator[](int n) { return objects_[n]; }

 private:
  int add(int parent, int type, const std::string &text, uint16_t flags = 0, uint16_t state = 0) {
    texts_.push_back(text);
    OBJECT o = {};
    o.ob_next = o.ob_head = o.ob_tail = -1;
    o.ob_type = (uint16_t)type;
    o.ob_flags = flags;
    o.ob_state = state;
    o.ob_spec.free_string = texts_.back().data();
    o.ob_width = 80;
    o.ob_height = 16;
    int n = (int)objects_.size();
    objects_.push_back(o);
    if (parent >= 0) {
      OBJECT &p = objects_[parent];
      if (p.ob_head < 0) {
        p.ob_head = p.ob_tail = (int16_t)n;
      } else {
        objects_[p.ob_tail].ob_next = (int16_t)n;
        p.ob_tail = (int16_t)n;
      }
      objects_[n].ob_next = (int16_t)parent;
    }
    return n;
  }
  std::vector<OBJECT> objects_;
  std::deque<std::string> texts_;
  int bar_, titles_, boxes_, current_box_ = -1;
};
