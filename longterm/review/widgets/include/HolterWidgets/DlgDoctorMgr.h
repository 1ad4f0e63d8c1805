// CDlgDoctorMgr: the modal dialog (template 8012) in which the user keeps the doctors of the
// long-term module: a key text (it names the signature picture and is unique), a name, and a
// signature picture kept as a BMP file in "Signatrue/" of the per-user "VelmoraEcgLab" folder.
// The doctors live in the case database (CVelmoraDataBaseEx, made with the dialog).
//
// The key names a file, so a key holding a path separator or ".." is refused, and every file
// the dialog writes or deletes lies in the signature folder. A duplicate key is refused before
// any file is written. A new doctor gets the picture chosen for it, or none; pictures chosen as
// BMP, PNG or JPEG are stored as BMP. Failures of the picture file or of the database are
// reported and leave the stored doctors as they were.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <CaseRecords.h>

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class CVelmoraDataBaseEx;
class QTableWidget;

inline constexpr unsigned IDD_DOCTOR_MGR = 8012;
inline constexpr int IDC_DOCTOR_LIST = 8523;
inline constexpr int IDC_DOCTOR_NO = 8524;
inline constexpr int IDC_DOCTOR_NAME = 8525;
inline constexpr int IDC_DOCTOR_ADD = 8526;
inline constexpr int IDC_DOCTOR_DELETE = 8527;
inline constexpr int IDC_DOCTOR_MODIFY = 8530;
inline constexpr int IDC_DOCTOR_PICTURE = 8578;
inline constexpr int IDC_DOCTOR_PREVIEW = 8579;

class HOLTERWIDGETS_EXPORT CDlgDoctorMgr : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CDlgDoctorMgr(QWidget* parent = nullptr);
    ~CDlgDoctorMgr() override;

    // The signature folder: <per-user VelmoraEcgLab folder>/Signatrue/.
    static QString SignatureFolder();
    // Whether a key may name a signature file: no "/", "\" or "..".
    static bool IsKeySafe(const QString& key);

    void OnInitDialog() override;

    const std::vector<SDoctorInfo>& Doctors() const;
    int Selected() const;
    QTableWidget* DoctorList() const;
    // The picture the preview holds (null when none).
    const QImage& Picture() const;

protected:
    // The open-file dialog of the choose-picture command; returns the chosen file or "".
    virtual QString AskPictureFile(const QString& filter);

    void OnBnClickedAdd();
    void OnBnClickedModify();
    void OnBnClickedDelete();
    void OnBnClickedChoosePicture();
    void OnSelectDoctor();
    void resizeEvent(QResizeEvent* event) override;

private:
    void ReadDoctors();
    void Refill();
    // Edits to the two texts (fromControls) or the texts to the edits.
    void UpdateData(bool fromControls);
    // Loads the picture path into the held picture and draws the preview (empty when none).
    void ShowPreview();
    void PlaceMarkers();
    // Writes the held picture as "<key>.bmp" in the signature folder; false after a message.
    bool WriteSignature(const QString& key, std::string& path);
    // Checks the texts of a doctor about to be stored; false after a message.
    bool CheckTexts(int ignoredIndex);
    void Message(unsigned textId, unsigned captionId, int showIcon);
    void Message(const QString& text, unsigned captionId, int showIcon);

    QString m_first;
    QString m_second;
    std::unique_ptr<CVelmoraDataBaseEx> m_db;
    std::vector<SDoctorInfo> m_doctors;
    int m_selected = -1;
    QImage m_picture;
    QString m_picturePath;
    bool m_pictureChosen = false;  // the picture was chosen since the last selection or store
    bool m_initialised = false;
    QTableWidget* m_list = nullptr;
};
