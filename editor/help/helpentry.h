/*
 * Adapts HelpBrowser to the HelpWindow entry point. It owns one browser, made without a parent in
 * the constructor, passes page requests straight to it, and exposes it as the widget and by
 * reference.
 */
#pragma once

#include "editor/help/helpbrowser.h"
#include "editor/window/entrypoints.h"

#include <memory>

// The real help window behind the main window's HelpWindow entry point.
class HelpWindowEntry : public HelpWindow {
public:
    explicit HelpWindowEntry(HelpBrowser::InsertFn insert);
    ~HelpWindowEntry() override;

    void load(const QString& page) override { m_help->load(page); }
    void DisplayHTML(const QString& pathOrUrl) override { m_help->DisplayHTML(pathOrUrl); }
    QWidget* widget() override { return m_help.get(); }
    HelpBrowser& help() { return *m_help; }

private:
    std::unique_ptr<HelpBrowser> m_help;
};
