/*
 * Gives the QT page the older module's reloaded view data and hour records, through one shared
 * object installed while a page object lives.
 */
#include <VelmoraEcgLab/ClassicQtPage.h>

#include <VelmoraPrint/DataManager.h>

void classichost::CClassicQtData::Reload()
{
    m_view.Reload();
    m_hours = classic::CDataManager::GetInstance()->GetHourRecords();
}

classichost::CClassicQtData& classichost::CClassicQtPage::Data()
{
    static CClassicQtData data;
    return data;
}

classichost::CClassicQtPage::CClassicQtPage() : m_previous(SetQtData(&Data())) {}

classichost::CClassicQtPage::~CClassicQtPage() { SetQtData(m_previous); }
