#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// The error raised by the document layer and by the data file handling: a
// parse failure, a failed conversion, a list index out of range, a failed write.
// The message is the user-visible text.
class EBriskenError : public std::runtime_error {
public:
    explicit EBriskenError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}

    QString Message() const { return QString::fromUtf8(what()); }
};
