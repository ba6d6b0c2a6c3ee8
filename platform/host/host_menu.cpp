// Menus on screen: a layer menu as Qt menus. Item texts keep their '&' mnemonics, "&&" and the
// tab before the shortcut text, which Qt's menus read the same way; checked items show their
// check, greyed and disabled ones cannot be chosen. A title of a bar opens when the program
// asks, for an Alt key that none of its windows took.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <string>

#include "platform/codepage.h"
#include "platform/host/host.h"
#include "platform/host/host_internal.h"
#include "platform/host/services.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "platform/window_menu.h"

namespace {

// A menu nested deeper than this is a mistake, not a menu to build.
const int MAX_DEPTH = 16;

QString item_text(PF_HMENU menu, int position) {
  int length = pf_get_menu_string(menu, (PF_UINT)position, nullptr, 0, PF_MF_BYPOSITION);
  std::string text((size_t)length + 1, '\0');
  pf_get_menu_string(menu, (PF_UINT)position, text.data(), length + 1, PF_MF_BYPOSITION);
  return pf_ansi_to_qstring(text.c_str());
}

// Adds the items of a layer menu to a Qt menu or menu bar; chosen(id) runs for a choice.
template <typename TARGET, typename CHOSEN>
void fill(TARGET *target, PF_HMENU menu, int depth, CHOSEN chosen) {
  int count = pf_get_menu_item_count(menu);
  for (int i = 0; i < count; i++) {
    PF_UINT state = pf_get_menu_state(menu, (PF_UINT)i, PF_MF_BYPOSITION);
    if (state == PF_MENU_NONE) continue;
    bool enabled = !(state & (PF_MF_GRAYED | PF_MF_DISABLED));
    // The state of a popup holds its item count in the high byte, where the separator bit of
    // other items lies: a popup of 8 to 15 items is still a popup.
    if (state & PF_MF_POPUP) {
      PF_HMENU sub = pf_get_sub_menu(menu, i);
      QMenu *submenu = target->addMenu(item_text(menu, i));
      submenu->setEnabled(enabled);
      if (sub && depth < MAX_DEPTH) fill(submenu, sub, depth + 1, chosen);
      continue;
    }
    if (state & PF_MF_SEPARATOR) {
      target->addSeparator();
      continue;
    }
    PF_UINT id = pf_get_menu_item_id(menu, i);
    QAction *action = target->addAction(item_text(menu, i));
    action->setEnabled(enabled);
    action->setCheckable((state & PF_MF_CHECKED) != 0);
    action->setChecked((state & PF_MF_CHECKED) != 0);
    action->setData(id);
    QObject::connect(action, &QAction::triggered, action, [chosen, id] { chosen(id); });
  }
}

}  // namespace

void pf_host_menu_bar_fill(QMenuBar *bar, PF_HMENU menu, PF_HWND hwnd) {
  bar->clear();
  if (!pf_is_menu(menu)) return;
  fill(bar, menu, 0, [hwnd](PF_UINT id) { pf_menu_command(hwnd, id); });
}

int pf_host_popup_menu(PF_HMENU menu, PF_UINT flags, int x, int y, PF_HWND) {
  QMenu popup;
  fill(&popup, menu, 0, [](PF_UINT) {});
  QSize size = popup.sizeHint();
  if (flags & PF_TPM_RIGHTALIGN)
    x -= size.width();
  else if (flags & PF_TPM_CENTERALIGN)
    x -= size.width() / 2;
  if (flags & PF_TPM_BOTTOMALIGN)
    y -= size.height();
  else if (flags & PF_TPM_VCENTERALIGN)
    y -= size.height() / 2;
  pf_host_modal_begin();
  QAction *chosen = popup.exec(QPoint(x, y));
  pf_host_modal_end();
  return chosen ? (int)chosen->data().toUInt() : 0;
}

bool pf_host_menu_open(void) { return QApplication::activePopupWidget() != nullptr; }

int pf_host_menu_bar_open(PF_HWND hwnd, int position) {
  // The bar as the layer has it now, with one Qt action for every item fill() made one for.
  pf_host_present();
  QMenuBar *bar = pf_host_menu_bar(hwnd);
  PF_HMENU menu = pf_get_menu(hwnd);
  if (!bar || !pf_is_menu(menu)) return 0;
  int index = 0;
  for (int i = 0; i < position; i++)
    if (pf_get_menu_state(menu, (PF_UINT)i, PF_MF_BYPOSITION) != PF_MENU_NONE) index++;
  const QList<QAction *> actions = bar->actions();
  if (index >= actions.size() || !actions[index]->menu() || !actions[index]->isEnabled()) return 0;
  bar->setActiveAction(actions[index]);
  return 1;
}
