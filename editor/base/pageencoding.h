#pragma once

// The code a document's file is written in. A new document is Iso: code page
// 1250 as the editor reads it, its six letters written in ISO-8859-2; Win
// keeps them in code page 1250; Utf8 is written as UTF-8 (or as the UTF-16
// the file was read in).
enum class PageEncoding {
    Iso,
    Win,
    Utf8
};
