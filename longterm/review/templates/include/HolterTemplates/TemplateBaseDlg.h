// The common base window of the template views (template page, template list, tile panel and
// overlay): one background colour and brush, on which the view's own surface and its static
// texts are drawn. Edits, lists and other controls keep the framework's default colours.
#pragma once

#include <GdiTypes.h>
#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QBrush>

class HOLTERVIEW_EXPORT CTemplateBaseDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    // Loads the layout of `templateId` (0: none). Under colour themes 0 and 1 the background
    // becomes RGB(238,246,252); any other theme keeps the base window's colour.
    explicit CTemplateBaseDlg(unsigned templateId);
    ~CTemplateBaseDlg() override;

    // The brush a control is drawn on: the view's brush for the view itself and for static texts
    // (whose text background is made transparent), null (the default colours) for anything else.
    const QBrush* CtlColor(QWidget* control);

    const QBrush& BackgroundBrush() const { return m_brush; }

protected:
    // Static texts added after construction are made transparent over the view's background.
    void childEvent(QChildEvent* event) override;

private:
    QBrush m_brush;
};
