/*
 * Builds the About dialog from top to bottom: the title picture, the product name in a larger bold
 * font, a version line, a comment line and one OK button that accepts the dialog. All texts are
 * loaded from the string resources.
 */
#include "app/Aboutunit.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/os/LocaleFont.h"
#include "resources/Pictures.h"
#include "resources/Strings.h"

#ifndef KELDORAN_VERSION
// The fallback version, used when the build defines none.
#define KELDORAN_VERSION "0.0.0"
#endif

namespace {

constexpr int kVersion = 5007;   // "Version %1"
constexpr int kComments = 5008;  // "Dive log book for the dive computer watch"

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  os::ApplyLocaleFont(this);
  QString caption = res::LoadStr(32);
  // The loaded text loses its '&' marks and any "..." before it becomes the window title.
  caption.remove(u'&');
  caption.remove(QStringLiteral("..."));
  setWindowTitle(caption);

  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("ProgramIcon"));
  picture->setPixmap(res::LoadPicture("TITLE_BITMAP", QSize(300, 202)));
  layout->addWidget(picture, 0, Qt::AlignHCenter);

  auto* product = new QLabel(res::LoadStr(1), this);
  product->setObjectName(QStringLiteral("ProductName"));
  QFont bold = product->font();
  bold.setBold(true);
  // The product name is bold and two points larger than the label's font.
  bold.setPointSize(bold.pointSize() + 2);
  product->setFont(bold);
  layout->addWidget(product, 0, Qt::AlignHCenter);

  // The %1 in the version text is replaced by the version string.
  auto* version = new QLabel(res::LoadStr(kVersion).arg(QLatin1String(KELDORAN_VERSION)), this);
  version->setObjectName(QStringLiteral("Version"));
  layout->addWidget(version, 0, Qt::AlignHCenter);

  auto* comments = new QLabel(res::LoadStr(kComments), this);
  comments->setObjectName(QStringLiteral("Comments"));
  layout->addWidget(comments, 0, Qt::AlignHCenter);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(res::LoadStr(2), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OKButton"));
  // The OK button has the accept role, so clicking it closes the dialog as accepted.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}
