#pragma once

#include <span>

// Commands whose rows exist in the command table but whose handlers are not
// built yet: their menu items and toolbar buttons do nothing. A feature that
// builds one registers its handler and takes it off this list (a test fails
// while a listed command has a handler, and for a row that neither resolves
// nor stands here). The README's "What it does not do" section follows it.
struct NotBuiltCommand {
    const char* key; // the row's handler key
    const char* what; // the missing feature, as the README names it
};

std::span<const NotBuiltCommand> notBuiltCommands();
