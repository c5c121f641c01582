#include "editor/help/helpentry.h"

HelpWindowEntry::HelpWindowEntry(Thelp::InsertFn insert)
    : m_help(std::make_unique<Thelp>())
{
    m_help->setInsertText(std::move(insert));
}

HelpWindowEntry::~HelpWindowEntry() = default;
