#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>

#include <functional>

// Every occurrence of a pattern in a stretch of the editor's bytes (UTF-8,
// LF line ends), found at once as replace-all needs them. Two ways answer
// the same: straight on the bytes, fast on a large page, and on the text of
// the lines around the stretch, where case folds as letters do. The bytes
// serve whenever they answer as the text would.
class ByteSearch {
public:
    struct Options {
        bool matchCase = false;
        bool wholeWord = false;
        // Found from the end of the stretch: of overlapping occurrences the
        // later one wins.
        bool backward = false;
    };
    // Byte offsets into the whole text, front to back.
    struct Match {
        qsizetype start;
        qsizetype end;
        bool operator==(const Match&) const = default;
    };
    enum class Path { Chosen,
                      Bytes,
                      Text };

    ByteSearch(QString pattern, Options options, std::function<bool(QChar)> isWordCharacter);

    // Whether the bytes answer as the text would in this stretch.
    bool bytesServe(QByteArrayView span) const;

    // The occurrences wholly inside [from, to) of `text`, each found past the
    // one before (none overlap). A pattern that is empty or holds a line
    // break finds nothing.
    QList<Match> all(QByteArrayView text, qsizetype from, qsizetype to, Path path = Path::Chosen) const;

private:
    QList<Match> onBytes(QByteArrayView text, qsizetype from, qsizetype to) const;
    QList<Match> onText(QByteArrayView text, qsizetype from, qsizetype to) const;

    QString m_pattern;
    Options m_options;
    std::function<bool(QChar)> m_isWordCharacter;
};
