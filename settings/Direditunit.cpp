/*
 * Builds a small modal dialog with one line edit and OK and Cancel buttons. The caller fills
 * DirEdit, shows the dialog, and reads DirEdit's text after it closes. OK accepts and Cancel
 * rejects without looking at the text.
 */
#include "settings/Direditunit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/os/LocaleFont.h"
#include "resources/Strings.h"

TDirEditDlg::TDirEditDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DirEditDlg"));
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(161));  // "Create folder"

  DirEdit = new QLineEdit(this);
  DirEdit->setObjectName(QStringLiteral("DirEdit"));
  DirEdit->setMinimumWidth(360);

  auto* ok = new QPushButton(res::LoadStr(2), this);
  ok->setObjectName(QStringLiteral("OKBtn"));
  // Being the default button lets Enter in the line edit accept the dialog.
  ok->setDefault(true);
  auto* cancel = new QPushButton(res::LoadStr(3), this);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DirEdit);
  layout->addLayout(buttons);
}
