/*
 * A fixed table pairs each command-table handler key with the static function that opens a markup
 * dialog. dialogLaunchers hands out a span over it, and the span stays valid for the whole program
 * because the array is static.
 */
#include "editor/dialogs/launchers.h"

#include "editor/dialogs/markup/bodydialog.h"
#include "editor/dialogs/markup/fontdialogs.h"
#include "editor/dialogs/markup/imagedialog.h"
#include "editor/dialogs/markup/linkdialogs.h"
#include "editor/dialogs/markup/metadialogs.h"

namespace {

// MarqueeDialog::insertMarquee is reached from two keys, so one function may serve several rows.
const DialogLauncher kLaunchers[] = {
    // tlb_czeste
    {"ToolbarButton9711Click", &SetupDialog::startDocument},
    {"ToolbarButton9710Click", &BodyDialog::editBody},
    {"ToolbarButton972Click", &MetaDialog::editMeta},
    {"ToolbarButton9712Click", &ImageDialog::insertImage},
    {"ToolbarButton9713Click", &HyperlinkDialog::insertLink},
    {"ToolbarButton9714Click", &CommentDialog::insertComment},
    // tlb_tekst, &Generatory/&Tekst
    {"ToolbarButton9717Click", &FontDialog::setFont},
    {"ToolbarButton9718Click", &MarqueeDialog::insertMarquee},
    {"PywajcytekstMARQUEE1Click", &MarqueeDialog::insertMarquee},
};

} // namespace

std::span<const DialogLauncher> dialogLaunchers() { return kLaunchers; }
