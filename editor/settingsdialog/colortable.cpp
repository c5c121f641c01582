#include "editor/settingsdialog/colortable.h"

#include <array>

namespace {

struct Entry {
    const char* name;
    quint32 value;
};

constexpr std::array<Entry, 16> kStandard = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
}};

// The system colours by their index, with the palette colour that stands
// for each on this desktop.
struct SystemEntry {
    const char* name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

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
constexpr int kNoneIndex = ColorTable::Count - 1;

} // namespace

namespace ColorTable {

QString nameAt(int index)
{
    if (index >= 0 && index < kSystemStart)
        return QString::fromLatin1(kStandard[index].name);
    if (index >= kSystemStart && index < kNoneIndex)
        return QString::fromLatin1(kSystem[index - kSystemStart].name);
    if (index == kNoneIndex)
        return QStringLiteral("clNone");
    return {};
}

quint32 ColorByIndex(int index)
{
    if (index >= 0 && index < kSystemStart)
        return kStandard[index].value;
    if (index >= kSystemStart && index < kNoneIndex)
        return SystemFlag | quint32(index - kSystemStart);
    if (index == kNoneIndex)
        return None;
    return kStandard[0].value;
}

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
        const quint32 index = value & 0xFF;
        if (index >= kSystem.size())
            return QColor();
        return palette.color(kSystem[index].group, kSystem[index].role);
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 valueOf(const QColor& colour)
{
    if (!colour.isValid())
        return None;
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

} // namespace ColorTable
