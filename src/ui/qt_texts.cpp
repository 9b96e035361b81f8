#include "ui/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace coinlark::ui {

bool install_korean_qt_texts() {
  const QString folders[] = {
      QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
      QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
  // Qt's packages ship the base module's catalogue; windeployqt merges the
  // modules a program uses into one "qt" catalogue.
  const QString names[] = {QStringLiteral("qtbase"), QStringLiteral("qt")};
  auto* translator = new QTranslator(QCoreApplication::instance());
  for (const QString& folder : folders)
    for (const QString& name : names)
      if (translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), name, QStringLiteral("_"),
                           folder) &&
          QCoreApplication::installTranslator(translator))
        return true;
  delete translator;
  return false;
}

}  // namespace coinlark::ui
