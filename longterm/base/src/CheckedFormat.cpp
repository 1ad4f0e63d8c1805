// Checked formatting of language texts: the format is split into literal runs and conversions;
// each conversion is printed on its own with its own value, so a conversion is only ever given a
// value of its kind.
#include <HolterBase/CheckedFormat.h>

#include <HolterBase/LanguageLocale.h>

#include <platform/TextLookups.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

namespace {

struct Run {
    std::string_view literal;   // text before the conversion ("%%" already folded)
    std::string form;           // the conversion, "%...c", empty for the trailing literal
    CFormatValue::Kind kind = CFormatValue::Integer;
};

// Splits `format` into runs; false for a conversion this formatter does not take.
bool Split(std::string_view format, std::vector<Run>& runs, std::vector<std::string>& literals)
{
    std::string literal;
    size_t i = 0;
    const size_t n = format.size();
    while (i < n) {
        const char c = format[i];
        if (c != '%') {
            literal.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '%') {
            literal.push_back('%');
            i += 2;
            continue;
        }
        size_t j = i + 1;
        while (j < n && std::string_view("-+ #0'").find(format[j]) != std::string_view::npos)
            ++j;
        // Width and precision of at most three digits each: a text cannot ask for a huge field.
        auto digits = [&] {
            const size_t start = j;
            while (j < n && format[j] >= '0' && format[j] <= '9')
                ++j;
            return j - start <= 3;
        };
        if (!digits())
            return false;
        if (j < n && format[j] == '.') {
            ++j;
            if (!digits())
                return false;
        }
        // Length modifiers are dropped: each value is printed with its own width below.
        const size_t lengthStart = j;
        while (j < n && std::string_view("hlLqjzt").find(format[j]) != std::string_view::npos)
            ++j;
        if (j >= n || j - lengthStart > 2)
            return false;
        const char conversion = format[j];
        Run run;
        run.form = std::string(format.substr(i, lengthStart - i));
        switch (conversion) {
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c':
            run.kind = CFormatValue::Integer;
            run.form += "ll";
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            run.kind = CFormatValue::Floating;
            break;
        case 's':
            run.kind = CFormatValue::Text;
            break;
        default:
            return false;  // %n, %p, '*', wide texts and anything unknown
        }
        if (conversion == 'c') {
            run.form.resize(run.form.size() - 2);  // %c takes an int, no "ll"
        }
        run.form.push_back(conversion);
        literals.push_back(std::move(literal));
        literal.clear();
        runs.push_back(std::move(run));
        i = j + 1;
    }
    literals.push_back(std::move(literal));
    return true;
}

bool Matches(const std::vector<Run>& runs, std::initializer_list<CFormatValue> values)
{
    if (runs.size() != values.size())
        return false;
    auto value = values.begin();
    for (const Run& run : runs) {
        if (run.kind != value->GetKind())
            return false;
        ++value;
    }
    return true;
}

std::string PrintOne(const Run& run, const CFormatValue& value)
{
    auto print = [&](auto argument) {
        std::string out;
        const int length = std::snprintf(nullptr, 0, run.form.c_str(), argument);
        if (length <= 0)
            return out;
        out.resize(static_cast<size_t>(length) + 1);
        std::snprintf(out.data(), out.size(), run.form.c_str(), argument);
        out.resize(static_cast<size_t>(length));
        return out;
    };
    switch (value.GetKind()) {
    case CFormatValue::Integer:
        if (run.form.back() == 'c')
            return print(static_cast<int>(value.Int()));
        return print(value.Int());
    case CFormatValue::Floating:
        return print(value.Double());
    case CFormatValue::Text:
        return print(value.Str().c_str());
    }
    return {};
}

bool Fill(const std::string& format, std::initializer_list<CFormatValue> values, std::string& out)
{
    std::vector<Run> runs;
    std::vector<std::string> literals;
    if (!Split(format, runs, literals) || !Matches(runs, values))
        return false;
    out.clear();
    auto value = values.begin();
    for (size_t k = 0; k < runs.size(); ++k, ++value) {
        out += literals[k];
        out += PrintOne(runs[k], *value);
    }
    out += literals.back();
    return true;
}

void ReportOnce(unsigned textId, const std::string& format)
{
    static std::mutex lock;
    static std::set<std::pair<unsigned, std::string>> reported;
    std::lock_guard<std::mutex> guard(lock);
    if (reported.size() < 1000 && reported.emplace(textId, format).second)
        std::fprintf(stderr, "language text %u does not fit its values; the built-in form is used\n", textId);
}

}  // namespace

bool FormatMatchesValues(const std::string& format, std::initializer_list<CFormatValue> values)
{
    std::vector<Run> runs;
    std::vector<std::string> literals;
    return Split(format, runs, literals) && Matches(runs, values);
}

std::string FormatTextChecked(unsigned textId, const std::string& format, const char* builtIn,
                              std::initializer_list<CFormatValue> values)
{
    std::string out;
    if (Fill(format, values, out))
        return out;
    // A missing text was told as missing by its lookup; a text that is there and does not fit
    // is told as a mismatch (id 0 is a code literal, not a language text).
    if (!format.empty()) {
        if (textId != 0)
            platform::ReportFormatMismatch(platform::TextSource::LongTerm, CLanguageLocale::FileName(),
                                           "IDS" + std::to_string(textId), format);
        ReportOnce(textId, format);
    }
    if (builtIn != nullptr && Fill(builtIn, values, out))
        return out;
    return {};
}

std::string FormatRcString(unsigned textId, const char* builtIn, std::initializer_list<CFormatValue> values)
{
    return FormatTextChecked(textId, CLoadStringFromRc::LoadRcString(textId), builtIn, values);
}
