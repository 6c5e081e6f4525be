/*
 * Paints the window's icon in code: one drawing, laid out in a 64 by 64 space, is redrawn at each
 * size the icon carries instead of being stretched from a single picture.
 */
#include "window_icon.h"

#include <QPainter>
#include <QPixmap>

namespace zentrova::gui {
namespace {

QPixmap IconPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // From here on coordinates are in the 64 by 64 space; at size 16 the factor is 0.25.
  p.scale(size / 64.0, size / 64.0);
  // A globe behind a sheet of paper with a list of entries.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(46, 120, 200));
  p.drawEllipse(QRectF(22, 2, 40, 40));
  p.setPen(QPen(QColor(220, 236, 255), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(32, 2, 20, 40));
  p.drawLine(QPointF(22, 22), QPointF(62, 22));
  p.setPen(QPen(QColor(90, 98, 110), 2));
  p.setBrush(QColor(255, 255, 255));
  p.drawRoundedRect(QRectF(4, 16, 38, 46), 3, 3);
  // Row centres fall at 25, 32.5, 40, 47.5 and 55, inside the sheet's 16 to 62.
  for (int i = 0; i < 5; ++i) {
    const qreal y = 25 + i * 7.5;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 120, 200));
    p.drawEllipse(QPointF(11, y), 2, 2);
    p.setBrush(QColor(140, 148, 160));
    p.drawRoundedRect(QRectF(16, y - 1.5, i % 2 == 0 ? 20 : 14, 3), 1.5, 1.5);
  }
  return pixmap;
}

}  // namespace

QIcon WindowIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(IconPixmap(size));
  return icon;
}

}  // namespace zentrova::gui
