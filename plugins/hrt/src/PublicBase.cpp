// Data folder, text table and patient fields of the heart-rate turbulence plug-in.
#include <VelmoraHRT/PublicBase.h>

#include <PluginFrame/PluginTexts.h>
#include <PluginFrame/ReportLines.h>

#include <platform/Folders.h>

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace {

// Holds the captions, hospital name and paper code that the report and dialogs of a process share,
// and turns record fields into labelled text. LoadTexts fills the shared state from the product
// folder; the getters and formatters then only read it, so it has to run before they give useful
// captions. The table is filled by position and read by text id, so the order of these keys must
// agree with the ids. Loading again replaces the whole table, and later calls use the new language
// at once.
const std::vector<const char*>& HrtTextKeys()
{
    static const std::vector<const char*> keys = {"IDOK",
                                                  "Cstring_NoFile",
                                                  "Cstring_NotSupport",
                                                  "Cstring_WindowTitle",
                                                  "Cstring_ComboBoxYes",
                                                  "Cstring_ComboBoxNo",
                                                  "CString_Mean",
                                                  "CString_Max",
                                                  "CString_Min",
                                                  "Cstring_HRTResult",
                                                  "Cstring_RiskIndex",
                                                  "Cstring_AvgHR",
                                                  "Cstring_MyocardialInfarction",
                                                  "Cstring_LVEF",
                                                  "Cstring_HRTReport",
                                                  "Cstring_Name",
                                                  "Cstring_Sex",
                                                  "Cstring_Male",
                                                  "Cstring_Female",
                                                  "Cstring_Age",
                                                  "Cstring_RecordNum",
                                                  "Cstring_CheckTime",
                                                  "Cstring_HospitalNum",
                                                  "Cstring_ClinicalNum",
                                                  "Cstring_ApplySection",
                                                  "Cstring_BedNum",
                                                  "Cstring_PrintTime",
                                                  "Cstring_Note",
                                                  "Cstring_RRInterval",
                                                  "Cstring_RRIntervalSeriesNumber",
                                                  "Cstring_SingleMode",
                                                  "Cstring_MeanMode",
                                                  "Cstring_PrintView",
                                                  "Cstring_Print"};
    return keys;
}

// The plug-in's texts and settings: kept until the next load, as the dialogs of one process share them.
QStringList g_HrtTexts = QStringList(kHrtTextCount);
// Empty until LoadTexts has run.
QString g_strHospitalName;
// This value applies until LoadTexts replaces it with the paper code from the settings.
int g_nPrintPaper = 9;

// The label is looked up on each call, so a field follows the most recently loaded language.
QString HrtField(int label, const QString& value)
{
    return plugin::LabelLine(CPublicBase::GetText(label), value);
}

}  // namespace

CPublicBase::~CPublicBase() = default;

// Returns an empty string when the product has no folder, so check for that before building a path
// from it.
QString CPublicBase::GetDataFolder(const QString& product)
{
    const auto folder = plugin::ProductFolder(product);
    if (!folder) return {};
    // Joining an empty name adds a trailing separator, so a caller can append a file name
    // directly: a folder "data" becomes "data/".
    return QString::fromStdString((*folder / "").string());
}

// Only builds the path, without checking that the image exists. It is empty when the product has
// no folder.
QString CPublicBase::GetImagePath(const QString& product, const QString& file)
{
    const auto folder = plugin::ProductFolder(product);
    if (!folder) return {};
    return QString::fromStdString((*folder / "Images" / file.toStdString()).string());
}

// Replaces the hospital name, the paper code and every caption in one go. The state is global and
// not locked, so do not call it while another thread reads texts.
void CPublicBase::LoadTexts(const QString& product, const QString& language)
{
    const auto folder = plugin::ProductFolder(product);
    // Comes first so that the settings and texts read below can already come from files copied
    // here.
    plugin::CopyMissingShippedFiles(platform::ProgramFolder() / "VelmoraHRT", folder);
    const plugin::SystemSettings settings = plugin::ReadSystemSettings(folder);
    // Cut to the same maximum length as the captions.
    g_strHospitalName = settings.hospitalName.left(kHrtTextMaxLength);
    g_nPrintPaper = settings.paperCode;
    const QStringList read = plugin::ReadTexts(folder, QStringLiteral("HRTAnanlysis.ini"), language, HrtTextKeys());
    // value(i) yields an empty string past the end of the list, so a short result blanks the
    // remaining captions instead of failing or leaving texts of the previous language.
    for (int i = 0; i < kHrtTextCount; ++i)
        g_HrtTexts[i] = read.value(i).left(kHrtTextMaxLength);
}

