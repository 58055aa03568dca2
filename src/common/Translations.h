#pragma once

#include <QString>

#include <memory>
#include <vector>

class QLocale;
class QTranslator;

// The program's translation for the locale's languages (the desktop's by default), and
// Qt's own for its dialogs, installed while the object lives. It needs the application
// object: the desktop program makes one, and so does each command-line command.
class Translations
{
public:
    explicit Translations(const QLocale &locale);
    Translations();
    ~Translations();
    // The language loaded ("de"); empty when the program speaks its own English.
    QString language() const { return m_language; }

private:
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    QString m_language;
};

