/*
 * Builds one dark QPalette from fixed colours. The two-colour constructor derives a whole palette
 * from the text and window colours. The table then sets each listed role in every colour group,
 * and a last pass gives only the disabled group a dimmer text colour. Roles left out of the table
 * keep what the constructor derived.
 */
#include "app/dark_palette.h"

#include <QColor>

namespace rz47 {

QPalette DarkPalette() {
  const QColor window(0x22, 0x20, 0x20);
  const QColor text(0xe8, 0xe6, 0xe3);
  const QColor disabledText(0x8a, 0x86, 0x83);
  QPalette palette(text, window);
  const struct {
    QPalette::ColorRole role;
    QColor colour;
  } roles[] = {
      {QPalette::Window, window},
      {QPalette::WindowText, text},
      {QPalette::Base, QColor(0x1a, 0x19, 0x19)},
      {QPalette::AlternateBase, QColor(0x2c, 0x2a, 0x29)},
      {QPalette::Text, text},
      {QPalette::Button, QColor(0x30, 0x2e, 0x2d)},
      {QPalette::ButtonText, text},
      {QPalette::BrightText, QColor(0xff, 0xff, 0xff)},
      {QPalette::Light, QColor(0x4a, 0x47, 0x45)},
      {QPalette::Midlight, QColor(0x3b, 0x39, 0x37)},
      {QPalette::Mid, QColor(0x5c, 0x58, 0x55)},
      {QPalette::Dark, QColor(0x14, 0x13, 0x13)},
      {QPalette::Shadow, QColor(0x00, 0x00, 0x00)},
      {QPalette::Highlight, QColor(0x2f, 0x6f, 0xc4)},
      {QPalette::HighlightedText, QColor(0xff, 0xff, 0xff)},
      {QPalette::Link, QColor(0x8a, 0xb4, 0xf8)},
      {QPalette::LinkVisited, QColor(0xc5, 0x8a, 0xf9)},
      {QPalette::ToolTipBase, QColor(0x30, 0x2e, 0x2d)},
      {QPalette::ToolTipText, text},
      {QPalette::PlaceholderText, disabledText},
  };
  // setColor without a group writes all groups, so the disabled texts set below must come after
  // this loop, or it would overwrite them.
  for (const auto& [role, colour] : roles) palette.setColor(role, colour);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabledText);
  }
  return palette;
}

}  // namespace rz47