// An id outside the table gives an empty string, so a wrong id shows as a blank caption rather
// than an out-of-range access.
QString CPublicBase::GetText(int id)
{
    return id >= 0 && id < kHrtTextCount ? g_HrtTexts.at(id) : QString();
}
QString CPublicBase::GetWindowTitle()
{
    return GetText(kHrtTextWindowTitle);
}
// Comes from the system settings, not from the text table, so it does not change with the
// language.
QString CPublicBase::GetHospitalName()
{
    return g_strHospitalName;
}
int CPublicBase::GetPrintPaper()
{
    return g_nPrintPaper;
}
QString CPublicBase::GetReportTitle()
{
    return GetText(kHrtTextReport);
}
QString CPublicBase::GetNote()
{
    return GetText(kHrtTextNote);
}
QString CPublicBase::GetResultHeading()
{
    return GetText(kHrtTextResult);
}
QString CPublicBase::GetRiskHeading()
{
    return GetText(kHrtTextRiskIndex);
}
// Returns the caption only; the report computes the figure beside it from the mean RR interval.
// The captions for infarction history and LVEF work the same way, with values entered by the
// physician.
QString CPublicBase::GetMeanHeartRate()
{
    return GetText(kHrtTextAvgHR);
}
QString CPublicBase::GetInfarctionHistory()
{
    return GetText(kHrtTextInfarction);
}
QString CPublicBase::GetLvef()
{
    return GetText(kHrtTextLvef);
}
QString CPublicBase::GetRRInterval()
{
    return GetText(kHrtTextRRInterval);
}
QString CPublicBase::GetRRIntervalSeriesNumber()
{
    return GetText(kHrtTextRRSeriesNumber);
}
// This caption and the next two label the rows of the averaged table under the tachogram; they
// carry no numbers.
QString CPublicBase::GetMean()
{
    return GetText(kHrtTextMean);
}
QString CPublicBase::GetMax()
{
    return GetText(kHrtTextMax);
}
QString CPublicBase::GetMin()
{
    return GetText(kHrtTextMin);
}
QString CPublicBase::GetYes()
{
    return GetText(kHrtTextYes);
}
QString CPublicBase::GetNo()
{
    return GetText(kHrtTextNo);
}
QString CPublicBase::GetOkCaption()
{
    return GetText(kHrtTextOk);
}
QString CPublicBase::GetNoFileMessage()
{
    return GetText(kHrtTextNoFile);
}

QString CPublicBase::FormatRecordNumber(const ECGRECORD& record)
{
    return HrtField(kHrtTextRecordNum, plugin::RecordText(record.recordNumber));
}
QString CPublicBase::FormatName(const ECGRECORD& record)
{
    return HrtField(kHrtTextName, plugin::RecordText(record.patientName));
}
// Both translated words are handed over, and SexText chooses by the code in the record.
QString CPublicBase::FormatSex(const ECGRECORD& record)
{
    return HrtField(kHrtTextSex, plugin::SexText(record.sex, GetText(kHrtTextMale), GetText(kHrtTextFemale)));
}
QString CPublicBase::FormatAge(const ECGRECORD& record)
{
    // The number is followed directly by its unit letter: 45 with 'Y' becomes "45Y".
    QString value = QString::number(record.age);
    // The unit is one letter ('Y', 'M', 'W', 'D'); a zero or other byte adds nothing.
    if (record.ageUnit >= 0x20 && record.ageUnit < 0x7F) value += QChar(record.ageUnit);
    return HrtField(kHrtTextAge, value);
}
QString CPublicBase::FormatCheckTime(const ECGRECORD& record)
{
    return HrtField(kHrtTextCheckTime, plugin::CheckTime(record));
}
// The value comes from the hospitalizedNo field, while FormatClinicalNumber below takes
// outpatientNo; keep the two apart when changing either.
QString CPublicBase::FormatHospitalNumber(const ECGRECORD& record)
{
    return HrtField(kHrtTextHospitalNum, plugin::RecordText(record.texts.hospitalizedNo));
}
QString CPublicBase::FormatClinicalNumber(const ECGRECORD& record)
{
    return HrtField(kHrtTextClinicalNum, plugin::RecordText(record.texts.outpatientNo));
}
// The section shown is the record's adviceDept field.
QString CPublicBase::FormatApplySection(const ECGRECORD& record)
{
    return HrtField(kHrtTextApplySection, plugin::RecordText(record.texts.adviceDept));
}
QString CPublicBase::FormatBedNumber(const ECGRECORD& record)
{
    return HrtField(kHrtTextBedNum, plugin::RecordText(record.texts.bedNo));
}
// Reads the local clock on each call, so the page carries the moment its footer was drawn, and a
// second call may give a different text.
QString CPublicBase::FormatPrintTime()
{
    return HrtField(kHrtTextPrintTime, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Takes the packed number itself rather than a record and adds no label, unlike the formatters
// above; FormatTime does the same for times.
QString CPublicBase::FormatDate(uint32_t packed)
{
    return plugin::FormatPackedDate(packed);
}
QString CPublicBase::FormatTime(uint32_t packed)
{
    return plugin::FormatPackedTime(packed);
}
