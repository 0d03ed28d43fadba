// The screenshot window against the simulated gauge: the framed picture pixel for
// pixel, the corner bytes, the colours, the picture file in the format its name
// says and the clipboard, a stale 100 on the gauge, files that cannot be written,
// and closing during a read.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <memory>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device/device_state.h"
#include "device/screen_raster.h"
#include "platform/file_result.h"
#include "tool_test_support.h"
#include "tools/screenshot_window.h"
#include "tools/color_box.h"
#include "tools/tool_widgets.h"

namespace rz47 {

using test::BoxWatcher;
using test::SimulatedGauge;

namespace {

// Neither colour is the default black or white, so a picture drawn without the chosen colours
// fails the comparison.
constexpr QRgb kMaroon = 0x800000;
constexpr QRgb kCream = 0xFFFBF0;

// The expected picture, read from the display bytes independently of the program:
// a frame on the outermost pixels, a blank margin, then the 128 x 64 dots.
QImage ExpectedPicture(const std::array<std::uint8_t, 1024>& screen, QRgb ink, QRgb paper) {
  // 132 x 68 is the 128 x 64 display plus a one-pixel frame and a one-pixel margin on every side.
  QImage image(132, 68, QImage::Format_RGB32);
  image.fill(paper);
  for (int x = 0; x < 132; ++x) {
    image.setPixel(x, 0, ink);
    image.setPixel(x, 67, ink);
  }
  for (int y = 0; y < 68; ++y) {
    image.setPixel(0, y, ink);
    image.setPixel(131, y, ink);
  }
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Each byte is a column of 8 dots, bit 0 on top, and each run of 128 bytes covers one 8-dot
      // band. Dot (127, 63) is bit 7 of byte 128 * 7 + 127 = 1023, drawn at (129, 65).
      if ((screen[static_cast<std::size_t>(128 * (y / 8) + x)] >> (y % 8)) & 1) image.setPixel(x + 2, y + 2, ink);
    }
  }
  return image;
}

// The first pixel where two pictures differ, for a readable failure.
QString FirstDifference(const QImage& actual, const QImage& expected) {
  // Returns an empty string when the pictures match, so QCOMPARE against QString() passes.
  // Otherwise it returns the first mismatch, with alpha masked off and colours as six hex digits.
  if (actual.size() != expected.size()) return QStringLiteral("size differs");
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      if (actual.pixel(x, y) != expected.pixel(x, y)) {
        return QStringLiteral("pixel (%1, %2): %3 instead of %4")
            .arg(x).arg(y).arg(actual.pixel(x, y) & 0xFFFFFF, 6, 16).arg(expected.pixel(x, y) & 0xFFFFFF, 6, 16);
      }
    }
  }
  return {};
}

sim::GaugeModel ModelWithScreen(int byteIndex, std::uint8_t value) {
  sim::GaugeModel model = sim::MakeDemoGaugeModel();
  model.screen.fill(0);
  // A negative index leaves the whole screen blank.
  if (byteIndex >= 0) model.screen[static_cast<std::size_t>(byteIndex)] = value;
  return model;
}

// Reads the screen and waits until the window has taken the picture.
bool ReadScreen(ScreenshotWindow& form) {
  // The read is over when the update button is enabled again and the watch timer has stopped.
  // False means kJobWaitMs ran out.
  form.UpdateClick();
  return QTest::qWaitFor([&] { return form.updateButton->isEnabled() && !form.readWatchTimer->isActive(); }, test::kJobWaitMs);
}

// Answers the picture dialog the next time it opens: with `path`, or cancels.
void AnswerPictureDialog(const QString& path) {
  // A zero-delay timer fires once the event loop runs, which happens inside the dialog's modal
  // loop after the click that opens it. The QTRY waits until the dialog is the active modal
  // widget. An empty path rejects the dialog.
  QTimer::singleShot(0, [path] {
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr, test::kJobWaitMs);
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (path.isEmpty()) {
      dialog->reject();
    } else {
      dialog->selectFile(path);
      static_cast<QDialog*>(dialog)->accept();
    }
  });
}

