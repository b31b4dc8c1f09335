#pragma once

// Catalogue numbers of the texts about a media file the user named (the comments name the arguments).
namespace MediaMessages {
constexpr int FileMissing = 93;  // path
constexpr int NotAPicture = 247; // path
constexpr int NotUsable = 248;   // path, reason
} // namespace MediaMessages
