// The paging bar: the children of "LAYOUT:pagebar_include", the paging actions and the total
// text.
#include <WorkstationControls/ListPageBar.h>

#include <WorkstationTexts/NamedIds.h>

#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Values.h>

#include <platform/ui/Translator.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <climits>

namespace workstation {

namespace ui = platform::ui;

namespace {

// The child of `bar` whose id the named-id table gives `name`, if it is of kind T.
template <class T>
T* FindPart(const QWidget* bar, const char* name)
{
    // The result is null when the layout has no such part, so users of the stored pointers test
    // them first.
    return ui::FindChildById<T>(bar, NamedIdFromName(std::string_view(name)));
}

void ShowBadPageNumber()
{
    ui::MessageBox(nullptr, QStringLiteral("参数错误"), QStringLiteral("页面"), ui::MB_ICONERROR);
}

}  // namespace

// Returns the number as typed, counted from 1; OnJump subtracts 1. Only the digits 0 to 9 are
// taken, so signs, blanks and other scripts' digits make the text bad. "0" is passed through and
// fails OnJump's range check.
int ParsePageNumber(const QString& text)
{
    if (text.isEmpty())
        return kBadPageNumber;
    long long value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return kBadPageNumber;
        value = value * 10 + (c.unicode() - u'0');
        // Testing after each digit keeps value small enough for the next multiplication, however
        // long the text. "2147483648" is refused at its last digit.
        if (value > INT_MAX)
            return kBadPageNumber;  // a number too long for an int is a bad number, never a wrapped one
    }
    return static_cast<int>(value);
}

SListPageBar::SListPageBar(QWidget* parent) : QWidget(parent) {}

SListPageBar::~SListPageBar() = default;

void SListPageBar::SetTotal(int pages, int rows)
{
    // SetCurPage checks against totalPages, so the totals must be set before a page can be chosen;
    // with 0 pages it refuses every page.
    totalPages = pages;
    totalCount = rows;
    if (totalText_)
        totalText_->setText(platform::ui::Translate(QStringLiteral("总计 %1 条，共 %2 页")).arg(rows).arg(pages));
    ShowPageInField();
}

// Pages count from 0 here. No paging event is fired, so code that reacts to those events can call
// this without starting another round; the On... actions fire theirs separately.
void SListPageBar::SetCurPage(int page)
{
    // A negative page is refused like one past the end: a page query never starts before row 0.
    if (page >= totalPages || page < 0) {
        ShowBadPageNumber();
        return;
    }
    currPage = page;
    ShowPageInField();
}

bool SListPageBar::SetAttribute(const QString& name, const QString& value)
{
    bool ok = false;
    const int number = ui::ParseAttributeInt(value, &ok);
    if (name.compare(QLatin1String("currPage"), Qt::CaseInsensitive) == 0) {
        // An unreadable number is stored as 0 and the attribute still counts as taken. The field
        // and the total text are not refreshed here.
        currPage = ok ? number : 0;
        return true;
    }
    if (name.compare(QLatin1String("totalCount"), Qt::CaseInsensitive) == 0) {
        totalCount = ok ? number : 0;
        return true;
    }
    if (name.compare(QLatin1String("totalPages"), Qt::CaseInsensitive) == 0) {
        totalPages = ok ? number : 0;
        return true;
    }
    return false;
}

