#include "editor/notbuilt.h"

namespace {

const NotBuiltCommand kNotBuilt[] = {
    // &Plik, &Widok
    {"Szablon1Click", "new documents from templates"},
    {"Konfiguracjaprogramu1Click", "the program settings dialog"},
    // tlb_main
    {"printExecute", "printing"},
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
    {"PogrubionyB1Click", "the text markup commands"},
    {"PochylonyI1Click", "the text markup commands"},
    {"PodkrelonyU1Click", "the text markup commands"},
    {"Nowyakapit1Click", "the text markup commands"},
    {"Dolewej1Click", "the text markup commands"},
    {"Narodek1Click", "the text markup commands"},
    {"Doprawej1Click", "the text markup commands"},
    {"Justowanie1Click", "the text markup commands"},
    {"ylkonowalinia1Click", "the text markup commands"},
    {"Spacjanbsp1Click", "the text markup commands"},
    // tlb_tools
    {"ToolbarButton9727Click", "site projects"},
    {"ToolbarButton9728Click", "the link checker"},
    {"ToolbarButton9731Click", "document information"},
    {"ToolbarButton9758Click", "the HTML clean-up"},
    // tlb_tabele
    {"ToolbarButton9734Click", "the tag editor panel"},
    {"ToolbarButton9735Click", "the tag editor panel"},
    {"ToolbarButton9736Click", "the tag editor panel"},
    {"ToolbarButton9737Click", "the tag editor panel"},
    // tlb_forms
    {"ToolbarButton9742Click", "the form dialogs"},
    {"ToolbarButton9743Click", "the form dialogs"},
    {"ToolbarButton9744Click", "the form dialogs"},
    {"ToolbarButton9745Click", "the form dialogs"},
    // tlb_script
    {"ToolbarButton9746Click", "the script dialogs"},
    {"ToolbarButton9747Click", "the script dialogs"},
    {"ToolbarButton9748Click", "the script dialogs"},
    {"ToolbarButton9749Click", "script elements and PHP functions"},
    {"ToolbarButton9753Click", "script elements and PHP functions"},
    // tlb_mm
    {"ToolbarButton9750Click", "the media dialogs"},
    {"ToolbarButton9751Click", "the media dialogs"},
    {"ToolbarButton9752Click", "the media dialogs"},
    {"ToolbarButton9757Click", "the tag editor panel"},
    // tlb_php
    {"ToolbarButton9754Click", "script elements and PHP functions"},
    {"ToolbarButton9756Click", "the text markup commands"},
};

} // namespace

std::span<const NotBuiltCommand> notBuiltCommands() { return kNotBuilt; }
