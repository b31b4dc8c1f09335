#pragma once

// Catalogue numbers of the main window's texts (the comments name the arguments).
namespace WindowMessages {
constexpr int HelpPage = 75;          // a file below the program folder
constexpr int SaveBeforeOpening = 95; // magazine name
constexpr int SaveBeforeClosing = 97; // magazine name
constexpr int FileExists = 100;       // path
constexpr int PageCount = 102;        // number of pages
constexpr int PagesSelected = 103;    // number of selected pages
constexpr int SelectedPicture = 104;  // the selected page's picture
constexpr int AddingPage = 105;       // page number, page total
constexpr int MagazineNameCaption = 106;
constexpr int RemoveSelectedPages = 123;
constexpr int RemoveAllPages = 124;
} // namespace WindowMessages
