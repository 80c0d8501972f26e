// The command box and what the command played says under it: the parse error as kazanami-cli
// check gives it (its column, the line with a caret, and its place marked in the box itself)
// and the warnings, each with its line and caret. The notation's notes (notation.js) are
// placed as the warnings are.
import { chosenGame } from './page_record.js';

// A warning or a note as a list item: its column and text, then its line with a caret under
// the place.
export function placedItem(text, w) {
  const item = document.createElement('li');
  const note = document.createElement('p');
  note.textContent = `Column ${w.column}: ${text}`;
  const place = document.createElement('pre');
  place.textContent = `${w.line}\n${w.caret}`;
  item.append(note, place);
  return item;
}

// The parse error as kazanami-cli check gives it: its column and the program's message, the
// line as played with a caret under the place; the place marked in the box as well (where the
// box holds the command itself, not a notation translated).
export function showError(page, error) {
  const [note, place] = page.ui.error.children;
  note.textContent = error ? (error.unit < 0 ? error.text : `Column ${error.column}: ${error.text}`) : '';
  place.textContent = error && error.unit >= 0 ? `${error.line}\n${error.caret}` : '';
  place.hidden = !place.textContent;
  page.ui.error.hidden = !error;
  markInBox(page, error && error.unit >= 0 && !chosenGame(page) ? error.unit : -1);
}

// Marks the character at `unit` of the box's text (or the end, past it) under the box's own
// text; -1 takes the mark away. The box's text changing takes it away too.
export function markInBox(page, unit) {
  const { command, marks } = page.ui;
  const text = command.value;
  if (unit < 0 || unit > text.length) {
    marks.replaceChildren();
    command.removeAttribute('aria-invalid');
    return;
  }
  const mark = document.createElement('mark');
  // A surrogate pair is marked whole; past the end, a space's width.
  const end = unit + (text.codePointAt(unit) > 0xFFFF ? 2 : 1);
  mark.textContent = unit < text.length && text[unit] !== '\n' ? text.slice(unit, end) : ' ';
  const rest = unit < text.length && text[unit] !== '\n' ? text.slice(end) : text.slice(unit);
  marks.replaceChildren(text.slice(0, unit), mark, rest);
  command.setAttribute('aria-invalid', 'true');
  fitMarks(page);
}

function fitMarks(page) {
  const { command, marks } = page.ui;
  if (!marks.firstChild) return;
  // The box's text wraps within its client width (a scroll bar narrows it): so do the marks.
  const style = getComputedStyle(command);
  marks.style.width = `${command.clientWidth + parseFloat(style.borderLeftWidth) + parseFloat(style.borderRightWidth)}px`;
  marks.scrollTop = command.scrollTop;
}

// The warnings shown with their place, at most; the rest are counted.
export const SHOWN_WARNINGS = 20;

// The first of `count` warnings, each with the line as played, and how many more there are.
export function showWarnings(page, warnings, count = warnings.length) {
  const items = warnings.map((w) => placedItem(w.text, w));
  if (count > warnings.length) items.push(moreItem(count - warnings.length, count, 'warning'));
  page.ui.warnings.firstElementChild.replaceChildren(...items);
  page.ui.warnings.hidden = count === 0;
}

// The list item that counts the `more` of `count` warnings or notes not shown.
export function moreItem(more, count, what) {
  return Object.assign(document.createElement('li'), {
    className: 'more', textContent: `… and ${more} more ${what}${more === 1 ? '' : 's'} (${count} in all).`,
  });
}

export function setUp(page) {
  const { command } = page.ui;
  command.addEventListener('input', () => markInBox(page, -1));
  command.addEventListener('scroll', () => fitMarks(page));
  new ResizeObserver(() => fitMarks(page)).observe(command);
}
