// Click handling shared by links and clickable pictures: 0 = page index, 1 = web address.
// The click stays with the object: it never reaches the page-turning gestures.
export function actOnClick(element, kindOfTarget, target, actions) {
  element.classList.add('clickable');
  element.addEventListener('click', (event) => {
    event.stopPropagation();
    element.classList.remove('flash');
    void element.offsetWidth;
    element.classList.add('flash');
    if (kindOfTarget === 0) actions.goToPage(Number.parseInt(String(target).trim(), 10));
    else actions.openWeb(target);
  });
}
