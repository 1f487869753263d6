/*
 * Builds a two-choice dialog, with the radio buttons in a column on the left and OK, Cancel and
 * Help stacked on the right. OK and Cancel only close the dialog with accept or reject; the caller
 * reads LogChosen afterwards to decide which conversion to run. Both radios have the dialog as
 * parent, so Qt's auto-exclusivity keeps exactly one checked, and the log-data choice starts
 * checked.
 */
#include "exchange/Inpselectunit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/os/LocaleFont.h"
#include "platform/os/UiServices.h"
#include "resources/Strings.h"

namespace {
constexpr int kHelpContext = 3024;
}  // namespace

TInpSelectForm::TInpSelectForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InpSelectForm"));
  os::ApplyLocaleFont(this);

  LogRadio = new QRadioButton(res::LoadStr(211), this);  // "Conversion of log data"
  LogRadio->setObjectName(QStringLiteral("LogRadio"));
  LogRadio->setChecked(true);
  UsrRadio = new QRadioButton(res::LoadStr(212), this);  // "Conversion of user preference"
  UsrRadio->setObjectName(QStringLiteral("UsrRadio"));

  OKButton = new QPushButton(res::LoadStr(2), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  CancelButton = new QPushButton(res::LoadStr(3), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  HelpButton = new QPushButton(res::LoadStr(4), this);
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, &TInpSelectForm::HelpButtonClick);

  auto* choices = new QVBoxLayout;
  choices->addWidget(LogRadio);
  choices->addWidget(UsrRadio);
  // The stretches keep the radios and the buttons packed at the top when the dialog grows taller.
  choices->addStretch(1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(HelpButton);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  // Stretch factor 1 gives all extra width to the choices column, so the button column keeps its
  // natural width.
  layout->addLayout(choices, 1);
  layout->addSpacing(16);
  layout->addLayout(buttons);
  setMinimumWidth(340);
}

// False means the user-preference conversion is chosen.
bool TInpSelectForm::LogChosen() const { return LogRadio->isChecked(); }

void TInpSelectForm::HelpButtonClick() { os::Ui().ShowHelp(QStringLiteral("keldoran.hlp"), kHelpContext); }
