/*
 * Pairs toolbar click-handler names with a short text naming a feature, and hands the list out as
 * a read-only span.
 */
#include "editor/notbuilt.h"

namespace {

// Grouped by toolbar, as the comments mark; several handlers share one text.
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
};

} // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const NotBuiltCommand> notBuiltCommands() { return kNotBuilt; }
