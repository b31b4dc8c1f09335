// Interface texts: the translations from cover.xml, English where a translation is empty.
// Keys are the element names under <international>.

export const englishTexts = Object.freeze({
  start: 'Start',
  ok: 'Ok',
  cancel: 'Cancel',
  return: 'Return',
  cover: 'Home',
  author: 'Author',
  blog: 'Blog',
  contact: 'Contact',
  website: 'Website',
  description: 'Description',
  bookmark: 'Bookmark',
  addbookmark: 'Add bookmark',
  firstpage: 'This is the first page.',
  lastpage: 'This is the last page.',
  bitmapoom: 'Bitmap size exceeds VM budget,you can close other application or reboot to free memory.',
  nextnotready: 'Next page is not ready, please wait, soon to complete!',
  error: 'Error',
  inputnumber: 'Input page number',
  nosdcard: 'Your SD card is not exists or can not be writen.',
  nonumber: 'Page numbering does not exists.',
  delbookmark: 'Do you want to delete this bookmark?',
  needtitle: 'Input title',
  flipSound: 'Flip sound',
  pageMusic: 'Page music',
  leftWallpaper: 'Set left page as wallpaper',
  rightWallpaper: 'Set right page as wallpaper',
  setWallpaper: 'Do you want to set this page as wallpaper?',
  bookmarks: 'Bookmarks',
});

// Texts that cover.xml has no entry for: English only.
const ownTexts = Object.freeze({
  readingBar: 'Reading bar',
  thumbnails: 'Pages',
  contents: 'Contents',
  search: 'Search',
  searchField: 'Search the magazine',
  noResults: 'Nothing found',
  page: 'Page',
  pageSlider: 'Go to page',
  deleteItem: 'Delete',
  close: 'Close',
  more: 'More results',
});

// translations: a plain object key -> text as read from cover.xml (may lack keys).
export function makeTexts(translations = {}) {
  const texts = { ...ownTexts };
  for (const [key, english] of Object.entries(englishTexts)) {
    const own = translations[key];
    texts[key] = own && own.trim() !== '' ? own : english;
  }
  return Object.freeze(texts);
}
