#pragma once

#include "pomrel/rtf/rtfmodel.h"

#include <QByteArray>

// Writes a document as RTF in the form WordPad writes: code page 1250 with
// \fcharset238 fonts, \'hh for the Polish letters and \uN? for characters
// outside the code page, WordPad bullets.
namespace Rtf {

QByteArray write(const Document& document);

} // namespace Rtf
