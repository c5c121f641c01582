#pragma once

#include <QString>

#include <functional>

// One command row a feature handles, declared by the feature beside the code
// it runs: the row's key ("szukajExecute"), what it does on the feature's
// object (a member function or a function of the object; what it returns is
// dropped), and what it needs besides the row's enabling (none: nothing).
// The main window's command table takes a feature's handlers at once.
template <typename T>
struct CommandHandler {
    QString key;
    std::function<void(T&)> run;
    std::function<bool(const T&)> available = {};
};
