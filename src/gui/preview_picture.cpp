/*
 * Paints a miniature browser window holding a mock page, with plain bars standing for text and one
 * layout per kind. A repaint fits a 3:2 rectangle into the widget, draws the window, clips to the
 * page area it gets back and hands that area to the layout chosen by the kind set at construction.
 * The layouts keep no state between calls and stop adding rows when the height is used up. The
 * shared helpers leave their own pen and brush on the painter, so a caller sets what it needs
 * again before its next shape.
 */
#include "preview_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace zentrova::gui {
namespace {

const QColor kPage(255, 255, 255);
const QColor kBorder(120, 128, 140);
const QColor kChrome(214, 220, 228);
const QColor kTitle(46, 94, 170);
const QColor kTitleBack(255, 236, 150);
const QColor kText(150, 156, 166);
const QColor kLink(70, 120, 200);
const QColor kCellBack(232, 236, 242);

// A line of text as a rounded bar.
void TextBar(QPainter& p, qreal x, qreal y, qreal w, const QColor& color, qreal h = 3) {
  // Widths are often a fraction of the page less a fixed margin, so they can drop to zero or below
  // on a narrow one: a menu 10 wide less 12 gives -2, and no bar is drawn.
  if (w <= 0) return;
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawRoundedRect(QRectF(x, y, w, h), h / 2, h / 2);
}

// A browser window; returns the page area below its tool strip.
QRectF BrowserWindow(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kBorder, 1));
  p.setBrush(kPage);
  p.drawRoundedRect(r, 3, 3);
  const QRectF strip(r.left(), r.top(), r.width(), 10);
  // The strip goes over the window body, which would hide it if drawn later, and the dividing line
  // goes over the strip so that the fill does not cover it.
  QPainterPath top;
  top.addRoundedRect(strip, 3, 3);
  p.fillPath(top, kChrome);
  p.setPen(QPen(kBorder, 1));
  p.drawLine(QPointF(r.left(), strip.bottom()), QPointF(r.right(), strip.bottom()));
  for (int i = 0; i < 3; ++i) {
    p.setPen(Qt::NoPen);
    p.setBrush(i == 0   ? QColor(230, 110, 100)
               : i == 1 ? QColor(235, 190, 90)
                        : QColor(120, 190, 110));
    p.drawEllipse(QPointF(r.left() + 6 + i * 6, strip.center().y()), 2, 2);
  }
  // One unit stays free on each side so that page content keeps off the outline. A window of 222
  // by 148 gives a page 220 wide and 148 - 10 - 2 = 136 high.
  return QRectF(r.left() + 1, strip.bottom() + 1, r.width() - 2, r.bottom() - strip.bottom() - 2);
}

void Bullets(QPainter& p, const QRectF& area, int count, qreal width) {
  for (int i = 0; i < count; ++i) {
    const qreal y = area.top() + 6 + i * 8;
    // The count is an upper limit: the first bullet whose 3-high bar would pass the bottom ends
    // the list. An area 54 high holds six, as the sixth ends at 6 + 40 + 3 = 49 and a seventh
    // would end at 57.
    if (y + 3 > area.bottom()) break;
    p.setPen(Qt::NoPen);
    p.setBrush(kText);
    p.drawEllipse(QPointF(area.left() + 5, y + 1.5), 1.5, 1.5);
    TextBar(p, area.left() + 9, y, width * (i % 3 == 1 ? 0.6 : 0.8), kLink);
  }
}

void ListRows(QPainter& p, const QRectF& area) {
  // Only the title bar has to fit. The text bar under it reaches to y + 8 and may cross the
  // bottom, where the clip set in paintEvent cuts it.
  for (qreal y = area.top() + 5; y + 3 < area.bottom(); y += 12) {
    TextBar(p, area.left() + 4, y, area.width() * 0.45, kTitle);
    TextBar(p, area.left() + 4, y + 5, area.width() - 10, kText);
  }
}

