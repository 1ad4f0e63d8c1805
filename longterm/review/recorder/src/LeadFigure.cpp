// The lead-placement picture.
#include <HolterRecorderUi/LeadFigure.h>
#include <HolterWidgets/UiText.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterWidgets/BmpManage.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/XPGroupBox.h>
#include <HolterWidgets/ReviewFace.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>

#include <QComboBox>
#include <QListWidget>
#include <QPainter>

namespace {

// One row of the selection table: the list's text ids and the bitmap.
struct Placement {
    std::vector<unsigned> texts;
    unsigned bitmap;
};

// Both ends are included, so Range(135, 139) yields the five ids 135 to 139.
std::vector<unsigned> Range(unsigned first, unsigned last)
{
    std::vector<unsigned> ids;
    for (unsigned id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// Combo box 1324, 1325, 1326 (index 0..2), item 0 or 1.
const Placement& ComboPlacement(int combo, int item)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Combo 0 with item 1, for example, gives the texts 233 to 242 and bitmap 293.
    static const Placement table[3][2] = {
        {{Range(222, 231), 292}, {Range(233, 242), 293}},
        {{{132, 133, 134, 136, 137, 138, 139}, 280}, {{308, 309, 310, 312, 313, 314, 315}, 305}},
        {{Range(135, 139), 143}, {Range(311, 315), 304}},
    };
    // There is no bounds check here; OnSelChange checks both indexes before it calls.
    return table[combo][item];
}

// The buttons with their placement types.
struct TypeButton {
    int id;
    // Compared with m_type to find the current button. The values have gaps, so they are no index
    // into the list.
    int type;
    Placement placement;
};

const std::vector<TypeButton>& TypeButtons()
{
    static const std::vector<TypeButton> buttons = {
        {IDC_LEAD_FIGURE_BTN_TYPE0, 0, {Range(136, 140), 143}},
        {IDC_LEAD_FIGURE_BTN_TYPE2, 2, {{136, 138, 139, 140, 141, 142, 143}, 280}},
        {IDC_LEAD_FIGURE_BTN_TYPE4, 4, {Range(222, 231), 292}},
        {IDC_LEAD_FIGURE_BTN_TYPE5, 5, {Range(233, 242), 293}},
    };
    return buttons;
}

// The position in this array is the row of ComboPlacement, so the order must match that table.
constexpr int kCombos[3] = {IDC_LEAD_FIGURE_COMBO1, IDC_LEAD_FIGURE_COMBO2, IDC_LEAD_FIGURE_COMBO3};

using holter_ui::Text;

// Called while the base constructor's argument is evaluated, so the group box class is registered
// before the base receives the template id.
unsigned LeadFigureRegisteredTemplate()
{
    if (!platform::ui::IsControlClassRegistered(QStringLiteral("CXPGroupBox")))
        platform::ui::RegisterControlClass(QStringLiteral("CXPGroupBox"),
                                           [](QWidget* parent) { return new CXPGroupBox(parent); });
    return IDD_LEAD_FIGURE;
}

}  // namespace

RECT LeadFigurePictureRect(const RECT& area, int width, int height)
{
    // Guards the divisions below; an empty rectangle is the answer for a picture without size.
    if (width <= 0 || height <= 0)
        return RECT{0, 0, 0, 0};
    RECT r = area;
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    // The area's shorter side is kept whole and the other is fitted to the picture's proportions
    // and centred. An area of 200 x 400 with a 100 x 100 picture gives a fitted height of 200 and
    // a shrink of 100, so the picture starts 100 below the top. The product is formed in 64 bits,
    // so it cannot overflow an int before the division.
    if (w < h) {
        const int fitted = static_cast<int>(static_cast<long long>(w) * height / width);
        const int shrink = (h - fitted) / 2;
        r.top += shrink;
        r.bottom = r.top + fitted;
    } else {
        const int fitted = static_cast<int>(static_cast<long long>(h) * width / height);
        const int shrink = (w - fitted) / 2;
        r.left += shrink;
        r.right = r.left + fitted;
    }
    return r;
}

CLeadFigure::CLeadFigure(QWidget*) : CVelmoraModalBaseDlg(LeadFigureRegisteredTemplate(), nullptr) {}

CLeadFigure::~CLeadFigure() = default;

void CLeadFigure::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(251));
    // Looked up before the first Show, which fills this list.
    m_list = FindChildById<QListWidget>(IDC_LEAD_FIGURE_LIST);
    // The same placement as item 1 of the first combo box, which is preselected below to match.
    Show(Range(233, 242), 293);

    for (const TypeButton& b : TypeButtons()) {
        auto* button = FindChildById<CVelmoraBTN>(b.id);
        if (button == nullptr)
            continue;
        button->SetStyle(2);
        button->SetBmpFormat(4, 4);
        button->SetFontSize(10, 600, holterwidgets::ReviewFace());
        button->SetText(Text(static_cast<unsigned>(b.id)));
        SetSelectedLook(b.id, b.type == m_type);
        // A copy of the id, so that the handler captures a plain value.
        const int id = b.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnTypeButton(id); });
    }
    for (const int id : {IDC_LEAD_FIGURE_GROUP1, IDC_LEAD_FIGURE_GROUP2, IDC_LEAD_FIGURE_GROUP3}) {
        if (auto* group = FindChildById<CXPGroupBox>(id)) {
            group->SetBackgroundColor(0xFFFFFF);
            group->SetFontBold(1);
            group->SetFontSizeByPoint(10);
            group->setTitle(Text(static_cast<unsigned>(id)));
        }
    }
    for (const int id : kCombos) {
        auto* combo = FindChildById<QComboBox>(id);
        if (combo == nullptr)
            continue;
        combo->addItem(Text(306));
        combo->addItem(Text(307));
        // QComboBox emits activated for a user's choice alone, so this preselection does not run
        // OnSelChange.
        combo->setCurrentIndex(id == IDC_LEAD_FIGURE_COMBO1 ? 1 : -1);
        connect(combo, &QComboBox::activated, this, [this, id] { OnSelChange(id); });
    }
}

