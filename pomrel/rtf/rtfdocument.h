#pragma once

#include "pomrel/rtf/rtfmodel.h"

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <optional>

class QTextDocument;

// Between the RTF model and a QTextDocument. A character's formatting is
// its own where it has one and the document's defaults elsewhere: the
// default font and the default text colour (none: automatic).
namespace Rtf {

CharFormat effectiveFormat(const QTextCharFormat& format, const QFont& defaultFont,
                           const std::optional<QColor>& defaultColor);
Align alignOf(const QTextBlockFormat& format);
Qt::Alignment qtAlignment(Align align);

// Characters that are no text of ours (objects, frame marks) are left out.
Document fromTextDocument(const QTextDocument& document, const std::optional<QColor>& defaultColor = {});
// Replaces the document's content. Every run gets its own family, size,
// styles and (unless automatic) colour; consecutive bullets form one list.
void toTextDocument(const Document& model, QTextDocument& document);

} // namespace Rtf
