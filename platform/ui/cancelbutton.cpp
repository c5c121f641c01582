/*
 * Makes a button answer Return and Enter itself: install marks it with a dynamic property and
 * hangs a key filter on it, and takesReturn reads that mark, so other key filters can leave the
 * key to the button.
 */
#include "platform/ui/cancelbutton.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace {

const char kTakesReturn[] = "cancelButtonTakesReturn";

class ReturnPressesButton : public QObject {
public:
    // Parented to the button, the filter is deleted with it.
    explicit ReturnPressesButton(QAbstractButton* button)
        : QObject(button)
        , m_button(button)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_button || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // With any modifier too: the dialog must not see it as its OK.
        m_button->click();
        return true;
    }

private:
    QAbstractButton* m_button;
};

} // namespace

namespace CancelButton {

void install(QAbstractButton* button)
{
    // A second install finds the mark and adds no second filter.
    if (takesReturn(button))
        return;
    button->setProperty(kTakesReturn, true);
    button->installEventFilter(new ReturnPressesButton(button));
}

bool takesReturn(const QObject* object) { return object && object->property(kTakesReturn).toBool(); }

} // namespace CancelButton