void DrawFrame(QPainter& p, const QRectF& page) {
  const QRectF top(page.left(), page.top(), page.width(), page.height() * 0.18);
  // The menu and the list are derived from the edges of the neighbouring parts, so the three areas
  // tile the page without gaps at any size.
  const QRectF menu(page.left(), top.bottom(), page.width() * 0.3, page.bottom() - top.bottom());
  const QRectF list(menu.right(), top.bottom(), page.right() - menu.right(), menu.height());
  p.fillRect(top, QColor(246, 248, 252));
  TextBar(p, top.center().x() - top.width() * 0.25, top.center().y() - 2, top.width() * 0.5, kTitle,
          4);
  p.setPen(QPen(kBorder, 1, Qt::DashLine));
  p.drawLine(top.bottomLeft(), top.bottomRight());
  p.drawLine(QPointF(menu.right(), menu.top()), QPointF(menu.right(), menu.bottom()));
  Bullets(p, menu, 10, menu.width() - 12);
  ListRows(p, list);
}

void DrawNoFrame(QPainter& p, const QRectF& page) {
  TextBar(p, page.left() + 8, page.top() + 6, page.width() * 0.5, kTitle, 4);
  // Moving only the left and top edges clears the title bar while the bottom stays the page's,
  // which Bullets needs to know where to stop.
  Bullets(p, page.adjusted(4, 10, 0, 0), 12, page.width() * 0.6);
}

// A table of `columns` cells per file; with titles, each file first gets a title row.
void DrawTable(QPainter& p, const QRectF& page, bool titles) {
  const QRectF table = page.adjusted(6, 6, -6, -6);
  const int columns = 4;
  const qreal cellW = table.width() / columns;
  const qreal rowH = 11;
  qreal y = table.top();
  p.setPen(QPen(kBorder, 1));
  // Only whole rows are drawn. A table 124 high takes eleven rows of 11, ending at 121.
  while (y + rowH <= table.bottom()) {
    if (titles) {
      const QRectF row(table.left(), y, table.width(), rowH);
      p.setPen(QPen(kBorder, 1));
      p.setBrush(kTitleBack);
      p.drawRect(row);
      TextBar(p, row.left() + 4, row.center().y() - 1.5, row.width() * 0.4, kTitle);
      y += rowH;
      // The title row has used up one row's height, so the room is checked again before the cells.
      // In a table 124 high the sixth title ends at 121 and stands last, without cells.
      if (y + rowH > table.bottom()) break;
    }
    for (int c = 0; c < columns; ++c) {
      const QRectF cell(table.left() + c * cellW, y, cellW, rowH);
      // Needed for each cell, because the TextBar of the cell before switched the pen off and left
      // its own brush.
      p.setPen(QPen(kBorder, 1));
      p.setBrush(c % 2 == 0 ? kCellBack : kPage);
      p.drawRect(cell);
      // The first cell carries the title colour only when no title row above already shows it.
      const QColor& color = (!titles && c == 0) ? kTitle : (c == 1 ? kLink : kText);
      TextBar(p, cell.left() + 3, cell.center().y() - 1.5, cell.width() * (c == 0 ? 0.7 : 0.5),
              color);
    }
    y += rowH;
  }
}

void DrawList(QPainter& p, const QRectF& page) {
  qreal y = page.top() + 6;
  // An entry takes 30 in height including the gap after it. On a page 136 high, entries start at
  // 6, 36, 66 and 96; one at 126 would not fit.
  while (y + 30 < page.bottom()) {
    TextBar(p, page.left() + 6, y, page.width() * 0.45, kTitle, 4);
    TextBar(p, page.left() + 14, y + 8, page.width() * 0.35, kLink);
    TextBar(p, page.left() + 14, y + 14, page.width() * 0.25, kText);
    TextBar(p, page.left() + 14, y + 20, page.width() * 0.6, kText);
    y += 30;
  }
}

