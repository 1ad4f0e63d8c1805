// What the ABP table pages share in formatting the open case: interval names, the recorder's
// day and night windows, lengths, clock times and the "no value" mark.
#pragma once

#include "AbpCaseView.h"

#include <HolterBase/EnvSettings.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <QHeaderView>
#include <QString>
#include <QTableWidget>

#include <cstdint>

namespace abptable {

inline constexpr int16_t kNoValue = -32768;
inline constexpr const char* kRecorderModel = "Brask-B";

// The name of a measuring-interval index: 0..9 "5min" .. "4h". The recorder conversion keeps an
// interval byte it does not know as it stands, so another positive value is shown as its minutes.
inline QString IntervalName(int index)
{
    static const char* const names[] = {"5min", "10min", "15min", "30min", "45min",
                                        "1h",   "1.5h",  "2h",    "3h",    "4h"};
    if (index >= 0 && index < 10)
        return QString::fromLatin1(names[index]);
    return index > 0 ? QStringLiteral("%1min").arg(index) : QString();
}

// "HH:MM" of a number of seconds taken as a time of day (wrapping at midnight either way).
inline QString ClockOfSeconds(int64_t seconds)
{
    const int64_t day = ((seconds % 86400) + 86400) % 86400;
    return QString::asprintf("%02d:%02d", static_cast<int>(day / 3600), static_cast<int>(day % 3600 / 60));
}

// The day and night interval texts: "<day name>(D-N)" and "<night name>(N-D)", D and N the
// recorder's window starts counted from the recording start's time of day.
inline void IntervalTexts(const SRecordInfo& record, const SAbpAnalysisArgu& a, QString& dayText, QString& nightText)
{
    const int64_t t0 = abpview::StartSecondOfDay(record);
    const QString d = ClockOfSeconds(t0 + a.RecordDayTimeStart);
    const QString n = ClockOfSeconds(t0 + a.RecordNightTimeStart);
    dayText = IntervalName(record.DayTimeInterval) + QStringLiteral("(") + d + QStringLiteral("-") + n + QStringLiteral(")");
    nightText = IntervalName(record.NightTimeInterval) + QStringLiteral("(") + n + QStringLiteral("-") + d + QStringLiteral(")");
}

// A length in seconds as "%.2d:%.2d:%.2d", the hours not reduced modulo 24.
inline QString LengthText(int32_t seconds)
{
    return QString::asprintf("%.2d:%.2d:%.2d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

inline QString NumberOrMark(int value)
{
    return value == kNoValue ? QStringLiteral("###") : QString::number(value);
}

// The recording start plus `seconds`, formatted with strftime codes.
inline QString StartPlusSeconds(int64_t start, int64_t seconds, const char* format)
{
    return abpview::FormatTime(CVelmoraDateTime::AddMilliSecond(start, seconds * 1000), format);
}

// A report table's column: its heading (a text number, or 0 and a literal) and width.
struct TableColumn {
    unsigned textId;
    const char* literal;
    int width;
};

// A report table with grid lines, whole-row selection, no row numbers and centred headings.
template <std::size_t N>
void InitReportColumns(QTableWidget& table, const TableColumn (&columns)[N], QString (*text)(unsigned))
{
    table.verticalHeader()->hide();
    table.setShowGrid(true);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setColumnCount(static_cast<int>(N));
    for (std::size_t c = 0; c < N; ++c) {
        const TableColumn& col = columns[c];
        auto* head = new QTableWidgetItem(col.textId != 0 ? text(col.textId) : QString::fromLatin1(col.literal));
        head->setTextAlignment(Qt::AlignCenter);
        table.setHorizontalHeaderItem(static_cast<int>(c), head);
        table.setColumnWidth(static_cast<int>(c), col.width);
    }
}

// A centred, read-only cell.
inline void SetCell(QTableWidget& table, int row, int column, const QString& text)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setTextAlignment(Qt::AlignCenter);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table.setItem(row, column, cell);
}

// The skin of the pages' and the heart-rate dialog's push buttons.
inline void SkinPushButton(CVelmoraBTN& button)
{
    button.SetStyle(2);
    button.SetBmpFormat(4, 4);
    button.SetFontSize(10, 600, QStringLiteral("微软雅黑"));
    for (int s = 0; s < 4; ++s)
        button.SetOneBmp(s, QStringLiteral("button_%1.bmp").arg(s), VELMORA_BMP_BACKGROUND);
}

}  // namespace abptable
