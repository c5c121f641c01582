#pragma once

// The program's own main window for end-to-end tests: every feature
// installed as main() installs them, a fresh program folder and registry.
// Tests that use it link kestrune_features.
#include "editor/features.h"
#include "editor/window/mainwindow.h"
#include "tests/support/kit.h"

#include <memory>

namespace Kit {

inline std::unique_ptr<MainWindow> programWindow()
{
    freshProgramDir();
    MainOptions o;
    o.registryPath = registryPath();
    o.splashMs = 0;
    InstallFeatures(o.entryPoints);
    auto main = std::make_unique<MainWindow>(std::move(o));
    main->show();
    return main;
}

} // namespace Kit
