#pragma once

#include "editor/search/findwindow.h"
#include "editor/services/commandhandler.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <span>

class EditorServices;
class QPrinter;

// The "&Szukaj" menu's commands and printing: find windows, find again, go
// to line, printing the current document and the printer set-up.
class SearchCommands : public QObject {
    Q_OBJECT
public:
    // The printer "&Drukuj" prints on; nullptr when none is installed.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;

    explicit SearchCommands(EditorServices& services, QObject* parent = nullptr);
    ~SearchCommands() override;

    // The rows this object handles, with what they need.
    static std::span<const CommandHandler<SearchCommands>> handlers();
    // "Szukaj ponownie" needs a text the find button searched.
    bool canFindAgain() const { return !m_memory.LastSearchText.isEmpty(); }

    SearchMemory& memory() { return m_memory; }
    void setPrinterFactory(PrinterFactory factory) { m_printerFactory = std::move(factory); }

    FindWindow* openFindWindow(FindWindow::Page page);
    void findAgain();
    void goToLine();
    // False when nothing was printed.
    bool print();
    void printerSetup();

private:
    QPrinter* printer();

    EditorServices& m_services;
    SearchMemory m_memory;
    PrinterFactory m_printerFactory;
    std::unique_ptr<QPrinter> m_printer;
};
