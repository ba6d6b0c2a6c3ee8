// The Qt services on Qt's offscreen platform: the real file dialog and message box, answered
// by a script that finds them on screen, with the modal pump running meanwhile; help pages
// handed to the desktop; text between the layer's clipboard and Qt's.
#include "platform/host/services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <cstring>
#include <functional>
#include <string>

#include "platform/clipboard.h"
#include "platform/commdlg.h"
#include "platform/shell.h"

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "host_services_test";
    static char *argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
    pf_host_install_services();
  }
  void TearDown() override {
    pf_clipboard_reset();
    pf_clipboard_set_host(nullptr);
    pf_provider_set(nullptr);
    delete app;
  }
  QApplication *app = nullptr;
};

const ::testing::Environment *const qt_environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Acts on the first modal widget of type T once it is on screen, from inside its own loop.
template <typename T>
void answer_modal(std::function<void(T *)> act) {
  QTimer *timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    T *widget = qobject_cast<T *>(QApplication::activeModalWidget());
    if (!widget || !widget->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(widget);
  });
  timer->start();
}

unsigned long pump_runs_seen = 0;
void count_pump() { pump_runs_seen++; }

// A folder of its own for each test (tests of this program run side by side), with a file.
struct TempFolder {
  QTemporaryDir dir{QStringLiteral(VARN_BINARY_DIR "/host_services_test_XXXXXX")};
  std::string path = dir.path().toStdString();
  TempFolder() {
    FILE *file = std::fopen((path + "/desk.rsc").c_str(), "w");
    if (file) std::fclose(file);
  }
};

// A dialog that the script failed to close would wait for a user for ever: after a while
// every modal widget is rejected and the test fails.
struct ModalWatchdog {
  QTimer timer;
  ModalWatchdog() {
    timer.setInterval(10000);
    QObject::connect(&timer, &QTimer::timeout, [] {
      ADD_FAILURE() << "a modal dialog was still open after 10 seconds";
      while (QWidget *modal = QApplication::activeModalWidget()) {
        if (QDialog *dialog = qobject_cast<QDialog *>(modal)) dialog->reject();
        modal->close();
      }
    });
    timer.start();
  }
};

const char FILTER[] = "Default   (*.rsc)\0*.rsc\0Text  (*.txt)\0*.txt\0All    (*.*)\0*.*\0";

TEST(HostFileDialog, ShowsTheRequestAndAnswersWhileThePumpRuns) {
  ModalWatchdog watchdog;
  TempFolder folder;
  char file[260] = "desk.rsc";
  PF_OPENFILENAME ofn = {
      nullptr, FILTER, 2, file, sizeof file, folder.path.c_str(), "Open a resource", PF_OFN_FILEMUSTEXIST};
  pf_host_set_modal_pump(count_pump);
  pump_runs_seen = 0;
  QStringList filters_seen;
  QString title_seen, directory_seen;
  answer_modal<QFileDialog>([&](QFileDialog *dialog) {
    filters_seen = dialog->nameFilters();
    title_seen = dialog->windowTitle();
    directory_seen = dialog->directory().absolutePath();
    // Stay, as a user would, until the pump has shown that the layer kept running (on a busy
    // machine that takes longer than on an idle one; the watchdog bounds the wait).
    auto *poll = new QTimer(dialog);
    QObject::connect(poll, &QTimer::timeout, dialog, [dialog, &folder, poll] {
      if (pump_runs_seen <= 3) return;
      poll->stop();
      dialog->selectFile(QString::fromStdString(folder.path + "/desk.rsc"));
      dialog->selectNameFilter(dialog->nameFilters().value(2));
      static_cast<QDialog *>(dialog)->accept();  // QFileDialog's own accept checks the choice
    });
    poll->start(20);
  });
  ASSERT_TRUE(pf_get_open_file_name(&ofn)) << "extended error " << pf_comm_dlg_extended_error();
  pf_host_set_modal_pump(nullptr);
  EXPECT_EQ(filters_seen, (QStringList{"Default (*.rsc)", "Text (*.txt)", "All (*)"}));
  EXPECT_EQ(title_seen, QStringLiteral("Open a resource"));
  EXPECT_EQ(directory_seen, QDir(QString::fromStdString(folder.path)).absolutePath());
  EXPECT_EQ(std::string(file), QDir(QString::fromStdString(folder.path)).absoluteFilePath("desk.rsc").toStdString());
  EXPECT_EQ(ofn.nFilterIndex, 3u);
  EXPECT_GT(pump_runs_seen, 3u) << "the layer's messages flowed while the dialog was open";
}