// The modern site: a header band with the site's title and a search field, then the rows,
// each a card with a picture box beside its title, file link and description.
void DrawModern(QPainter& p, const QRectF& page) {
  const QRectF header(page.left(), page.top(), page.width(), 15);
  p.fillRect(header, QColor(246, 248, 252));
  p.setPen(QPen(kChrome, 1));
  p.drawLine(header.bottomLeft(), header.bottomRight());
  TextBar(p, header.left() + 6, header.center().y() - 2, header.width() * 0.32, kTitle, 4);
  const QRectF search(header.right() - header.width() * 0.4, header.top() + 3.5,
                      header.width() * 0.36, 8);
  p.setPen(QPen(kBorder, 1));
  p.setBrush(kPage);
  p.drawRoundedRect(search, 4, 4);
  TextBar(p, search.left() + 4, search.center().y() - 1, search.width() * 0.3, kText, 2);
  const qreal cardH = 24;
  // Cards are drawn whole or not at all, with 4 between them and at least 2 left below. On a page
  // 136 high they start at 20, 48, 76 and 104.
  for (qreal y = header.bottom() + 5; y + cardH <= page.bottom() - 2; y += cardH + 4) {
    const QRectF card(page.left() + 6, y, page.width() - 12, cardH);
    p.setPen(QPen(kChrome, 1));
    p.setBrush(kPage);
    p.drawRoundedRect(card, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kCellBack);
    p.drawRoundedRect(QRectF(card.left() + 3, card.top() + 3, 22, cardH - 6), 2, 2);
    // The picture box spans 3 to 25 from the card's left edge, so bars starting at 30 clear it.
    const qreal x = card.left() + 30;
    TextBar(p, x, card.top() + 4, card.width() * 0.4, kTitle, 4);
    TextBar(p, x, card.top() + 11, card.width() * 0.25, kLink);
    TextBar(p, x, card.top() + 17, card.width() * 0.55, kText);
  }
}

}  // namespace

PreviewPicture::PreviewPicture(const QString& name, Kind kind, QWidget* parent)
    : QWidget(parent), kind_(kind) {
  setObjectName(name);
  // Preferred lets a layout shrink the picture below its size hint, down to the minimum hint, or
  // enlarge it up to the maximum set below.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // A picture beside the options, not a canvas: it stops growing with the window.
  setMaximumSize(270, 180);
}

QSize PreviewPicture::sizeHint() const { return {240, 150}; }
QSize PreviewPicture::minimumSizeHint() const { return {120, 80}; }

void PreviewPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Keep the sketch at a browser window's proportions, centred in the widget.
  QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
  const qreal ratio = 1.5;
  // The side that is too long is cut. At the hinted 240 by 150 the area is 238 by 148; 238 exceeds
  // 148 * 1.5 = 222, so the width becomes 222 and the height stays.
  if (area.width() > area.height() * ratio) {
    const qreal w = area.height() * ratio;
    area = QRectF(area.center().x() - w / 2, area.top(), w, area.height());
  } else {
    const qreal h = area.width() / ratio;
    area = QRectF(area.left(), area.center().y() - h / 2, area.width(), h);
  }
  const QRectF page = BrowserWindow(p, area);
  p.save();
  // The layouts may draw past the page's edge, and the clip keeps that off the window's outline.
  // It must follow BrowserWindow, whose frame lies outside the page.
  p.setClipRect(page);
  switch (kind_) {
    case Kind::kFrame:
      DrawFrame(p, page);
      break;
    case Kind::kNoFrame:
      DrawNoFrame(p, page);
      break;
    case Kind::kAsTable:
      DrawTable(p, page, false);
      break;
    case Kind::kTitleTable:
      DrawTable(p, page, true);
      break;
    case Kind::kAsList:
      DrawList(p, page);
      break;
    case Kind::kModern:
      DrawModern(p, page);
      break;
  }
  p.restore();
}

}  // namespace zentrova::gui
