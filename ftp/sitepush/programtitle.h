#pragma once

// The title of sitepush's window, its error box and its warnings.
inline constexpr char kSitepushTitle[] = "sitepush 2.0";
