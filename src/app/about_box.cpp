/*
 * Builds the About dialog: a fixed-size raised panel with the logo, text labels, a phone list, two
 * link labels and an OK button, each placed at scaled design coordinates. The constructor sets
 * placeholder texts first, then FormCreate fills the labels from ComposeAboutTexts. Next each
 * label is sized to its text, and FitLinks rearranges the links, growing the window when they do
 * not fit side by side. Clicks on the logo and the links arrive through eventFilter: the logo and
 * web label open the web address, and the mail label opens a mail target whose subject is the
 * application title.
 */
#include "app/about_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/desktop_open.h"
#include "app/icons.h"
#include "platform/cp1251.h"
#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"
#include "platform/text_pair.h"

namespace rz47 {
namespace {

// Only the position is set; callers resize the label or adjustSize sizes it to its text.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(Scaled(left), Scaled(top));
  return label;
}

void StyleAsLink(QLabel* label) {
  QFont font = FormFont(15);
  font.setUnderline(true);
  label->setFont(font);
  // The theme's link colour, which a dark theme keeps readable on its window colour.
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
  label->setPalette(palette);
  label->setCursor(Qt::PointingHandCursor);
}

}  // namespace

// completeBaseName drops only the last suffix: a program file a.b.exe gives a.b.
QString ApplicationTitle() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

TAboutBox::TAboutBox(int lang, QWidget* parent, const VersionResource* info, std::string_view buildDate)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("AboutBox"));
  setFont(FormFont(14));
  setWindowIcon(ApplicationIcon());
  setFixedSize(Scaled(383), Scaled(443));

  panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("panel"));
  // 2 + 379 + 2 = 383 and 2 + 439 + 2 = 443, so the panel keeps a 2-unit border inside the fixed
  // size.
  panel->setGeometry(ScaledRect(2, 2, 379, 439));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  panel->setAutoFillBackground(true);

  ProgramIcon = MakeLabel(panel, "ProgramIcon", 8, 8);
  ProgramIcon->resize(Scaled(359), Scaled(241));
  ProgramIcon->setScaledContents(true);
  ProgramIcon->setPixmap(AboutLogo(QSize(359, 241)));
  ProgramIcon->setCursor(Qt::PointingHandCursor);
  ProgramIcon->setToolTip(QStringLiteral("Открыть сайт производителя"));

  ProductName = MakeLabel(panel, "ProductName", 8, 256);
  Version = MakeLabel(panel, "Version", 8, 272);
  txtCopyright = MakeLabel(panel, "txtCopyright", 8, 288);
  Comments = MakeLabel(panel, "Comments", 8, 304);
  Comments->setWordWrap(true);
  phonesLabel = MakeLabel(panel, "phonesLabel", 88, 304);
  phonesLabel->resize(Scaled(110), Scaled(48));
  phonesLabel->setWordWrap(true);
  phonesLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  phonesLabel->setText(QString::fromUtf8(kPhones));
  multichannelLabel = MakeLabel(panel, "multichannelLabel", 184, 304);

  LabelWWW = MakeLabel(panel, "LabelWWW", 8, 352);
  LabelWWW->setText(QString::fromUtf8(kSupportWeb));
  StyleAsLink(LabelWWW);
  LabelWWW->setToolTip(QStringLiteral("Открыть сайт производителя"));
  LabelEMail = MakeLabel(panel, "LabelEMail", 256, 352);
  LabelEMail->setText(QString::fromUtf8(kSupportMail));
  StyleAsLink(LabelEMail);
  LabelEMail->setToolTip(QStringLiteral("Написать письмо"));

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setGeometry(ScaledRect(144, 392, 92, 31));
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  // QLabel has no click signal, so this dialog watches these three labels' mouse releases itself.
  for (QLabel* clickable : {ProgramIcon, LabelWWW, LabelEMail}) clickable->installEventFilter(this);

  // The placeholders laid out with the window.
  Version->setText(QStringLiteral("Version"));
  txtCopyright->setText(QStringLiteral("Copyright"));
  Comments->setText(QStringLiteral("тел./факс."));
  multichannelLabel->setText(QStringLiteral("(многоканальный)"));
  // FormCreate sets the window title and replaces the placeholders.
  FormCreate(info, buildDate, lang);
  panel->setAccessibleName(QText(about_texts::kPanel, lang));
  ProgramIcon->setAccessibleName(QText(about_texts::kLogo, lang));
  for (QLabel* label : {ProductName, Version, txtCopyright, Comments, multichannelLabel, LabelWWW, LabelEMail}) {
    // Labels are sized to their final texts because FitLinks measures their widths.
    label->adjustSize();
  }
  FitLinks();
  if (parent != nullptr) {
    // Centres the box over the parent.
    move(parent->geometry().center() - rect().center());
  }
}

