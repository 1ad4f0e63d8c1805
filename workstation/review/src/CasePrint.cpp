// Printing and exporting the case of the diagnosis page: the printed ECG page (the patient and
// measurement fields, the feature and conclusion texts, the lead waves of the chosen print
// layout on ECG paper), direct printing and the print preview through the program's print
// runner, and the export items of "更多" through the case's export library object.
#include <WorkstationReview/AnalysisDiagnosis.h>
#include <WorkstationReview/EcgWavePanel.h>

#include <GdtRecords.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationConfig/SystemSet.h>

#include <platform/Text.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Translator.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>

#include <algorithm>
#include <filesystem>

namespace workstation {
namespace {

namespace ui = platform::ui;

// The resolution of an exported page picture (A4 landscape, 297 x 210 mm).
constexpr int kPictureDpi = 200;
constexpr double kPageWidthMm = 297.0;
constexpr double kPageHeightMm = 210.0;
// PDF page of the export: paper code 9 (A4), landscape.
constexpr int kPdfPaperA4 = 9;

// The first print id of each lead set's print menu.
constexpr int kFirstPrint12 = 425;
constexpr int kFirstPrint15 = 435;
constexpr int kFirstPrint18 = 445;

CasePrintRunner& PrintRunner()
{
    static CasePrintRunner runner;
    return runner;
}

QString WidgetText(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text().trimmed();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return plain->toPlainText().trimmed();
    if (auto* rich = qobject_cast<QTextEdit*>(widget)) return rich->toPlainText().trimmed();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
    return {};
}

// An edit's text as the case's result keeps it: lines ended by "\r\n".
std::u16string RecordText(QWidget* edit)
{
    QString text = WidgetText(edit);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toStdU16String();
}

// The XML export's language selector. The library writes the texts in the legacy code page and
// the selector only names the encoding the file declares, so it follows that code page: 1 for
// the GB family (declared GB2312), -1 for windows-1251, 0 (ISO-8859-1) for any other.
int XmlLanguage()
{
    const std::string page = platform::ToLowerAscii(platform::LegacyCodePage());
    if (page.find("1251") != std::string::npos) return -1;
    if (page.find("gb") != std::string::npos || page.find("936") != std::string::npos) return 1;
    return 0;
}

// "导出失败" with its cause in the interface language, and the file or field it concerns.
QString ExportFailure(const QString& cause, const QString& what)
{
    QString text = ui::Translate(QStringLiteral("导出失败")) + QStringLiteral(": ") + ui::Translate(cause);
    if (!what.isEmpty()) text += QStringLiteral(" ") + what;
    return text;
}

// The cause of a refused GDT answer: the field of the answer's header the exchange refused, the
// practice system's request it could not read, or the file it could not write.
QString GdtExportFailure(int32_t saved, int32_t requestRead, const std::filesystem::path& request,
                         const std::filesystem::path& target)
{
    const QString requestFile = QString::fromStdString(request.string());
    switch (saved) {
    case kGdtNoRecordType:
        // The answer's header comes from the request: without one there is nothing to answer.
        if (requestRead == kGdtNoFile) return ExportFailure(QStringLiteral("未读到GDT请求文件"), requestFile);
        return ExportFailure(QStringLiteral("GDT请求文件无法读取"), requestFile);
    case kGdtBadReceiverId:
        return ExportFailure(QStringLiteral("GDT接收方ID(8315)为空或超过8个字符"), QString());
    case kGdtBadSenderId:
        return ExportFailure(QStringLiteral("GDT发送方ID(8316)为空或超过8个字符"), QString());
    case kGdtNullRecord:
        return ExportFailure(QStringLiteral("病例记录不完整"), QString());
    default:
        return ExportFailure(QStringLiteral("无法写入文件"), QString::fromStdString(target.string()));
    }
}

}  // namespace

int PrintLayoutCode(int printId)
{
    static constexpr int k15[] = {16, 17, 18, 19, 20, 22, 23};
    static constexpr int k18[] = {68, 64, 65, 67, 66, 70, 71};
    if (printId >= 425 && printId <= 432) return printId - 425;
    if (printId >= 435 && printId <= 441) return k15[printId - 435];
    if (printId >= 445 && printId <= 451) return k18[printId - 445];
    return -1;
}

void CAnalysisDiagnosis::SetPrintRunner(CasePrintRunner runner) { PrintRunner() = std::move(runner); }

int CAnalysisDiagnosis::PrintLayout() const
{
    int leadSet = caseRecord_->Wave.LeadSet;
    // A combined block shown in its tab prints as a record of the lead set it fills, in that lead
    // set's print layout; a block of another count has no page layout and prints as shown.
    if (panel_ && panel_->ExtraLeadCount > 0) {
        switch (panel_->ExtraLeadCount) {
        case 12: leadSet = 0; break;
        case 15: leadSet = 1; break;
        case 18: leadSet = 4; break;
        default: return -1;
        }
    }
    int id = 0;
    int first = 0;
    switch (leadSet) {
    case 0: id = MenuIds[kPrint12], first = kFirstPrint12; break;
    case 1:
    case 2: id = MenuIds[kPrint15], first = kFirstPrint15; break;
    case 4: id = MenuIds[kPrint18], first = kFirstPrint18; break;
    default: return panel_ ? panel_->LayoutCode : 0;  // a lead set without print menu: as shown
    }
    // An item without a layout of its own (continuous leads) prints the lead set's first layout.
    const int code = PrintLayoutCode(id);
    return code >= 0 ? code : PrintLayoutCode(first);
}

void CAnalysisDiagnosis::DrawCasePage(platform::ui::DeviceContext& dc, RECT page)
{
    if (!panel_ || panel_->Record() == nullptr) return;
    const int dpiY = std::max(1, dc.GetDeviceCaps(ui::LOGPIXELSY));
    const int mm = std::max(1, dc.GetDeviceCaps(ui::LOGPIXELSX) * 10 / 254);
    ui::LogFont font;
    font.Height = ui::FontHeightForPoints(9, dpiY);
    font.Face = QStringLiteral("宋体");
    ui::LogFont bold = font;
    bold.Weight = ui::FW_BOLD;
    dc.SetTextColor(0x000000);
    dc.SetBkMode(ui::TRANSPARENT);

    // Each field as the page shows it, after its label in the interface language (the page's
    // choices, the sex among them, come translated; the labels must agree with them).
    const auto label = [](const char* text) { return ui::Translate(QString::fromUtf8(text)); };
    const auto field = [this, &label](const char* text, const char* name) {
        return label(text) + QStringLiteral(": ") + WidgetText(Find(QLatin1String(name)));
    };
    const QStringList patient{field("姓名", "edit_name"), field("性别", "cmb_sex"), field("年龄", "edit_age"),
                              field("类型", "edit_type"), field("临床信息", "edit_ClinicalInfo")};
    const QStringList measures{field("心率", "edit_HR"),     field("P时限", "edit_Pdur"), field("PR间期", "edit_PR"),
                               field("P电轴", "edit_Paxis"), field("QRS时限", "edit_QRStime"),
                               field("QT", "edit_QT"),       field("QTc", "edit_QTC"),    field("RV5", "edit_RV5"),
                               field("SV1", "edit_SV1"),     field("RV5+SV1", "edit_RandS")};
    const QString spacer = QStringLiteral("    ");

    dc.SelectFont(bold);
    const int line = std::max(1, dc.GetTextMetrics().Height * 4 / 3);
    int top = page.top;
    RECT row{page.left, top, page.right, top + line};
    dc.DrawText(patient.join(spacer), row, ui::DT_LEFT | ui::DT_SINGLELINE | ui::DT_NOPREFIX | ui::DT_END_ELLIPSIS);
    top += line;
    dc.SelectFont(font);
    row = RECT{page.left, top, page.right, top + line};
    dc.DrawText(measures.join(spacer), row, ui::DT_LEFT | ui::DT_SINGLELINE | ui::DT_NOPREFIX | ui::DT_END_ELLIPSIS);
    top += line;
    // The feature text on one line, the conclusion on up to three; the report doctor beside it.
    const QString feature = WidgetText(Find(QStringLiteral("edit_text_feature"))).replace(QLatin1Char('\n'), spacer);
    row = RECT{page.left, top, page.right, top + line};
    dc.DrawText(label("心电图特征") + QStringLiteral(": ") + feature, row,
                ui::DT_LEFT | ui::DT_SINGLELINE | ui::DT_NOPREFIX | ui::DT_END_ELLIPSIS);
    top += line;
    const int doctorWidth = (page.right - page.left) / 5;
    row = RECT{page.left, top, page.right - doctorWidth, top + 3 * line};
    dc.SelectFont(bold);
    dc.DrawText(label("诊断结论") + QStringLiteral(": ") + WidgetText(Find(QStringLiteral("edit_text_result"))), row,
                ui::DT_LEFT | ui::DT_WORDBREAK | ui::DT_NOPREFIX | ui::DT_END_ELLIPSIS);
    dc.SelectFont(font);
    row = RECT{page.right - doctorWidth, top, page.right, top + line};
    dc.DrawText(field("报告医生", "edit_ReportDoctor"), row,
                ui::DT_RIGHT | ui::DT_SINGLELINE | ui::DT_NOPREFIX | ui::DT_END_ELLIPSIS);
    top += 3 * line + 2 * mm;

    // The waves on ECG paper below the texts.
    const RECT wave{page.left, top, page.right, page.bottom};
    if (wave.bottom - wave.top < 20 * mm) return;
    panel_->PaintGrid(dc, wave, 1);
    std::array<SLeadCell, kMaxLeadCells> cells{};
    const int layout = PrintLayout();
    panel_->PaintLeadWaves(dc, wave, layout >= 0 ? layout : panel_->LayoutCode, 0, cells, layout >= 0);
}

QImage CAnalysisDiagnosis::RenderCasePage(int dpi)
{
    const auto pixels = [dpi](double mm) { return int(mm * dpi / 25.4 + 0.5); };
    QImage picture(pixels(kPageWidthMm), pixels(kPageHeightMm), QImage::Format_RGB32);
    const int dotsPerMetre = int(dpi / 0.0254 + 0.5);
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    picture.fill(Qt::white);
    {
        ui::DeviceContext dc(&picture);
        const int margin = pixels(8);
        DrawCasePage(dc, RECT{margin, margin, picture.width() - margin, picture.height() - margin});
    }
    return picture;
}

void CAnalysisDiagnosis::PrintCase(bool preview)
{
    if (!panel_ || panel_->Record() == nullptr) return;
    if (!PrintRunner()) return;
    PrintRunner()([this](ui::DeviceContext& dc, RECT page) { DrawCasePage(dc, page); }, preview, Owner());
}

void CAnalysisDiagnosis::ExportCase(int item)
{
    CItCaseRecord* record = panel_ ? panel_->Record() : nullptr;
    if (record == nullptr) return;
    const CSystemSet& set = CSystemSet::GetInstance();
    std::u16string kind;
    switch (item) {
    case 515: {
        int code = 0;
        ReportExportKind(0, set.ImageType, kind, code);
        break;
    }
    case 516: kind = u"PDF"; break;
    case 517: kind = u"XML"; break;
    case 518: kind = u"DICOM"; break;
    case 519: kind = u"GDT"; break;
    default: return;
    }
    const QString caption = QStringLiteral("导出");
    std::filesystem::path path;
    if (item == 519 && !set.GDTPath.empty() && !set.GDTExport.empty()) {
        // The GDT answer goes where the practice system collects it: the exchange folder, under
        // the result file name the settings give.
        path = std::filesystem::path(set.GDTPath) / set.GDTExport;
    } else if (CItMgrFiles::GetInstance().MakeExportFileName(&record->Check, &record->Patient, kind,
                                                             set.FileNameRule % 5, path) != 0) {
        Notify(ExportFailure(QStringLiteral("无法生成导出文件名"), QString()), caption);
        return;
    }
    const std::u16string target = platform::Utf8ToUtf16(path.string());
    std::error_code error;
    const bool existed = std::filesystem::exists(path, error);
    IEcgRecord* exporter = record->Exporter != nullptr ? record->Exporter : caseRecord_->Exporter;
    bool written = false;
    QString failure;  // what refused the export, when it failed
    if (item == 515) {
        // The page picture in the configured image format.
        const QImage picture = RenderCasePage(kPictureDpi);
        written = picture.save(QString::fromStdU16String(target));
    } else if (item == 516 && exporter != nullptr) {
        // The page picture placed on a PDF page by the export library.
        QTemporaryDir folder;
        const QString png = folder.filePath(QStringLiteral("page.png"));
        if (folder.isValid() && RenderCasePage(kPictureDpi).save(png, "PNG"))
            written = exporter->SaveImagesAsPdf(target.c_str(), png.toStdU16String().c_str(), u"IMAGE/PNG",
                                                kPdfPaperA4, 1) == kEcgRecordDone;
    } else if ((item == 517 || item == 518 || item == 519) && exporter != nullptr) {
        // The texts of the page's edits go out with the case's result.
        std::u16string feature = RecordText(Find(QStringLiteral("edit_text_feature")));
        std::u16string conclusion = RecordText(Find(QStringLiteral("edit_text_result")));
        feature.resize(std::min<size_t>(feature.size(), kEcgFeatureCapacity - 1));
        conclusion.resize(std::min<size_t>(conclusion.size(), kEcgDiagnosisCapacity - 1));
        tagECGResult result = record->Result;
        result.Feature = feature.data();
        result.FeatureLength = int32_t(feature.size());
        result.Diagnosis = conclusion.data();
        result.DiagnosisLength = int32_t(conclusion.size());
        const int leads = record->Codec != nullptr ? record->Codec->LeadCountOfLeadSet(record->Wave.LeadSet)
                                                   : EcgLeadCountOfLeadSet(record->Wave.LeadSet);
        int32_t done = kEcgRecordFailed;
        int32_t requestRead = kGdtNoFile;  // the practice system's request, for the GDT answer
        std::filesystem::path request;
        if (item == 517) {
            done = exporter->SaveXmlFile(target.c_str(), leads, XmlLanguage(), &record->Header, &record->Check,
                                         &record->Patient, &record->Wave, &result);
        } else if (item == 518) {
            done = exporter->SaveDicomFile(target.c_str(), leads, 0, &record->Header, &record->Check, &record->Patient,
                                           &record->Wave, &result);
        } else {
            // The answer names the case's PDF report when one has been exported.
            std::filesystem::path report;
            const bool hasReport = CItMgrFiles::GetInstance().MakeExportFileName(&record->Check, &record->Patient,
                                                                                 u"PDF", set.FileNameRule % 5, report) == 0 &&
                                   std::filesystem::is_regular_file(report, error);
            const std::u16string reportPath = hasReport ? platform::Utf8ToUtf16(report.string()) : std::u16string();
            // The answer answers the practice system's waiting request: read here when the case
            // came another way than the device intake (which reads it itself). Only the
            // exchange's header is wanted; the case keeps its own patient.
            request = std::filesystem::path(set.GDTPath) / set.GDTImport;
            if (set.UseGDT != 0 && !set.GDTPath.empty() && std::filesystem::is_regular_file(request, error)) {
                tagECGPatient requestPatient{};
                tagECGCheckList requestCheck{};
                requestRead = exporter->LoadGdtFile(platform::Utf8ToUtf16(request.string()).c_str(),
                                      platform::Utf8ToUtf16(set.GDTRecvID).c_str(),
                                      platform::Utf8ToUtf16(set.GDTSendID).c_str(), &requestPatient, &requestCheck);
            }
            done = exporter->SaveGdtFile(target.c_str(), &record->Header, &record->Check, &record->Patient, &result,
                                         hasReport ? reportPath.c_str() : nullptr, hasReport ? 1 : 0);
        }
        written = done == kEcgRecordDone;
        if (!written && item == 519) failure = GdtExportFailure(done, requestRead, request, path);
    }
    if (!written) {
        // Nothing half-written stays behind under the export's name; an earlier export is the
        // writers' to keep or replace.
        if (!existed) std::filesystem::remove(path, error);
        if (failure.isEmpty())
            failure = ExportFailure(exporter == nullptr && item != 515 ? QStringLiteral("导出库不可用")
                                                                       : QStringLiteral("无法写入文件"),
                                    QString::fromStdU16String(target));
        Notify(failure, caption);
        return;
    }
    // The confirmation in the interface language, with the file's name as it stands.
    Notify(ui::Translate(QStringLiteral("导出成功: ")) + QString::fromStdU16String(target), caption);
}

}  // namespace workstation
