// The panel shown and its playback, as the program's window has them: Play (or Enter in the
// box) plays the command, Stop stops it, the listing and the title follow the playback frame
// by frame (once a second in a hidden tab), and a link's playback is held at its tick until
// Play resumes it. The glyphs the panel may draw are loaded before each command plays.
import { SHOWN_WARNINGS, showError, showWarnings } from './command_box.js';
import { chooseNotation, playedCommand, unreadable } from './notation.js';
import { chosenGame, notice } from './page_record.js';

// Loads the glyphs that the panel may draw for `command`; says so when some cannot be had,
// until they come.
const GLYPHS_MISSING = 'Some of the panel font\'s glyphs could not be loaded';
export async function loadGlyphs(page, command) {
  const failed = await page.core.loadGlyphs(command);
  if (failed) notice(page, `${GLYPHS_MISSING} (${failed}): titles and captions lack them.`);
  else if (page.ui.notice.textContent.startsWith(GLYPHS_MISSING)) notice(page, '');
}

export function draw(page) {
  const { core } = page;
  if (core.presents === page.shownPresents) return;
  page.shownPresents = core.presents;
  page.context.putImageData(core.imageData(), 0, 0);
}

export function showTexts(page) {
  const { core, ui } = page;
  if (document.title !== core.title) document.title = core.title;
  ui.play.textContent = core.playing && !page.held ? 'Stop' : 'Play';
  const message = core.message.replace(/\r\n/g, '\n');
  if (ui.listing.textContent !== message) ui.listing.textContent = message;
  const serial = core.warningsSerial;
  if (serial !== page.shownWarnings) {
    page.shownWarnings = serial;
    showWarnings(page, core.warnings(SHOWN_WARNINGS), core.warningCount);
    showError(page, core.error);
  }
}

// The panel and its texts as they are now.
export function show(page) {
  draw(page);
  showTexts(page);
}

function frame(page) {
  page.frameRequested = false;
  page.clock.pump();
  show(page);
  if (page.clock.running) requestFrame(page);
}

export function requestFrame(page) {
  if (page.frameRequested || document.hidden) return;
  page.frameRequested = true;
  requestAnimationFrame(() => frame(page));
}

// Play and Stop: a mode that has the panel (a recording) ends instead, and plays what it made.
export async function toggle(page) {
  const { core, clock } = page;
  if (!core) return;
  const mode = page.modes.find((m) => m.active);
  if (mode) {
    mode.stop();
    return;
  }
  if (page.held) {
    page.held = false;
    clock.run(clock.done);
  } else if (core.playing) {
    core.stop();
    clock.hold();
  } else {
    const command = playedCommand(page);
    if (command === null) {
      unreadable(page);
      return;
    }
    await loadGlyphs(page, command);
    core.toggle(command);
    if (core.playing) clock.run();
  }
  show(page);
  requestFrame(page);
}

// Plays the command of a link on a fresh panel, as a page just loaded would, or holds it at
// tick `t`; the box shows `typed` (the notation of a notation link), else the command.
export async function playLink(page, command, tick, typed = command) {
  const { core, clock } = page;
  for (const mode of page.modes) mode.cancel();
  page.ui.command.value = typed;
  await loadGlyphs(page, command);
  page.held = false;
  core.play(command);
  page.shownPresents = -1;
  clock.hold();
  if (core.playing) {
    if (tick === null) {
      clock.run();
    } else {
      core.deliver(tick);
      clock.done = tick;
      page.held = core.playing;
    }
  }
  show(page);
  requestFrame(page);
}

// An example of the help: in the box, and played on a fresh panel, as its link would be.
async function playExample(page, command) {
  if (!page.core) return;
  notice(page, '');
  if (chosenGame(page)) chooseNotation(page, '');
  await playLink(page, command, null);
}

export function setUp(page) {
  const { ui } = page;
  ui.command.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.isComposing || e.altKey || e.metaKey) return;
    if (e.shiftKey) return;  // the text box's own line break
    e.preventDefault();
    if (e.ctrlKey) {
      ui.command.setRangeText('\n', ui.command.selectionStart, ui.command.selectionEnd, 'end');
      ui.command.dispatchEvent(new Event('input', { bubbles: true }));
    } else {
      toggle(page);
    }
  });
  ui.play.addEventListener('click', () => toggle(page));
  for (const example of ui.examples) {
    example.addEventListener('click', () => playExample(page, example.dataset.command));
  }
  // A hidden tab gets no animation frames: its title still follows the playback, and on its
  // return the next frame catches up in one step.
  document.addEventListener('visibilitychange', () => {
    clearInterval(page.hiddenTimer);
    if (!page.core || !page.clock) return;
    if (document.hidden) {
      page.hiddenTimer = setInterval(() => { page.clock.pump(); showTexts(page); }, 1000);
    } else {
      requestFrame(page);
    }
  });
}
