#pragma once

#include "editor/text/documenteditor.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class RegistryStore;

enum class HighlighterKind {
    Web, // kolorowanieWEB: HTML with PHP, script and style regions
    Html, // SynHTMLSyn1
    Php, // SynPHPSyn1
    JavaScript, // SynJScriptSyn1
    Xml, // kolorowanieXML
    Css, // SynCssSyn1
    Sql, // SynSQLSyn1: the MySQL panel's and the query builder's SQL
};

// One attribute of a highlighter: colours and font style. An invalid colour
// means "none": the editor's default shows through.
struct HighlightAttribute {
    enum StyleBit { Bold = 1,
                    Italic = 2,
                    Underline = 4,
                    StrikeOut = 8 };
    QString name;
    QColor foreground;
    QColor background;
    int style = 0;
    friend bool operator==(const HighlightAttribute&, const HighlightAttribute&) = default;
};

// A start and end marker of the web highlighter and the highlighter of the
// region between them. Markers are matched without regard to case.
struct WebScheme {
    QString name;
    QString start;
    QString end;
    HighlighterKind region;
};

class Highlighters;

// The named attribute set of one of the six highlighters.
class Highlighter {
public:
    HighlighterKind kind() const { return m_kind; }
    // "SynHTMLSyn1", "SynPHPSyn1", "SynJScriptSyn1", "kolorowanieXML", "SynCssSyn1", "SynSQLSyn1".
    QString name() const { return m_name; }
    // Where the attributes are stored, e.g. "Software\Kestrune\higlighter\html\".
    QString registryKey() const { return m_key; }

    const QList<HighlightAttribute>& attributes() const { return m_attributes; }
    QStringList attributeNames() const;
    // -1 when the highlighter has no attribute of that name (matched without case).
    int indexOf(const QString& attributeName) const;
    const HighlightAttribute& attribute(int index) const { return m_attributes.at(index); }
    // Takes effect at once in every editor that uses this highlighter.
    void setAttribute(int index, const HighlightAttribute& attribute);
    void setForeground(int index, const QColor& colour);
    void setBackground(int index, const QColor& colour);
    void setStyle(int index, int styleBits);
    // Back to the designed colours.
    void reset();

    // Each attribute is a sub-key named after it (e.g. "...\html\Comment\")
    // with the integers "Foreground" and "Background" (0x00BBGGRR, 0x1FFFFFFF
    // for none) and "Style" (the style bits). Absent values keep what the
    // attribute holds.
    void load(const RegistryStore& store);
    void save(RegistryStore& store) const;

private:
    friend class Highlighters;
    Highlighter(Highlighters* owner, HighlighterKind kind, QString name, QString key);
    Highlighters* m_owner;
    HighlighterKind m_kind;
    QString m_name;
    QString m_key;
    QList<HighlightAttribute> m_attributes;
};

// The editor's highlighters: the web highlighter and the five whose colours
// the user sets. The main window holds one; each editor gets lexers of its
// own from apply(), fed from these attributes.
class Highlighters : public QObject {
    Q_OBJECT
public:
    explicit Highlighters(QObject* parent = nullptr);
    ~Highlighters() override;

    Highlighter& html() { return *m_html; }
    Highlighter& php() { return *m_php; }
    Highlighter& javaScript() { return *m_js; }
    Highlighter& xml() { return *m_xml; }
    Highlighter& css() { return *m_css; }
    Highlighter& sql() { return *m_sql; }
    // The highlighter holding a kind's attributes; the web highlighter has
    // none of its own (it shows HTML, PHP, JavaScript and CSS).
    Highlighter* forKind(HighlighterKind kind);
    // By name ("SynPHPSyn1", ...); nullptr when none is so named.
    Highlighter* byName(const QString& name);
    // The six in the order they are saved: HTML, PHP, JavaScript, XML, CSS, SQL.
    QList<Highlighter*> all();

    static QString nameOf(HighlighterKind kind);
    static std::optional<HighlighterKind> kindNamed(const QString& name);
    // The highlighter a file extension (with its dot) chooses, compared in
    // lower case: ".xml", ".js", ".css", anything holding "php"; nullopt for
    // any other (opening keeps the web highlighter, Save As the current one).
    static std::optional<HighlighterKind> kindForExtension(const QString& extension);
    static const QList<WebScheme>& webSchemes();

    // Gives the editor the lexer of a kind, with the current colours.
    void apply(DocumentEditor* editor, HighlighterKind kind);
    // Web until apply() chose another.
    HighlighterKind kindOf(const DocumentEditor* editor) const;

    // The attribute that colours the character at a place.
    struct AttributeRef {
        Highlighter* highlighter = nullptr;
        int index = -1;
    };
    std::optional<AttributeRef> attributeAt(DocumentEditor* editor, TextPos pos);

    // How the character at a place is drawn: the lexer's colours with the
    // web highlighter's markers and style regions over them.
    struct Look {
        QColor foreground;
        QColor background;
        bool bold = false;
        bool italic = false;
    };
    Look lookAt(DocumentEditor* editor, TextPos pos);

    // The font of every highlighted editor (a fixed-pitch 10 pt at first).
    QFont font() const { return m_font; }
    void setFont(const QFont& font);

    // Loads the six highlighters (or one) from the store; missing values
    // keep the designed colours. PHP reads "php\" and, when that key holds
    // nothing, the older shared "css\".
    void load(const RegistryStore& store);
    void load(const RegistryStore& store, HighlighterKind kind);
    // Writes the six in the order HTML, PHP, JavaScript, XML, CSS, SQL and flushes.
    bool save(RegistryStore& store, QString* error = nullptr);

signals:
    void changed(HighlighterKind kind);

private:
    friend class Highlighter;
    void attributeChanged(Highlighter* highlighter);
    void restyle(DocumentEditor* editor);
    const HighlightAttribute* attributeFor(HighlighterKind kind, int style, AttributeRef* ref);

    Highlighter* m_html;
    Highlighter* m_php;
    Highlighter* m_js;
    Highlighter* m_xml;
    Highlighter* m_css;
    Highlighter* m_sql;
    QFont m_font;
    struct Use {
        QPointer<DocumentEditor> editor;
        HighlighterKind kind;
    };
    std::vector<Use> m_uses;
};
