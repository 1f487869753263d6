/*
 * Builds a modal list of article names with single selection. OK accepts and Cancel rejects; the
 * caller reads Target() afterwards to get the row of the chosen article.
 */
#include "settings/Entrymove.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/os/LocaleFont.h"
#include "resources/Strings.h"

TEntryMoveDlg::TEntryMoveDlg(const QStringList& articles, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("EntryMoveDlg"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(179));
  auto* layout = new QVBoxLayout(this);
  MoveListBox = new QListWidget(this);
  MoveListBox->setObjectName(QStringLiteral("MoveListBox"));
  MoveListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  MoveListBox->addItems(articles);
  layout->addWidget(MoveListBox);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  OKBtn = new QPushButton(res::LoadStr(2), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(res::LoadStr(3), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  HelpBtn = new QPushButton(res::LoadStr(4), this);  // no help topic behind it
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) row->addWidget(b);
  layout->addLayout(row);
  resize(260, 260);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

int TEntryMoveDlg::Target() const {
  const QList<QListWidgetItem*> chosen = MoveListBox->selectedItems();
  // Single selection allows at most one selected item, so the first one is the choice. An empty
  // list or no selection gives -1, which the caller has to handle even after OK.
  return chosen.isEmpty() ? -1 : MoveListBox->row(chosen.first());
}
