#pragma once

// Catalogue numbers of the page objects' texts (the comments name the arguments).
namespace ObjectMessages {
constexpr int DefaultText = 134; // the text a new text object shows
// Copying a page picture or an object's file into the app failed (source, target, system
// error number).
constexpr int CopyPictureFailed = 94;
constexpr int CopyAudioFailed = 125;
constexpr int CopyVideoFailed = 136;
constexpr int CopyGifFailed = 139;
} // namespace ObjectMessages
