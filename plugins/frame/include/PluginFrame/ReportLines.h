// The report lines of the plug-in reports.
#pragma once

#include <EcgRecord.h>

#include <QString>

#include <cstdint>

namespace plugin {

// The conclusion as a report box of fixed size prints it: every line indented by three spaces,
// exactly `lines` lines (cut after the last, or filled up with empty lines), at most
// `characters` characters.
QString FormatReportConclusion(const QString& conclusion, int lines, int characters);

// "2026-12-17" of year << 16 | month << 8 | day.
QString FormatPackedDate(uint32_t packed);
// " 14:05:09" of hour << 16 | minute << 8 | second (with its leading blank).
QString FormatPackedTime(uint32_t packed);

// The male text for sex 1, the female text for sex 0, an empty text otherwise.
QString SexText(uint8_t sex, const QString& male, const QString& female);

// A text field of the record (system code page, zero-terminated within its field or filling it).
QString RecordText(const char* field, std::size_t size);
template <std::size_t N>
QString RecordText(const char (&field)[N])
{
    return RecordText(field, N);
}

// "<label>:<value>".
QString LabelLine(const QString& label, const QString& value);

// The patient line of a plug-in dialog: record number, name, sex and age lines joined by five
// spaces; labels are the texts RecordNum, Name, Sex, Age, Male and Female.
struct PatientLabels {
    QString recordNum, name, sex, age, male, female;
};
QString PatientLine(const ECGRECORD& record, const PatientLabels& labels);

// The check-time value of the record head: packed date and packed time.
QString CheckTime(const ECGRECORD& record);

}  // namespace plugin
