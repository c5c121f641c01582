/*
 * A modal dialog for editing one user element: a name line and two web-highlighted editors for the
 * left and right parts. setElement fills the fields, run shows the dialog, and name and parts read
 * the result back. An event filter on both editors and their inner widgets records which part last
 * took the focus, so the parameter button inserts its placeholder there.
 */
#include "editor/dialogs/elements/elementeditor.h"

#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ElementEditor::ElementEditor(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("macros_editor"), QStringLiteral("Edytor elementów użytkownika:"),
                   DialogKeys::Enter::Ignore, parent)
    , m_highlighters(std::make_unique<Highlighters>())
{
    nazwa = new QLineEdit(this);
    nazwa->setObjectName(QStringLiteral("nazwa"));
    lewo = new DocumentEditor(this);
    lewo->setObjectName(QStringLiteral("lewo"));
    prawo = new DocumentEditor(this);
    prawo->setObjectName(QStringLiteral("prawo"));
    // The filter goes on each editor and on the children it has now; widgets it creates later are
    // not watched.
    for (DocumentEditor* e : {lewo, prawo}) {
        m_highlighters->apply(e, HighlighterKind::Web);
        e->hideGutter();
        // Focus lands on the editor's inner view: watch its children too.
        e->installEventFilter(this);
        for (QWidget* child : e->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    // Until either editor has had the focus, a parameter goes into the right part.
    m_lastPart = prawo;

    auto* parameter = new QPushButton(QStringLiteral("&Wstaw parametr"), this);
    parameter->setObjectName(QStringLiteral("SpeedButton1"));
    parameter->setToolTip(QStringLiteral("Wstawia znacznik parametru, który może wypełnić użytkownik"));
    parameter->setAutoDefault(false);
    // Clicking it leaves the focus in the part being edited.
    parameter->setFocusPolicy(Qt::NoFocus);
    connectGuarded(parameter, &QPushButton::clicked, this, [this](bool) { insertParameter(); });

    auto* nameLabel = new QLabel(QStringLiteral("&Nazwa elementu:"), this);
    nameLabel->setBuddy(nazwa);
    auto* leftLabel = new QLabel(QStringLiteral("&Lewa strona"), this);
    leftLabel->setBuddy(lewo);
    auto* rightLabel = new QLabel(QStringLiteral("&Prawa strona"), this);
    rightLabel->setBuddy(prawo);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(parameter);
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton3")));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(nazwa);
    layout->addWidget(leftLabel);
    layout->addWidget(lewo, 1);
    layout->addWidget(rightLabel);
    layout->addWidget(prawo, 1);
    layout->addLayout(buttons);
    resize(520, 420);
}

ElementEditor::~ElementEditor() = default;

void ElementEditor::setElement(const QString& name, const ElementStore::Parts& parts)
{
    nazwa->setText(name);
    lewo->loadText(parts.left);
    prawo->loadText(parts.right);
}

QString ElementEditor::name() const { return nazwa->text(); }

ElementStore::Parts ElementEditor::parts() const { return {lewo->text(), prawo->text()}; }

// True only when the dialog ends with Accepted.
bool ElementEditor::run() { return Modal::exec(this) == QDialog::Accepted; }

bool ElementEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Only FocusIn moves m_lastPart; a focus on any descendant of an editor counts as that editor.
    // Every event then goes on to MarkupDialog's filter unchanged.
    if (event->type() == QEvent::FocusIn) {
        for (DocumentEditor* e : {lewo, prawo})
            if (watched == e || e->isAncestorOf(qobject_cast<QWidget*>(watched)))
                m_lastPart = e;
    }
    return MarkupDialog::eventFilter(watched, event);
}

void ElementEditor::insertParameter()
{
    // Replaces the selection in the last focused part with a v placeholder whose label the author
    // then edits. The focus is handed back because the button never takes it.
    m_lastPart->replaceSelection(QStringLiteral("%(vOpis parametru)%"));
    m_lastPart->setFocus();
}
