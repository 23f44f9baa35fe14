#pragma once
// Formatting with a format text that comes from data (a table row, a message): each
// conversion is checked against the argument actually given. A conversion whose argument
// is missing or of another kind is printed literally and consumes nothing; "%n" and "%p"
// are always printed literally. Such texts never reach printf directly.
//
// Conversions: d i (integer), u o x X c (integer), e E f F g G a A (number), s (text),
// with the flags "-+ #0", a width and a precision of at most 3 digits each, and the
// length modifiers hh h l ll L z j t I64 (ignored: the argument's own width is used).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class FormatArg {
public:
    enum class Kind { Integer, Unsigned, Number, Text };

    FormatArg(int value) : m_eKind(Kind::Integer), m_llInteger(value) {}
    FormatArg(long value) : m_eKind(Kind::Integer), m_llInteger(value) {}
    FormatArg(long long value) : m_eKind(Kind::Integer), m_llInteger(value) {}
    FormatArg(unsigned int value) : m_eKind(Kind::Unsigned), m_ullUnsigned(value) {}
    FormatArg(unsigned long value) : m_eKind(Kind::Unsigned), m_ullUnsigned(value) {}
    FormatArg(unsigned long long value) : m_eKind(Kind::Unsigned), m_ullUnsigned(value) {}
    FormatArg(double value) : m_eKind(Kind::Number), m_dNumber(value) {}
    FormatArg(const char* text) : m_eKind(Kind::Text), m_kText(text ? text : "") {}
    FormatArg(std::string_view text) : m_eKind(Kind::Text), m_kText(text) {}
    FormatArg(const std::string& text) : m_eKind(Kind::Text), m_kText(text) {}

    Kind GetKind() const { return m_eKind; }
    long long AsInteger() const;
    unsigned long long AsUnsigned() const;
    double AsNumber() const;
    std::string_view AsText() const { return m_kText; }

private:
    Kind m_eKind;
    union {
        long long m_llInteger;
        unsigned long long m_ullUnsigned;
        double m_dNumber;
    };
    std::string_view m_kText;
};

std::string FormatChecked(std::string_view format, std::initializer_list<FormatArg> args);
std::string FormatChecked(std::string_view format, const FormatArg* args, std::size_t count);
