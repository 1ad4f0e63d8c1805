// CLeadFigure: the modal lead-placement picture (template 1295). A picture of the body with the
// electrode positions and, beside it, the list of electrode descriptions; the recorder variant is
// chosen with three combo boxes or four buttons. It reads no case data and changes nothing.
#pragma once

#include <GdiTypes.h>
#include <HolterRecorderUi/HolterRecorderUiExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QImage>

#include <vector>

class CVelmoraBTN;
class CXPGroupBox;
class QComboBox;
class QListWidget;

inline constexpr unsigned IDD_LEAD_FIGURE = 1295;
inline constexpr int IDC_LEAD_FIGURE_LIST = 1187;
inline constexpr int IDC_LEAD_FIGURE_BTN_TYPE0 = 1184;
inline constexpr int IDC_LEAD_FIGURE_BTN_TYPE2 = 1185;
inline constexpr int IDC_LEAD_FIGURE_BTN_TYPE4 = 1183;
inline constexpr int IDC_LEAD_FIGURE_BTN_TYPE5 = 1290;
inline constexpr int IDC_LEAD_FIGURE_COMBO1 = 1324;
inline constexpr int IDC_LEAD_FIGURE_COMBO2 = 1325;
inline constexpr int IDC_LEAD_FIGURE_COMBO3 = 1326;
inline constexpr int IDC_LEAD_FIGURE_GROUP1 = 1327;
inline constexpr int IDC_LEAD_FIGURE_GROUP2 = 1328;
inline constexpr int IDC_LEAD_FIGURE_GROUP3 = 1329;

// Where a bitmap of `width` x `height` is drawn in `area`: fitted keeping its aspect ratio and
// centred (full width in an area narrower than high, else full height). Empty for an empty
// bitmap.
HOLTERVIEW_EXPORT RECT LeadFigurePictureRect(const RECT& area, int width, int height);

class HOLTERVIEW_EXPORT CLeadFigure : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // The parent is not used: the picture never has a parent window.
    explicit CLeadFigure(QWidget* parent = nullptr);
    ~CLeadFigure() override;

    void OnInitDialog() override;

    // The placement type of the buttons (0, 2, 4, 5); 4 after construction.
    int CurrentType() const { return m_type; }
    // The bitmap id shown (0 none) and the text ids of the list, for checks.
    unsigned BitmapId() const { return m_bitmapId; }
    const std::vector<unsigned>& ListTextIds() const { return m_textIds; }
    const QImage& Picture() const { return m_picture; }
    // The picture area of the current client size, and where the picture is drawn in it.
    RECT PictureArea() const;

    // A new choice in combo box 1324, 1325 or 1326, and a press of button 1184, 1185, 1183 or 1290.
    void OnSelChange(int comboId);
    void OnTypeButton(int buttonId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Show(const std::vector<unsigned>& texts, unsigned bitmap);
    void SetSelectedLook(int buttonId, bool selected);

    int m_type = 4;
    unsigned m_bitmapId = 0;
    QImage m_picture;
    std::vector<unsigned> m_textIds;
    QListWidget* m_list = nullptr;
};
