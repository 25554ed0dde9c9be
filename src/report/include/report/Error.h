#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// A failure of the report layer: a picture that cannot be loaded, no printer,
// an element asked for by a name the layout does not have. The message is
// meant for the user as it stands.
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

} // namespace report
