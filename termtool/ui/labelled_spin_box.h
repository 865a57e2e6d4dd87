// A caption with a gap of blanks in which a spin box sits, as in
// "时间间隔：          秒": the caption stays whole, the spin box covers
// the blanks after `prefix`.
#pragma once

#include <QWidget>

class QLabel;
class QSpinBox;

namespace termtool::ui {

class LabelledSpinBox : public QWidget {
 public:
  LabelledSpinBox(const QString& caption, const QString& prefix, QWidget* parent = nullptr);

  QSpinBox* spinBox() const { return spin_; }
  QLabel* label() const { return label_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* label_;
  QSpinBox* spin_;
  QString prefix_;
  QString blanks_;
};

}  // namespace termtool::ui
