#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <vector>

// How a large selection becomes the text replacing it by insertions alone
// (markup put around a selected page, or through it), so that the page keeps
// its lines, styles and bookmarks and the history holds only what is new.
namespace InsertStretches {

// The new text of a replacement, in the two pieces it is given in (the
// caret marker left out between them); no surrogate pair spans the join.
struct NewText {
    QStringView a;
    QStringView b;
    qsizetype size() const { return a.size() + b.size(); }
    // The rest of the piece holding unit j.
    QStringView restOfPiece(qsizetype j) const { return j < a.size() ? a.sliced(j) : b.sliced(j - a.size()); }
};

// A stretch of the new text that goes into the old bytes: `length` units
// from `from` are put in at `at`, a byte offset in the old text.
struct Added {
    qsizetype at;
    qsizetype from;
    qsizetype length;
};

// The stretches, front to back, that turn `old` (the selection's UTF-8 as
// the editor holds it) into `now`, or none: for a small selection, when
// `now` does not hold `old` in order, or when one replacement would cost
// less. Compared on the bytes as they stand: `now` is not made UTF-8 whole.
std::vector<Added> around(QByteArrayView old, const NewText& now);

} // namespace InsertStretches
