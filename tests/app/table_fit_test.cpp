// The measurement table fits its content: after a read of the simulated gauge's
// demo archive every column shows its widest cell whole in the font in use, the
// headings fit their row, the last column takes a wider window's room; heading
// borders resize without sorting, a double-click fits, a cut cell shows its text as
// a tooltip, and a dragged row shows where it will land.
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/string_grid_view.h"
#include "device/link_state.h"
#include "device/materials.h"
#include "device/session_registry.h"
#include "platform/format_settings.h"
#include "platform/qt/qt_synchronizer.h"
#include "platform/qt/qt_text.h"
#include "platform/text_pair.h"
#include "sim/gauge_model.h"
#include "sim/simulated_backend.h"
#include "tools/string_grid_painting.h"

namespace rz47 {
namespace {

void FinishSession() {
  while (SessionRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QCoreApplication::processEvents();
}

// The width grid column `col` shows in the view.
int ShownWidth(StringGridView& view, int col) {
  return col == 0 ? view.verticalHeader()->width() : view.horizontalHeader()->sectionSize(col - 1);
}

// The x of the border right of heading `section`, in the heading's viewport.
int BorderX(QHeaderView* header, int section) {
  return header->sectionViewportPosition(section) + header->sectionSize(section) - 1;
}

}  // namespace

class TableFitTest : public QObject {
  Q_OBJECT

 private:
  std::shared_ptr<LinkBackend> previousBackend_;

  // A window holding the demo archive as "Read from device" fills it.
  void ReadDemo(MainWindow& form) {
    form.ReadFromDeviceClick();
    FinishSession();
    QCOMPARE(form.Grid().RowCount(), 301);
  }

 private slots:
  void initTestCase() {
    InstallQtSynchronizer();
    InstallQtMessageBoxes();
    SetMessageBoxAnswerer([](const MessageBoxRecord&) { return 1; });
    previousBackend_ = CurrentLinkBackend();
  }
  void init() {
    SetLinkBackend(std::make_shared<sim::SimulatedBackend>(sim::MakeDemoGaugeModel()));
    SetFormatSettings(MakeFormatSettings("dd.MM.yyyy", ','));
  }
  void cleanup() {
    FinishSession();
    SetLinkBackend(previousBackend_);
  }

