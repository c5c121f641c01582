#pragma once

#include <QString>
#include <QStringList>

// Web and mail addresses and the credits of the help menu and the author
// box, in one place. The defaults are neutral placeholders; the program
// block may pass others.
struct HelpAddresses {
    QString hostingName = QStringLiteral("Vuzivad idu Ruduro");
    QString hosting = QStringLiteral("https://hosting.example.org/");
    QString home = QStringLiteral("https://kestrune.example.org/");
    QString onlineHelp = QStringLiteral("https://kestrune.example.org/pomoc/");
    QString forum = QStringLiteral("https://forum.kestrune.example.org/");
    // Also the "Nowe narzędzia ..." page of the additional tools.
    QString updates = QStringLiteral("https://kestrune.example.org/narzedzia/");
    QString magazine = QStringLiteral("https://nullpress.example.org/");
    QString maker = QStringLiteral("https://tervion.example.org/");
    QString makerMail = QStringLiteral("kontakt@tervion.example.org");
    QString iconMaker = QStringLiteral("https://ikony.example.org/");

    struct Credit {
        QString heading;
        QString name;
        QString mail; // empty: no mail button
        QString page; // empty: no web button
    };
    QList<Credit> credits = {
        {QStringLiteral("Autor programu:"), QStringLiteral("Zespół programistów Kestrune"),
         QStringLiteral("autor@kestrune.example.org"), QStringLiteral("https://autor.kestrune.example.org/")},
        {QStringLiteral("Grafika:"), QStringLiteral("Pracownia graficzna Kestrune"),
         QStringLiteral("grafika@kestrune.example.org"), QStringLiteral("https://grafika.kestrune.example.org/")},
        {QStringLiteral("Kurs HTML:"), QStringLiteral("Redakcja kursu HTML"), QStringLiteral("kurs@kestrune.example.org"), {}},
        {QStringLiteral("Samouczek Kestrune:"), QStringLiteral("Zespół dokumentacji"), QStringLiteral("samouczek@kestrune.example.org"), {}},
    };
    QString iconCredit = QStringLiteral("zestaw ikon o otwartej licencji");
    QStringList betaTesters = {
        QStringLiteral("Tester pierwszy"),
        QStringLiteral("Tester drugi"),
        QStringLiteral("Tester trzeci"),
        QStringLiteral("Grupa testowa forum użytkowników"),
    };
};
