// Qt's dialogs and desktop services behind the layer's providers. Every dialog runs inside a
// modal bracket, so the layer's own messages keep flowing while Qt's loop waits for the user.
#include "platform/host/services.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include "platform/clipboard.h"
#include "platform/commdlg.h"
#include "platform/host/host_internal.h"
#include "platform/shell.h"

namespace {

struct ModalPump {
  void (*pump)(void) = nullptr;
  int depth = 0;
  bool running = false;
  unsigned long runs = 0;
  QTimer *timer = nullptr;
};

ModalPump &modal() {
  static ModalPump *the_pump = new ModalPump;
  return *the_pump;
}

// Often enough that timers and paints look live, seldom enough to cost nothing.
const int PUMP_INTERVAL_MS = 10;

void run_pump() {
  ModalPump &m = modal();
  // A message that opens another dialog re-enters Qt's loop; the pump must not recurse into itself.
  if (!m.pump || m.running) return;
  m.running = true;
  m.runs++;
  m.pump();
  m.running = false;
}

struct ModalScope {
  ModalScope() { pf_host_modal_begin(); }
  ~ModalScope() { pf_host_modal_end(); }
};

// Dialogs belong to the window the user works in, as the program's callers name it.
QWidget *dialog_parent() { return QApplication::activeWindow(); }

QString from_path(const std::string &path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string to_path(const QString &path) { return QFile::encodeName(path).toStdString(); }

// "Description (patterns)" as Qt's dialogs read a filter: the description's own pattern list
// in parentheses gives way to the patterns that really apply here.
QString qt_filter(const PF_FILE_FILTER &filter) {
  QString description = filter.description;
  description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
  return description.trimmed() + QStringLiteral(" (") + filter.patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

int file_dialog(const PF_FILE_REQUEST *request, PF_FILE_ANSWER *answer) {
  ModalScope scope;
  QFileDialog dialog(dialog_parent(), request->title);
  dialog.setAcceptMode(request->save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request->file_must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request->overwrite_prompt);
  QStringList filters;
  for (const PF_FILE_FILTER &filter : request->filters) filters << qt_filter(filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(request->filter_index));
  }
  if (!request->folder.empty()) dialog.setDirectory(from_path(request->folder));
  if (!request->name.empty()) dialog.selectFile(from_path(request->name));
  if (dialog.exec() != QDialog::Accepted) return 0;
  QString chosen = dialog.selectedFiles().value(0);
  QFileInfo info(chosen);
  // A dialog of the desktop may not check what the caller asked for; the answer must hold it.
  if ((request->file_must_exist && !info.isFile()) || (request->path_must_exist && !info.dir().exists())) {
    answer->error = PF_FNERR_INVALIDFILENAME;
    return -1;
  }
  answer->path = to_path(info.absoluteFilePath());
  int index = filters.indexOf(dialog.selectedNameFilter());
  if (index >= 0) answer->filter_index = index;
  return 1;
}

int folder_dialog(const PF_FOLDER_REQUEST *request, std::string *folder) {
  ModalScope scope;
  QString chosen = QFileDialog::getExistingDirectory(dialog_parent(), request->title, from_path(request->folder),
                                                     QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return 0;
  *folder = to_path(QDir(chosen).absolutePath());
  return 1;
}

int font_dialog(const PF_FONT_REQUEST *request, PF_FONT_ANSWER *answer) {
  ModalScope scope;
  QFont initial(request->face);
  if (request->points > 0) initial.setPointSizeF(request->points);
  initial.setWeight(request->weight >= 700 ? QFont::Bold : QFont::Normal);
  initial.setItalic(request->italic);
  bool chosen = false;
  QFont font = QFontDialog::getFont(&chosen, initial, dialog_parent(), request->title);
  if (!chosen) return 0;
  answer->face = font.family();
  answer->points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
  // The dialog names the style it chose; weight and slant follow from the name.
  QString style = font.styleName();
  int weight = style.isEmpty() ? -1 : QFontDatabase::weight(font.family(), style);
  answer->weight = weight > 0 ? weight : font.weight();
  answer->italic = style.isEmpty() ? font.italic() : QFontDatabase::italic(font.family(), style);
  return 1;
}

struct ButtonSet {
  PF_UINT type;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton escape;  // what closing the box answers
};

const ButtonSet BUTTON_SETS[] = {
    {PF_MB_OK, QMessageBox::Ok, QMessageBox::Ok},
    {PF_MB_OKCANCEL, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel},
    {PF_MB_ABORTRETRYIGNORE, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort},
    {PF_MB_YESNOCANCEL, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel},
    {PF_MB_YESNO, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
    {PF_MB_RETRYCANCEL, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel},
};

struct ButtonAnswer {
  QMessageBox::StandardButton button;
  int answer;
};

// clang-format off
const ButtonAnswer BUTTON_ANSWERS[] = {
    {QMessageBox::Ok, PF_IDOK},       {QMessageBox::Cancel, PF_IDCANCEL}, {QMessageBox::Abort, PF_IDABORT},
    {QMessageBox::Retry, PF_IDRETRY}, {QMessageBox::Ignore, PF_IDIGNORE}, {QMessageBox::Yes, PF_IDYES},
    {QMessageBox::No, PF_IDNO},
};
// clang-format on

QMessageBox::Icon icon_of(PF_UINT type) {
  switch (type & PF_MB_ICONMASK) {
    case PF_MB_ICONERROR: return QMessageBox::Critical;
    case PF_MB_ICONQUESTION: return QMessageBox::Question;
    case PF_MB_ICONWARNING: return QMessageBox::Warning;
    case PF_MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

int message_box(PF_HWND, const QString &text, const QString &caption, PF_UINT type) {
  ModalScope scope;
  const ButtonSet *set = &BUTTON_SETS[0];
  for (const ButtonSet &candidate : BUTTON_SETS)
    if (candidate.type == (type & PF_MB_TYPEMASK)) set = &candidate;
  QMessageBox box(icon_of(type), caption, text, set->buttons, dialog_parent());
  box.setEscapeButton(set->escape);
  int pressed = box.exec();
  for (const ButtonAnswer &answer : BUTTON_ANSWERS)
    if (answer.button == pressed) return answer.answer;
  return pf_message_box_first_button(type);
}

int open_help(const std::string &file, const QString &anchor) {
  QUrl url = QUrl::fromLocalFile(QFileInfo(from_path(file)).absoluteFilePath());
  if (!anchor.isEmpty()) url.setFragment(anchor);
  return QDesktopServices::openUrl(url) ? 1 : 0;
}

void beep(PF_UINT) { QApplication::beep(); }

void shell_changed(long, const std::string &) {}

// The desktop's clipboard. A change is another program's unless this program made it.
struct ClipboardBridge {
  bool foreign_change = true;  // what was there before the program started counts as foreign
  bool publishing = false;
  bool connected = false;
};

ClipboardBridge &bridge() {
  static ClipboardBridge *the_bridge = new ClipboardBridge;
  return *the_bridge;
}

uint32_t little_endian(const QByteArray &bytes, int at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; i--) value = value << 8 | (uint8_t)bytes[at + i];
  return value;
}

void append_little_endian(QByteArray *bytes, uint32_t value) {
  for (int i = 0; i < 4; i++) bytes->append((char)(value >> (8 * i) & 0xFF));
}

// A packed DIB as Qt reads it: as a BMP file, whose file header says where the rows start.
// Anything but an info header of 40 bytes or more with a table of at most 256 colours that
// fits is no picture.
QImage image_of_dib(const QByteArray &dib) {
  const int INFO_HEADER = 40;
  const uint32_t BI_BITFIELDS = 3;
  if (dib.size() < INFO_HEADER) return QImage();
  uint32_t header = little_endian(dib, 0, 4);
  uint32_t bits = little_endian(dib, 14, 2);
  uint32_t compression = little_endian(dib, 16, 4);
  uint32_t used = little_endian(dib, 32, 4);
  uint32_t colours = used ? used : (bits <= 8 ? 1u << bits : 0);
  if (header < INFO_HEADER || header > (uint32_t)dib.size() || colours > 256) return QImage();
  uint32_t masks = header == INFO_HEADER && compression == BI_BITFIELDS ? 12 : 0;
  uint64_t rows = (uint64_t)header + masks + colours * 4;
  if (rows >= (uint64_t)dib.size()) return QImage();
  QByteArray file("BM");
  append_little_endian(&file, (uint32_t)(14 + dib.size()));
  append_little_endian(&file, 0);
  append_little_endian(&file, (uint32_t)(14 + rows));
  file.append(dib);
  QImage image;
  image.loadFromData(file, "BMP");
  return image;
}

// A picture as a packed DIB: Qt's BMP file without its file header.
QByteArray dib_of_image(const QImage &image) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP")) return QByteArray();
  return buffer.data().size() > 14 ? buffer.data().mid(14) : QByteArray();
}

void clipboard_publish(const PF_CLIPBOARD_CONTENT *content) {
  ClipboardBridge &b = bridge();
  QImage picture = content->dib.isEmpty() ? QImage() : image_of_dib(content->dib);
  b.publishing = true;
  if (!content->has_text && picture.isNull()) {
    QGuiApplication::clipboard()->clear();
  } else {
    QMimeData *data = new QMimeData;
    if (content->has_text) data->setText(content->text);
    if (!picture.isNull()) data->setImageData(picture);
    QGuiApplication::clipboard()->setMimeData(data);
  }
  b.publishing = false;
  b.foreign_change = false;
}

int clipboard_fetch(PF_CLIPBOARD_CONTENT *content) {
  ClipboardBridge &b = bridge();
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!b.foreign_change) return 0;
  b.foreign_change = false;
  if (clipboard->ownsClipboard()) return 0;
  const QMimeData *data = clipboard->mimeData();
  content->has_text = data && data->hasText();
  if (content->has_text) content->text = data->text();
  if (data && data->hasImage()) {
    QImage picture = qvariant_cast<QImage>(data->imageData());
    if (!picture.isNull()) content->dib = dib_of_image(picture);
  }
  return 1;
}

const PF_CLIPBOARD_HOST CLIPBOARD_HOST = {clipboard_publish, clipboard_fetch};

}  // namespace

const PF_PROVIDER PF_HOST_PROVIDER = {file_dialog, folder_dialog, font_dialog,   pf_host_popup_menu,   message_box,
                                      open_help,   beep,          shell_changed, pf_host_menu_bar_open};

void pf_host_install_services(void) {
  pf_provider_set(&PF_HOST_PROVIDER);
  ClipboardBridge &b = bridge();
  if (!b.connected) {
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, qApp, [] {
      if (!bridge().publishing) bridge().foreign_change = true;
    });
    b.connected = true;
  }
  pf_clipboard_set_host(&CLIPBOARD_HOST);
}

void pf_host_set_modal_pump(void (*pump)(void)) { modal().pump = pump; }

void pf_host_modal_begin(void) {
  ModalPump &m = modal();
  if (m.depth++ > 0) return;
  if (!m.timer) {
    m.timer = new QTimer(qApp);
    m.timer->setInterval(PUMP_INTERVAL_MS);
    QObject::connect(m.timer, &QTimer::timeout, run_pump);
  }
  m.timer->start();
}

void pf_host_modal_end(void) {
  ModalPump &m = modal();
  if (m.depth == 0 || --m.depth > 0) return;
  if (m.timer) m.timer->stop();
}

unsigned long pf_host_modal_pump_runs(void) { return modal().runs; }
