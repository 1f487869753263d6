#pragma once
// A default box whose drop-down offers a list as it stands when it opens.
#include <functional>

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

class ListComboBox final : public QComboBox {
 public:
  ListComboBox(QWidget* parent, std::function<QStringList()> source)
      : QComboBox(parent), source_(std::move(source)) {}

  void showPopup() override {
    {
      const QSignalBlocker block(this);  // filling the box is no change of its text
      const QString text = currentText();
      clear();
      addItems(source_());
      setEditText(text);
    }
    QComboBox::showPopup();
  }

 private:
  std::function<QStringList()> source_;
};
