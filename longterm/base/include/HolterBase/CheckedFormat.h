// Language texts used as printf formats. A text from a language file is outside input: its
// conversions are checked against the values the caller has, in kind and number, before any
// value is put into it. A text that does not match is reported once (stderr) and the caller's
// built-in form of the same values is used instead; a mismatching text never reaches printf.
#pragma once

#include <HolterBase/Export.h>

#include <initializer_list>
#include <string>

// One value for a format: an integer (%d %i %u %x %X %o %c), a floating value (%f %F %e %E
// %g %G %a %A) or a text (%s).
class HOLTERBASE_EXPORT CFormatValue {
public:
    enum Kind { Integer, Floating, Text };
    CFormatValue(int value) : m_kind(Integer), m_int(value) {}
    CFormatValue(long value) : m_kind(Integer), m_int(value) {}
    CFormatValue(double value) : m_kind(Floating), m_double(value) {}
    CFormatValue(const char* value) : m_kind(Text), m_text(value ? value : "") {}
    CFormatValue(std::string value) : m_kind(Text), m_text(std::move(value)) {}

    Kind GetKind() const { return m_kind; }
    long long Int() const { return m_int; }
    double Double() const { return m_double; }
    const std::string& Str() const { return m_text; }

private:
    Kind m_kind;
    long long m_int = 0;
    double m_double = 0;
    std::string m_text;
};

// True when `format` has exactly one conversion per value, in order, each of the value's kind
// ("%%" is no conversion). Conversions with '*' width or precision, "%n", "%p" and unknown or
// unfinished conversions never match.
HOLTERBASE_EXPORT bool FormatMatchesValues(const std::string& format, std::initializer_list<CFormatValue> values);

// `format` filled with the values when it matches them, else `builtIn` (a code literal that
// matches them) filled with them; the first mismatch of each format text is reported on stderr
// with `textId`. The result is UTF-8 and of any length.
HOLTERBASE_EXPORT std::string FormatTextChecked(unsigned textId, const std::string& format, const char* builtIn,
                                                std::initializer_list<CFormatValue> values);

// A format written in the code filled with the values (checked as above, against itself).
inline std::string FormatCode(const char* format, std::initializer_list<CFormatValue> values)
{
    return FormatTextChecked(0, format, format, values);
}

// The language text `textId` (CLoadStringFromRc) used as a format, checked as above.
HOLTERBASE_EXPORT std::string FormatRcString(unsigned textId, const char* builtIn,
                                             std::initializer_list<CFormatValue> values);
