#pragma once

#include <QString>
#include <stdexcept>

// A failure the user is told about. It carries the exact text of the message box;
// every command entry point catches it (see CommandGuard) and shows it.
class MivoraError : public std::runtime_error
{
public:
    explicit MivoraError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
