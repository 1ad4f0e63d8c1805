/*
 * Fills a list with the template types and reports the chosen one to the parent window as a filter
 * message. Each row carries its type in its user data, and the message is built from that, not
 * from the row number. Filling and selecting from code are kept silent, so the message follows a
 * change of row made in the list itself.
 */
#include <HolterTemplates/TemplateListDlg.h>

#include <HolterTemplates/TemplateMessages.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterWidgets/UiText.h>
#include <platform/ui/HostWindow.h>

#include <QLabel>
#include <QListWidget>

#include <algorithm>

using namespace holter_templates;

namespace {

constexpr int kBuiltInTypes = 18;
constexpr int kFirstUserType = 18;
constexpr int IDC_HIDDEN_BUTTON_1 = 19010;
constexpr int IDC_HIDDEN_BUTTON_2 = 19020;

}  // namespace

CTemplateListDlg::CTemplateListDlg(QWidget* parent) : CTemplateBaseDlg(IDD_TEMPLATE_LIST)
{
    if (parent != nullptr)
        setParent(parent);
    m_pList = platform::ui::FindChildById<QListWidget>(this, IDC_TEMPLATE_LIST_BOX);
    m_pTitle = platform::ui::FindChildById<QLabel>(this, IDC_TEMPLATE_LIST_TITLE);
    if (m_pList != nullptr)
        connect(m_pList, &QListWidget::currentRowChanged, this, &CTemplateListDlg::OnSelChange);
}

CTemplateListDlg::~CTemplateListDlg() = default;

bool CTemplateListDlg::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

void CTemplateListDlg::OnInitDialog()
{
    FillList();
    SelectPosition(m_nChosen);
    for (int id : {IDC_HIDDEN_BUTTON_1, IDC_HIDDEN_BUTTON_2})
        if (QWidget* button = platform::ui::FindChildById(this, id))
            button->hide();
    // A resize before this point leaves the layout alone; the call below then does it once.
    m_bLayoutReady = true;
    Layout();
}

void CTemplateListDlg::FillList()
{
    if (m_pTitle != nullptr)
        m_pTitle->setText(holter_ui::Text(IDC_TEMPLATE_LIST_TITLE));
    if (m_pList == nullptr)
        return;
    const QSignalBlocker quiet(m_pList);
    m_pList->clear();
    const auto add = [&](int type) {
        auto* item = new QListWidgetItem(QString::fromStdString(CConvertString::ConvertTemplateName(static_cast<ETemplateType>(type))));
        item->setData(Qt::UserRole, type);
        m_pList->addItem(item);
    };
    // Row 0 holds type -1, so built-in type n is in row n + 1 and the last one, 17, in row 18;
    // user types follow from row 19.
    for (int type = -1; type < kBuiltInTypes; ++type)
        add(type);
    CEnvSingleton::NameMap custom;
    CEnvSingleton::Instance()->GetCustomTemplate(custom);
    // The map key is added to 18, so key 2 gives type 20 whatever row it lands in.
    for (const auto& entry : custom)
        add(kFirstUserType + entry.first);
    // Long names scroll sideways rather than being cut.
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CTemplateListDlg::SelectPosition(int position)
{
    if (m_pList == nullptr)
        return;
    const QSignalBlocker quiet(m_pList);
    m_pList->setCurrentRow(position);
}

int CTemplateListDlg::TypeAt(int position) const
{
    // A missing list or a position outside it gives -1, the same value that row 0 carries.
    if (m_pList == nullptr || position < 0 || position >= m_pList->count())
        return -1;
    return m_pList->item(position)->data(Qt::UserRole).toInt();
}

void CTemplateListDlg::OnSelChange(int position)
{
    if (m_pList == nullptr || position < 0)
        return;
    m_nChosen = position - 1;
    if (QWidget* page = parentWidget())
        platform::ui::SendWindowMessage(page, WM_HOLTER_TEMPLATE_FILTER, 0, TypeAt(position));
}

void CTemplateListDlg::Layout()
{
    if (!m_bLayoutReady)
        return;
    const QRect c = rect();
    int w = 0, h = 0;
    if (m_pTitle != nullptr) {
        const QSize own = m_pTitle->sizeHint().expandedTo(m_pTitle->size());
        w = std::min(own.width(), c.width());
        h = own.height();
        m_pTitle->setGeometry(c.left() + c.width() / 2 - w / 2, c.top() + 2, w, h);
    }
    // With a height of 400 and a title 20 high, the list starts at 27 and is 400 - 22 - 10 = 368
    // high, which leaves 5 pixels below it. QRect::bottom is the last row inside, hence the + 1.
    if (m_pList != nullptr)
        m_pList->setGeometry(c.left() + 5, c.top() + 2 + h + 5, std::max(0, c.width() - 10),
                             std::max(0, c.bottom() + 1 - (c.top() + 2 + h) - 10));
}

void CTemplateListDlg::resizeEvent(QResizeEvent* event)
{
    CTemplateBaseDlg::resizeEvent(event);
    Layout();
}
