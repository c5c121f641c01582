/*
 * Maps between positions in the colour list, packed 32-bit colour values and QColor. Positions 0
 * to 15 are standard colours, whose value is parsed from their name. The positions after them are
 * system colours, stored as SystemFlag ORed with their place in kSystem. The last position, Count
 * - 1, is None. Plain colours keep red in the low byte, green in the next and blue in the third,
 * and resolve turns a system value into the given palette's colour.
 */
#include "editor/settingsdialog/colortable.h"

#include "editor/dialogs/common/htmlcolor.h"

#include <array>

namespace {

// The 16 standard colours; their values are the palette files' constants.
constexpr std::array<const char*, 16> kStandard = {"clBlack", "clMaroon", "clGreen", "clOlive", "clNavy",
                                                   "clPurple", "clTeal", "clGray", "clSilver", "clRed",
                                                   "clLime", "clYellow", "clBlue", "clFuchsia", "clAqua",
                                                   "clWhite"};

// The system colours by their index, with the palette colour that stands
// for each on this desktop.
struct SystemEntry {
    const char* name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The position in this array is the low byte of a stored system value, so inserting an entry
// shifts every saved system colour.
constexpr std::array<SystemEntry, 25> kSystem = {{
    {"clScrollBar", QPalette::Active, QPalette::Button},
    {"clBackground", QPalette::Active, QPalette::Dark},
    {"clActiveCaption", QPalette::Active, QPalette::Highlight},
    {"clInactiveCaption", QPalette::Inactive, QPalette::Mid},
    {"clMenu", QPalette::Active, QPalette::Window},
    {"clWindow", QPalette::Active, QPalette::Base},
    {"clWindowFrame", QPalette::Active, QPalette::Shadow},
    {"clMenuText", QPalette::Active, QPalette::WindowText},
    {"clWindowText", QPalette::Active, QPalette::Text},
    {"clCaptionText", QPalette::Active, QPalette::HighlightedText},
    {"clActiveBorder", QPalette::Active, QPalette::Window},
    {"clInactiveBorder", QPalette::Inactive, QPalette::Window},
    {"clAppWorkSpace", QPalette::Active, QPalette::Dark},
    {"clHighlight", QPalette::Active, QPalette::Highlight},
    {"clHighlightText", QPalette::Active, QPalette::HighlightedText},
    {"clBtnFace", QPalette::Active, QPalette::Button},
    {"clBtnShadow", QPalette::Active, QPalette::Dark},
    {"clGrayText", QPalette::Disabled, QPalette::Text},
    {"clBtnText", QPalette::Active, QPalette::ButtonText},
    {"clInactiveCaptionText", QPalette::Inactive, QPalette::WindowText},
    {"clBtnHighlight", QPalette::Active, QPalette::Light},
    {"cl3DDkShadow", QPalette::Active, QPalette::Shadow},
    {"cl3DLight", QPalette::Active, QPalette::Midlight},
    {"clInfoText", QPalette::Active, QPalette::ToolTipText},
    {"clInfoBk", QPalette::Active, QPalette::ToolTipBase},
}};

constexpr int kSystemStart = int(kStandard.size());
// clNone takes the last position, and the system names fill the positions from kSystemStart up to
// it.
constexpr int kNoneIndex = ColorTable::Count - 1;

} // namespace

namespace ColorTable {

QString nameAt(int index)
{
    if (index >= 0 && index < kSystemStart)
        return QString::fromLatin1(kStandard[index]);
    if (index >= kSystemStart && index < kNoneIndex)
        return QString::fromLatin1(kSystem[index - kSystemStart].name);
    if (index == kNoneIndex)
        return QStringLiteral("clNone");
    return {};
}

quint32 ColorByIndex(int index)
{
    if (index >= 0 && index < kSystemStart)
        return ParseColorText(QString::fromLatin1(kStandard[index])).value_or(0);
    // For example, index 21 is kSystem[5], clWindow, and gives SystemFlag | 5.
    if (index >= kSystemStart && index < kNoneIndex)
        return SystemFlag | quint32(index - kSystemStart);
    if (index == kNoneIndex)
        return None;
    return 0;
}

// A linear search where the first match wins; a value matching no entry gives 0, the same index as
// clBlack.
int IndexOfColor(quint32 value)
{
    for (int i = 0; i < Count; ++i)
        if (ColorByIndex(i) == value)
            return i;
    return 0;
}

QColor resolve(quint32 value, const QPalette& palette)
{
    if (value == None)
        return QColor();
    if (value & SystemFlag) {
        // Only the low byte is taken as the system index; an index past kSystem gives an invalid
        // QColor, as None does.
        const quint32 index = value & 0xFF;
        if (index >= kSystem.size())
            return QColor();
        return palette.color(kSystem[index].group, kSystem[index].role);
    }
    // For example, 0x0000FF gives pure red and 0xFF0000 gives pure blue.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 valueOf(const QColor& colour)
{
    // An invalid colour becomes None, so a round trip through resolve keeps "no colour". Alpha is
    // not stored.
    if (!colour.isValid())
        return None;
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

} // namespace ColorTable
