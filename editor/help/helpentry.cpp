/*
 * Makes the owned help browser and hands it the insert callback.
 */
#include "editor/help/helpentry.h"

HelpWindowEntry::HelpWindowEntry(HelpBrowser::InsertFn insert)
    : m_help(std::make_unique<HelpBrowser>())
{
    m_help->setInsertText(std::move(insert));
}

HelpWindowEntry::~HelpWindowEntry() = default;
