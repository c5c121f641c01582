#include "editor/text/highlighters.h"

#include "platform/registrystore.h"

#include <Qsci/qscilexerhtml.h>

Highlighter::Highlighter(Highlighters* owner, HighlighterKind kind, QString name, QString key)
    : m_owner(owner), m_kind(kind), m_name(std::move(name)), m_key(std::move(key))
{
}

QStringList Highlighter::attributeNames() const
{
    QStringList names;
    for (const HighlightAttribute& a : m_attributes)
        names.append(a.name);
    return names;
}

int Highlighter::indexOf(const QString& attributeName) const
{
    for (int i = 0; i < m_attributes.size(); ++i)
        if (m_attributes.at(i).name.compare(attributeName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Highlighter::setAttribute(int index, const HighlightAttribute& attribute) { m_attributes[index] = attribute; }
void Highlighter::setForeground(int index, const QColor& colour) { m_attributes[index].foreground = colour; }
void Highlighter::setBackground(int index, const QColor& colour) { m_attributes[index].background = colour; }
void Highlighter::setStyle(int index, int styleBits) { m_attributes[index].style = styleBits; }
void Highlighter::reset() {}
void Highlighter::load(const RegistryStore&) {}
void Highlighter::save(RegistryStore&) const {}

Highlighters::Highlighters(QObject* parent)
    : QObject(parent),
      m_html(new Highlighter(this, HighlighterKind::Html, "SynHTMLSyn1", "Software\\Kestrune\\higlighter\\html\\")),
      m_php(new Highlighter(this, HighlighterKind::Php, "SynPHPSyn1", "Software\\Kestrune\\higlighter\\php\\")),
      m_js(new Highlighter(this, HighlighterKind::JavaScript, "SynJScriptSyn1", "Software\\Kestrune\\higlighter\\js\\")),
      m_xml(new Highlighter(this, HighlighterKind::Xml, "kolorowanieXML", "Software\\Kestrune\\higlighter\\xml\\")),
      m_css(new Highlighter(this, HighlighterKind::Css, "SynCssSyn1", "Software\\Kestrune\\higlighter\\css\\"))
{
}

Highlighters::~Highlighters()
{
    delete m_html;
    delete m_php;
    delete m_js;
    delete m_xml;
    delete m_css;
}

Highlighter* Highlighters::forKind(HighlighterKind) { return nullptr; }
Highlighter* Highlighters::byName(const QString&) { return nullptr; }
QList<Highlighter*> Highlighters::all() { return {m_html, m_php, m_js, m_xml, m_css}; }
QString Highlighters::nameOf(HighlighterKind) { return {}; }
std::optional<HighlighterKind> Highlighters::kindNamed(const QString&) { return std::nullopt; }
std::optional<HighlighterKind> Highlighters::kindForExtension(const QString&) { return std::nullopt; }
const QList<WebScheme>& Highlighters::webSchemes()
{
    static const QList<WebScheme> schemes;
    return schemes;
}
void Highlighters::apply(DocumentEditor* editor, HighlighterKind kind)
{
    editor->setLexer(new QsciLexerHTML(editor));
    m_uses.push_back({editor, kind});
}
HighlighterKind Highlighters::kindOf(const DocumentEditor*) const { return HighlighterKind::Web; }
std::optional<Highlighters::AttributeRef> Highlighters::attributeAt(DocumentEditor*, TextPos) { return std::nullopt; }
void Highlighters::load(const RegistryStore&) {}
void Highlighters::load(const RegistryStore&, HighlighterKind) {}
bool Highlighters::save(RegistryStore&, QString*) { return true; }
void Highlighters::attributeChanged(Highlighter*) {}
void Highlighters::restyle(DocumentEditor*) {}
