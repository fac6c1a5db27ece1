// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QSizeF>

class QLabel;

namespace tessalune {

// Lays out a plain-text document as a label shows it, except that where the
// label wraps its lines, a word too long for a line (a file name, a path)
// breaks between its characters instead of running past the edge. The text
// itself stays as it is, so a selection copied from it is the text. Blocks
// follow each other without spacing; no frames, tables or objects.
class TBreakingTextLayout final : public QAbstractTextDocumentLayout {
public:
  explicit TBreakingTextLayout(QTextDocument* document);

  void draw(QPainter* painter, const PaintContext& context) override;
  int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
  int pageCount() const override { return 1; }
  QSizeF documentSize() const override { return size_; }
  QRectF frameBoundingRect(QTextFrame* frame) const override;
  QRectF blockBoundingRect(const QTextBlock& block) const override;

protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
  QSizeF size_;
};

// Gives a selectable label's text this layout; a label without a document of
// its own, or none, is left as it is. A QLabel sets the wrap mode of its
// document at every change, so the mode alone would not stay.
void BreakLongWords(QLabel* label);

}  // namespace tessalune
