#pragma once

#include <QString>
#include <QStringList>

// The words completion offers, read at start: the PHP functions of
// dane/fwskrypty/php3.dat, one signature a line ("int strlen(string str)").
class CompletionWords {
public:
    // False, with the reason, when the list cannot be read; it is empty then.
    bool load(QString* error);
    const QStringList& phpFunctions() const { return m_phpFunctions; }

private:
    QStringList m_phpFunctions;
};
