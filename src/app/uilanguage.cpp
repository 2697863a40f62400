/*
 * Walks the user's languages in order of preference and stops at the first that is English or has
 * a translation built in; if none does, the texts stay as written.
 */
#include "uilanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool install(QCoreApplication &app, const QLocale &language, const QString &name,
             const QString &folder)
{
    // The application owns an installed translator, which must outlive this call; one that fails
    // is deleted at once.
    auto *translator = new QTranslator(&app);
    if (!translator->load(language, name, QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace

void installTranslations(QCoreApplication &app)
{
    for (const QString &name : QLocale().uiLanguages()) {
        const QLocale language(name);
        // With "fr, en, de" and no French translation, the search ends at English and German is
        // not tried.
        if (language.language() == QLocale::English) {
            return;
        }
        // Built into the program (CMake's qt_add_translations).
        if (install(app, language, QStringLiteral("quorvin"), QStringLiteral(":/i18n"))) {
            // Without Qt's own file (qt6-translations-l10n) its few words stay English.
            install(app, language, QStringLiteral("qtbase"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath));
            return;
        }
    }
}
