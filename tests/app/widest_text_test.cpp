// Fitting a column to thousands of texts measures only the likely widest exactly;
// the width found must still be that of the widest text, whatever the characters.
#include <QFont>
#include <QFontMetrics>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/widest_text.h"
#include "platform/cp1251.h"
#include "platform/qt/qt_text.h"

namespace rz47 {
namespace {

int MeasuredOneByOne(const QFontMetrics& metrics, const std::vector<std::string>& cp1251) {
  int widest = 0;
  for (const std::string& text : cp1251) widest = std::max(widest, metrics.horizontalAdvance(ToQString(text)));
  return widest;
}

}  // namespace

class WidestTextTest : public QObject {
  Q_OBJECT
 private slots:
  void FindsTheWidestOfManyTexts_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("copies");
    QTest::newRow("narrow letters outnumber wide ones")
        << QStringList{"iiiiiiiiiiiiiiii", "WWWWWW", "lllllllllllll", "ШШШШШ"} << 100;
    QTest::newRow("numbers of equal length") << QStringList{"1000001", "999999", "1111111", "8888888"} << 50;
    QTest::newRow("the widest is one among thousands")
        << QStringList{"Бетон", "Кирпич", "Газобетон", "Керамзитобетон М-500", "Пенобетон"} << 900;
    QTest::newRow("kerning pairs") << QStringList{"AVAVAVAV", "AAAAVVVV", "To To To", "WAWAWAWA"} << 40;
    QTest::newRow("one text") << QStringList{"12,50"} << 1;
  }

  void FindsTheWidestOfManyTexts() {
    QFETCH(QStringList, texts);
    QFETCH(int, copies);
    for (const QFont& font : {QFont(QStringLiteral("DejaVu Sans"), 9), QFont(QStringLiteral("DejaVu Sans Mono"), 11),
                              QFont(QStringLiteral("Liberation Serif"), 14)}) {
      const QFontMetrics metrics(font);
      std::vector<std::string> all;
      // Many copies, each one character shorter or longer, so dozens of texts have
      // larger estimates than most and the candidate list has to choose.
      for (int i = 0; i < copies; ++i) {
        for (const QString& text : texts) {
          all.push_back(Utf8ToCp1251(text.left(text.size() - i % 3).toStdString()));
        }
      }
      WidestText widest(metrics);
      for (const std::string& text : all) widest.Add(std::string_view(text));
      QCOMPARE(widest.Width(), MeasuredOneByOne(metrics, all));
    }
  }

  void TextsMeasuredExactlyCountToo() {
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 10));
    WidestText widest(metrics);
    QCOMPARE(widest.Width(), 0);
    widest.Add(std::string_view("123"));
    const QString longer = QStringLiteral("Скорость звука, м/с");
    widest.Add(longer);
    QCOMPARE(widest.Width(), metrics.horizontalAdvance(longer));
  }
};

}  // namespace rz47

QTEST_MAIN(rz47::WidestTextTest)
#include "widest_text_test.moc"
