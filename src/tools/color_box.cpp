/*
 * Builds a colour drop-down of swatches: twenty fixed RGB colours, then ten colours read from the
 * application palette when the box is built. Each entry stores its QColor as item data. SetLang
 * relabels the entries purely by index, so it must walk the two tables in the same order the
 * constructor added them: fixed entries take indices 0 to 19, palette entries 20 to 29. Selected
 * and SetSelected convert between the current index and that stored colour.
 */
#include "tools/color_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <array>

#include "platform/qt/qt_text.h"
#include "platform/text_pair.h"

namespace rz47 {
namespace {

// A fixed entry: its name in both languages and its 0xRRGGBB value.
struct NamedColor {
  TextPair name;
  QRgb rgb;
};

// The sixteen standard colours, then the extended ones.
constexpr std::array<NamedColor, 20> kFixedColors{{
    {{"Чёрный", "Black"}, 0x000000},
    {{"Тёмно-красный", "Maroon"}, 0x800000},
    {{"Зелёный", "Green"}, 0x008000},
    {{"Оливковый", "Olive"}, 0x808000},
    {{"Тёмно-синий", "Navy"}, 0x000080},
    {{"Пурпурный", "Purple"}, 0x800080},
    {{"Сине-зелёный", "Teal"}, 0x008080},
    {{"Серый", "Gray"}, 0x808080},
    {{"Серебристый", "Silver"}, 0xC0C0C0},
    {{"Красный", "Red"}, 0xFF0000},
    {{"Лайм", "Lime"}, 0x00FF00},
    {{"Жёлтый", "Yellow"}, 0xFFFF00},
    {{"Синий", "Blue"}, 0x0000FF},
    {{"Фуксия", "Fuchsia"}, 0xFF00FF},
    {{"Голубой", "Aqua"}, 0x00FFFF},
    {{"Белый", "White"}, 0xFFFFFF},
    {{"Светло-зелёный", "Money Green"}, 0xC0DCC0},
    {{"Небесно-голубой", "Sky Blue"}, 0xA6CAF0},
    {{"Кремовый", "Cream"}, 0xFFFBF0},
    {{"Средне-серый", "Medium Gray"}, 0xA0A0A4},
}};

// A palette entry. The group lets "Gray Text" take the Disabled text colour while the others take
// Active ones.
struct SystemColor {
  TextPair name;
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

constexpr std::array<SystemColor, 10> kSystemColors{{
    {{"Окно", "Window"}, QPalette::Active, QPalette::Window},
    {{"Текст окна", "Window Text"}, QPalette::Active, QPalette::WindowText},
    {{"Кнопка", "Button Face"}, QPalette::Active, QPalette::Button},
    {{"Текст кнопки", "Button Text"}, QPalette::Active, QPalette::ButtonText},
    {{"Фон поля", "Base"}, QPalette::Active, QPalette::Base},
    {{"Текст", "Text"}, QPalette::Active, QPalette::Text},
    {{"Выделение", "Highlight"}, QPalette::Active, QPalette::Highlight},
    {{"Выделенный текст", "Highlight Text"}, QPalette::Active, QPalette::HighlightedText},
    {{"Недоступный текст", "Gray Text"}, QPalette::Disabled, QPalette::Text},
    {{"Подсказка", "Tooltip"}, QPalette::Active, QPalette::ToolTipBase},
}};

// The frame in the theme's text colour shows a swatch of the window's own colour too.
QIcon Swatch(const QColor& color, const QColor& frame) {
  // The size matches the box's icon size (16 by 12), so the swatch is shown at its own size.
  QPixmap pixmap(16, 12);
  pixmap.fill(color);
  QPainter painter(&pixmap);
  painter.setPen(frame);
  // Width-1 and height-1 keep the outline inside the pixmap: on 16 by 12 it covers pixels 0 to 15
  // across and 0 to 11 down.
  painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
  return QIcon(pixmap);
}

}  // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent) {
  setIconSize(QSize(16, 12));
  // The palette is copied once here, so the palette entries keep the colours they had at
  // construction.
  const QPalette palette = QApplication::palette();
  const QColor frame = palette.color(QPalette::Text);
  for (const NamedColor& c : kFixedColors) {
    QColor color = QColor::fromRgb(c.rgb);
    // The text stays empty until SetLang names the entry.
    addItem(Swatch(color, frame), QString(), color);
  }
  for (const SystemColor& c : kSystemColors) {
    QColor color = palette.color(c.group, c.role);
    addItem(Swatch(color, frame), QString(), color);
  }
  setCurrentIndex(0);
  // Language 0 gives the entries their first names until the caller picks a language.
  SetLang(0);
}

void ColorBox::SetLang(int lang) {
  int index = 0;
  for (const NamedColor& c : kFixedColors) setItemText(index++, QText(c.name, lang));
  for (const SystemColor& c : kSystemColors) setItemText(index++, QText(c.name, lang));
  // The box itself is only a swatch wide; the open list shows the names whole.
  int widest = 0;
  // The popup is widened to the widest name plus the icon, four average characters of padding and
  // a scrollbar, so no name is cut short.
  for (int i = 0; i < count(); ++i) widest = std::max(widest, view()->fontMetrics().horizontalAdvance(itemText(i)));
  view()->setMinimumWidth(widest + iconSize().width() + 4 * view()->fontMetrics().averageCharWidth() +
                          view()->verticalScrollBar()->sizeHint().width());
}

QColor ColorBox::Selected() const {
  QVariant data = currentData();
  // With no current entry the data is invalid, and black is returned.
  return data.isValid() ? data.value<QColor>() : QColor(Qt::black);
}

void ColorBox::SetSelected(const QColor& color) {
  for (int i = 0; i < count(); ++i) {
    // The match is exact. When a palette colour equals a fixed one, the fixed entry wins, because
    // it was added first.
    if (itemData(i).value<QColor>() == color) {
      setCurrentIndex(i);
      return;
    }
  }
}

}  // namespace rz47
