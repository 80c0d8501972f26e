// The Notation choice: with a game chosen, the box holds that game's combo notation, whose
// translation (by the core) is shown under the box and played, and whose notes are shown under
// the listing; "Use as command" puts the translation in the box. A game is shown with its
// skin, and a recording writes its button letters.
import { moreItem, placedItem } from './command_box.js';
import { chosenGame, notice, selectSkin } from './page_record.js';

// The box's text as the chosen game writes it, translated; null for a Kazanami command. The
// last translation is kept: what the box shows, plays and links ask for it again and again.
export function translation(page) {
  const game = chosenGame(page), text = page.ui.command.value;
  if (!page.core || !game) return null;
  const last = page.translated;
  if (last?.game === game && last.text === text) return last.result;
  const result = page.core.translate(game, text);
  page.translated = { game, text, result };
  return result;
}

// The command that Play, the downloads and a Kazanami link use: the box's text, or its
// translation (null when the notation cannot be read).
export function playedCommand(page) {
  const t = translation(page);
  if (!t) return page.ui.command.value;
  return t.failed ? null : t.command;
}

// The translation under the box and its notes under the listing (its error, when it cannot
// be read), placed as the warnings are.
export function showTranslation(page) {
  const { ui } = page;
  const t = translation(page);
  ui.translation.hidden = !t || t.failed;
  ui.translated.textContent = t && !t.failed ? t.command : '';
  const items = !t ? [] : t.failed ? [placedItem(`error: ${t.error.text}`, t.error)]
    : t.notes.map((n) => placedItem(n.text, n));
  if (t?.failed) items[0].className = 'error';
  // Only the first notes come with their place: the rest are counted.
  if (t && !t.failed && t.noteCount > t.notes.length) items.push(moreItem(t.noteCount - t.notes.length, t.noteCount, 'note'));
  ui.notes.firstElementChild.replaceChildren(...items);
  ui.notes.hidden = items.length === 0;
}

export function unreadable(page) {
  const t = translation(page);
  notice(page, `The notation cannot be read (column ${t.error.column}): ${t.error.text}`);
}

// The built-in skin of a game, or null for none (or a game there is not).
export const gameSkin = (page, name) => page.core.games.find((g) => g.name === name)?.skin || null;

// A game shown with its skin, where the skin menu has it.
export function chooseNotation(page, value) {
  const { ui } = page;
  ui.notation.value = value;
  const skinName = gameSkin(page, value);
  if (skinName) selectSkin(page, skinName);
  showTranslation(page);
}

// The letter of each panel button in a recorded command's Let clause, in button order: the
// chosen game's letters for its buttons ('' gives A-G for buttons 0-6).
export function recordLetters(page) {
  const chosen = chosenGame(page);
  return (chosen && page.core.games.find((g) => g.name === chosen)?.letters) || '';
}

// The Notation menu's games, once the core is there.
export function offerGames(page) {
  for (const g of page.core.games) {
    const option = new Option(g.name, g.name);
    option.title = g.about;
    page.ui.notation.append(option);
  }
}

// `changed()` follows a change of what is played (the overlay link, say).
export function setUp(page, changed) {
  const { ui } = page;
  ui.command.addEventListener('input', () => showTranslation(page));
  ui.notation.addEventListener('change', () => { chooseNotation(page, ui.notation.value); changed(); });
  ui.useTranslation.addEventListener('click', () => {
    const t = translation(page);
    if (!t || t.failed) return;
    ui.command.value = t.command;
    chooseNotation(page, '');
    changed();
    ui.command.focus();
  });
}
