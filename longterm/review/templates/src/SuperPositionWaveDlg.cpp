/*
 * Runs a panel that shows one beat list in two ways, as overlaid waves above and as a Lorenz plot
 * below, with two mode buttons over them. Create prepares the buttons and hides the beat-count
 * list; the two child windows come into being later, in CreateChildren, from the beats, type and
 * same-class flag stored by then. While the children exist, the setters and OnCommand store a
 * change and pass it on; while they do not, their pointers are null and the change is stored
 * alone.
 */
#include <HolterTemplates/SuperPositionWaveDlg.h>

#include <HolterTemplates/OverlayWaveDlg.h>

#include <HolterPageParts/LorenzPlotContext.h>
#include <HolterPageParts/LorenzPlotDlg.h>
#include <HolterPageParts/TileMessages.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/HostWindow.h>

#include <QComboBox>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

using holter_templates::WM_HOLTER_CLASS_BEATS;

namespace {

constexpr const char* kBeatChoices[] = {"20", "50", "100", "500", "1000", "2000"};

// A mode button's look: the four state pictures of the skin, or the pressed picture for all.
void SkinModeButton(CVelmoraBTN* button, bool pressed)
{
    if (button == nullptr)
        return;
    // A pressed button gets button_2.bmp for states 0 to 3, so its look stays the same whatever
    // state it is in; a released one gets button_0.bmp to button_3.bmp.
    for (int state = 0; state < 4; ++state)
        button->SetOneBmp(state, pressed ? QStringLiteral("button_2.bmp") : QStringLiteral("button_%1.bmp").arg(state),
                          VELMORA_BMP_BACKGROUND);
    button->update();
}

}  // namespace

CSuperPositionWaveDlg::CSuperPositionWaveDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_SUPERPOSITION, parent)
{
    SCfgAna cfg;
    CEnvSingleton::Instance()->GetCfgAna(cfg);
    m_nLead = cfg.Channel1;
    for (const int id : {IDC_SUPERPOSITION_POINTS, IDC_SUPERPOSITION_LINES})
        if (CVelmoraBTN* button = Button(id))
            connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    if (auto* list = platform::ui::FindChildById<QComboBox>(this, IDC_SUPERPOSITION_BEATS))
        connect(list, &QComboBox::activated, this, [this] { OnCommand(IDC_SUPERPOSITION_BEATS); });
    // The size is saved before resizeEvent stretches the buttons to half the panel; CreateChildren
    // needs it to give them their first size back.
    if (const CVelmoraBTN* lines = Button(IDC_SUPERPOSITION_LINES))
        m_buttonSize = lines->size();
}

CSuperPositionWaveDlg::~CSuperPositionWaveDlg() { DeleteChildren(); }

CVelmoraBTN* CSuperPositionWaveDlg::Button(int id) const { return platform::ui::FindChildById<CVelmoraBTN>(this, id); }

bool CSuperPositionWaveDlg::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

void CSuperPositionWaveDlg::OnInitDialog()
{
    if (auto* list = platform::ui::FindChildById<QComboBox>(this, IDC_SUPERPOSITION_BEATS)) {
        list->clear();
        for (const char* choice : kBeatChoices)
            list->addItem(QString::fromLatin1(choice));
        // Entry 3 is 500 and has to agree with m_nBeatsPerPage below: setting the index from code
        // does not emit activated, so OnCommand is not called to read it.
        list->setCurrentIndex(3);
        list->hide();
    }
    m_nBeatsPerPage = 500;
    if (auto* label = platform::ui::FindChildById<QLabel>(this, IDC_SUPERPOSITION_LABEL))
        label->hide();
    for (const auto& [id, text] : {std::pair{IDC_SUPERPOSITION_POINTS, 19005u}, std::pair{IDC_SUPERPOSITION_LINES, 19006u}})
        if (CVelmoraBTN* button = Button(id)) {
            button->SetFontSize(10, 400, holterwidgets::ReviewFace());
            button->SetText(holter_ui::Text(text));
        }
    // Lines are the overlay's own start.
    m_bPointMode = false;
    SkinModeButtons();
}

void CSuperPositionWaveDlg::SkinModeButtons()
{
    SkinModeButton(Button(IDC_SUPERPOSITION_POINTS), m_bPointMode);
    SkinModeButton(Button(IDC_SUPERPOSITION_LINES), !m_bPointMode);
}

