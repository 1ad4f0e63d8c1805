// The measurement list's workbook: one sheet of six text columns, written beside the target and
// renamed over it.
#include <VelmoraAbpMajor/AbpWaveDlg.h>
#include <VelmoraAbpMajor/AbpReviewText.h>

#include "AbpCaseView.h"

#include <SpreadsheetBook/SpreadsheetBook.h>

#include <atomic>
#include <system_error>

#include <unistd.h>

namespace {

// The six column headers: time, SYS, MAP, DIA, HR, remark.
constexpr unsigned kWaveBookHeaders[] = {51572, 51539, 51541, 51540, 51542, 51573};
constexpr unsigned kWaveBookManual = 51566;
constexpr unsigned kWaveBookDeleted = 51656;
// The longest sheet name a workbook accepts, in UTF-16 units.
constexpr int kWaveBookSheetNameMax = 31;

}  // namespace

QString AbpWorkbookSheetName(const QString& fileName)
{
    QString name = fileName;
    for (QChar& c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = u'_';
    if (name.size() > kWaveBookSheetNameMax) {
        int cut = kWaveBookSheetNameMax;
        if (name[cut - 1].isHighSurrogate())
            --cut;
        name.truncate(cut);
    }
    // A workbook refuses a sheet name that starts or ends with an apostrophe.
    if (name.startsWith(u'\''))
        name[0] = u'_';
    if (name.endsWith(u'\''))
        name[name.size() - 1] = u'_';
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

bool AbpWriteMeasurementBook(const std::filesystem::path& path, const QString& sheetName,
                             const std::vector<SAbpBpInfo>& readings, int64_t recordingStart)
{
    sheetbook::CSpreadsheetBook book;
    book.OpenWorkbook(path);
    book.SelectSheet(AbpWorkbookSheetName(sheetName).toStdString());
    int row = 1;
    int column = 1;
    for (unsigned header : kWaveBookHeaders)
        book.SetCellText(row, column++, AbpText(header).toStdString());
    const QString excluded = QStringLiteral("...");
    for (const SAbpBpInfo& r : readings) {
        if (!AbpReadingSuccessful(r))
            continue;
        ++row;
        const bool pressures = r.exclusion != kAbpExcludeDeleted && r.exclusion != kAbpExcludeBoth &&
                               r.exclusion != kAbpExcludePressure;
        const bool rate = r.exclusion != kAbpExcludeDeleted && r.exclusion != kAbpExcludeBoth &&
                          r.exclusion != kAbpExcludeRate;
        QString remark;
        if (r.status == kAbpStatusManual)
            remark = AbpText(kWaveBookManual);
        if (r.exclusion == kAbpExcludeDeleted || r.exclusion == kAbpExcludeBoth)
            remark = AbpText(kWaveBookDeleted);
        const QString cells[] = {
            abpview::ReadingTime(recordingStart, r, "%Y-%m-%d %H:%M"),
            pressures ? QString::number(r.sys) : excluded,
            pressures ? QString::number(r.map) : excluded,
            pressures ? QString::number(r.dia) : excluded,
            rate ? QString::number(r.heartRate) : excluded,
            remark,
        };
        column = 1;
        for (const QString& cell : cells)
            book.SetCellText(row, column++, cell.toStdString());
    }
    // Written under a name of its own beside the target, then renamed over it: a failure leaves
    // the file that was there untouched.
    static std::atomic<unsigned> serial{0};
    std::filesystem::path temporary = path;
    temporary.replace_filename("." + path.filename().string() + "." + std::to_string(::getpid()) + "-" +
                               std::to_string(serial++) + ".tmp.xlsx");
    std::error_code ec;
    if (!book.SaveAs(temporary)) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}
