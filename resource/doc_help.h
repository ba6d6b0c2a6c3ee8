// Help lists: numbered lists of owned texts used for BubbleGEM help sets and the help texts of
// objects and alert buttons.
#pragma once
#include <cstdint>

struct HELP_LIST;
struct HELP_ITEM;

HELP_LIST *help_new(int kind, int index);
HELP_ITEM *help_add(HELP_LIST *list, int number, const char *text);
HELP_LIST *help_copy(const HELP_LIST *list);
int help_count(const HELP_LIST *list);
HELP_ITEM *help_item(const HELP_LIST *list, int n);
void help_free(HELP_LIST *list);
