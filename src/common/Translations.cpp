#include "common/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

Translations::Translations()
    : Translations(QLocale())
{
}

Translations::Translations(const QLocale &locale)
{
    auto own = std::make_unique<QTranslator>();
    if (!own->load(locale, QStringLiteral("mivora"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        return;
    m_language = own->language();
    QCoreApplication::installTranslator(own.get());
    m_translators.push_back(std::move(own));
    // Qt's buttons and standard dialogs, when the system has their translation.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        m_translators.push_back(std::move(qt));
    }
}

Translations::~Translations()
{
    for (const auto &t : m_translators)
        QCoreApplication::removeTranslator(t.get());
}
