#include "app/message_boxes.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QThread>
#include <algorithm>
#include <array>
#include <mutex>

#include "platform/message_box.h"
#include "platform/qt/qt_synchronizer.h"
#include "platform/qt/qt_text.h"
#include "platform/synchronize.h"
#include "platform/text_pair.h"

namespace rz47 {

namespace {

// The six caption pairs in the order the module keeps them.
constexpr TextPair kOkPair{"ОК", "OK"};  // Russian: Cyrillic О and К
constexpr TextPair kNoPair{"Нет", "No"};
constexpr TextPair kCancelPair{"Отмена", "Cancel"};
constexpr TextPair kYesPair{"Да", "Yes"};
constexpr TextPair kAbortPair{"Прервать", "Abort"};
constexpr TextPair kRetryPair{"Повторить", "Retry"};

// The test seam: one installed answerer and its lock, made on first use.
struct AnswererSlot {
  std::mutex mutex;
  MessageBoxAnswerer answerer;
};

AnswererSlot& InstalledAnswerer() {
  static AnswererSlot slot;
  return slot;
}

struct ButtonSpec {
  QMessageBox::StandardButton button;
  int id;
  std::string MessageButtons::*caption;
};

constexpr std::array<ButtonSpec, 7> kButtons{{
    {QMessageBox::Ok, 1, &MessageButtons::Ok},
    {QMessageBox::Yes, 6, &MessageButtons::Yes},
    {QMessageBox::No, 7, &MessageButtons::No},
    {QMessageBox::Cancel, 2, &MessageButtons::Cancel},
    {QMessageBox::Abort, 3, &MessageButtons::Abort},
    {QMessageBox::Retry, 4, &MessageButtons::Retry},
    {QMessageBox::Ignore, 5, nullptr},  // keeps the toolkit's caption
}};

QMessageBox::StandardButtons ButtonsOf(std::uint32_t flags) {
  switch (flags & 0xF) {
    case 1: return QMessageBox::Ok | QMessageBox::Cancel;
    case 2: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case 3: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case 4: return QMessageBox::Yes | QMessageBox::No;
    case 5: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
  }
}

// The buttons of each kind in the order they are numbered for the default-button
// bits (0x100: the second, 0x200: the third).
std::array<QMessageBox::StandardButton, 3> ButtonOrderOf(std::uint32_t flags) {
  switch (flags & 0xF) {
    case 1: return {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::NoButton};
    case 2: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case 3: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case 4: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::NoButton};
    case 5: return {QMessageBox::Retry, QMessageBox::Cancel, QMessageBox::NoButton};
    default: return {QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::NoButton};
  }
}

QMessageBox::Icon IconOf(std::uint32_t flags) {
  switch (flags & 0xF0) {
    case 0x10: return QMessageBox::Critical;
    case 0x20: return QMessageBox::Question;
    case 0x30: return QMessageBox::Warning;
    case 0x40: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// A text with columns (tab-separated rows, such as a list of changes) is read row by
// row: a row broken in two reads as two rows. QMessageBox wraps at a fixed share of
// the screen; this box widens itself after every layout until each row fits, up to
// the screen's width. It only resizes the window, which posts no further layout, so
// the box's own layout and this one settle at once.
class MessageBoxWithWholeRows : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest) KeepRowsWhole();
    return handled;
  }
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    KeepRowsWhole();
  }

 private:
  void KeepRowsWhole() {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr || !label->text().contains(QLatin1Char('\t')) || layout() == nullptr) return;
    // The width the label's own layout needs for the text unbroken.
    QLabel unbroken;
    unbroken.setFont(label->font());
    unbroken.setTextFormat(label->textFormat());
    unbroken.setTextInteractionFlags(label->textInteractionFlags());
    unbroken.setAlignment(label->alignment());
    unbroken.setMargin(label->margin());
    unbroken.setIndent(label->indent());
    unbroken.setText(label->text());
    const int missing = unbroken.sizeHint().width() - label->width();
    if (missing <= 0) return;
    int wanted = width() + missing;
    if (const QScreen* shown = screen()) wanted = std::min(wanted, shown->availableGeometry().width());
    if (wanted <= width()) return;
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(wanted)
                                                     : layout()->totalMinimumSize().height();
    setFixedSize(wanted, height);
  }
};

int IdOf(const QMessageBox& box) {
  QAbstractButton* clicked = box.clickedButton();
  for (const ButtonSpec& entry : kButtons) {
    if (clicked != nullptr && clicked == box.button(entry.button)) return entry.id;
  }
  return 0;
}