TEST(HostFileDialog, ACancelIsNoError) {
  ModalWatchdog watchdog;
  char file[260] = "";
  PF_OPENFILENAME ofn = {nullptr, FILTER, 1, file, sizeof file, nullptr, nullptr, 0};
  answer_modal<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
  EXPECT_FALSE(pf_get_save_file_name(&ofn));
  EXPECT_EQ(pf_comm_dlg_extended_error(), 0u);
}

TEST(HostMessageBox, OffersTheButtonsOfItsTypeAndAnswersThePressedOne) {
  ModalWatchdog watchdog;
  QString text_seen, caption_seen;
  int buttons_seen = 0;
  answer_modal<QMessageBox>([&](QMessageBox *box) {
    text_seen = box->text();
    caption_seen = box->windowTitle();
    buttons_seen = (int)box->buttons().size();
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(pf_message_box(nullptr, "Save changes?", "Varn", PF_MB_YESNOCANCEL | PF_MB_ICONQUESTION), PF_IDNO);
  EXPECT_EQ(text_seen, QStringLiteral("Save changes?"));
  EXPECT_EQ(caption_seen, QStringLiteral("Varn"));
  EXPECT_EQ(buttons_seen, 3);
}

// A face of the machine that has a bold style, so the dialog can offer it.
QString face_with_bold() {
  for (const QString &family : QFontDatabase::families())
    if (QFontDatabase::styles(family).contains(QStringLiteral("Bold"))) return family;
  return QString();
}

TEST(HostFontDialog, AnswersTheChosenFace) {
  ModalWatchdog watchdog;
  QString face = face_with_bold();
  ASSERT_FALSE(face.isEmpty()) << "no face with a bold style on this machine";
  PF_FONT_REQUEST request = {nullptr, QStringLiteral("Font for the status bar"), face, 12, 400, false};
  QString title_seen;
  answer_modal<QFontDialog>([&](QFontDialog *dialog) {
    title_seen = dialog->windowTitle();
    QFont font = dialog->currentFont();
    font.setPointSizeF(14);
    font.setWeight(QFont::Bold);
    font.setStyleName(QStringLiteral("Bold"));  // the dialog picks styles by name
    dialog->setCurrentFont(font);
    dialog->accept();
  });
  PF_FONT_ANSWER answer = {};
  ASSERT_EQ(PF_HOST_PROVIDER.font_dialog(&request, &answer), 1);
  EXPECT_EQ(title_seen, QStringLiteral("Font for the status bar"));
  EXPECT_EQ(answer.face, face);
  EXPECT_EQ(answer.points, 14);
  EXPECT_EQ(answer.weight, 700);
  EXPECT_FALSE(answer.italic);
}

// Stands in for the desktop's browser.
class Browser : public QObject {
  Q_OBJECT
 public slots:
  void open(const QUrl &url) { opened.push_back(url); }

 public:
  std::vector<QUrl> opened;
};

TEST(HostHelp, HandsThePageAndItsAnchorToTheDesktop) {
  TempFolder folder;
  std::string page = folder.path + "/close.html";
  FILE *file = std::fopen(page.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  Browser browser;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
  EXPECT_EQ(pf_shell_open_help(page.c_str(), "top"), 1);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(browser.opened.size(), 1u);
  EXPECT_EQ(browser.opened[0].toLocalFile().toStdString(), page);
  EXPECT_EQ(browser.opened[0].fragment(), QStringLiteral("top"));
}

PF_HGLOBAL text_block(const char *text) {
  PF_HGLOBAL block = pf_global_alloc(PF_GMEM_MOVEABLE, std::strlen(text) + 1);
  std::memcpy(pf_global_lock(block), text, std::strlen(text) + 1);
  pf_global_unlock(block);
  return block;
}

TEST(HostClipboard, TextGoesToQtsClipboardAndComesBack) {
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  pf_empty_clipboard();
  pf_set_clipboard_data(PF_CF_TEXT, text_block("from the layer\r\nline 2\r\n"));
  pf_close_clipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("from the layer\nline 2\n"));

  // Reopening without a change elsewhere keeps the layer's own blocks.
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  pf_set_clipboard_data(PF_CF_DIB, text_block("BM"));
  pf_close_clipboard();
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  EXPECT_TRUE(pf_get_clipboard_data(PF_CF_DIB) != nullptr);
  pf_close_clipboard();

  QGuiApplication::clipboard()->setText(QStringLiteral("from another program\nend"));
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  PF_HGLOBAL block = pf_get_clipboard_data(PF_CF_TEXT);
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ((const char *)pf_global_lock(block), "from another program\r\nend");
  pf_global_unlock(block);
  EXPECT_EQ(pf_get_clipboard_data(PF_CF_DIB), nullptr) << "the other program's copy replaced everything";
  pf_close_clipboard();
}

PF_HGLOBAL bytes_block(const QByteArray &bytes) {
  PF_HGLOBAL block = pf_global_alloc(PF_GMEM_MOVEABLE, (size_t)bytes.size());
  std::memcpy(pf_global_lock(block), bytes.constData(), (size_t)bytes.size());
  pf_global_unlock(block);
  return block;
}

void put_le(QByteArray *bytes, uint32_t value, int size) {
  for (int i = 0; i < size; i++) bytes->append((char)(value >> (8 * i) & 0xFF));
}

// A 2 x 2 DIB of 24 bits, bottom-up: red and green on top, blue and white below.
QByteArray small_dib() {
  QByteArray dib;
  put_le(&dib, 40, 4);
  put_le(&dib, 2, 4);
  put_le(&dib, 2, 4);
  put_le(&dib, 1, 2);
  put_le(&dib, 24, 2);
  for (int i = 0; i < 6; i++) put_le(&dib, i == 1 ? 16 : 0, 4);
  dib.append(QByteArray("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8));  // blue, white, padding
  dib.append(QByteArray("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8));  // red, green, padding
  return dib;
}

TEST(HostClipboard, PicturesGoAsImagesAndComeBackAsDibs) {
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  pf_empty_clipboard();
  pf_set_clipboard_data(PF_CF_DIB, bytes_block(small_dib()));
  pf_close_clipboard();
  QImage shown = QGuiApplication::clipboard()->image();
  ASSERT_EQ(shown.size(), QSize(2, 2));
  EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(shown.pixel(0, 1), qRgb(0, 0, 255));
  EXPECT_EQ(shown.pixel(1, 1), qRgb(255, 255, 255));

  QImage theirs(3, 1, QImage::Format_RGB32);
  theirs.setPixel(0, 0, qRgb(10, 20, 30));
  theirs.setPixel(1, 0, qRgb(40, 50, 60));
  theirs.setPixel(2, 0, qRgb(70, 80, 90));
  QGuiApplication::clipboard()->setImage(theirs);
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  PF_HGLOBAL block = pf_get_clipboard_data(PF_CF_DIB);
  ASSERT_NE(block, nullptr);
  QByteArray dib((const char *)pf_global_lock(block), (qsizetype)pf_global_size(block));
  pf_global_unlock(block);
  pf_close_clipboard();
  ASSERT_GE(dib.size(), 40 + 3);
  auto le = [&](int at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; i--) value = value << 8 | (uint8_t)dib[at + i];
    return value;
  };
  EXPECT_EQ(le(4, 4), 3u) << "width";
  EXPECT_EQ(le(8, 4), 1u) << "height, bottom-up";
  int rows = (int)le(0, 4) + (le(14, 2) <= 8 ? 4 << le(14, 2) : 0);
  int bytes_per_pixel = (int)le(14, 2) / 8;
  ASSERT_GE(bytes_per_pixel, 3);
  EXPECT_EQ((uint8_t)dib[rows + 0], 30) << "blue of the first pixel";
  EXPECT_EQ((uint8_t)dib[rows + 1], 20);
  EXPECT_EQ((uint8_t)dib[rows + 2], 10);

  // A block that is no picture puts none on the desktop's clipboard.
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  pf_empty_clipboard();
  pf_set_clipboard_data(PF_CF_DIB, bytes_block(QByteArray(64, '\x7F')));
  pf_close_clipboard();
  EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

}  // namespace

#include "host_services_test.moc"
