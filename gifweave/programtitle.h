#pragma once

// The title of gifweave's window, its questions and its about box.
inline constexpr char kGifweaveTitle[] = "Filanda GIFWEAVE";
