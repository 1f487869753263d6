/*
 * Builds the export dialog: a titled group with two radio buttons that choose between the
 * selective journal and all journals, above a row with an accept button and a reject button. The
 * buttons' accepted and rejected signals close the dialog through QDialog::accept and
 * QDialog::reject, and the caller reads the choice afterwards through AllJournals.
 */
#include "exchange/Uddfexpunit.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/os/LocaleFont.h"
#include "resources/Strings.h"

namespace {
constexpr int kCaption = 5613;    // "Export to UDDF"
constexpr int kExportData = 217;  // "Export data"
constexpr int kAll = 218;         // "All journals"
constexpr int kSelective = 219;   // "Selective journal"
}  // namespace

TUddfExportForm::TUddfExportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("UddfExportForm"));
  // The locale font is set before any child widget exists, so every child created below inherits
  // it.
  os::ApplyLocaleFont(this);
  setWindowTitle(res::LoadStr(kCaption));
  auto* column = new QVBoxLayout(this);
  auto* group = new QGroupBox(res::LoadStr(kExportData), this);
  group->setObjectName(QStringLiteral("SelectRadioGroup"));
  auto* items = new QVBoxLayout(group);
  SelectiveButton = new QRadioButton(res::LoadStr(kSelective), group);
  SelectiveButton->setObjectName(QStringLiteral("SelectiveButton"));
  AllButton = new QRadioButton(res::LoadStr(kAll), group);
  AllButton->setObjectName(QStringLiteral("AllButton"));
  // Selective is the starting choice. Both buttons share the group as parent, which makes them
  // auto-exclusive, so exactly one stays checked.
  SelectiveButton->setChecked(true);
  items->addWidget(SelectiveButton);
  items->addWidget(AllButton);
  column->addWidget(group);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(res::LoadStr(2), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OkButton"));
  // As the default button, OK is the one that Enter presses.
  ok->setDefault(true);
  buttons->addButton(res::LoadStr(3), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("CancelButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  column->addWidget(buttons);
}

// Only AllButton is read. Because the pair is exclusive, false always means the selective choice.
bool TUddfExportForm::AllJournals() const { return AllButton->isChecked(); }
