// The project's exception hierarchy: every failure the windows see is one of these.
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace korva {

// Base of every error with a text for the user or the log.
class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// An error of the database engine or of a stored routine, carrying the engine's own text
// ("ORA-20001: ..." for routines).
class DatabaseError : public Error
{
public:
    using Error::Error;
};

// The silent abort: ends an action after its refusal dialog; nobody shows it.
class Abort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

} // namespace korva
