// Help lists: numbered rings of owned texts for BubbleGEM sets and the help texts of objects
// and alert buttons. Each text is stored with a second terminating NUL.
#include "resource/deffile.h"
#include "resource/doc.h"
#include "support/mem.h"
#include "support/str.h"

HELP_LIST *help_new(int kind, int index) {
  HELP_LIST *list = static_cast<HELP_LIST *>(mem_calloc(sizeof(HELP_LIST)));
  if (!list) return nullptr;
  list->kind = static_cast<int16_t>(kind);
  list->index = static_cast<int16_t>(index);
  list->ring.next = list->ring.prev = &list->ring;
  return list;
}

HELP_ITEM *help_add(HELP_LIST *list, int number, const char *text) {
  if (!list) return nullptr;
  HELP_ITEM *item = static_cast<HELP_ITEM *>(mem_calloc(sizeof(HELP_ITEM)));
  if (!item) return nullptr;
  item->number = static_cast<int16_t>(number);
  item->text = str_dup_dz(text ? text : "");
  if (!item->text) {
    mem_free(item);
    return nullptr;
  }
  HELP_ITEM *ring = &list->ring;
  item->prev = ring->prev;
  item->next = ring;
  ring->prev->next = item;
  ring->prev = item;
  return item;
}

HELP_LIST *help_copy(const HELP_LIST *list) {
  if (!list) return nullptr;
  HELP_LIST *copy = help_new(list->kind, list->index);
  if (!copy) return nullptr;
  // Each text whole, every line of it: help_add alone would keep the first.
  for (const HELP_ITEM *i = list->ring.next; i != &list->ring; i = i->next) {
    if (!def_help_add(copy, i->number, i->text)) {
      help_free(copy);
      return nullptr;
    }
  }
  return copy;
}

int help_count(const HELP_LIST *list) {
  if (!list) return 0;
  int n = 0;
  for (const HELP_ITEM *i = list->ring.next; i != &list->ring; i = i->next) ++n;
  return n;
}

HELP_ITEM *help_item(const HELP_LIST *list, int n) {
  if (!list || n < 0) return nullptr;
  for (HELP_ITEM *i = list->ring.next; i != &list->ring; i = i->next)
    if (n-- == 0) return i;
  return nullptr;
}

void help_free(HELP_LIST *list) {
  if (!list) return;
  HELP_ITEM *i = list->ring.next;
  while (i != &list->ring) {
    HELP_ITEM *next = i->next;
    mem_free(i->text);
    mem_free(i);
    i = next;
  }
  mem_free(list);
}
