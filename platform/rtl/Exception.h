#pragma once
// The base of every error that the platform raises. Handlers that catch only Exception let
// anything else (std::bad_alloc, say) pass on: that difference is relied upon.
#include <exception>

#include "platform/rtl/AnsiString.h"

class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : m_message(std::move(message)) {}
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    // Defined in the runtime library so that the class's type information has one home: an
    // error raised in one module and caught in another must match there.
    ~Exception() override;

    // The message in code page 1252, as an operator would read it.
    const AnsiString& Message() const noexcept { return m_message; }
    void SetMessage(AnsiString message) { m_message = std::move(message); }

    // The same bytes as Message(); convert with AnsiToUtf8 before printing on a terminal.
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    AnsiString m_message;
};
