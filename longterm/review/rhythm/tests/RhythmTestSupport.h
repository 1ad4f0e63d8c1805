// Test support of the rhythm views: a parent window that keeps copies of what the views send it,
// mouse gestures, PNG grabs into the artefacts folder, and printing a preview to PDF.
#pragma once

#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVDataManager.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Printing.h>

#include <HolterReport/PrintFrame.h>
#include <PdfPages.h>

#include <QApplication>
#include <QPrinter>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace rhythmtest {

struct SentMessage {
    uint32_t id = 0;
    int count = 0;                  // 1209: the point count; 1211: given beats not yet taken
    std::vector<SRRPeriod> marked;  // 1236
    std::vector<int> taken;         // 1211
};

class MessageSink : public QWidget, public platform::ui::WindowMessageTarget {
public:
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        SentMessage m;
        m.id = message;
        if (message == 1209 || message == 1211)
            m.count = *reinterpret_cast<int*>(wParam);
        if (message == 1236)
            m.marked = *reinterpret_cast<std::vector<SRRPeriod>*>(wParam);
        if (message == 1211)
            m.taken = *reinterpret_cast<std::vector<int>*>(lParam);
        messages.push_back(m);
        result = 0;
        return true;
    }
    std::vector<SentMessage> Of(uint32_t id) const
    {
        std::vector<SentMessage> out;
        for (const SentMessage& m : messages)
            if (m.id == id)
                out.push_back(m);
        return out;
    }
    std::vector<SentMessage> messages;
};

// The pixel value a COLORREF paints.
inline QRgb Rgb(COLORREF c) { return platform::ui::ColorFromColorref(c).rgb(); }

// R position -> template type of every beat in the engine's beat map.
inline std::map<int, int> BeatTypes()
{
    std::map<int, int> out;
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    for (int i = 0; i < beats->GetSize(); ++i) {
        int key = 0;
        tagDecResult* beat = nullptr;
        if (beats->GetAt(i, &key, &beat))
            out[key] = beat->TemplateType;
    }
    return out;
}

// The pixels of the image that are not of the colour.
inline int CountNot(const QImage& image, COLORREF colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb want = Rgb(colour);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            count += rgb.pixel(x, y) != want ? 1 : 0;
    return count;
}

inline void Drag(QWidget* w, const std::vector<QPoint>& path)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, path.front());
    for (size_t i = 1; i < path.size(); ++i)
        QTest::mouseMove(w, path[i]);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, path.back());
}

// The widget as painted now; also written to the artefacts folder as <name>.png.
inline QImage Grab(QWidget* w, const QString& name)
{
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/")) + name + QStringLiteral(".png"));
    return image;
}

// Opens what `open` opens as a print preview, prints it through a PDF printer of its own (whether
// or not the machine has a default printer) to <folder>/<name>.pdf with the print dialog answered,
// and gives the page sizes pdfinfo reads (none when no preview opened).
inline std::vector<QSizeF> PrintThroughPreview(const QString& folder, const QString& name,
                                               const std::function<void()>& open)
{
    const QString pdf = folder + QStringLiteral("/") + name + QStringLiteral(".pdf");
    const QByteArray saved = qgetenv("QUENTA_PRINTER_PDF");
    qputenv("QUENTA_PRINTER_PDF", pdf.toUtf8());
    const platform::ui::PrinterSource previousSource =
        platform::ui::SetPrinterSource([pdf] { return platform::ui::PdfPrinter(pdf.toUtf8().constData()); });
    const auto previous = CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    open();
    CPreviewPrint* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<CPreviewPrint*>(top); shown != nullptr && shown->isVisible())
            preview = shown;
    std::vector<QSizeF> sizes;
    if (preview != nullptr) {
        preview->OnPreviewPrint();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sizes = holtertest::PdfPageSizes(pdf);
    }
    CPrintFrame::SetPrintDialogHook(previous);
    platform::ui::SetPrinterSource(previousSource);
    if (saved.isNull())
        qunsetenv("QUENTA_PRINTER_PDF");
    else
        qputenv("QUENTA_PRINTER_PDF", saved);
    return sizes;
}

}  // namespace rhythmtest
