#include "editor/notbuilt.h"

namespace {

const NotBuiltCommand kNotBuilt[] = {
    // tlb_tools
    {"ToolbarButton9727Click", "site projects"},
    // tlb_tabele
    {"ToolbarButton9732Click", "the table and frame dialogs"},
    {"ToolbarButton9733Click", "the table and frame dialogs"},
    {"ToolbarButton9738Click", "the table and frame dialogs"},
    {"ToolbarButton9739Click", "the table and frame dialogs"},
    {"ToolbarButton9740Click", "the table and frame dialogs"},
    {"ToolbarButton9741Click", "the table and frame dialogs"},
    // tlb_forms
    {"ToolbarButton9742Click", "the form dialogs"},
    {"ToolbarButton9743Click", "the form dialogs"},
    {"ToolbarButton9744Click", "the form dialogs"},
    {"ToolbarButton9745Click", "the form dialogs"},
    // tlb_script
    {"ToolbarButton9746Click", "the script dialogs"},
    {"ToolbarButton9747Click", "the script dialogs"},
    {"ToolbarButton9748Click", "the script dialogs"},
    // tlb_mm
    {"ToolbarButton9750Click", "the media dialogs"},
    {"ToolbarButton9751Click", "the media dialogs"},
    {"ToolbarButton9752Click", "the media dialogs"},
};

} // namespace

std::span<const NotBuiltCommand> notBuiltCommands() { return kNotBuilt; }
