#include "editor/dialogs/common/extraattributes.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

namespace {

// The attributes button of a markup dialog asks the editor's attributes
// dialog for its own tag and keeps the answer, an empty one (Cancel) too.
TEST(ExtraAttributesButton, keepsWhatTheAttributesDialogGaveForTheDialogsTag)
{
    ExtraAttributes::clearAll();
    FakeEditorServices services;
    services.attributesAnswer = " BORDER=\"0\"";
    EditExtraAttributes(services, ExtraAttributes::Dialog::Tobrwst, "img");
    EXPECT_EQ(services.attributeTags, QStringList {"img"});
    EXPECT_EQ(ExtraAttributes::get(ExtraAttributes::Dialog::Tobrwst), " BORDER=\"0\"");
    EXPECT_EQ(ExtraAttributes::get(ExtraAttributes::Dialog::Tbody), QString());

    services.attributesAnswer.clear();
    EditExtraAttributes(services, ExtraAttributes::Dialog::Tobrwst, "img");
    EXPECT_EQ(ExtraAttributes::get(ExtraAttributes::Dialog::Tobrwst), QString());
    ExtraAttributes::clearAll();
}

} // namespace
