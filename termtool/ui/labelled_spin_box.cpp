/*
 * Lays a button-less spin box over the run of blanks that follows the prefix inside a full-width
 * caption, so the caption reads around the number.
 */
#include "termtool/ui/labelled_spin_box.h"

#include <QLabel>
#include <QSpinBox>

namespace termtool::ui {

LabelledSpinBox::LabelledSpinBox(const QString& caption, const QString& prefix, QWidget* parent)
    : QWidget(parent), label_(new QLabel(caption, this)), spin_(new QSpinBox(this)), prefix_(prefix) {
  const QString rest = caption.mid(prefix.size());
  // The blanks are the leading spaces after the prefix: caption "P:   s" with prefix "P:" gives
  // rest "   s" and three blanks.
  blanks_ = rest.left(rest.size() - rest.trimmed().size());
  spin_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  spin_->setAlignment(Qt::AlignRight);
}

QSize LabelledSpinBox::sizeHint() const {
  return QSize(label_->sizeHint().width(), std::max(label_->sizeHint().height(), spin_->sizeHint().height()));
}

void LabelledSpinBox::resizeEvent(QResizeEvent*) {
  const QFontMetrics metrics = label_->fontMetrics();
  const int spinHeight = spin_->sizeHint().height();
  label_->setGeometry(0, 0, width(), height());
  // The box starts one pixel past the prefix, is two pixels narrower than the blanks, and is
  // centred vertically.
  spin_->setGeometry(metrics.horizontalAdvance(prefix_) + 1, (height() - spinHeight) / 2,
                     metrics.horizontalAdvance(blanks_) - 2, spinHeight);
}

}  // namespace termtool::ui