// Answers the picture dialog the next time it opens as a person would: picks the
// filter `filterDowns` entries below the first with the arrow key, types `name` into
// the name line and presses Enter.
void TypeIntoPictureDialog(const QString& folder, int filterDowns, const QString& name) {
  QTimer::singleShot(0, [=] {
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr, test::kJobWaitMs);
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    dialog->setDirectory(folder);
    // These children are found by object name, which needs a dialog built from Qt widgets rather
    // than a native one.
    auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* nameLine = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(filters != nullptr && nameLine != nullptr);
    // Each Down moves one filter further, in the order that typedNameTakesTheFilterExtension
    // lists.
    for (int i = 0; i < filterDowns; ++i) QTest::keyClick(filters, Qt::Key_Down);
    nameLine->setFocus();
    QTest::keyClicks(nameLine, name);
    QTest::keyClick(nameLine, Qt::Key_Return);
  });
}

// Files in `folder`, hidden ones (a left temporary file) included.
QStringList FilesIn(const QString& folder) {
  // QDir::Hidden makes a leftover dotted temporary file show up.
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A folder nobody may write into: a read-only file system for root, whom permission
// bits do not stop, else a folder without write permission. Undone on destruction.
class ReadOnlyFolder {
 public:
  // Root ignores permission bits, so for root a read-only tmpfs is mounted over the folder and
  // EROFS is expected. Anyone else gets mode 0555 and EACCES. Ready stays false if that step
  // fails, and the test is then skipped.
  explicit ReadOnlyFolder(const QString& path) : path_(path.toStdString()) {
    QDir().mkpath(path);
    if (::geteuid() == 0) {
      mounted_ = ::mount("rz47-test", path_.c_str(), "tmpfs", MS_RDONLY, "size=64k,mode=0755") == 0;
      error_ = EROFS;
      ready_ = mounted_;
    } else {
      ready_ = ::chmod(path_.c_str(), 0555) == 0;
      error_ = EACCES;
    }
  }
  ~ReadOnlyFolder() {
    // Detaches the mount and restores write permission so QTemporaryDir can remove the folder.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    ::chmod(path_.c_str(), 0755);
  }
  bool Ready() const { return ready_; }
  int Error() const { return error_; }

 private:
  std::string path_;
  bool mounted_ = false;
  bool ready_ = false;
  int error_ = 0;
};

QString CannotWriteText(const QString& path, int error) {
  // The expected box text: the fixed prefix, the path, and the system's text for errno `error`.
  return QStringLiteral("Не удалось записать файл ") + path + QStringLiteral(": ") +
         QString::fromStdString(SystemErrorText(error, 0));
}

}  // namespace

class ScreenshotWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, before the first test.
  void initTestCase() { test::InstallGuiMechanisms(); }
  void cleanup() {
    // Ends any simulated gauge session left open after each test and data row.
    SimulatedGauge::EndSessions();
  }

  void textsAndStartState_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("ru") << 0
                        << QStringList{"Скриншот", "Обновить", "сохранять в *.bmp", "сохранять в буфер",
                                       "цвет надписи", "цвет фона"};
    QTest::newRow("en") << 1
                        << QStringList{"Screenshot", "Update", "save to *.bmp", "save to clipboard", "pen",
                                       "background"};
  }
  void textsAndStartState() {
    QFETCH(int, lang);
    QFETCH(QStringList, texts);
    DeviceState device;
    ScreenshotWindow form(device, lang);
    QCOMPARE((QStringList{form.windowTitle(), form.updateButton->text(), form.saveToBmpBox->text(), form.saveToClipboardBox->text(),
                          form.inkLabel->text(), form.paperLabel->text()}),
             texts);
    // Defaults before any read: black ink on white, both save boxes off, the 500 ms watch timer
    // idle, the progress gauge hidden, and a picture that is already 132 x 68.
    QCOMPARE(form.inkColourBox->Selected(), QColor(Qt::black));
    QCOMPARE(form.paperColourBox->Selected(), QColor(Qt::white));
    QVERIFY(!form.saveToBmpBox->isChecked());
    QVERIFY(!form.saveToClipboardBox->isChecked());
    QVERIFY(!form.readWatchTimer->isActive());
    QCOMPARE(form.readWatchTimer->interval(), 500);
    QVERIFY(form.gauge->isHidden());
    QCOMPARE(form.Picture().size(), QSize(132, 68));
  }

  void demoDisplayPixelForPixel() {
    SimulatedGauge gauge;
    DeviceState device;
    ScreenshotWindow form(device, 0);
    form.inkColourBox->SetSelected(QColor::fromRgb(kMaroon));
    form.paperColourBox->SetSelected(QColor::fromRgb(kCream));
    QVERIFY(ReadScreen(form));
    // Built from the gauge's own screen bytes with the same two colours, independently of the
    // window's drawing code.
    const QImage expected = ExpectedPicture(gauge.Backend().Model().screen, kMaroon, kCream);
    QCOMPARE(FirstDifference(form.Picture(), expected), QString());
    QVERIFY(form.gauge->isHidden());
    // The label shows the same picture once its pixmap is converted to RGB32.
    QCOMPARE(form.pictureView->pixmap().toImage().convertToFormat(QImage::Format_RGB32), form.Picture());
  }

  // Besides the frame, one display byte lights exactly one pixel.
  void cornerBytes_data() {
    QTest::addColumn<int>("byteIndex");
    QTest::addColumn<int>("value");
    QTest::addColumn<QPoint>("lit");
    QTest::newRow("all zero") << -1 << 0 << QPoint(-1, -1);
    // Bit 7 of byte 0 is dot (0, 7), drawn at (2, 9). Byte 127 is the last column, drawn at (129,
    // 2). Byte 128 starts the second band at dot (0, 8), drawn at (2, 10).
    QTest::newRow("byte 0 bit 0") << 0 << 0x01 << QPoint(2, 2);
    QTest::newRow("byte 0 bit 7") << 0 << 0x80 << QPoint(2, 9);
    QTest::newRow("byte 127 bit 0") << 127 << 0x01 << QPoint(129, 2);
    QTest::newRow("byte 128 bit 0") << 128 << 0x01 << QPoint(2, 10);
    QTest::newRow("byte 1023 bit 7") << 1023 << 0x80 << QPoint(129, 65);
  }
  void cornerBytes() {
    QFETCH(int, byteIndex);
    QFETCH(int, value);
    QFETCH(QPoint, lit);
    SimulatedGauge gauge(ModelWithScreen(byteIndex, static_cast<std::uint8_t>(value)));
    DeviceState device;
    ScreenshotWindow form(device, 0);
    QVERIFY(ReadScreen(form));
    const QImage& picture = form.Picture();
    const QRgb black = qRgb(0, 0, 0);
    int inkInside = 0;
    // Scans inside the frame (x 1 to 130, y 1 to 66) with the default black ink. The one black
    // pixel found there must be `lit`.
    for (int y = 1; y < 67; ++y) {
      for (int x = 1; x < 131; ++x) {
        if (picture.pixel(x, y) == black) {
          ++inkInside;
          QCOMPARE(QPoint(x, y), lit);
        }
      }
    }
    QCOMPARE(inkInside, lit.x() < 0 ? 0 : 1);
    // The frame corners are ink, and the margin pixel (1, 1) is paper.
    QCOMPARE(picture.pixel(0, 0), black);
    QCOMPARE(picture.pixel(131, 67), black);
    QCOMPARE(picture.pixel(1, 1), qRgb(255, 255, 255));
  }

  void invertedColours() {
    SimulatedGauge gauge(ModelWithScreen(0, 0x01));
    DeviceState device;
    ScreenshotWindow form(device, 0);
    form.inkColourBox->SetSelected(Qt::white);
    form.paperColourBox->SetSelected(Qt::black);
    QVERIFY(ReadScreen(form));
    // The expected screen is rebuilt by hand with only bit 0 of byte 0 set, drawn white on black.
    std::array<std::uint8_t, 1024> screen{};
    screen[0] = 0x01;
    QCOMPARE(FirstDifference(form.Picture(), ExpectedPicture(screen, 0xFFFFFF, 0x000000)), QString());
  }

  // The name's extension picks the format (any other one, a JPEG's included, gets
  // bitmap data; none gets ".bmp"); either holds the two colours exactly.
  void pictureFileRoundTrip_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QByteArray>("format");
    // The first bytes of each format: "BM" for a bitmap and the 8-byte PNG signature.
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QTest::newRow("jpg") << "shot.jpg" << "shot.jpg" << QByteArray("BM") << QByteArray("bmp");
    QTest::newRow("bmp") << "shot.bmp" << "shot.bmp" << QByteArray("BM") << QByteArray("bmp");
    QTest::newRow("png") << "shotC.png" << "shotC.png" << png << QByteArray("png");
    QTest::newRow("PNG upper case") << "shot.PNG" << "shot.PNG" << png << QByteArray("png");
    QTest::newRow("no extension") << "shot" << "shot.bmp" << QByteArray("BM") << QByteArray("bmp");
    QTest::newRow("png folder, no extension") << "pics.png/shot" << "pics.png/shot.bmp" << QByteArray("BM")
                                              << QByteArray("bmp");
  }
  void pictureFileRoundTrip() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QByteArray, signature);
    QFETCH(QByteArray, format);
    SimulatedGauge gauge;
    QTemporaryDir dir;
    // Made up front so the "pics.png/shot" row has its folder. The dot in the folder name must not
    // make the file a PNG.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("pics.png")));
    const QString path = dir.filePath(written);
    DeviceState device;
    ScreenshotWindow form(device, 0);
    form.inkColourBox->SetSelected(QColor::fromRgb(kMaroon));
    form.paperColourBox->SetSelected(QColor::fromRgb(kCream));
    // Scheduled before the click, because the click opens the modal dialog and blocks until it
    // closes.
    AnswerPictureDialog(dir.filePath(chosen));
    form.saveToBmpBox->click();
    // When the chosen name had no extension, the stored name already has ".bmp" added.
    QCOMPARE(form.PictureFileName(), path);
    QVERIFY(ReadScreen(form));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The read writes the file, and its first bytes show the real format whatever the name says.
    QCOMPARE(file.read(signature.size()), signature);
    file.close();
    // Read back by its contents, not its name.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    QImage back = reader.read();
    QCOMPARE(back.size(), QSize(132, 68));
    back = back.convertToFormat(QImage::Format_RGB32);
    const QImage expected = ExpectedPicture(gauge.Backend().Model().screen, kMaroon, kCream);
    QCOMPARE(FirstDifference(back, expected), QString());
    // The folder holds only the picture, so no temporary file was left behind.
    QCOMPARE(FilesIn(QFileInfo(path).path()), QStringList{QFileInfo(path).fileName()});
  }

  // A name typed without extension takes the chosen filter's: PNG under the PNG
  // filter, a bitmap under the others.
  void typedNameTakesTheFilterExtension_data() {
    QTest::addColumn<int>("filterDowns");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    // Filter rows in order: pictures, bitmaps, PNG images, all files. Only the PNG filter gives
    // "typed" a ".png".
    QTest::newRow("pictures") << 0 << "typed.bmp" << QByteArray("bmp");
    QTest::newRow("bitmaps") << 1 << "typed.bmp" << QByteArray("bmp");
    QTest::newRow("png images") << 2 << "typed.png" << QByteArray("png");
    QTest::newRow("all files") << 3 << "typed.bmp" << QByteArray("bmp");
  }
  void typedNameTakesTheFilterExtension() {
    QFETCH(int, filterDowns);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    SimulatedGauge gauge;
    QTemporaryDir dir;
    DeviceState device;
    ScreenshotWindow form(device, 1);
    QCOMPARE(form.pictureDialog->nameFilters(),
             (QStringList{"Pictures (*.bmp *.png)", "Bitmaps (*.bmp)", "PNG images (*.png)", "All files (*)"}));
    TypeIntoPictureDialog(dir.path(), filterDowns, QStringLiteral("typed"));
    form.saveToBmpBox->click();
    QCOMPARE(form.PictureFileName(), dir.filePath(written));
    QVERIFY(ReadScreen(form));
    QImageReader reader(dir.filePath(written));
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.read().convertToFormat(QImage::Format_RGB32), form.Picture());
  }

  // Replacing a picture keeps the old file's permissions.
  void replacedPictureKeepsItsMode() {
    SimulatedGauge gauge;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.png"));
    {
      // An old file, given mode 0640 below, stands where the PNG will go.
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    DeviceState device;
    ScreenshotWindow form(device, 0);
    BoxWatcher replaceQuestion;
    // Answers the replace question with Yes, and exactly one such box must appear.
    replaceQuestion.answer = QMessageBox::Yes;
    AnswerPictureDialog(path);
    form.saveToBmpBox->click();
    QCOMPARE(replaceQuestion.boxes.size(), 1);
    QVERIFY(ReadScreen(form));
    QImage back;
    // The replaced file is read as PNG, the format its name picks.
    QVERIFY(back.load(path, "PNG"));
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), form.Picture());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Masked to the permission bits, the mode is still 0640.
    QCOMPARE(st.st_mode & 07777, 0640u);
  }

  // A folder that cannot be written: the box gives the system's reason, and neither
  // the picture nor a temporary file is left.
  void readOnlyFolderIsReported_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "shot.png";
    QTest::newRow("bmp") << "shot.bmp";
  }
  void readOnlyFolderIsReported() {
    QFETCH(QString, name);
    SimulatedGauge gauge;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ReadOnlyFolder locked(folder);
    // QSKIP ends the test as skipped when the folder could not be made read-only.
    if (!locked.Ready()) QSKIP("no read-only folder can be made here");
    const QString path = folder + QLatin1Char('/') + name;
    DeviceState device;
    ScreenshotWindow form(device, 0);
    AnswerPictureDialog(path);
    form.saveToBmpBox->click();
    QCOMPARE(form.PictureFileName(), path);
    // Created after the dialog has closed, so it counts only the box raised by the failed write.
    BoxWatcher watcher;
    QVERIFY(ReadScreen(form));
    QTRY_COMPARE_WITH_TIMEOUT(watcher.boxes.size(), 1, test::kJobWaitMs);
    QCOMPARE(watcher.boxes[0].text, CannotWriteText(path, locked.Error()));
    QCOMPARE(watcher.boxes[0].caption, QStringLiteral("Внимание"));
    // Neither the picture nor a temporary file was left in the folder.
    QCOMPARE(FilesIn(folder), QStringList());
  }

  // Every way out of the picture dialog leaves no name, and reads save nothing.
  void cancelledDialogSavesNothing_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("reject") << "reject";
    QTest::newRow("cancel button") << "cancel";
    QTest::newRow("escape") << "escape";
    QTest::newRow("close box") << "close";
  }
  void cancelledDialogSavesNothing() {
    QFETCH(QString, way);
    SimulatedGauge gauge;
    QTemporaryDir dir;
    // The current folder is set to the empty temporary folder, so a file written under a relative
    // name would show up there.
    QDir::setCurrent(dir.path());
    DeviceState device;
    ScreenshotWindow form(device, 0);
    form.pictureDialog->setDirectory(dir.path());
    if (way == QStringLiteral("reject")) {
      AnswerPictureDialog(QString());
    } else {
      // The other three ways leave the dialog after typing a name into it: by its Cancel button,
      // by Escape, or by closing the window.
      QTimer::singleShot(0, [way] {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr,
                                 test::kJobWaitMs);
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // A name typed first must not count either.
        auto* nameLine = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameLine != nullptr);
        QTest::keyClicks(nameLine, QStringLiteral("unwanted.png"));
        if (way == QStringLiteral("cancel")) {
          auto* buttons = dialog->findChild<QDialogButtonBox*>();
          QVERIFY(buttons != nullptr && buttons->button(QDialogButtonBox::Cancel) != nullptr);
          QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        } else if (way == QStringLiteral("escape")) {
          QTest::keyClick(nameLine, Qt::Key_Escape);
        } else {
          dialog->close();
        }
      });
    }
    form.saveToBmpBox->click();
    // After the dialog is left, it is hidden, the save box stays checked and no file name is kept.
    QVERIFY(!form.pictureDialog->isVisible());
    QVERIFY(form.saveToBmpBox->isChecked());
    QCOMPARE(form.PictureFileName(), QString());
    QVERIFY(ReadScreen(form));
    // The read writes no file into the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
  }

  void clipboardGetsThePicture() {
    SimulatedGauge gauge;
    // The old text on the clipboard must be replaced by the picture.
    QApplication::clipboard()->setText(QStringLiteral("old content"));
    DeviceState device;
    ScreenshotWindow form(device, 0);
    form.saveToClipboardBox->setChecked(true);
    QVERIFY(ReadScreen(form));
    const QImage onClipboard = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    // Default colours: black ink on white paper.
    QCOMPARE(FirstDifference(onClipboard, ExpectedPicture(gauge.Backend().Model().screen, 0x000000, 0xFFFFFF)),
             QString());
  }

  // "Update" again: the 100 left by the first read must not end the second one.
  void staleHundredIsNotTaken() {
    SimulatedGauge gauge;
    DeviceState device;
    ScreenshotWindow form(device, 0);
    QVERIFY(ReadScreen(form));
    // The first read leaves the progress gauge at 100.
    QCOMPARE(form.gauge->value(), 100);
    const QImage first = form.Picture();
    // Red ink makes the second picture differ, at least at frame pixel (0, 0).
    form.inkColourBox->SetSelected(Qt::red);
    form.UpdateClick();
    // Called by hand before the new worker reports. Taking the stale 100 would end the read here,
    // so the timer must still run, the button must stay off and the picture must still be the
    // first one.
    form.ReadWatchTick();  // a tick before the new worker has reported anything
    QVERIFY(form.readWatchTimer->isActive());
    QVERIFY(!form.updateButton->isEnabled());
    QCOMPARE(form.Picture(), first);
    QTRY_VERIFY_WITH_TIMEOUT(form.updateButton->isEnabled(), test::kJobWaitMs);
    QCOMPARE(QColor(form.Picture().pixel(0, 0)), QColor(Qt::red));
  }

  void unwritableBitmapIsReportedOnce() {
    SimulatedGauge gauge;
    QTemporaryDir dir;
    // The folder "missing" does not exist, so writing fails with ENOENT.
    const QString path = dir.filePath(QStringLiteral("missing/shot.bmp"));
    DeviceState device;
    ScreenshotWindow form(device, 0);
    AnswerPictureDialog(path);
    form.saveToBmpBox->click();
    QCOMPARE(form.PictureFileName(), path);
    BoxWatcher watcher;
    // The read has ended by the time the failure is told, so no later tick repeats it.
    bool readEndedBeforeBox = false;
    // Records, at the moment the box appears, whether the read has already ended.
    watcher.onBox = [&] { readEndedBeforeBox = !form.readWatchTimer->isActive() && form.updateButton->isEnabled(); };
    form.UpdateClick();
    QTRY_COMPARE_WITH_TIMEOUT(watcher.boxes.size(), 1, test::kJobWaitMs);
    QVERIFY(readEndedBeforeBox);
    QCOMPARE(watcher.boxes[0].text, CannotWriteText(path, ENOENT));
    QTRY_VERIFY_WITH_TIMEOUT(form.updateButton->isEnabled(), test::kJobWaitMs);
    // After the read there is still one box, so no later tick reported the failure again.
    QVERIFY(!form.readWatchTimer->isActive());
    QVERIFY(form.gauge->isHidden());
    QCOMPARE(watcher.boxes.size(), 1);
  }

  // No gauge answers: the status line says so where the user can see it; closing the
  // window ends the read and says the screenshot was not read.
  void closingDuringAReadCancelsIt() {
    sim::GaugeFaults faults;
    faults.silent = true;
    SimulatedGauge gauge(sim::MakeDemoGaugeModel(), faults);
    DeviceState device;
    ScreenshotWindow form(device, 0);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.UpdateClick();
    // The silent gauge makes the status line show the connection message, visible and within the
    // window's rect.
    QTRY_COMPARE_WITH_TIMEOUT(form.statusLabel->text(), QStringLiteral("Проверьте подключение"), test::kJobWaitMs);
    QVERIFY(form.statusLabel->isVisible());
    QVERIFY(form.rect().contains(form.statusLabel->geometry()));
    BoxWatcher watcher;
    // Closing mid-read raises one warning that the screenshot was not read, ends the session,
    // hides the window and leaves Update enabled.
    form.reject();
    QTRY_COMPARE_WITH_TIMEOUT(watcher.boxes.size(), 1, test::kJobWaitMs);
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("Скриншот не считан"));
    QCOMPARE(watcher.boxes[0].caption, QStringLiteral("Внимание"));
    QTRY_VERIFY_WITH_TIMEOUT(!SessionRunning(), test::kJobWaitMs);
    QVERIFY(!form.isVisible());
    QVERIFY(form.updateButton->isEnabled());
  }
};

}  // namespace rz47

// Creates the application and runs every private slot as a test. The moc include is needed because
// the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(rz47::ScreenshotWindowTest)
#include "screenshot_window_test.moc"
