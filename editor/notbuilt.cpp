#include "editor/notbuilt.h"

namespace {

const NotBuiltCommand kNotBuilt[] = {
    // tlb_tools
    {"ToolbarButton9727Click", "site projects"},
    // tlb_tabele
};

} // namespace

std::span<const NotBuiltCommand> notBuiltCommands() { return kNotBuilt; }
