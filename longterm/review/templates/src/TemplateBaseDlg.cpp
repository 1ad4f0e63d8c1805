/*
 * Gives the template views a common background brush and lets their static texts show it through.
 * Labels found at construction are treated there, a finished label added later in childEvent, and
 * a label whose brush is asked for in CtlColor.
 */
#include <HolterTemplates/TemplateBaseDlg.h>

#include <HolterBase/EnvSingleton.h>
#include <platform/ui/DeviceContext.h>

#include <QChildEvent>
#include <QLabel>

namespace {

constexpr COLORREF kTemplateBackground = RGB(238, 246, 252);

// Static texts draw no background of their own: the view's surface shows through.
void MakeTransparent(QWidget* control)
{
    if (qobject_cast<QLabel*>(control) == nullptr)
        return;
    control->setAutoFillBackground(false);
    control->setAttribute(Qt::WA_TranslucentBackground, true);
}

}  // namespace

CTemplateBaseDlg::CTemplateBaseDlg(unsigned templateId) : CVelmoraBaseWnd(templateId, nullptr)
{
    const ETheme theme = CEnvSingleton::Instance()->GetSoftWareTheme();
    if (theme == THEME_0 || theme == THEME_1)
        SetBKColor(kTemplateBackground);
    // Taken after the theme has set the colour, since the brush keeps its own copy of it.
    m_brush = QBrush(platform::ui::ColorFromColorref(GetBKColor()));
    // Children made by the base constructor did not reach this class's childEvent, so they are
    // handled here.
    for (auto* label : findChildren<QLabel*>())
        MakeTransparent(label);
}

CTemplateBaseDlg::~CTemplateBaseDlg() = default;

const QBrush* CTemplateBaseDlg::CtlColor(QWidget* control)
{
    if (control == this) return &m_brush;
    if (qobject_cast<QLabel*>(control) != nullptr) {
        MakeTransparent(control);
        return &m_brush;
    }
    return nullptr;
}

void CTemplateBaseDlg::childEvent(QChildEvent* event)
{
    CVelmoraBaseWnd::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        MakeTransparent(static_cast<QWidget*>(event->child()));
}