  void everyColumnShowsItsWidestCellWhole_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("datePattern");
    QTest::addColumn<char>("decimal");
    QTest::addColumn<int>("fontPixels");  // 0: the window's own font
    QTest::newRow("ru, dd.MM.yyyy") << 0 << "dd.MM.yyyy" << ',' << 0;
    QTest::newRow("en, M/d/yy") << 1 << "M/d/yy" << '.' << 0;
    QTest::newRow("en, yyyy-MM-dd") << 1 << "yyyy-MM-dd" << '.' << 0;
    QTest::newRow("ru, d MMMM yyyy") << 0 << "d MMMM yyyy" << ',' << 0;
    // Larger fonts than the designed layout was made for.
    QTest::newRow("ru, 18 px font") << 0 << "dd.MM.yyyy" << ',' << 18;
    QTest::newRow("en, 24 px font") << 1 << "M/d/yy" << '.' << 24;
  }
  void everyColumnShowsItsWidestCellWhole() {
    QFETCH(int, lang);
    QFETCH(QString, datePattern);
    QFETCH(char, decimal);
    QFETCH(int, fontPixels);
    SetFormatSettings(MakeFormatSettings(datePattern.toStdString(), decimal));
    MainWindow form;
    if (fontPixels > 0) {
      QFont font = form.font();
      font.setPixelSize(fontPixels);
      form.setFont(font);
    }
    if (lang == 1) form.EnglishClick();
    ReadDemo(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    StringGridView& view = *form.tableView;
    // One font for the table, its headings and the menus.
    QCOMPARE(view.font(), form.File->font());
    QCOMPARE(view.horizontalHeader()->font(), view.font());
    const QFontMetrics metrics(view.font());
    const int margins = 2 * GridTextMargin(&view);
    const GridData& grid = form.Grid();
    for (int col = 0; col < grid.ColCount(); ++col) {
      int widest = 0;
      QString widestText;
      for (int row = 0; row < grid.RowCount(); ++row) {
        const QString text = ToQString(grid.Cell(col, row));
        if (metrics.horizontalAdvance(text) > widest) {
          widest = metrics.horizontalAdvance(text);
          widestText = text;
        }
      }
      QVERIFY2(ShownWidth(view, col) >= widest + margins,
               qPrintable(QStringLiteral("column %1 (%2 px) cuts \"%3\" (%4 px)")
                              .arg(col)
                              .arg(ShownWidth(view, col))
                              .arg(widestText)
                              .arg(widest)));
    }
    // Headings and rows are as tall as their text, descenders included.
    QVERIFY(view.horizontalHeader()->height() >= QFontMetrics(view.horizontalHeader()->font()).height() + 2);
    QVERIFY(view.verticalHeader()->defaultSectionSize() >= metrics.height() + 2);
    // Nothing hides the buttons' lower edges; a window opened with its font shows every
    // column (a font changed later may need the scroll bar).
    if (fontPixels == 0) QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
    QVERIFY(view.geometry().top() >= form.readFromDeviceButton->geometry().bottom());
    QVERIFY(view.geometry().top() >= form.materialsButton->geometry().bottom());
  }

  void theLastColumnTakesAWiderWindowsRoom() {
    MainWindow form;
    ReadDemo(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QHeaderView* headings = form.tableView->horizontalHeader();
    const int last = headings->count() - 1;
    const int before = headings->sectionSize(last);
    form.resize(form.width() + 300, form.height());
    QTRY_COMPARE(headings->sectionSize(last), before + 300);
    QCOMPARE(headings->length(), form.tableView->viewport()->width());
  }

  void headingBordersResizeWithoutSortingAndADoubleClickFits() {
    MainWindow form;
    ReadDemo(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QHeaderView* headings = form.tableView->horizontalHeader();
    QWidget* area = headings->viewport();
    const int dateSection = 1;  // grid column 2
    const int fitted = headings->sectionSize(dateSection);
    const std::string firstTime = form.Grid().CellString(1, 1);
    const int y = headings->height() / 2;

    // Dragging the border 40 pixels to the right widens the column; nothing sorts.
    const int x = BorderX(headings, dateSection);
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(x, y));
    QTest::mouseMove(area, QPoint(x + 20, y));
    QTest::mouseMove(area, QPoint(x + 40, y));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(x + 40, y));
    QCOMPARE(headings->sectionSize(dateSection), fitted + 40);
    QCOMPARE(form.SortDirection(), 0);
    QCOMPARE(form.tableView->SortMarkColumn(), -1);
    QCOMPARE(form.Grid().CellString(1, 1), firstTime);

    // A double-click on the border fits the column to its dates again, and sorts
    // nothing either.
    headings->resizeSection(dateSection, 20);
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(BorderX(headings, dateSection), y));
    const int dateWidth = QFontMetrics(form.tableView->font()).horizontalAdvance(ToQString(form.Grid().Cell(2, 1)));
    const int fit = headings->sectionSize(dateSection);
    QVERIFY2(fit >= dateWidth + 2 * GridTextMargin(form.tableView) && fit <= fitted,
             qPrintable(QStringLiteral("%1 px for a date of %2 px").arg(fit).arg(dateWidth)));
    QCOMPARE(form.SortDirection(), 0);

    // A click inside the heading sorts, and the heading shows the arrow.
    const int middle = headings->sectionViewportPosition(dateSection) + headings->sectionSize(dateSection) / 2;
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(middle, y));
    QCOMPARE(form.SortDirection(), -1);
    QCOMPARE(form.tableView->SortMarkColumn(), dateSection + 1);
    QCOMPARE(form.tableView->SortMarkDirection(), -1);
    // The user's width stays through the sort.
    QCOMPARE(headings->sectionSize(dateSection), fit);
  }

  void aCutCellShowsItsWholeTextAsATooltip_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("tip");
    QTest::newRow("cut") << 30 << true;
    QTest::newRow("whole") << 400 << false;
  }
  void aCutCellShowsItsWholeTextAsATooltip() {
    QFETCH(int, width);
    QFETCH(bool, tip);
    MainWindow form;
    ReadDemo(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    StringGridView& view = *form.tableView;
    const int materialSection = 4;  // grid column 5
    view.horizontalHeader()->resizeSection(materialSection, width);
    const QModelIndex cell = view.model()->index(0, materialSection);
    const QPoint pos = view.visualRect(cell).center();
    QHelpEvent help(QEvent::ToolTip, pos, view.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view.viewport(), &help);
    if (tip) {
      QTRY_VERIFY(QToolTip::isVisible());
      QCOMPARE(QToolTip::text(), cell.data().toString());
    } else {
      QTRY_VERIFY(!QToolTip::isVisible());
    }
    QToolTip::hideText();
  }

  void aDraggedRowShowsWhereItLands() {
    MainWindow form;
    ReadDemo(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    StringGridView& view = *form.tableView;
    QWidget* numbers = view.verticalHeader()->viewport();
    auto rowCentre = [&](int gridRow) {
      const int section = gridRow - 1;
      return QPoint(numbers->width() / 2, view.verticalHeader()->sectionViewportPosition(section) +
                                              view.verticalHeader()->sectionSize(section) / 2);
    };
    QTest::mousePress(numbers, Qt::LeftButton, {}, rowCentre(2));
    QCOMPARE(view.DropLineRow(), -1);
    QTest::mouseMove(numbers, rowCentre(3));
    QTest::mouseMove(numbers, rowCentre(5));
    QCOMPARE(view.DropLineRow(), 5);
    QTest::mouseRelease(numbers, Qt::LeftButton, {}, rowCentre(5));
    QCOMPARE(view.DropLineRow(), -1);
    QCOMPARE(form.Grid().CellString(0, 5), std::string("2"));
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::TableFitTest)
#include "table_fit_test.moc"