MessageBoxRecord RecordOf(const QMessageBox& box, std::uint32_t flags) {
  MessageBoxRecord record{box.text(), box.windowTitle(), flags, {}};
  for (const ButtonSpec& entry : kButtons) {
    if (QAbstractButton* b = box.button(entry.button)) record.buttonCaptions << b->text();
  }
  return record;
}

int ShowOnGuiThread(const std::string& text, const std::string& caption, std::uint32_t flags,
                    const MessageButtons& buttons) {
  std::unique_ptr<QMessageBox> box = CreateMessageBox(text, caption, flags, buttons);
  {
    AnswererSlot& slot = InstalledAnswerer();
    std::lock_guard lock(slot.mutex);
    if (slot.answerer) return slot.answerer(RecordOf(*box, flags));
  }
  // While a window runs modally, a box beside it could never be reached: the modal
  // window blocks its input and the window manager keeps it behind. So the box
  // becomes modal above that window, whoever asked for it.
  QWidget* modalWindow = QApplication::activeModalWidget();
  if ((flags & 0x2000) != 0 || modalWindow != nullptr) {
    box->setWindowModality(Qt::ApplicationModal);
    if (modalWindow != nullptr) {
      box->winId();  // makes the native window, so it can name its transient parent
      box->windowHandle()->setTransientParent(modalWindow->window()->windowHandle());
    }
    box->exec();
    return IdOf(*box);
  }
  // No owner and not task-modal: the other windows stay usable while it is up.
  box->setWindowModality(Qt::NonModal);
  QEventLoop loop;
  QObject::connect(box.get(), &QMessageBox::finished, &loop, &QEventLoop::quit);
  box->show();
  loop.exec();
  return IdOf(*box);
}

}  // namespace

MessageButtons ButtonCaptions(int lang) {
  return {Text(kOkPair, lang),     Text(kYesPair, lang),   Text(kNoPair, lang),
          Text(kCancelPair, lang), Text(kAbortPair, lang), Text(kRetryPair, lang)};
}

std::unique_ptr<QMessageBox> CreateMessageBox(const std::string& text, const std::string& caption,
                                              std::uint32_t flags, const MessageButtons& buttons) {
  std::unique_ptr<QMessageBox> box =
      std::make_unique<MessageBoxWithWholeRows>(IconOf(flags), ToQString(caption), ToQString(text), ButtonsOf(flags));
  for (const ButtonSpec& entry : kButtons) {
    QAbstractButton* button = box->button(entry.button);
    if (button != nullptr && entry.caption != nullptr) button->setText(ToQString(buttons.*entry.caption));
  }
  if (QAbstractButton* cancel = box->button(QMessageBox::Cancel)) box->setEscapeButton(cancel);
  else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) box->setEscapeButton(ok);
  const std::size_t defaultIndex = (flags >> 8) & 0xF;
  if (defaultIndex > 0 && defaultIndex < 3) {
    const QMessageBox::StandardButton chosen = ButtonOrderOf(flags)[defaultIndex];
    if (box->button(chosen) != nullptr) box->setDefaultButton(chosen);
  }
  return box;
}

int ShowQtMessageBox(const std::string& text, const std::string& caption, std::uint32_t flags,
                     const MessageButtons& buttons) {
  QCoreApplication* app = QCoreApplication::instance();
  if (qobject_cast<QApplication*>(app) == nullptr) return 0;
  if (QThread::currentThread() == app->thread()) return ShowOnGuiThread(text, caption, flags, buttons);
  if (SynchronizerShuttingDown()) return 0;
  // Through the hand-over, so a box asked for while the program shuts down is
  // withdrawn instead of leaving the worker waiting for ever.
  int result = 0;
  Synchronize([&] { result = ShowOnGuiThread(text, caption, flags, buttons); });
  return result;
}

void InstallQtMessageBoxes() {
  InstallMessageBoxHandler([](const std::string& text, const std::string& caption, std::uint32_t flags, int lang) {
    return ShowQtMessageBox(text, caption, flags, ButtonCaptions(lang));
  });
}

void SetMessageBoxAnswerer(MessageBoxAnswerer newAnswerer) {
  AnswererSlot& slot = InstalledAnswerer();
  std::lock_guard lock(slot.mutex);
  slot.answerer = std::move(newAnswerer);
}

}  // namespace rz47
