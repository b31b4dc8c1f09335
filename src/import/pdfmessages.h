#pragma once

#include "app/mediamessages.h"

// Catalogue numbers of the PDF conversion's texts (the comments name the arguments).
namespace PdfMessages {
constexpr int PasswordCaption = 85; // none
constexpr int PasswordPrompt = 86;  // text: "\n" + PDF path
constexpr int Progress = 87;        // pages done, page total
constexpr int NoGhostscriptKnown = 88;
constexpr int GhostscriptDownload = 89;
constexpr int FileMissing = MediaMessages::FileMissing; // text: path
constexpr int NothingFound = 133;
constexpr int GsFailed = 240;        // text: PDF path
constexpr int GsTimeLimit = 241;     // text: PDF path, integer: seconds
constexpr int GsMemoryLimit = 242;   // text: PDF path, integer: megabytes
constexpr int NoGsProgram = 243;     // text: Ghostscript folder
constexpr int PdfUnreadable = 244;   // text: PDF path
constexpr int PasswordRefused = 245; // text: PDF path
constexpr int PageFailed = 249;      // text: PDF path, integer: page
constexpr int PageTimeLimit = 250;   // text: PDF path, integers: page, seconds
constexpr int PageMemoryLimit = 251; // text: PDF path, integers: page, megabytes
} // namespace PdfMessages