// Takes over the ids, the list rows and the picture together. Without a list control the ids and
// the picture are still set. Callers that run after opening request the repaint themselves.
void CLeadFigure::Show(const std::vector<unsigned>& texts, unsigned bitmap)
{
    m_textIds = texts;
    if (m_list != nullptr) {
        m_list->clear();
        for (const unsigned id : texts)
            m_list->addItem(Text(id));
    }
    m_bitmapId = bitmap;
    // A bitmap that is not among the resources leaves the picture empty.
    m_picture = CBmpManage::GetBmp(bitmap);
}

void CLeadFigure::SetSelectedLook(int buttonId, bool selected)
{
    auto* button = FindChildById<CVelmoraBTN>(buttonId);
    if (button == nullptr)
        return;
    // A selected button gets image 2 for all four states, so it looks the same whatever the mouse
    // does; an unselected one gets images 0 to 3, one for each state.
    for (int state = 0; state < 4; ++state)
        button->SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(selected ? 2 : state), VELMORA_BMP_BACKGROUND);
    button->update();
}

void CLeadFigure::OnSelChange(int comboId)
{
    int index = -1;
    for (int i = 0; i < 3; ++i)
        if (kCombos[i] == comboId)
            index = i;
    auto* combo = FindChildById<QComboBox>(comboId);
    if (index < 0 || combo == nullptr)
        return;
    const int item = combo->currentIndex();
    m_textIds.clear();
    if (m_list != nullptr)
        m_list->clear();
    if (item == 0 || item == 1) {
        const Placement& p = ComboPlacement(index, item);
        Show(p.texts, p.bitmap);
    }
    // At most one combo box shows a choice. Resetting the others by code emits no activated
    // signal, so this handler is not entered again.
    for (const int other : kCombos)
        if (other != comboId)
            if (auto* box = FindChildById<QComboBox>(other))
                box->setCurrentIndex(-1);
    update();
}

void CLeadFigure::OnTypeButton(int buttonId)
{
    const TypeButton* pressed = nullptr;
    for (const TypeButton& b : TypeButtons())
        if (b.id == buttonId)
            pressed = &b;
    // An unknown button or the type already current changes nothing.
    if (pressed == nullptr || pressed->type == m_type)
        return;
    Show(pressed->placement.texts, pressed->placement.bitmap);
    // Must run while m_type still holds the previous type, since that is how the button to reset
    // is found.
    for (const TypeButton& b : TypeButtons())
        if (b.type == m_type)
            SetSelectedLook(b.id, false);
    SetSelectedLook(buttonId, true);
    m_type = pressed->type;
    update();
}

RECT CLeadFigure::PictureArea() const
{
    const QRect client = rect();
    const int innerLeft = client.left() + 1;
    const int innerWidth = client.width() - 2;
    // Two fifths of the inner width, starting 20 pixels inside it. A client 502 wide from 0 gives
    // an inner width of 500 and an area from 21 to 221. Without a list the height stays 0 and the
    // fitted picture comes out empty.
    RECT area{innerLeft + 20, client.top(), innerLeft + 20 + innerWidth * 2 / 5, client.top()};
    if (m_list != nullptr) {
        area.top = m_list->geometry().top();
        // QRect's bottom is the last row inside, while RECT's is one past it, hence the 1.
        area.bottom = m_list->geometry().bottom() + 1;
    }
    return area;
}

void CLeadFigure::paintEvent(QPaintEvent* event)
{
    // Frame, background and title bar are the base's.
    CVelmoraModalBaseDlg::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    platform::ui::DeviceContext dc(&painter);
    dc.SetStretchBltMode(platform::ui::HALFTONE);
    dc.DrawImage(LeadFigurePictureRect(PictureArea(), m_picture.width(), m_picture.height()), m_picture);
}
