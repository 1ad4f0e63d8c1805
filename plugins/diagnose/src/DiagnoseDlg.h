// The diagnosis dialog (layout 25000) and its tool bar (layout 25001).
#pragma once

#include <platform/ui/HostWindow.h>

#include <QPointer>
#include <QString>

#include <functional>

#include <QPlainTextEdit>

namespace diagnose {

// The language-table row of the process (kept between calls; 0 until a name has matched).
int CurrentLanguageRow();

// One of the two edits and the text it was given. Reading it back gives that text exactly while
// the edit still shows it; an edited text comes back with CR LF line ends.
class EditText {
public:
    void Bind(QPlainTextEdit* edit) { edit_ = edit; }
    void Put(const QString& text);
    QString Get() const;
    QPlainTextEdit* Edit() const { return edit_; }

private:
    QPointer<QPlainTextEdit> edit_;
    QString source_;
    QString shown_;
};

// The 24 token buttons over the tool-bar host; a press hands the button's caption on.
class CDlgToolBar : public QWidget {
public:
    CDlgToolBar(QWidget* host, std::function<void(const QString&)> onToken);
    QString m_strToken;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* root_ = nullptr;
    std::function<void(const QString&)> onToken_;
};

class CTestDiagnoseDlg : public platform::ui::HostDialog {
public:
    CTestDiagnoseDlg();

    QString m_strFeature;
    QString m_strConclusion;
    QString m_strProduct;
    QString m_strLanguage;
    // The labels and the question, read at start.
    struct Texts {
        QString title, save, end, featuresLabel, conclusionLabel, question, caption;
    };

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    void OnSize(int sizeType) override;
    bool OnClose() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LayOut();
    void InsertToken(const QString& token);
    void Save();
    void CloseAsking();
    Texts texts_;
    EditText features_;
    EditText conclusion_;
    QPointer<CDlgToolBar> toolBar_;
};

}  // namespace diagnose