// Looks up the parts and subscribes to them, so it needs the children to exist already. A missing
// part is skipped, and the rest of the bar works without it.
void SListPageBar::OnLayoutLoaded()
{
    firstButton_ = FindPart<QAbstractButton>(this, R::name::btn_page_first);
    lastButton_ = FindPart<QAbstractButton>(this, R::name::btn_page_last);
    prevButton_ = FindPart<QAbstractButton>(this, R::name::btn_page_prev);
    nextButton_ = FindPart<QAbstractButton>(this, R::name::btn_page_next);
    goButton_ = FindPart<QAbstractButton>(this, R::name::btn_page_go);
    checkAll_ = FindPart<QCheckBox>(this, R::name::check_all);
    pageField_ = FindPart<QLineEdit>(this, R::name::edit_current_page);
    totalText_ = FindPart<QLabel>(this, R::name::static_total_count);

    // The bar consumes the clicks of its own buttons; the page hears the paging events.
    const auto on = [this](QWidget* part, int eventId, void (SListPageBar::*action)()) {
        if (!part)
            return;
        // The handler copies `action`, since the parameter is gone by the time an event arrives.
        ui::Subscribe(part, eventId, [this, action](const ui::KitEvent&) {
            (this->*action)();
            return true;
        });
    };
    on(firstButton_, ui::EventId::Command, &SListPageBar::OnFirst);
    on(lastButton_, ui::EventId::Command, &SListPageBar::OnLast);
    on(prevButton_, ui::EventId::Command, &SListPageBar::OnPrev);
    on(nextButton_, ui::EventId::Command, &SListPageBar::OnNext);
    on(goButton_, ui::EventId::Command, &SListPageBar::OnJump);
    on(checkAll_, ui::EventId::Command, &SListPageBar::OnCheckAll);
    // The field's enter event takes the same path as the go button.
    on(pageField_, kPageFieldEnterEvent, &SListPageBar::OnJump);
}

void SListPageBar::OnFirst()
{
    // The page count is tested first so that an empty list does nothing, instead of having
    // SetCurPage(0) show the error box.
    if (totalPages <= 0 || currPage == 0)
        return;
    currPage = 0;
    SetCurPage(0);
    // First and last carry -1 as the index: the event id alone tells the listener where to go.
    FirePage(EventPageFirst, -1);
}

void SListPageBar::OnLast()
{
    if (totalPages <= 0 || currPage == totalPages - 1)
        return;
    // Pages count from 0, so the last of 5 pages is 4.
    currPage = totalPages - 1;
    SetCurPage(currPage);
    FirePage(EventPageLast, -1);
}

void SListPageBar::OnPrev()
{
    if (totalPages <= 0 || currPage <= 0)
        return;
    --currPage;
    SetCurPage(currPage);
    // The event carries the new page, already stored: going back from page 3 sends 2.
    FirePage(EventPagePrev, currPage);
}

void SListPageBar::OnNext()
{
    // With 5 pages, page 3 may still advance to 4, and at 4 the click does nothing.
    if (totalPages <= 0 || currPage >= totalPages - 1)
        return;
    ++currPage;
    SetCurPage(currPage);
    FirePage(EventPageNext, currPage);
}

void SListPageBar::OnJump()
{
    if (totalPages <= 0 || !pageField_)
        return;
    const QString text = pageField_->text();
    if (text.isEmpty())
        return;
    const int page = ParsePageNumber(text) - 1;  // -2 for a bad number
    // Asking for the page already shown fires no event, so the list is not queried again through
    // this bar.
    if (page == currPage)
        return;
    if (page < 0 || page >= totalPages) {
        ShowBadPageNumber();
        // Puts the current page's number back in place of the refused text.
        ShowPageInField();
        return;
    }
    currPage = page;
    SetCurPage(page);
    FirePage(EventPageGo, page);
}

void SListPageBar::OnCheckAll()
{
    ui::KitEvent event;
    event.id = EventPageCheckAll;
    // The code is 1 for checked and 0 for unchecked.
    event.code = checkAll_ && checkAll_->isChecked() ? 1 : 0;
    ui::FireEvent(this, event);
}

void SListPageBar::ShowPageInField()
{
    // The user sees pages counted from 1, so currPage 0 is shown as "1".
    if (pageField_)
        pageField_->setText(QString::number(currPage + 1));
}

// The actions call this last, so a listener that reads the bar during the event finds the new page
// in place.
void SListPageBar::FirePage(int eventId, int page)
{
    ui::KitEvent event;
    event.id = eventId;
    event.index = page;
    ui::FireEvent(this, event);
}

}  // namespace workstation
