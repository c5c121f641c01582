#include "editor/window/notbuilt.h"

#include <array>

namespace {

// Every row's command is built; a row added before its handler stands here
// with the feature it waits for.
constexpr std::array<NotBuiltCommand, 0> kNotBuilt {};

} // namespace

std::span<const NotBuiltCommand> notBuiltCommands() { return kNotBuilt; }
