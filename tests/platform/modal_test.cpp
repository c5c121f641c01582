#include "platform/ui/modal.h"
#include "tests/support/kit.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>

namespace {
// A dialog that opens another dialog from its button, as the markup dialogs do.
class Outer : public QDialog {
public:
    Outer()
    {
        setObjectName("outer");
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName("Edit1");
        button = new QPushButton("&Atrybuty...", this);
        layout->addWidget(edit);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this] {
            QDialog inner(this);
            inner.setObjectName("inner");
            auto* e = new QLineEdit(&inner);
            e->setObjectName("Edit2");
            if (Modal::exec(&inner) == QDialog::Accepted)
                edit->setText(edit->text() + e->text());
        });
    }
    QLineEdit* edit;
    QPushButton* button;
};
} // namespace

TEST(Modal, drivesANestedDialogByItsObjectName)
{
    Modal::queue("outer", [](QDialog* d) {
        d->findChild<QLineEdit*>("Edit1")->setText("alt=");
        d->findChild<QPushButton*>()->click();
        d->accept();
    });
    Modal::queue("inner", [](QDialog* d) {
        d->findChild<QLineEdit*>("Edit2")->setText("\"x\"");
        d->accept();
    });
    Outer outer;
    EXPECT_EQ(Modal::exec(&outer), QDialog::Accepted);
    EXPECT_EQ(outer.edit->text(), QStringLiteral("alt=\"x\""));
    EXPECT_TRUE(Modal::pending().isEmpty());
}

TEST(Modal, unscriptedDialogIsRejectedAndFailsTheTest)
{
    QDialog d;
    d.setObjectName("nobody");
    int result = QDialog::Accepted;
    EXPECT_NONFATAL_FAILURE(result = Modal::exec(&d), "Unscripted modal dialog \"nobody\"");
    EXPECT_EQ(result, QDialog::Rejected);
}

namespace {
// Holds back every close, as a busy scope did before it let the program's own through.
class CloseEater : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Close; }
};
} // namespace

TEST(Modal, aDialogThatStaysOpenAfterItsCodeClosedItFailsTheTest)
{
    QDialog d;
    d.setObjectName("stuck");
    Modal::queue("stuck", [](QDialog* dialog) { dialog->accept(); });
    CloseEater eater;
    qApp->installEventFilter(&eater);
    EXPECT_NONFATAL_FAILURE(Modal::exec(&d), "Dialog \"stuck\"");
    qApp->removeEventFilter(&eater);
    EXPECT_FALSE(d.isVisible());

    // A handler that never asks it to close leaves it to the kit to put away.
    Modal::queue("stuck", [](QDialog*) {});
    EXPECT_EQ(Modal::exec(&d), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
}
