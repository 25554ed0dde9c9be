#pragma once

#include <QString>
#include <stdexcept>

namespace dbase {

// Every failure of the engine: a damaged file, a value a field cannot take,
// an operation the table's state does not allow. The message is meant for
// the user as it stands.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace dbase
