#pragma once
// The user article dialog: the article names, each article's contents, and
// the default article and content of the four free articles of a new
// record. The state and its files are userdef::ArticleSession's.
#include <array>

#include <QDialog>

#include "settings/UserArticles.h"

class QComboBox;
class QListWidget;
class QPushButton;

class TUItemRegDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TUItemRegDlg(QWidget* parent = nullptr);

  // False when loading failed: such a dialog is closed before it is shown.
  bool Loaded() const { return loaded_; }
  userdef::ArticleSession& Session() { return session_; }

  void OKButtonClick();
  void CancelButtonClick();
  void ItemListBoxClick();
  void EntryMoveButtonClick();

  QListWidget* ItemListBox;
  QListWidget* EntryListBox;
  QPushButton* ItemAddButton;
  QPushButton* ItemModifyButton;
  QPushButton* ItemDeleteButton;
  QPushButton* ItemUpButton;
  QPushButton* ItemDownButton;
  QPushButton* EntryAddButton;
  QPushButton* EntryModifyButton;
  QPushButton* EntryDeleteButton;
  QPushButton* EntryUpButton;
  QPushButton* EntryDownButton;
  QPushButton* EntryMoveButton;
  std::array<QComboBox*, userdef::kSlots> ItemComboBox{};
  std::array<QComboBox*, userdef::kSlots> EntryComboBox{};
  QPushButton* OKButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;

 protected:
  void reject() override;  // Esc and the window's close box cancel too

 private:
  void ShowItems(int select);
  void ShowEntries(int select);
  void ApplyItemRule();
  void ApplyEntryRule();
  // The entry edit dialog; the text when it closed with OK.
  std::optional<QString> EditEntry(int actionId, int listId, int maxLength, const QString& text);
  void ItemAddClick();
  void ItemModifyClick();
  void ItemDeleteClick();
  void ItemMoveClick(int step);
  void EntryAddClick();
  void EntryModifyClick();
  void EntryDeleteClick();
  void EntryMoveClick(int step);
  static QList<int> Selected(const QListWidget* list);
  static void SelectOnly(QListWidget* list, int row);

  userdef::ArticleSession session_;
  bool loaded_ = false;
  bool filling_ = false;
};
