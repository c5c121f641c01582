#pragma once

#include "editor/base/pageencoding.h"

#include <QByteArray>

// How a document's text goes to its file: the code it is written in, and
// what a save keeps of the form of the file the document read.
struct FileFormat {
    // A page read as UTF-16 is written back in its byte order.
    enum class Utf16 {
        None,
        LittleEndian,
        BigEndian
    };

    PageEncoding encoding = PageEncoding::Iso;
    bool utf8Mark = false; // the UTF-8 file began with the UTF-8 mark
    Utf16 utf16 = Utf16::None;
    // The UTF-16 file began with its byte order mark; one read without it
    // is written without it.
    bool utf16Mark = false;
    // A UTF-16 file cut inside a character: the byte past the last whole
    // one, kept out of the text and written back after it.
    QByteArray utf16Tail;
    // The editor holds stray bytes of a UTF-8 page, or lone halves of UTF-16
    // pairs, as characters of their own; a save writes back what they were.
    bool holdsStrays = false;
};
