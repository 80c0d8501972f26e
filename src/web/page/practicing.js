// Practice and the touch controls as parts of the page: the box's text is the reference (its
// translation with a game chosen), kept under its played text (or the notation's line), its link
// the share link with &practice=1; the touch controls offer the chosen game's buttons. A
// practice records through the page's recorder (page.live), one of its modes.
import { translation } from './notation.js';
import { chosenGame, notice } from './page_record.js';
import { Practice, practiceLinked } from './practice.js';
import { show } from './player.js';
import { linkFor, notationLinkFor } from './sharing.js';
import { TouchControls, touchButtons } from './touch.js';

function reference(page) {
  const { ui } = page;
  const game = chosenGame(page);
  if (!ui.command.value.trim()) return { command: '', game };
  const t = translation(page);
  if (t?.failed)
    return { error: `Nothing to practise: the notation cannot be read (column ${t.error.column}): ${t.error.text}` };
  const command = t ? t.command : ui.command.value;
  const key = t ? ui.command.value.split('\n')[0].replace(/\r$/, '') : page.core.playedText(command);
  const link = `${game ? notationLinkFor(page, ui.command.value) : linkFor(page, ui.command.value)}&practice=1`;
  return { command, game, key, link };
}

// Once the core and the recorder are there.
export function startPractice(page) {
  const { ui } = page;
  const touch = new TouchControls({
    container: document.getElementById('touch-controls'),
    recorder: page.live,
    buttons: () => touchButtons(page.core, chosenGame(page)),
  });
  ui.notation.addEventListener('change', () => touch.build());
  const button = document.getElementById('practice');
  const practice = new Practice({
    core: page.core,
    recorder: page.live,
    button,
    section: document.getElementById('practice-view'),
    reference: () => reference(page),
    notice: (text) => notice(page, text),
    begin() {
      page.held = false;
      page.clock.hold();
      page.shownPresents = -1;
    },
    show: () => show(page),
    ticksPerSecond: () => Number(ui.rate.value),
  });
  // A link may choose a game (its buttons) and ask for its practice.
  page.afterLink = () => {
    touch.build();
    if (practiceLinked(location.hash)) practice.start();
  };
  button.disabled = false;
}
