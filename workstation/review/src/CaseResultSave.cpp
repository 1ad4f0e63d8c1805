// Saving a reviewed case: the result, the examination and the record file go to the server (or
// the local case store), then the configured report file and the hospital-system result.
#include <WorkstationReview/EcgWavePanel.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationTexts/LangText.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <QString>
#include <QWidget>

#include <system_error>

namespace workstation {
namespace {

constexpr int kStateConsulted = 6;
constexpr int kTextEndConsultation = 387;  // "结束会诊"

std::u16string ApplicationId(const tagECGCheckList& check)
{
    return std::u16string(check.ApplicationId, platform::FieldLength(check.ApplicationId, std::size(check.ApplicationId)));
}

// The text of a request result in the current language.
QString ResultText(int code)
{
    const int id = ErrorTextId(code);
    return id >= 0 ? QString::fromUtf8(CLangText::GetInstance().GetText(id)) : QString();
}

void ShowError(QWidget* owner, const QString& text)
{
    platform::ui::MessageBox(owner, text, QString(), platform::ui::MB_ICONERROR);
}

}  // namespace

bool ReportExportKind(int fileType, int imageType, std::u16string& kind, int& code)
{
    kind.clear();
    code = 0;
    switch (fileType) {
    case 1: kind = u"XML"; code = 4; return true;
    case 2: kind = u"PDF"; code = 9; return true;
    case 0:
        switch (imageType) {
        case 0: kind = u"IMAGE/JPEG"; code = 3; break;
        case 2: kind = u"IMAGE/BMP"; code = 10; break;
        case 3: kind = u"IMAGE/GIF"; code = 11; break;
        case 4: kind = u"IMAGE/TIFF"; code = 12; break;
        default: kind = u"IMAGE/PNG"; code = 8; break;
        }
        return true;
    default: return false;
    }
}

int CEcgWavePanel::UploadReportFile(const std::u16string& appId)
{
    const CSystemSet& set = CSystemSet::GetInstance();
    const int rule = set.FileNameRule % 5;
    if (set.UploadResultFile == 0 && set.AutoGenerate3rdFile == 0) return 0;
    std::u16string kind;
    int code = 0;
    // Another file type names no report: nothing to upload.
    if (!ReportExportKind(set.FileType, set.ImageType, kind, code)) return 0;
    std::filesystem::path path;
    if (record_ == nullptr ||
        CItMgrFiles::GetInstance().MakeExportFileName(&record_->Check, &record_->Patient, kind, rule, path) != 0)
        return kRequestFailed;
    if (set.UploadResultFile == 0) return 0;
    // The report is written when it is printed or exported; one not written yet is not uploaded.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return 0;
    return CItSession::GetInstance().UploadPicFile(appId, code, platform::Utf8ToUtf16(path.string()));
}

int CEcgWavePanel::SaveCaseResult(bool clearEmergency)
{
    if (record_ == nullptr) return kRequestFailed;
    CItSession& session = CItSession::GetInstance();
    CItMgrFiles& files = CItMgrFiles::GetInstance();
    const std::u16string appId = ApplicationId(record_->Check);
    // The server's state of the examination chooses how the result is stored (an audit
    // result while it is in auditing): the record file may carry an older one. A server that
    // gives no state of the work (0: registered only) leaves the record's.
    if (session.m_online != 0 && !appId.empty()) {
        ECGCheckListEx held{};
        tagECGPatient heldPatient{};
        tagDeviceSet heldDevice{};
        if (session.GetDetailsAppInfo(appId, held, heldPatient, heldDevice) == kRequestOk &&
            ApplicationId(held) == appId && held.State != 0)
            record_->Check.State = held.State;
    }
    const int state = int(record_->Check.State);
    // The server takes the logged-in user as the report doctor; the local store takes the doctor
    // given here, so it is that user's name too (never a folder).
    const std::u16string doctor = CItMgrFiles::GetUserRealName();
    const int stored = session.SaveResult(appId, record_->Check.CheckItem, doctor, record_->Result, state);
    if (stored != kRequestOk) {
        ShowError(host_, session.m_online != 0 && state == kStateConsulted
                             ? QString::fromUtf8(CLangText::GetInstance().GetText(kTextEndConsultation))
                             : ResultText(stored));
        return stored;
    }
    // The examination as the server keeps it, modified with itself. A failed fetch modifies
    // nothing: an empty row would overwrite the examination.
    ECGCheckListEx row{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    int failure = kRequestOk;
    const int fetched = session.GetDetailsAppInfo(appId, row, patient, deviceSet);
    if (fetched != kRequestOk) {
        failure = fetched;
        ShowError(host_, ResultText(fetched));
    } else {
        if (clearEmergency) row.EmergencyLevel = 0;
        const int modified = row.CheckItem == 9 || row.CheckItem == 10
                                 ? session.ModifyCheck(appId, row, patient, deviceSet)
                                 : files.ModifyCheck(patient, row);
        if (modified != kRequestOk) {
            failure = modified;
            ShowError(host_, ResultText(modified));
        }
    }
    // The record file keeps no texts (its diagnosis area is the beat list); the record keeps
    // them, so that a later save of it (a lead rename, a lead correction) stores the conclusion
    // again instead of an empty one.
    std::filesystem::path path;
    if (record_->MakeFilePath(path) != 0 || record_->SaveFile(path) != 0) {
        // Nothing written: the examination keeps its file.
        ShowError(host_, ResultText(kRequestFailed));
        return kRequestFailed;
    }
    const int replaced =
        session.UpdateFile(appId, FileTypeOfCheckItem(record_->Check.CheckItem), platform::Utf8ToUtf16(path.string()));
    if (replaced != kRequestOk) {
        if (failure == kRequestOk) failure = replaced;
        ShowError(host_, ResultText(replaced));
    }
    const CSystemSet& set = CSystemSet::GetInstance();
    if (set.UploadResultFile != 0 || set.AutoGenerate3rdFile != 0) {
        // The report file is optional: the case itself is saved whether or not it went up.
        if (UploadReportFile(appId) == kRequestOk && set.UploadDiagnosResult != 0) session.SaveResultToHis(appId, u"");
    }
    return failure;
}

}  // namespace workstation
