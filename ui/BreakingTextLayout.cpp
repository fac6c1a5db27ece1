// SPDX-License-Identifier: GPL-3.0-or-later
#include "BreakingTextLayout.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

namespace tessalune {
namespace {

// A line width for text that does not wrap.
constexpr qreal kUnbounded = 1e6;

qreal Margin(const QTextDocument& document) { return document.rootFrame()->frameFormat().margin(); }

// The part of a selection that falls in block, in the block's positions.
bool BlockPart(const QAbstractTextDocumentLayout::Selection& selection, const QTextBlock& block,
               QTextLayout::FormatRange& part) {
  // Selection positions count from the start of the document, so subtracting the block's position
  // makes them count from the start of this block, and clamping keeps them inside it. For example,
  // a block at 10 with length 5 and a selection from 8 to 12 gives the range 0 to 2.
  const int start = std::max(selection.cursor.selectionStart() - block.position(), 0);
  const int end = std::min(selection.cursor.selectionEnd() - block.position(), block.length());
  // The range is always written, even when it is empty; a false result tells the caller to leave
  // it out.
  part = {start, end - start, selection.format};
  return start < end;
}

}  // namespace

TBreakingTextLayout::TBreakingTextLayout(QTextDocument* document)
    : QAbstractTextDocumentLayout(document) {}

// Lays out the whole document again: a message is short.
void TBreakingTextLayout::documentChanged(int, int, int) {
  const QTextDocument& doc = *document();
  const qreal margin = Margin(doc);
  // Only a wrapping mode becomes a break at any character; NoWrap and ManualWrap stay as the
  // document has them.
  QTextOption option = doc.defaultTextOption();
  const bool wraps =
      option.wrapMode() != QTextOption::NoWrap && option.wrapMode() != QTextOption::ManualWrap;
  if (wraps) option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  const bool bounded = doc.textWidth() >= 0;
  // A negative text width means no width was set, so lines get kUnbounded and never wrap.
  // Otherwise the margins on both sides are taken off, with zero as the floor: a width of 100 with
  // a margin of 4 gives lines of 92.
  const qreal width = bounded ? std::max(doc.textWidth() - 2 * margin, 0.0) : kUnbounded;
  qreal y = margin;
  qreal widest = 0;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    QTextLayout* layout = block.layout();
    layout->setTextOption(option);
    layout->beginLayout();
    qreal height = 0;
    // Each line gets the full width and sits below the one before it, measured inside the block's
    // own layout.
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, height));
      height += line.height();
      widest = std::max(widest, line.naturalTextWidth());
    }
    layout->endLayout();
    // Blocks stack straight under each other from the top margin, with no spacing between them.
    layout->setPosition(QPointF(margin, y));
    y += height;
  }
  // The width is the widest line plus both margins, but never less than a set text width. The
  // height adds the bottom margin: two 14-high lines with a margin of 4 give 36.
  size_ = QSizeF(std::max(widest + 2 * margin, bounded ? doc.textWidth() : 0.0), y + margin);
  emit documentSizeChanged(size_);
  emit update();
}

void TBreakingTextLayout::draw(QPainter* painter, const PaintContext& context) {
  painter->setPen(context.palette.color(QPalette::Text));
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    QList<QTextLayout::FormatRange> selections;
    QTextLayout::FormatRange part;
    for (const Selection& selection : context.selections)
      if (BlockPart(selection, block, part)) selections.append(part);
    // The point is zero because each layout already holds its own position in the document.
    block.layout()->draw(painter, QPointF(), selections, context.clip);
    const int cursor = context.cursorPosition - block.position();
    // The cursor is drawn only in the block that holds it; the block's length counts its
    // separator, so the position at the end of a line still draws.
    if (cursor >= 0 && cursor < block.length()) block.layout()->drawCursor(painter, QPointF(), cursor);
  }
}

// Every point finds the nearest position: a point beside a line its end,
// one below the text the last line.
int TBreakingTextLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
  if (accuracy == Qt::ExactHit) return -1;  // plain text holds no anchors
  int position = 0;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    const QPointF inLayout = point - layout->position();
    // The position follows every line that is passed, so a point below all lines keeps the last
    // line's position; a document with no lines gives 0.
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      position = block.position() + line.xToCursor(inLayout.x());
      // The first line whose bottom lies below the point wins, so a point above the text falls in
      // the first line.
      if (inLayout.y() < line.y() + line.height()) return position;
    }
  }
  return position;
}

// Every frame gets the whole document's rectangle, since the layout treats the root frame as the
// only frame.
QRectF TBreakingTextLayout::frameBoundingRect(QTextFrame*) const { return QRectF(QPointF(), size_); }

QRectF TBreakingTextLayout::blockBoundingRect(const QTextBlock& block) const {
  const QTextLayout* layout = block.layout();
  // The layout's own box is moved into document coordinates.
  return layout->boundingRect().translated(layout->position());
}

void BreakLongWords(QLabel* label) {
  // The label's document is swapped to this layout.
  if (auto* document = label ? label->findChild<QTextDocument*>() : nullptr)
    document->setDocumentLayout(new TBreakingTextLayout(document));
}

}  // namespace tessalune
