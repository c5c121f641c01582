#pragma once

#include "pomrel/rtf/rtfmodel.h"

#include <QByteArray>

#include <optional>

// Reads RTF as our writer and common word processors write it: font and
// colour tables, code pages by \ansicpg and \fcharset, \uN with \ucN,
// character and paragraph formatting, WordPad and Word bullets. Groups it
// does not know are skipped. The bytes may come from anywhere: nesting, numbers
// and \bin are bounded.
namespace Rtf {

// Whether the bytes start (after blanks) with "{\rtf".
bool looksLikeRtf(const QByteArray& bytes);

// std::nullopt when the bytes are not RTF at all.
std::optional<Document> read(const QByteArray& bytes);

// Nesting deeper than this is read as skipped content.
constexpr int kMaxGroupDepth = 512;

} // namespace Rtf