void CSuperPositionWaveDlg::CreateChildren()
{
    DeleteChildren();
    const int l = 0;
    const int t = 0;
    const int r = width();
    const int b = height();
    CVelmoraBTN* lines = Button(IDC_SUPERPOSITION_LINES);
    const int bw = m_buttonSize.width();
    // The row is centred in a band 15 pixels taller than a button: with bh = 30, y0 is 45 / 2 - 15
    // = 7.
    const int bh = m_buttonSize.height();
    // The button row.
    const int y0 = (2 * t + bh + 15) / 2 - bh / 2;
    if (lines != nullptr)
        lines->setGeometry(l + 10, y0, bw, bh);
    if (CVelmoraBTN* points = Button(IDC_SUPERPOSITION_POINTS))
        points->setGeometry(r - 10 - bw, y0, bw, bh);
    // The overlay over the upper two thirds, the Lorenz plot below it.
    const int t2 = t + bh + 10;
    // With a height of 640 and bh = 30, t2 is 40 and h2 is 600, so yL is 640 - 200 - 30 = 410. The
    // overlay then takes 370 pixels and the plot 230, a third of the area plus one button height.
    const int h2 = b - t2;
    const int yL = b - h2 / 3 - bh;

    m_pOverlay = new COverlayWaveDlg();
    m_pOverlay->m_bListMode = false;
    m_pOverlay->m_nBeatsPerPage = m_nBeatsPerPage;
    m_pOverlay->m_nLead = m_nLead;
    m_pOverlay->m_nOwnerType = m_nTemplateType;
    m_pOverlay->Create(IDD_OVERLAY_WAVE, this);
    m_pOverlay->setGeometry(l, t2, r - l, std::max(1, yL - t2));
    m_pOverlay->SetBeatList(m_vecBeats, true);
    m_pOverlay->m_bBandEvaluationOff = m_bSameClass;
    m_pOverlay->show();

    m_pLorenz = new CQorLorrenzPlotSimpleDlg();
    m_pLorenz->Create(IDD_LORENZ_PLOT_SIMPLE, this);
    m_pLorenz->m_nTemplateType = m_nTemplateType;
    m_pLorenz->m_pDetailWnd = m_pDetailWnd;
    m_pLorenz->m_vecBeats = m_vecBeats;
    m_pLorenz->SyncLargePlot();
    m_pLorenz->setGeometry(l, yL, r - l, std::max(1, b - yL));
    m_pLorenz->SetScale();
    m_pLorenz->LoadPoints();
    m_pLorenz->update();
    m_pLorenz->show();
    // The overlay's remaining beats go to this plot even before it opens the large window.
    GetLorenzPlotContext().LorenzOwner = m_pLorenz;
}

// The pointers are set to null after deletion, so the destructor can run this again after a close.
// Deleting a child widget also takes it out of its Qt parent, which therefore does not delete it a
// second time.
void CSuperPositionWaveDlg::DeleteChildren()
{
    if (m_pOverlay != nullptr) {
        m_pOverlay->hide();
        delete m_pOverlay;
        m_pOverlay = nullptr;
    }
    if (m_pLorenz != nullptr) {
        m_pLorenz->DestroyWindow();
        delete m_pLorenz;
        m_pLorenz = nullptr;
    }
}

void CSuperPositionWaveDlg::DestroyWindow()
{
    DeleteChildren();
    hide();
}

// The list is kept here as well, so it may be set before CreateChildren or after it; load is
// passed to the overlay and has no effect without one.
void CSuperPositionWaveDlg::SetBeatPositions(const std::vector<int>& rPositions, bool load)
{
    m_vecBeats = rPositions;
    if (m_pOverlay != nullptr)
        m_pOverlay->SetBeatList(m_vecBeats, load);
    if (m_pLorenz != nullptr) {
        m_pLorenz->m_vecBeats = m_vecBeats;
        m_pLorenz->SyncLargePlot();
    }
}

void CSuperPositionWaveDlg::SetSameClass(bool same)
{
    m_bSameClass = same;
    if (m_pOverlay != nullptr)
        m_pOverlay->m_bBandEvaluationOff = same;
}

void CSuperPositionWaveDlg::OnCommand(int id)
{
    switch (id) {
    case IDC_SUPERPOSITION_POINTS:
    case IDC_SUPERPOSITION_LINES:
        m_bPointMode = id == IDC_SUPERPOSITION_POINTS;
        SkinModeButtons();
        if (m_pOverlay != nullptr) {
            m_pOverlay->m_bPointMode = m_bPointMode;
            m_pOverlay->LoadWaves();
        }
        break;
    case IDC_SUPERPOSITION_BEATS:
        if (auto* list = platform::ui::FindChildById<QComboBox>(this, IDC_SUPERPOSITION_BEATS)) {
            // toInt gives 0 for text that is not a number, and the lower limit turns that into one
            // beat per page.
            m_nBeatsPerPage = std::max(1, list->currentText().toInt());
            if (m_pOverlay != nullptr) {
                m_pOverlay->m_nBeatsPerPage = m_nBeatsPerPage;
                m_pOverlay->ApplyBeatsPerPage();
            }
        }
        break;
    default:
        break;
    }
}

bool CSuperPositionWaveDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // The message is passed one level up with its parameters unchanged and counts as handled even
    // when there is no parent.
    if (message == WM_HOLTER_CLASS_BEATS) {
        if (QWidget* parent = parentWidget())
            platform::ui::SendWindowMessage(parent, message, wParam, lParam);
        result = 0;
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

bool CSuperPositionWaveDlg::event(QEvent* e)
{
    // Closing the panel destroys its children first.
    if (e->type() == QEvent::Close) {
        DestroyWindow();
        e->accept();
        return true;
    }
    return CVelmoraBaseWnd::event(e);
}

void CSuperPositionWaveDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // CreateChildren has placed the buttons in the top row by then, so a later resize must not
    // move them to the bottom again.
    if (m_pOverlay != nullptr || m_pLorenz != nullptr)
        return;
    // Before the children exist the buttons sit in a band at the bottom, 10 pixels in.
    const int w = width();
    const int b = height();
    // At a width of 400 the left button covers 10 to 195 and the right one 205 to 390, with a gap
    // of 10 between them; both end 5 pixels above the lower edge.
    const int half = w / 2;
    if (CVelmoraBTN* points = Button(IDC_SUPERPOSITION_POINTS))
        points->setGeometry(10, b - 41, std::max(1, half - 5 - 10), 36);
    if (CVelmoraBTN* lines = Button(IDC_SUPERPOSITION_LINES))
        lines->setGeometry(half + 5, b - 41, std::max(1, w - 10 - half - 5), 36);
}
