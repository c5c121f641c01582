// The browser's word on what the CSS editor writes and proposes.
#include "editor/features.h"
#include "editor/services/editorservices.h"
#include "editor/site/cssdefinitions.h"
#include "editor/text/documenteditor.h"
#include "editor/window/mainwindow.h"
#include "platform/ui/modal.h"
#include "tests/support/kit.h"
#include "tests/support/programwindow.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebEnginePage>

#include <memory>

namespace {

// runJavaScript answers through a callback, so the event loop is spun until the callback has run.
// On failure QTRY_VERIFY_WITH_TIMEOUT returns from the function it sits in, hence the lambda; the
// EXPECT after it records the failure, and the function still returns the empty result.
QVariant runJs(QWebEnginePage& page, const QString& script)
{
    QVariant result;
    bool done = false;
    page.runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 30000); }();
    EXPECT_TRUE(done) << script.toStdString();
    return result;
}

void load(QWebEnginePage& page, const QString& html)
{
    // The spy is set up before setHtml so a load that finishes at once is still counted; the base
    // URL gives the page an http origin.
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml(html, QUrl("http://localhost/"));
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(30000));
    // The signal's only argument tells whether loading succeeded.
    ASSERT_TRUE(loaded.first().first().toBool());
}

// Acts as a user would. It selects the property in the tree and chooses the value in ComboBox1. It
// emits activated by hand, since setCurrentIndex alone does not emit it. Then it presses
// SpeedButton1 to add the declaration. Its ASSERTs return only from this helper.
void addDeclaration(QDialog* d, const QString& property, const QString& value)
{
    auto* tree = d->findChild<QTreeWidget*>("css_elements");
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == property)
            tree->setCurrentItem(*it);
    ASSERT_EQ(tree->currentItem()->text(0), property);
    auto* box = d->findChild<QComboBox*>("ComboBox1");
    const int i = box->findText(value);
    ASSERT_GE(i, 0) << value.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
    Kit::click(d->findChild<QPushButton*>("SpeedButton1"));
}

TEST(CssInTheBrowser, StyleSheetWithABodyRuleStylesThePage)
{
    // Through the program's own window, into an empty page.
    auto main = Kit::programWindow();
    main->services().newDocument();
    DocumentEditor* document = main->CurrentEditor();
    ASSERT_NE(document, nullptr);
    document->loadText("");
    Modal::queue("css_editor", [&](QDialog* d) {
        Kit::click(d->findChild<QPushButton*>("SpeedButton2"));
        addDeclaration(d, "color", "#336699");
        addDeclaration(d, "margin-left", "10px");
        addDeclaration(d, "font-style", "italic");
        addDeclaration(d, "font-family", "Courier New");
        Kit::click(d->findChild<QPushButton*>("SpeedButton6"));
    });
    ASSERT_TRUE(main->services().runCommand("ToolbarButton9715Click"));
    const QString text = document->text();
    // Declarations follow the BODY line in the order they were added.
    ASSERT_TRUE(text.startsWith("<STYLE TYPE=\"text/css\">\n<!--\nBODY {\ncolor: #336699;")) << text.toStdString();

    auto page = std::make_unique<QWebEnginePage>();
    load(*page, text + "\n<P>tekst</P>");
    const QVariantList computed = runJs(*page, "(function(){ var s = getComputedStyle(document.body);"
                                               " return [s.color, s.marginLeft, s.fontStyle, s.fontFamily]; })()")
                                      .toList();
    // getComputedStyle reports the colour as rgb() and quotes a family name that has blanks, so
    // these are the browser's forms of the values chosen above.
    EXPECT_EQ(computed, QVariantList({"rgb(51, 102, 153)", "10px", "italic", "\"Courier New\""}));
    page.reset();
    main.reset();
}

TEST(CssInTheBrowser, EveryProposedValueIsValidCss)
{
    CssDefinitions defs;
    QString error;
    // load with no paths reads the program's own definition files.
    ASSERT_TRUE(defs.load(&error)) << error.toStdString();
    QJsonArray pairs;
    QJsonArray names;
    for (const QString& property : defs.leaves()) {
        names.append(property);
        for (const QString& value : defs.values(property))
            if (CssDefinitions::placeholderOf(value) == CssDefinitions::Placeholder::None)
                pairs.append(QJsonArray({property, value}));
    }
    // Guards against empty definitions, which would let both filters pass trivially.
    ASSERT_GT(pairs.size(), 300);

    auto page = std::make_unique<QWebEnginePage>();
    load(*page, "<HTML><BODY></BODY></HTML>");
    const QString pairsJson = QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Compact));
    const QString namesJson = QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact));
    // A value the browser refuses, and a name it does not know as a property.
    EXPECT_EQ(runJs(*page, "JSON.stringify(" + pairsJson + ".filter(p => !CSS.supports(p[0], p[1])))").toString(), "[]");
    // 'inherit' is valid for any property the browser knows, so only unknown names survive this
    // filter.
    EXPECT_EQ(runJs(*page, "JSON.stringify(" + namesJson + ".filter(n => !CSS.supports(n, 'inherit')))").toString(),
              "[]");
    // The check itself refuses nonsense.
    EXPECT_EQ(runJs(*page, "CSS.supports('color', 'bold')").toBool(), false);
}

} // namespace
