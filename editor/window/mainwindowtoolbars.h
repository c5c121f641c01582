#pragma once

// The main window's nine toolbars, shared by its construction and its
// commands (the "&Widok/&Paski narzędzi" items that show and hide them).
namespace MainWindowToolbars {

struct ToolbarDef {
    const char* name;
    const char* title;
    const char* visibilityAction;
};
// In the order of their "&Widok/&Paski narzędzi" items.
inline constexpr ToolbarDef kToolbars[] = {
    {"tlb_main", "Podstawowe narzędzia:", "tlbmain_ch"},
    {"tlb_czeste", "Podstawy HTML", "czeste_ch"},
    {"tlb_tekst", "Operacje na tekście", "tekst_ch"},
    {"tlb_tools", "Projekty i narzędzia", "tools_ch"},
    {"tlb_tabele", "Tabele i ramki", "tabele_ch"},
    {"tlb_forms", "Formularze i wyliczenia", "forms_ch"},
    {"tlb_script", "Elementy skryptów JS i VB", "scripts_ch"},
    {"tlb_mm", "Multimedia i inne", "media_ch"},
    {"tlb_php", "PHP, SQL i inne", "php_ch"},
};
} // namespace MainWindowToolbars
