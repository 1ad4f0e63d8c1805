// The paging bar under the paged case lists ("listpagebar"): first, previous, page field, go,
// next and last, a check-all box and the total text. Its children come from the shared layout
// "LAYOUT:pagebar_include", which the page's layout places inside the bar; the bar finds them
// by the ids the named-id table gives their names. Each move is reported to the page as a kit
// event fired by the bar; the page runs the query for that page and calls SetTotal.
#pragma once

#include <platform/ui/Layout.h>

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace workstation {

// Events fired by the bar (sender the bar). The page events carry the new current page
// (0-based) in KitEvent::index; the check-all event carries the box's state in KitEvent::code
// (1 checked, 0 not).
inline constexpr int EventPageFirst = 10050000;     // "on_page_first", no page
inline constexpr int EventPageLast = 10050001;      // "on_page_last", no page
inline constexpr int EventPagePrev = 10050002;      // "on_page_prev", new page
inline constexpr int EventPageNext = 10050003;      // "on_page_next", new page
inline constexpr int EventPageGo = 10050004;        // "on_page_go", new page
inline constexpr int EventPageCheckAll = 10050005;  // "on_page_check_all", checked state

// The enter-key event of the page field (the program's edit control "edit2").
inline constexpr int kPageFieldEnterEvent = 10000500;

class SListPageBar : public QWidget, public platform::ui::KitControl {
    Q_OBJECT

public:
    explicit SListPageBar(QWidget* parent = nullptr);
    ~SListPageBar() override;

    // Stores both numbers, shows "总计 <rows> 条，共 <pages> 页" and the current page + 1 in
    // the page field.
    void SetTotal(int totalPages, int totalRows);
    // Makes `page` (0-based) current and shows it in the field. A page outside 0 .. total
    // pages − 1 is refused with the message box "参数错误" (caption "页面") and changes nothing.
    void SetCurPage(int page);

    // Layout attributes currPage, totalCount, totalPages (decimal or 0x-hexadecimal, names
    // without regard to case).
    bool SetAttribute(const QString& name, const QString& value) override;
    // Finds the children of the included layout and subscribes to them. A missing child is
    // skipped; its action is then not reachable.
    void OnLayoutLoaded() override;

    // The paging state; public because the pages read and reset it for a new query.
    int currPage = 0;    // 0-based
    int totalCount = 0;  // rows
    int totalPages = 0;

private:
    void OnFirst();
    void OnLast();
    void OnPrev();
    void OnNext();
    void OnJump();
    void OnCheckAll();
    void ShowPageInField();
    void FirePage(int eventId, int page);

    QAbstractButton* firstButton_ = nullptr;
    QAbstractButton* lastButton_ = nullptr;
    QAbstractButton* prevButton_ = nullptr;
    QAbstractButton* nextButton_ = nullptr;
    QAbstractButton* goButton_ = nullptr;
    QCheckBox* checkAll_ = nullptr;
    QLineEdit* pageField_ = nullptr;
    QLabel* totalText_ = nullptr;
};

// ParsePageNumber for a text that is no page number.
inline constexpr int kBadPageNumber = -1;
// Reads the page field's text as a 1-based page number: digits 0-9 only, at most what an int
// holds. Returns kBadPageNumber for anything else (empty, signs, blanks, other characters, too
// long).
int ParsePageNumber(const QString& text);

}  // namespace workstation
