// Report lines: conclusion box text, packed date and time, record texts.
#include <PluginFrame/ReportLines.h>

#include <platform/Text.h>

namespace plugin {

// Indents each line by three spaces and brings the text to exactly `lines` newlines before the
// character limit applies. With lines = 3, "a\nb" holds one newline and gets two more; with lines
// = 2, "a\nb\nc" ends after the newline behind b.
QString FormatReportConclusion(const QString& conclusion, int lines, int characters)
{
    const QString indent = QStringLiteral("   ");
    QString text = indent + conclusion;
    int found = 0;
    qsizetype from = 1;
    qsizetype lastNewline = -1;
    while (found < lines) {
        const qsizetype at = text.indexOf(QLatin1Char('\n'), from);
        if (at < 0) break;
        text.insert(at + 1, indent);
        lastNewline = at;
        // The search resumes at the inserted indent, which holds no newline, so no break is
        // counted twice.
        from = at + 1;
        ++found;
    }
    if (lines > 0 && found == lines) {
        // Cutting right behind the last counted newline also removes the indent just inserted
        // after it.
        text.truncate(lastNewline + 1);
    } else {
        text.append(QString(std::max(0, lines - found), QLatin1Char('\n')));
    }
    // The limit counts UTF-16 units, including indents and padding newlines. A negative value
    // switches it off.
    if (characters >= 0 && text.size() > characters) text.truncate(characters);
    return text;
}

// The year is in the upper 16 bits, month and day in the two low bytes: 0x07E80305 gives
// 2024-03-05. Values are not checked, so 0 prints as 0000-00-00.
QString FormatPackedDate(uint32_t packed)
{
    return QString::asprintf("%04u-%02u-%02u", packed >> 16, (packed >> 8) & 0xFFu, packed & 0xFFu);
}

QString FormatPackedTime(uint32_t packed)
{
    // The leading space separates the time from the date when CheckTime joins the two.
    return QString::asprintf(" %02u:%02u:%02u", packed >> 16, (packed >> 8) & 0xFFu, packed & 0xFFu);
}

QString SexText(uint8_t sex, const QString& male, const QString& female)
{
    if (sex == 1) return male;
    if (sex == 0) return female;
    // Any code other than 0 and 1 gives an empty text, so the label stands without a value.
    return {};
}

QString RecordText(const char* field, std::size_t size)
{
    // Record texts are in the legacy code page, whatever the desktop's locale; a field that fills
    // its bytes without a terminator ends at its last byte.
    return QString::fromStdString(platform::LegacyFieldToUtf8(field, size));
}

QString LabelLine(const QString& label, const QString& value)
{
    return label + QLatin1Char(':') + value;
}

QString PatientLine(const ECGRECORD& record, const PatientLabels& labels)
{
    const QString gap(5, QLatin1Char(' '));
    QString age = QString::number(record.age);
    if (record.ageUnit != 0) age += QChar::fromLatin1(static_cast<char>(record.ageUnit));
    return LabelLine(labels.recordNum, RecordText(record.recordNumber)) + gap +
           LabelLine(labels.name, RecordText(record.patientName)) + gap +
           LabelLine(labels.sex, SexText(record.sex, labels.male, labels.female)) + gap + LabelLine(labels.age, age);
}

QString CheckTime(const ECGRECORD& record)
{
    return FormatPackedDate(record.examDate) + FormatPackedTime(record.examTime);
}

}  // namespace plugin
