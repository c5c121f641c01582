#include "editor/notbuilt.h"

namespace {

const NotBuiltCommand kNotBuilt[] = {
    // &Plik, &Widok
    // tlb_main
    {"EditCopy1Execute", "the clipboard buttons"},
    {"EditCut1Execute", "the clipboard buttons"},
    {"EditPaste1Execute", "the clipboard buttons"},
    // tlb_czeste
    {"ToolbarButton9711Click", "the markup dialogs"},
    {"ToolbarButton9710Click", "the markup dialogs"},
    {"ToolbarButton972Click", "the markup dialogs"},
    {"ToolbarButton9713Click", "the markup dialogs"},
    {"ToolbarButton9714Click", "the markup dialogs"},
    // tlb_tekst
    {"ToolbarButton9717Click", "the markup dialogs"},
    {"ToolbarButton9718Click", "the markup dialogs"},
    // tlb_tools
    {"ToolbarButton9727Click", "site projects"},
    {"ToolbarButton9728Click", "the link checker"},
    {"ToolbarButton9731Click", "document information"},
    {"ToolbarButton9758Click", "the HTML clean-up"},
    // tlb_tabele
    {"ToolbarButton9732Click", "the table and frame dialogs"},
    {"ToolbarButton9733Click", "the table and frame dialogs"},
    {"ToolbarButton9734Click", "the tag editor panel"},
    {"ToolbarButton9735Click", "the tag editor panel"},
    {"ToolbarButton9736Click", "the tag editor panel"},
    {"ToolbarButton9737Click", "the tag editor panel"},
    {"ToolbarButton9738Click", "the table and frame dialogs"},
    {"ToolbarButton9739Click", "the table and frame dialogs"},
    {"ToolbarButton9740Click", "the table and frame dialogs"},
    {"ToolbarButton9741Click", "the table and frame dialogs"},
    // tlb_script
    {"ToolbarButton9749Click", "script elements and PHP functions"},
    {"ToolbarButton9753Click", "script elements and PHP functions"},
    // tlb_mm
    {"ToolbarButton9757Click", "the tag editor panel"},
    // tlb_php
    {"ToolbarButton9754Click", "script elements and PHP functions"},
};

} // namespace

std::span<const NotBuiltCommand> notBuiltCommands() { return kNotBuilt; }
