#pragma once

// Catalogue numbers of the cover tab's texts (the comments name the arguments).
namespace CoverMessages {
constexpr int CustomKeyHint = 129;
constexpr int CustomValueHint = 130;
constexpr int DeleteProperty = 131; // key
} // namespace CoverMessages
