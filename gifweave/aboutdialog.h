#pragma once

#include <QDialog>
#include <QString>

class QLabel;

inline constexpr char kGifweaveAuthor[] = "Zespół programu Kestrune";

// The system line and memory figures of the about dialog.
namespace SystemInfo {
QString systemText(); // the system's name and kernel version
// From the kernel's meminfo text: total memory in KB and the percent in use; false when unreadable.
bool memory(const QByteArray& meminfo, qint64& totalKb, int& percentInUse);
QString totalText(qint64 totalKb); // "16,384,000 KB"
QString percentText(int percent); // "42 %"
} // namespace SystemInfo

// "About": the program's name, version, year line, system and memory.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(const QString& productName, const QString& author, int major, int minor, int year,
                QWidget* parent = nullptr);

    static void showAbout(const QString& productName, const QString& author, int major, int minor, int year,
                          QWidget* parent);

private:
    void showMemory();

    QLabel* m_memSize;
    QLabel* m_percent;
};

// The credits box ("O programie:"), shown beside the window, hidden by "Zamknij".
class CreditsBox : public QDialog {
    Q_OBJECT
public:
    explicit CreditsBox(QWidget* parent = nullptr);
};