void TAboutBox::FitLinks() {
  // The e-mail link ends at the panel's right margin; when the two links do not fit
  // on one line, it moves below the web link, and the window grows to keep it whole.
  const int margin = Scaled(8);
  const int gap = Scaled(8);
  // The panel widens when the mail label plus both margins is wider than it.
  int panelWidth = std::max(panel->width(), LabelEMail->width() + 2 * margin);
  int mailLeft = panelWidth - margin - LabelEMail->width();
  int mailTop = LabelWWW->y();
  // At 1:1 scaling with a 379 panel, a 180-wide mail label starts at 191; a web label 192 wide at
  // x 8 ends at 199, and 199 + 1 + 8 = 208 > 191, so the mail label drops below it.
  if (mailLeft < LabelWWW->geometry().right() + 1 + gap) {
    mailLeft = LabelWWW->x();
    mailTop = LabelWWW->geometry().bottom() + 1 + Scaled(2);
  }
  LabelEMail->move(mailLeft, mailTop);
  // OKButton->y() is in dialog coordinates and adding panel->y() makes it comparable with the
  // label's panel coordinates; extra height is how far the mail label plus gap reaches past the
  // button's top, or 0.
  const int extraHeight = std::max(0, LabelEMail->geometry().bottom() + 1 + gap - OKButton->y() + panel->y());
  panel->resize(panelWidth, panel->height() + extraHeight);
  // Centres OK across the whole dialog width, panel plus its left and right inset.
  OKButton->move((panelWidth + 2 * panel->x() - OKButton->width()) / 2, OKButton->y() + extraHeight);
  setFixedSize(panelWidth + 2 * panel->x(), height() + extraHeight);
}

void TAboutBox::FormCreate(const VersionResource* info, std::string_view buildDate, int lang) {
  AboutTexts t = ComposeAboutTexts(info, buildDate, lang);
  setWindowTitle(ToQString(t.caption));
  ProductName->setText(ToQString(t.productName));
  Version->setText(ToQString(t.version));
  txtCopyright->setText(ToQString(t.copyright));
  Comments->setText(ToQString(t.comments));
  multichannelLabel->setText(ToQString(t.label2));
}

void TAboutBox::LabelEMailClick() {
  std::string target = MailTarget(FromQString(LabelEMail->text()), FromQString(ApplicationTitle()));
  // Blanks stay as they are; QUrl's tolerant mode keeps the text readable for the mailer.
  OpenUrl(QUrl(ToQString(target), QUrl::TolerantMode));
}

// fromUserInput turns the displayed text into a URL, adding a scheme when it has none.
void TAboutBox::LabelWWWClick() { OpenUrl(QUrl::fromUserInput(LabelWWW->text())); }

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // Only a left-button release counts as a click; other buttons and presses do nothing.
    if (watched == LabelEMail) LabelEMailClick();
    else if (watched == LabelWWW || watched == ProgramIcon) LabelWWWClick();
  }
  // Passed on to the base class, so the label still handles the event itself.
  return QDialog::eventFilter(watched, event);
}

}  // namespace rz47
